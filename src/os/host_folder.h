#pragma once
#include <QString>

namespace os {

// Folder of the running host program (/proc/self/exe), overridable with the
// environment variable VRUNDA_HOST_DIR. Always ends with "/".
QString hostFolder();

} // namespace os

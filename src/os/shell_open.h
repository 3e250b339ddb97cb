#pragma once
#include <QString>

namespace os {

// Opens a file with a program, as the Windows shell does: starts the program
// (a Windows-style path mapped through NativePath, or a name looked up in
// PATH) with the file as its only argument, without waiting. False when the
// program cannot be started.
bool shellOpen(const QString& program, const QString& file);

} // namespace os

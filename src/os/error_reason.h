#pragma once
// Why a file operation failed, in Italian, for the messages the user reads
// (Qt's errorString() is English).
#include "os/errno_reason.h"

#include <QFileDevice>
#include <QString>

namespace os {

// The reason for a failed QFile/QSaveFile call: error is errno as the call
// left it; when it says nothing, the file's own error kind.
QString fileErrorReason(QFileDevice::FileError kind, int error);

} // namespace os

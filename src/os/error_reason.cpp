/*
 * Turns a failed Qt file call into an Italian reason, preferring the errno text and falling back
 * to the QFileDevice error kind.
 */
#include "os/error_reason.h"

namespace os {

QString fileErrorReason(QFileDevice::FileError kind, int error)
{
    // A nonzero errno is more specific than Qt's error kind, so it wins whenever the call left
    // one.
    if (error != 0)
        return QString::fromUtf8(errnoReason(error));
    switch (kind) {
    case QFileDevice::PermissionsError: return QStringLiteral("permesso negato");
    case QFileDevice::OpenError: return QStringLiteral("il file non può essere aperto");
    case QFileDevice::WriteError: return QStringLiteral("scrittura non riuscita");
    case QFileDevice::ReadError: return QStringLiteral("lettura non riuscita");
    case QFileDevice::RenameError: return QStringLiteral("il file non può essere messo al suo posto");
    case QFileDevice::ResizeError: return QStringLiteral("il file non può essere ridimensionato");
    default: return QStringLiteral("errore del sistema");
    }
}

} // namespace os

/*
 * Returns the host program's folder, from VRUNDA_HOST_DIR or the resolved /proc/self/exe path,
 * always ending in a slash.
 */
#include "os/host_folder.h"

#include <QFileInfo>

namespace os {

QString hostFolder()
{
    QString folder = qEnvironmentVariable("VRUNDA_HOST_DIR");
    if (folder.isEmpty())
        folder = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).absolutePath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

} // namespace os

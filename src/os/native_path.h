#pragma once
#include <QString>

namespace os {

// A path written the Windows way, mapped onto this file system:
// "\" becomes "/", a drive prefix "X:\" maps to the root of drive X
// (VRUNDA_DRIVE_X, default ~/.vrunda/drive_x), a network path
// "\\server\share\..." maps below the network root (VRUNDA_UNC_ROOT,
// default ~/.vrunda/unc) as server/share/..., and every component that
// exists is matched without regard to letter case, as Windows does. The
// components that do not exist yet are kept as written.
class NativePath {
public:
    explicit NativePath(const QString& windowsPath);
    const QString& path() const { return path_; }
    operator const QString&() const { return path_; }

    // The folder that stands for drive letter X.
    static QString driveRoot(QChar letter);
    // The folder that stands for the network ("\\server\share" lies below it).
    static QString uncRoot();

private:
    QString path_;
};

} // namespace os

#include "os/native_path.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace os {

namespace {

bool isDrivePrefix(const QString& path)
{
    return path.size() >= 2 && path[1] == QLatin1Char(':') && path[0].isLetter() && path[0].unicode() < 128;
}

// The entry of folder that a component names. An exact match wins; otherwise
// the first entry equal without regard to case (in sorted order, so the answer
// does not depend on the order the file system lists them). Empty when the
// component names nothing there.
QString matchEntry(const QString& folder, const QString& component)
{
    const QString lookIn = folder.isEmpty() ? QStringLiteral("./") : folder;
    if (QFileInfo::exists(lookIn + component))
        return component;
    const QDir dir(lookIn);
    const QStringList entries = dir.entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(component, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return QString();
}

} // namespace

QString NativePath::driveRoot(QChar letter)
{
    const QString variable = QStringLiteral("VRUNDA_DRIVE_") + letter.toUpper();
    QString root = qEnvironmentVariable(variable.toLatin1().constData());
    if (root.isEmpty())
        root = QDir::homePath() + QStringLiteral("/.vrunda/drive_") + letter.toLower();
    while (root.size() > 1 && root.endsWith(QLatin1Char('/')))
        root.chop(1);
    return root;
}

QString NativePath::uncRoot()
{
    QString root = qEnvironmentVariable("VRUNDA_UNC_ROOT");
    if (root.isEmpty())
        root = QDir::homePath() + QStringLiteral("/.vrunda/unc");
    while (root.size() > 1 && root.endsWith(QLatin1Char('/')))
        root.chop(1);
    return root;
}

NativePath::NativePath(const QString& windowsPath)
{
    QString rest = windowsPath;
    rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (rest.isEmpty())
        return;

    // What is written so far, and the folder it stands for on disk (the
    // current folder for a relative path) while every component exists.
    QString written;
    if (windowsPath.startsWith(QLatin1String("\\\\"))) {
        written = uncRoot();
        if (written != QLatin1String("/"))
            written += QLatin1Char('/');
        rest = rest.mid(2);
    } else if (isDrivePrefix(rest)) {
        written = driveRoot(rest[0]);
        rest = rest.mid(2);
        if (written != QLatin1String("/"))
            written += QLatin1Char('/');
    } else if (rest.startsWith(QLatin1Char('/'))) {
        written = QStringLiteral("/");
    }
    // Every folder in written ends with "/" from here on.
    const bool trailingSeparator = rest.endsWith(QLatin1Char('/'));

    const QStringList components = rest.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    bool exists = true;
    for (qsizetype i = 0; i < components.size(); ++i) {
        QString component = components[i];
        if (exists && component != QLatin1String(".") && component != QLatin1String("..")) {
            const QString entry = matchEntry(written, component);
            if (entry.isEmpty())
                exists = false;
            else
                component = entry;
        }
        written += component;
        if (i + 1 < components.size() || trailingSeparator)
            written += QLatin1Char('/');
    }
    path_ = written;
}

} // namespace os

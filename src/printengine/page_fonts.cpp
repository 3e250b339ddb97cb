#include "printengine/page_fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QHash>

namespace printengine {

namespace {

// Where the Debian package fonts-liberation puts its files.
constexpr const char* kLiberationFolder = "/usr/share/fonts/truetype/liberation";

const QHash<QString, QString>& counterparts()
{
    static const QHash<QString, QString> byName{
        {QStringLiteral("arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("helvetica"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("arial narrow"), QStringLiteral("Liberation Sans Narrow")},
        {QStringLiteral("times new roman"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("times"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("courier new"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("courier"), QStringLiteral("Liberation Mono")},
    };
    return byName;
}

// The font configuration lists the families of installed packages; a
// process started before the package came, or one with its own
// configuration, is given the files directly. Asked once per process.
bool liberationAvailable()
{
    static const bool available = [] {
        if (QFontDatabase::hasFamily(QStringLiteral("Liberation Sans")))
            return true;
        const QDir folder(QString::fromLatin1(kLiberationFolder));
        for (const QString& file : folder.entryList({QStringLiteral("*.ttf")}, QDir::Files))
            QFontDatabase::addApplicationFont(folder.filePath(file));
        return QFontDatabase::hasFamily(QStringLiteral("Liberation Sans"));
    }();
    return available;
}

} // namespace

QString pageFamily(const QString& family)
{
    const auto found = counterparts().constFind(family.trimmed().toLower());
    if (found == counterparts().constEnd() || !liberationAvailable() || !QFontDatabase::hasFamily(*found))
        return family;
    return *found;
}

QFont pageFont(const QString& family, qreal points)
{
    QFont font(pageFamily(family));
    font.setPointSizeF(points);
    return font;
}

} // namespace printengine

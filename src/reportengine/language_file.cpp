/*
 * Reads a language file of key=value lines from the reportengine folder under the host folder,
 * named by language number or ll_default.lng for a negative number, and looks texts up by key with
 * a fallback.
 */
#include "reportengine/language_file.h"

#include "os/host_folder.h"

#include <QFile>

namespace reportengine {

QString LanguageTexts::fileFor(int language)
{
    const QString name = language < 0 ? QStringLiteral("ll_default.lng") : QStringLiteral("ll_%1.lng").arg(language);
    return os::hostFolder() + QStringLiteral("reportengine/") + name;
}

std::optional<LanguageTexts> LanguageTexts::load(int language)
{
    QFile file(fileFor(language));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    LanguageTexts texts;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Lines without "=" or starting with "=" are skipped; only the first "=" splits, so values
        // may contain "=".
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue;
        texts.texts_.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return texts;
}

QString LanguageTexts::text(const char* key, const QString& fallback) const
{
    // Missing keys give the caller's fallback.
    return texts_.value(QLatin1String(key), fallback);
}

} // namespace reportengine

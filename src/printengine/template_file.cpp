/*
 * parseTemplate decodes the bytes as UTF-8 and splits them into lines. It builds a map from
 * lower-cased key to value and line number, refusing malformed, repeated or unknown keys. Reader
 * then consumes that map, erasing each key as it reads it, so any key still left once the kind's
 * reader finishes belongs to another kind and is refused. Failures travel through refuse, which
 * writes the reason into the optional error string; Reader steps report and return -1 or false,
 * and read turns that into nullopt. readTemplate checks existence and size before passing the
 * bytes to parseTemplate.
 */
#include "printengine/template_file.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStringConverter>

namespace printengine {

namespace {

// 65536 bytes. It is checked against both the measured file size and the bytes actually read.
constexpr qint64 kMaxTemplateBytes = 64 * 1024;

struct Setting {
    QString value;
    // One-based line number of the setting, used in error messages.
    int line = 0;
};

// Reports why the template is refused; always answers nullopt.
std::optional<PrintTemplate> refuse(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return std::nullopt;
}

// The value among words (case ignored), as its position; -1 when absent.
int wordIndex(const QString& value, std::initializer_list<const char*> words)
{
    // The returned position is cast directly to an enum, so each word list must follow its enum's
    // order. For example, "Pie" matches at 5, which is ChartType::Pie.
    int at = 0;
    for (const char* word : words) {
        if (value.compare(QLatin1String(word), Qt::CaseInsensitive) == 0)
            return at;
        ++at;
    }
    return -1;
}

QStringList fieldList(const QString& value)
{
    QStringList fields;
    // Empty parts are kept: "A; B ;" gives "A", "B" and "", so readTable can refuse the blank
    // name.
    for (const QString& part : value.split(QLatin1Char(';')))
        fields << part.trimmed();
    return fields;
}

class Reader {
public:
    Reader(QMap<QString, Setting> settings, QString* error)
        : settings_(std::move(settings))
        , error_(error)
    {
    }

    std::optional<PrintTemplate> read()
    {
        PrintTemplate result;
        // Presence is checked first because take would otherwise fall back to 0, which means
        // chart.
        if (!settings_.contains(QStringLiteral("kind")))
            return refuse(error_, QStringLiteral("Il modello non indica il tipo (kind)"));
        const int kind = take(QStringLiteral("kind"), {"chart", "text"}, 0);
        if (kind < 0)
            return std::nullopt;
        result.kind = TemplateKind(kind);
        if (result.kind == TemplateKind::Chart) {
            if (!readChart(result))
                return std::nullopt;
        } else {
            // The || short-circuits at the first failing table, so the error string holds only one
            // reason.
            if (!readTable(result, 0, 1) || !readTable(result, 1, 3))
                return std::nullopt;
        }
        if (!settings_.isEmpty()) {
            // QMap iterates in key order, so the alphabetically first leftover is reported. For
            // example, a text template that also has "chart = bars" is refused naming "chart".
            const auto left = settings_.constBegin();
            return refuse(error_, QStringLiteral("Riga %1 del modello: la voce \"%2\" non vale per questo tipo di modello")
                                      .arg(left.value().line)
                                      .arg(left.key()));
        }
        return result;
    }

private:
    // The position of the key's value among words, removing the key;
    // fallback when the key is absent, and -1, reported, for a value that
    // is not one of the words.
    int take(const QString& key, std::initializer_list<const char*> words, int fallback)
    {
        const auto it = settings_.find(key);
        // An absent key is not an error here; required keys are checked by the caller before
        // calling take.
        if (it == settings_.end())
            return fallback;
        // The setting is copied before erase, because erasing invalidates the iterator.
        const Setting setting = it.value();
        settings_.erase(it);
        const int at = wordIndex(setting.value, words);
        if (at < 0) {
            refuse(error_, QStringLiteral("Riga %1 del modello: valore sconosciuto \"%2\" per \"%3\"")
                               .arg(setting.line)
                               .arg(setting.value, key));
        }
        return at;
    }

    bool readTable(PrintTemplate& result, int location, int fieldCount)
    {
        const QString key = QStringLiteral("table%1").arg(location);
        const auto it = settings_.find(key);
        if (it == settings_.end()) {
            refuse(error_, QStringLiteral("Il modello non indica i campi della tabella %1 (%2)").arg(location).arg(key));
            return false;
        }
        const Setting setting = it.value();
        settings_.erase(it);
        const QStringList fields = fieldList(setting.value);
        // With fieldCount 3, "a;b" fails on the count and "a;;b" fails on the empty name.
        if (fields.size() != fieldCount || fields.contains(QString())) {
            refuse(error_, QStringLiteral("Riga %1 del modello: la tabella %2 vuole %3 nomi di campo separati da \";\"")
                               .arg(setting.line)
                               .arg(location)
                               .arg(fieldCount));
            return false;
        }
        // The vector grows only up to this location. Table 0 is always read before table 1, so no
        // slot is left unfilled.
        if (result.tables.size() <= static_cast<size_t>(location))
            result.tables.resize(static_cast<size_t>(location) + 1);
        result.tables[static_cast<size_t>(location)] = fields;
        return true;
    }

    bool readChart(PrintTemplate& result)
    {
        // The depth line is captured before take erases the key, since the message below needs it.
        // It is empty when depth is absent, but then depth is Flat, which never fails the check.
        const QString depthLine = lineOf(QStringLiteral("depth"));
        if (!settings_.contains(QStringLiteral("chart"))) {
            refuse(error_, QStringLiteral("Il modello di grafico non indica il tipo di grafico (chart)"));
            return false;
        }
        const int chart = take(QStringLiteral("chart"), {"bars", "stacked", "percent", "lines", "area", "pie"}, 0);
        if (chart < 0)
            return false;
        result.chart = ChartType(chart);
        const bool pie = result.chart == ChartType::Pie;

        const int depth = take(QStringLiteral("depth"), {"flat", "3d", "rows"}, 0);
        if (depth < 0)
            return false;
        result.depth = Depth(depth);
        const bool barsKind = result.chart == ChartType::Bars || result.chart == ChartType::Stacked
            || result.chart == ChartType::Percent;
        // 3d is refused outside bars, stacked and percent, and rows is refused outside bars. For
        // example, "chart = lines" with "depth = 3d" is refused.
        if ((result.depth == Depth::ThreeD && !barsKind)
            || (result.depth == Depth::Rows && result.chart != ChartType::Bars)) {
            refuse(error_, QStringLiteral("Riga %1 del modello: questa profondità non vale per questo tipo di grafico")
                               .arg(depthLine));
            return false;
        }
        // The key for the other branch is not taken, so orientation in a pie template, or
        // pie_sizes in any other chart, stays in the map and is refused as a leftover.
        if (!pie) {
            const int orientation = take(QStringLiteral("orientation"), {"vertical", "horizontal"}, 0);
            if (orientation < 0)
                return false;
            result.orientation = Orientation(orientation);
        } else {
            const int sizes = take(QStringLiteral("pie_sizes"), {"equal", "proportional"}, 0);
            if (sizes < 0)
                return false;
            result.pieSizes = PieSizes(sizes);
        }
        const int sort = take(QStringLiteral("sort_categories"), {"no", "yes"}, 0);
        if (sort < 0)
            return false;
        // "yes" sits at index 1; the absent default, 0, means no sorting.
        result.sortCategories = sort == 1;
        return readTable(result, 0, 3);
    }

    QString lineOf(const QString& key) const
    {
        const auto it = settings_.find(key);
        return it == settings_.end() ? QString() : QString::number(it.value().line);
    }

    QMap<QString, Setting> settings_;
    QString* error_;
};

} // namespace

std::optional<PrintTemplate> parseTemplate(const QByteArray& text, QString* error)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString decoded = decoder.decode(text);
    // hasError is set when any invalid UTF-8 sequence was met during decode.
    if (decoder.hasError())
        return refuse(error, QStringLiteral("Il modello non è un testo UTF-8"));

    QMap<QString, Setting> settings;
    // trimmed also strips a trailing carriage return, so CRLF files parse the same. i + 1 is the
    // one-based line number used in messages.
    const QStringList lines = decoded.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // -1 means no "=", and 0 means an empty key, as in "= x". Leading blanks are already
        // trimmed, so " = x" also gives 0.
        if (equals <= 0)
            return refuse(error, QStringLiteral("Riga %1 del modello: manca \"chiave = valore\"").arg(i + 1));
        // Keys are lower-cased here; values keep their case, since wordIndex compares
        // case-insensitively.
        const QString key = line.left(equals).trimmed().toLower();
        if (settings.contains(key))
            return refuse(error, QStringLiteral("Riga %1 del modello: la voce \"%2\" è ripetuta").arg(i + 1).arg(key));
        static const QStringList known = {
            QStringLiteral("kind"),        QStringLiteral("chart"),     QStringLiteral("orientation"),
            QStringLiteral("depth"),       QStringLiteral("pie_sizes"), QStringLiteral("sort_categories"),
            QStringLiteral("table0"),      QStringLiteral("table1"),
        };
        if (!known.contains(key))
            return refuse(error, QStringLiteral("Riga %1 del modello: voce sconosciuta \"%2\"").arg(i + 1).arg(key));
        // The value is everything after the first "=", so any later "=" stays inside the value.
        settings.insert(key, Setting{line.mid(equals + 1).trimmed(), i + 1});
    }
    return Reader(std::move(settings), error).read();
}

std::optional<PrintTemplate> readTemplate(const QString& nativePath, QString* error)
{
    const QFileInfo info(nativePath);
    // isFile is false both for a missing path and for a directory.
    if (!info.isFile())
        return refuse(error, QStringLiteral("Il modello %1 non esiste").arg(nativePath));
    if (info.size() > kMaxTemplateBytes)
        return refuse(error, QStringLiteral("Il modello %1 è troppo grande").arg(nativePath));
    QFile file(nativePath);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(error, QStringLiteral("Impossibile leggere il modello %1: %2").arg(nativePath, file.errorString()));
    // Read one byte past the limit, in case the file grew since it was measured.
    const QByteArray text = file.read(kMaxTemplateBytes + 1);
    if (text.size() > kMaxTemplateBytes)
        return refuse(error, QStringLiteral("Il modello %1 è troppo grande").arg(nativePath));
    return parseTemplate(text, error);
}

} // namespace printengine

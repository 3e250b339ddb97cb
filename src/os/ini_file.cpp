#include "os/ini_file.h"

#include "os/native_path.h"
#include "os/windows_1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <limits>
#include <vector>

namespace os {

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

enum class LineKind { Other, Section, Entry };

struct Line {
    QByteArray raw; // as on disk, without the line end
    QByteArray end; // "\r\n", "\n", or empty for a last line without one
    QString text;
    bool changed = false; // raw is stale: text is what gets written
    LineKind kind = LineKind::Other;
    QString name;       // section name or key, trimmed
    QString value;      // entry value, as read
    qsizetype equals = -1;
};

// A line break in a value would start a line of its own, and so a key or a
// section of its own: it is written as the Unicode symbol for it, which
// nobody types, and read back as the line break it stands for.
const QChar kCarriageReturnSymbol(0x240D);
const QChar kLineFeedSymbol(0x240A);

QString decodeValue(QString value)
{
    value.replace(kCarriageReturnSymbol, QLatin1Char('\r'));
    value.replace(kLineFeedSymbol, QLatin1Char('\n'));
    return value;
}

// Section and key names stay on one line: a line break counts as a blank.
QString singleLine(QString name)
{
    name.replace(QLatin1Char('\r'), QLatin1Char(' '));
    name.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return name.trimmed();
}

bool sameName(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

void classify(Line& line)
{
    line.kind = LineKind::Other;
    const QString trimmed = line.text.trimmed();
    if (trimmed.startsWith(QLatin1Char('['))) {
        const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
        line.kind = LineKind::Section;
        line.name = (close < 0 ? trimmed.mid(1) : trimmed.mid(1, close - 1)).trimmed();
        return;
    }
    if (trimmed.startsWith(QLatin1Char(';')))
        return;
    const qsizetype equals = line.text.indexOf(QLatin1Char('='));
    if (equals < 0)
        return;
    const QString key = line.text.left(equals).trimmed();
    if (key.isEmpty())
        return;
    QString value = line.text.mid(equals + 1).trimmed();
    // A value between matching quotes is read without them.
    if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\''))
        && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    line.kind = LineKind::Entry;
    line.name = key;
    line.value = decodeValue(value);
    line.equals = equals;
}

// The file as lines, so that a write changes only the lines it must.
class Document {
public:
    explicit Document(const QString& windowsPath)
        : fileName_(NativePath(windowsPath).path())
    {
        QFile file(fileName_);
        if (!file.open(QIODevice::ReadOnly))
            return;
        QByteArray bytes = file.readAll();
        if (bytes.startsWith(kUtf8Bom)) {
            bom_ = kUtf8Bom;
            bytes.remove(0, bom_.size());
        }
        utf8_ = wasUtf8_ = isValidUtf8(bytes);
        qsizetype start = 0;
        while (start < bytes.size()) {
            const qsizetype newline = bytes.indexOf('\n', start);
            Line line;
            if (newline < 0) {
                line.raw = bytes.mid(start);
                start = bytes.size();
            } else {
                const bool crlf = newline > start && bytes[newline - 1] == '\r';
                line.raw = bytes.mid(start, newline - start - (crlf ? 1 : 0));
                line.end = crlf ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
                start = newline + 1;
            }
            line.text = utf8_ ? QString::fromUtf8(line.raw) : fromWindows1252(line.raw);
            classify(line);
            lines_.push_back(std::move(line));
        }
    }

    std::vector<Line>& lines() { return lines_; }
    const std::vector<Line>& lines() const { return lines_; }

    // Index of the first entry for key in a section named section, or -1.
    qsizetype findEntry(const QString& section, const QString& key) const
    {
        bool inSection = false;
        for (qsizetype i = 0; i < qsizetype(lines_.size()); ++i) {
            const Line& line = lines_[i];
            if (line.kind == LineKind::Section)
                inSection = sameName(line.name, section);
            else if (inSection && line.kind == LineKind::Entry && sameName(line.name, key))
                return i;
        }
        return -1;
    }

    // Index of the line after which a new key of section goes: the last
    // entry of its first block, or its header; -1 without such a section.
    qsizetype insertionPoint(const QString& section) const
    {
        qsizetype point = -1;
        for (qsizetype i = 0; i < qsizetype(lines_.size()); ++i) {
            const Line& line = lines_[i];
            if (line.kind == LineKind::Section) {
                if (point >= 0)
                    break;
                if (sameName(line.name, section))
                    point = i;
            } else if (point >= 0 && line.kind == LineKind::Entry) {
                point = i;
            }
        }
        return point;
    }

    Line makeLine(const QString& text) const
    {
        Line line;
        line.text = text;
        line.end = lineEnd();
        line.changed = true;
        classify(line);
        return line;
    }

    // Writes the lines back: untouched lines byte for byte, changed ones in
    // the file's encoding, or the whole file as UTF-8 when a changed line
    // cannot be written in Windows-1252.
    bool save()
    {
        if (!utf8_) {
            for (Line& line : lines_) {
                if (line.changed && !toWindows1252(line.text, line.raw)) {
                    utf8_ = true;
                    break;
                }
            }
        }
        QByteArray bytes = bom_;
        for (const Line& line : lines_) {
            if (utf8_ && (line.changed || !wasUtf8_))
                bytes += line.text.toUtf8();
            else
                bytes += line.raw;
            bytes += line.end;
        }

        QDir().mkpath(QFileInfo(fileName_).absolutePath());
        QSaveFile file(fileName_);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(bytes);
        return file.commit();
    }

    // New lines end the way the file's lines do.
    QByteArray lineEnd() const
    {
        for (const Line& line : lines_) {
            if (!line.end.isEmpty())
                return line.end;
        }
        return QByteArrayLiteral("\n");
    }

private:
    QString fileName_;
    QByteArray bom_;
    bool utf8_ = true;
    bool wasUtf8_ = true;
    std::vector<Line> lines_;
};

bool parseInteger(const QString& text, int& value)
{
    QString digits = text;
    bool negative = false;
    if (digits.startsWith(QLatin1Char('-')) || digits.startsWith(QLatin1Char('+'))) {
        negative = digits.front() == QLatin1Char('-');
        digits.remove(0, 1);
    }
    int base = 10;
    if (digits.startsWith(QLatin1Char('$'))) {
        base = 16;
        digits.remove(0, 1);
    } else if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        digits.remove(0, 2);
    }
    if (digits.isEmpty() || !digits.front().isLetterOrNumber())
        return false;
    bool ok = false;
    const qlonglong n = digits.toLongLong(&ok, base);
    const qlonglong signedValue = negative ? -n : n;
    if (!ok || signedValue < std::numeric_limits<int>::min() || signedValue > std::numeric_limits<int>::max())
        return false;
    value = int(signedValue);
    return true;
}

} // namespace

QString iniLineValue(QString value)
{
    value.replace(QLatin1Char('\r'), kCarriageReturnSymbol);
    value.replace(QLatin1Char('\n'), kLineFeedSymbol);
    return value;
}

IniFile::IniFile(const QString& path)
    : path_(path)
{
}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const Document doc(path_);
    const qsizetype i = doc.findEntry(singleLine(section), singleLine(key));
    return i < 0 ? defaultValue : doc.lines()[i].value;
}

int IniFile::readInteger(const QString& section, const QString& key, int defaultValue) const
{
    int value = 0;
    return parseInteger(readString(section, key), value) ? value : defaultValue;
}

bool IniFile::writeString(const QString& sectionName, const QString& keyName, const QString& rawValue)
{
    const QString section = singleLine(sectionName);
    const QString key = singleLine(keyName);
    // A name that would read back as another section or key is refused.
    if (section.isEmpty() || key.isEmpty() || section.contains(QLatin1Char(']')) || key.contains(QLatin1Char('='))
        || key.startsWith(QLatin1Char('[')) || key.startsWith(QLatin1Char(';')))
        return false;
    const QString value = iniLineValue(rawValue);
    Document doc(path_);
    auto& lines = doc.lines();
    const qsizetype entry = doc.findEntry(section, key);
    if (entry >= 0) {
        Line& line = lines[entry];
        Line changed = doc.makeLine(line.text.left(line.equals + 1) + value);
        changed.end = line.end;
        line = changed;
        return doc.save();
    }
    const QString newEntry = key + QLatin1Char('=') + value;
    const qsizetype point = doc.insertionPoint(section);
    if (point >= 0) {
        if (lines[point].end.isEmpty())
            lines[point].end = doc.lineEnd();
        lines.insert(lines.begin() + point + 1, doc.makeLine(newEntry));
        return doc.save();
    }
    if (!lines.empty() && lines.back().end.isEmpty())
        lines.back().end = doc.lineEnd();
    lines.push_back(doc.makeLine(QLatin1Char('[') + section + QLatin1Char(']')));
    lines.push_back(doc.makeLine(newEntry));
    return doc.save();
}

QStringList IniFile::sections() const
{
    const Document doc(path_);
    QStringList names;
    for (const Line& line : doc.lines()) {
        if (line.kind == LineKind::Section && !names.contains(line.name, Qt::CaseInsensitive))
            names << line.name;
    }
    return names;
}

QStringList IniFile::keys(const QString& section) const
{
    const Document doc(path_);
    QStringList names;
    bool inSection = false;
    for (const Line& line : doc.lines()) {
        if (line.kind == LineKind::Section)
            inSection = sameName(line.name, section);
        else if (inSection && line.kind == LineKind::Entry && !names.contains(line.name, Qt::CaseInsensitive))
            names << line.name;
    }
    return names;
}

bool IniFile::sectionExists(const QString& section) const
{
    return sections().contains(section.trimmed(), Qt::CaseInsensitive);
}

bool IniFile::deleteKey(const QString& section, const QString& key)
{
    Document doc(path_);
    auto& lines = doc.lines();
    const qsizetype before = lines.size();
    while (true) {
        const qsizetype i = doc.findEntry(section, key);
        if (i < 0)
            break;
        lines.erase(lines.begin() + i);
    }
    return qsizetype(lines.size()) == before || doc.save();
}

bool IniFile::eraseSection(const QString& section)
{
    Document doc(path_);
    auto& lines = doc.lines();
    bool inSection = false;
    bool removed = false;
    for (auto it = lines.begin(); it != lines.end();) {
        if (it->kind == LineKind::Section)
            inSection = sameName(it->name, section);
        if (inSection) {
            it = lines.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    return !removed || doc.save();
}

} // namespace os

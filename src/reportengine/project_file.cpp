/*
 * Parses project text line by line into a tree of sections, entries, blocks and columns, keeping
 * indents, blank lines, the line ending and the encoding, so that what writeProject produces
 * follows what was read. parseProject settles the encoding and the line ending once, then works as
 * a small state machine: after an indented "[name]" it expects "{", and while a block is open
 * every line goes into that block until "}". Section entries named TextQuote.Start or
 * TextQuote.End change the project's quote characters as soon as they are read, and splitColumn
 * uses them for every column parsed later. The value and setValue helpers find keys by trimmed
 * name, ignoring letter case. readProjectFile and writeProjectFile wrap the two conversions with
 * file access.
 */
#include "reportengine/project_file.h"

#include "os/windows_1252.h"

#include <QFile>
#include <algorithm>
#include <QSaveFile>
#include <QStringList>

namespace reportengine {

namespace {

// Returns the index of the first item whose trimmed key matches key, ignoring letter case. Later
// duplicates are never reached, so value, setValue and remove all act on the first one.
std::optional<qsizetype> findItem(const QList<ProjectItem>& items, const QString& key)
{
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i].name().compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return std::nullopt;
}

// Returns the run of spaces and tabs at the start of line, so the writer can put each line back at
// its own indent. For a line of blanks only, it is the whole line.
QString leadingBlanks(const QString& line)
{
    qsizetype i = 0;
    while (i < line.size() && (line[i] == QLatin1Char(' ') || line[i] == QLatin1Char('\t')))
        ++i;
    return line.left(i);
}

// Splits "key=value"; false when there is no "=".
bool splitEntry(const QString& text, ProjectItem& item)
{
    // The first "=" splits, so a value may itself hold "=": "Text=a=b" gives key "Text" and value
    // "a=b". The key keeps any blanks before it, and a key that is empty once trimmed fails like a
    // missing "=".
    const qsizetype equals = text.indexOf(QLatin1Char('='));
    if (equals < 0)
        return false;
    item.key = text.left(equals);
    item.value = text.mid(equals + 1);
    return !item.name().isEmpty();
}

// The items of a column line, the text after its leading ",".
bool splitColumn(const QString& text, const ProjectFile& project, ProjectColumn& column)
{
    // Walks the text once, tracking an open quote and the depth of ( ) and { }. Only a "," outside
    // any quote and at depth zero ends a part. Quote characters and brackets stay in the part's
    // text, so each value is kept as written.
    QList<QString> parts;
    QString current;
    int depth = 0;
    QChar inQuote;
    for (const QChar c : text) {
        if (!inQuote.isNull()) {
            current += c;
            // A part opened by the file's start quote closes on its end quote; one opened by '"'
            // or '\'' closes on the same character. While quoted, brackets and commas are plain
            // text.
            if ((inQuote == project.quoteStart && c == project.quoteEnd) || (inQuote != project.quoteStart && c == inQuote))
                inQuote = QChar();
            continue;
        }
        if (c == project.quoteStart || c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            inQuote = c;
        } else if (c == QLatin1Char('(') || c == QLatin1Char('{')) {
            ++depth;
        } else if ((c == QLatin1Char(')') || c == QLatin1Char('}')) && depth > 0) {
            --depth;
        } else if (c == QLatin1Char(',') && depth == 0) {
            parts.append(current);
            current.clear();
            continue;
        }
        current += c;
    }
    // An unclosed quote or bracket at the end of the line makes the whole column unreadable,
    // rather than guessing where the items end.
    if (!inQuote.isNull() || depth != 0)
        return false;
    // The text after the last "," is the last part. An empty part, as between ",,", has no "=" and
    // so fails in splitEntry.
    parts.append(current);
    for (const QString& part : parts) {
        ProjectItem item;
        if (!splitEntry(part, item))
            return false;
        column.items.append(item);
    }
    return true;
}

// The value is a byte code from 1 to 255, read as a Windows-1252 character whatever the file's
// encoding. Any other value, or text that is not a number, leaves the quote characters unchanged.
void noteQuote(ProjectFile& project, const ProjectItem& item)
{
    bool ok = false;
    const int code = item.value.trimmed().toInt(&ok);
    if (!ok || code <= 0 || code > 255)
        return;
    const QChar quote = os::fromWindows1252(QByteArray(1, char(code))).at(0);
    if (item.name().compare(QLatin1String("TextQuote.Start"), Qt::CaseInsensitive) == 0)
        project.quoteStart = quote;
    else if (item.name().compare(QLatin1String("TextQuote.End"), Qt::CaseInsensitive) == 0)
        project.quoteEnd = quote;
}

void writeItem(QString& out, const ProjectItem& item)
{
    out += item.key;
    out += QLatin1Char('=');
    out += item.value;
}

// Writes the indent, then either the entry or each column item with a leading ",", then the file's
// newline. A Blank line writes only its indent, which holds the whole blank text it was read from.
void writeLine(QString& out, const ProjectLine& line, const QString& newline)
{
    out += line.indent;
    if (line.kind == ProjectLine::Kind::Entry) {
        writeItem(out, line.entry);
    } else if (line.kind == ProjectLine::Kind::Column) {
        for (const ProjectItem& item : line.column.items) {
            out += QLatin1Char(',');
            writeItem(out, item);
        }
    }
    out += newline;
}

} // namespace

std::optional<QString> ProjectColumn::value(const QString& key) const
{
    const auto at = findItem(items, key);
    return at ? std::optional<QString>(items[*at].value) : std::nullopt;
}

// An existing item keeps its key as written, blanks before it included, and takes the new value. A
// new item goes last, with key exactly as given.
void ProjectColumn::setValue(const QString& key, const QString& value)
{
    if (const auto at = findItem(items, key))
        items[*at].value = value;
    else
        items.append(ProjectItem{key, value});
}

void ProjectColumn::remove(const QString& key)
{
    if (const auto at = findItem(items, key))
        items.removeAt(*at);
}

std::optional<QString> ProjectBlock::value(const QString& key) const
{
    for (const ProjectLine& line : lines) {
        if (line.kind == ProjectLine::Kind::Entry && line.entry.name().compare(key, Qt::CaseInsensitive) == 0)
            return line.entry.value;
    }
    return std::nullopt;
}

// A new entry goes at the end of the block, after any columns, at the indent of the block's
// braces.
void ProjectBlock::setValue(const QString& key, const QString& value)
{
    for (ProjectLine& line : lines) {
        if (line.kind == ProjectLine::Kind::Entry && line.entry.name().compare(key, Qt::CaseInsensitive) == 0) {
            line.entry.value = value;
            return;
        }
    }
    ProjectLine line;
    line.kind = ProjectLine::Kind::Entry;
    line.indent = braceIndent;
    line.entry = ProjectItem{key, value};
    lines.append(line);
}

QList<qsizetype> ProjectBlock::columnIndices() const
{
    QList<qsizetype> indices;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].kind == ProjectLine::Kind::Column)
            indices.append(i);
    }
    return indices;
}

std::optional<QString> ProjectSection::value(const QString& key) const
{
    for (const SectionLine& line : lines) {
        if (!line.isBlock && line.line.kind == ProjectLine::Kind::Entry
            && line.line.entry.name().compare(key, Qt::CaseInsensitive) == 0)
            return line.line.entry.value;
    }
    return std::nullopt;
}

void ProjectSection::setValue(const QString& key, const QString& value)
{
    for (SectionLine& line : lines) {
        if (!line.isBlock && line.line.kind == ProjectLine::Kind::Entry
            && line.line.entry.name().compare(key, Qt::CaseInsensitive) == 0) {
            line.line.entry.value = value;
            return;
        }
    }
    // A new entry goes at the end of the section, after any blocks. It is indented by one blank,
    // as the grammar's entries are.
    SectionLine line;
    line.line.kind = ProjectLine::Kind::Entry;
    line.line.indent = QStringLiteral(" ");
    line.line.entry = ProjectItem{key, value};
    lines.append(line);
}

// Returns a pointer into lines; adding or removing lines of this section can move the blocks, so
// the pointer is not to be kept across such changes.
ProjectBlock* ProjectSection::block(const QString& name)
{
    for (SectionLine& line : lines) {
        if (line.isBlock && line.block.name.compare(name, Qt::CaseInsensitive) == 0)
            return &line.block;
    }
    return nullptr;
}

const ProjectBlock* ProjectSection::block(const QString& name) const
{
    // Shares the search with the non-const overload, which changes nothing, so casting away const
    // here leaves the section unmodified.
    return const_cast<ProjectSection*>(this)->block(name);
}

QString ProjectFile::unquoted(const QString& value) const
{
    // Both ends must be quote characters and the value at least two long, so a value made of one
    // quote character is returned as it is. Nothing inside the quotes is unescaped.
    if (value.size() >= 2 && value.front() == quoteStart && value.back() == quoteEnd)
        return value.mid(1, value.size() - 2);
    return value;
}

QString ProjectFile::quoted(const QString& text) const
{
    // Adds no escaping: a quote character inside text stays as it is.
    return quoteStart + text + quoteEnd;
}

std::optional<ProjectFile> parseProject(const QByteArray& bytes, QString* error)
{
    ProjectFile project;
    // Pure ASCII reads the same in either encoding, so UTF-8 is chosen only when some byte is
    // above 127 and the whole is valid UTF-8; anything else is read as Windows-1252.
    const bool highBytes = std::any_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) != 0; });
    project.utf8 = highBytes && os::isValidUtf8(bytes);
    // One CR LF anywhere makes every written line end in CR LF.
    project.crlf = bytes.contains("\r\n");
    QString text = project.utf8 ? QString::fromUtf8(bytes) : os::fromWindows1252(bytes);
    // A leading byte order mark is dropped and is not written back.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QStringList lines = text.split(QLatin1Char('\n'));
    // A final newline leaves an empty last element after split. Removing it keeps the writer,
    // which ends every line with a newline, from adding an extra blank line.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    // Error line numbers are 1-based: index 4 reports "riga 5". The lambda returns nullopt, which
    // converts to the function's optional result.
    auto fail = [error](qsizetype number, const QString& reason) {
        if (error)
            *error = QStringLiteral("riga %1: %2").arg(number + 1).arg(reason);
        return std::nullopt;
    };
    // openBlock points into the last section's lines. While it is set, every line goes into the
    // block until "}", so nothing is appended to that section or to sections, and the pointer
    // stays valid.
    ProjectBlock* openBlock = nullptr;
    bool awaitingBrace = false;
    for (qsizetype number = 0; number < lines.size(); ++number) {
        QString line = lines[number];
        // Lines were split on LF only, so the CR left at the end of a CR LF line is removed here.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        const QString indent = leadingBlanks(line);
        // The line right after a block's name must be "{" alone. Its indent is kept and used to
        // write both braces.
        if (awaitingBrace) {
            if (trimmed != QLatin1String("{"))
                return fail(number, QStringLiteral("atteso \"{\" dopo [%1]").arg(openBlock->name));
            openBlock->braceIndent = indent;
            awaitingBrace = false;
            continue;
        }
        if (openBlock) {
            ProjectLine entry;
            entry.indent = indent;
            // The closing brace is not stored; the writer rebuilds it at braceIndent.
            if (trimmed == QLatin1String("}")) {
                openBlock = nullptr;
                continue;
            }
            if (trimmed.isEmpty()) {
                entry.kind = ProjectLine::Kind::Blank;
                // A blank line keeps all its whitespace in indent so it can be written back as it
                // was.
                entry.indent = line;
            } else if (trimmed.startsWith(QLatin1Char(','))) {
                entry.kind = ProjectLine::Kind::Column;
                // The column text starts after the indent and the leading ",".
                if (!splitColumn(line.mid(indent.size() + 1), project, entry.column))
                    return fail(number, QStringLiteral("colonna illeggibile"));
            } else {
                entry.kind = ProjectLine::Kind::Entry;
                if (!splitEntry(line.mid(indent.size()), entry.entry))
                    return fail(number, QStringLiteral("riga senza \"=\": \"%1\"").arg(trimmed));
            }
            openBlock->lines.append(entry);
            continue;
        }
        // Only a "[" in the first column starts a section. An indented "[name]" is a block,
        // handled further down.
        if (line.startsWith(QLatin1Char('['))) {
            if (!trimmed.endsWith(QLatin1Char(']')))
                return fail(number, QStringLiteral("sezione non chiusa"));
            ProjectSection section;
            section.name = trimmed.mid(1, trimmed.size() - 2);
            project.sections.append(section);
            continue;
        }
        // Blank lines before the first section have no section to go into and are dropped.
        if (trimmed.isEmpty()) {
            if (!project.sections.isEmpty()) {
                SectionLine blank;
                // A default SectionLine is a Blank line, and its indent holds the whole blank
                // text.
                blank.line.indent = line;
                project.sections.back().lines.append(blank);
            }
            continue;
        }
        if (project.sections.isEmpty())
            return fail(number, QStringLiteral("testo prima della prima sezione"));
        ProjectSection& section = project.sections.back();
        SectionLine entry;
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            entry.isBlock = true;
            entry.block.indent = indent;
            entry.block.name = trimmed.mid(1, trimmed.size() - 2);
            section.lines.append(entry);
            openBlock = &section.lines.back().block;
            awaitingBrace = true;
            continue;
        }
        entry.line.kind = ProjectLine::Kind::Entry;
        entry.line.indent = indent;
        if (!splitEntry(line.mid(indent.size()), entry.line.entry))
            return fail(number, QStringLiteral("riga senza \"=\": \"%1\"").arg(trimmed));
        // Quote characters take effect from this entry on, only for columns parsed after it.
        noteQuote(project, entry.line.entry);
        section.lines.append(entry);
    }
    // A block still open at the end of the input is reported at the last line.
    if (openBlock)
        return fail(lines.size() - 1, QStringLiteral("blocco [%1] non chiuso").arg(openBlock->name));
    return project;
}

QByteArray writeProject(const ProjectFile& project)
{
    // Section names are written at column 1, and each block's "[name]", "{" and "}" are rebuilt
    // from its indent and braceIndent.
    const QString newline = project.crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString out;
    for (const ProjectSection& section : project.sections) {
        out += QLatin1Char('[') + section.name + QLatin1Char(']') + newline;
        for (const SectionLine& line : section.lines) {
            if (!line.isBlock) {
                writeLine(out, line.line, newline);
                continue;
            }
            const ProjectBlock& block = line.block;
            out += block.indent + QLatin1Char('[') + block.name + QLatin1Char(']') + newline;
            out += block.braceIndent + QLatin1Char('{') + newline;
            for (const ProjectLine& inner : block.lines)
                writeLine(out, inner, newline);
            out += block.braceIndent + QLatin1Char('}') + newline;
        }
    }
    // Writes in the encoding the file was read in, so a Windows-1252 file keeps its single-byte
    // characters.
    if (project.utf8)
        return out.toUtf8();
    QByteArray bytes;
    os::appendWindows1252(out, bytes);
    return bytes;
}

std::optional<ProjectFile> readProjectFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    // An empty file is no project: printed, it would give a blank page.
    if (bytes.trimmed().isEmpty()) {
        if (error)
            *error = QStringLiteral("il file è vuoto");
        return std::nullopt;
    }
    return parseProject(bytes, error);
}

bool writeProjectFile(const ProjectFile& project, const QString& path, QString* error)
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces path only on commit, so a failed write
    // leaves the old file as it was. The three steps stop at the first failure, whose message is
    // reported.
    if (!file.open(QIODevice::WriteOnly) || file.write(writeProject(project)) < 0 || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace reportengine

#pragma once
// The project files of list reports, read into a tree that writes back to
// the same text, so that the designer changes only what the user changed.
//
// Grammar (one entry per line; a line ends with LF or CR LF):
//
//   file        := { blank | section }
//   section     := "[" name "]" { blank | entry | block }      the "[" in column 1
//   entry       := indent key "=" value                        indent: one or more blanks
//   block       := indent "[" name "]" NL indent "{" NL { blank | entry | column } indent "}"
//   column      := indent "," item { "," item }                one cell of a list line
//   item        := [ blanks ] key "=" value
//
// Inside a column, a "," that lies within ( ), { }, "..." or '...', or
// between two quote characters of the file (the header's TextQuote.Start,
// byte 168 "¨" by default) does not end an item: so Space=(1000,500,1000,500),
// Font={(0,0,0),10,...,Arial} and Text=¨Fstr$(X,"---,---",1)¨ are one item
// each. An entry value runs to the end of its line. The blanks before an
// item's key and the indents are kept as written.
//
// Encoding: a file that is valid UTF-8 and uses bytes above 127 is read as
// UTF-8, any other as Windows-1252 (the module's files, where "¨" and "°"
// are single bytes); writing uses the encoding it was read in.
#include <QList>
#include <QString>
#include <optional>

namespace reportengine {

// key=value, its key as written (perhaps with blanks before it).
struct ProjectItem {
    QString key;
    QString value;
    QString name() const { return key.trimmed(); }
};

// One cell of a list line: its items in order.
struct ProjectColumn {
    QList<ProjectItem> items;
    // The value of the first item named key (letter case ignored), if any.
    std::optional<QString> value(const QString& key) const;
    // Sets the value of item key, appending the item when missing.
    void setValue(const QString& key, const QString& value);
    void remove(const QString& key);
};

// A line of a section or a block: an entry, a column, or an empty line.
struct ProjectLine {
    enum class Kind { Blank, Entry, Column };
    Kind kind = Kind::Blank;
    QString indent;
    ProjectItem entry;
    ProjectColumn column;
};

struct ProjectBlock {
    QString indent;
    QString name;
    QString braceIndent;
    QList<ProjectLine> lines;

    std::optional<QString> value(const QString& key) const;
    void setValue(const QString& key, const QString& value);
    // The indices in lines of the columns, in order.
    QList<qsizetype> columnIndices() const;
};

// A line of a section: an entry, a blank, or a block.
struct SectionLine {
    bool isBlock = false;
    ProjectLine line;
    ProjectBlock block;
};

struct ProjectSection {
    QString name;
    QList<SectionLine> lines;

    std::optional<QString> value(const QString& key) const;
    void setValue(const QString& key, const QString& value);
    // The first block named name (letter case ignored), or null.
    ProjectBlock* block(const QString& name);
    const ProjectBlock* block(const QString& name) const;
};

struct ProjectFile {
    QList<ProjectSection> sections;
    bool utf8 = false;
    bool crlf = false;
    QChar quoteStart = QChar(0x00A8);
    QChar quoteEnd = QChar(0x00A8);

    // The text between the file's quote characters, when value is quoted
    // so; otherwise the value itself.
    QString unquoted(const QString& value) const;
    QString quoted(const QString& text) const;
};

// Reads bytes; nullopt and an Italian reason (with the line number) in
// `error` when they do not follow the grammar.
std::optional<ProjectFile> parseProject(const QByteArray& bytes, QString* error = nullptr);
QByteArray writeProject(const ProjectFile& project);

// Reads and writes files by native path; reading fails with a reason when
// the file cannot be opened or is empty; writing returns false with a reason.
std::optional<ProjectFile> readProjectFile(const QString& path, QString* error = nullptr);
bool writeProjectFile(const ProjectFile& project, const QString& path, QString* error = nullptr);

} // namespace reportengine

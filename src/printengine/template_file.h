#pragma once
// The print engine's templates: small text files, one setting a line, that
// name what a print job draws and which tables it reads. This comment is
// the format's one description.
//
//   # a comment: a line whose first character that is not blank is "#"
//   kind = chart
//   chart = bars
//   orientation = vertical
//   table0 = Descrizione1; Descrizione2; Valore
//
// Each line is "key = value"; blanks around keys and values do not count,
// nor does letter case in keys and in the words of values. Blank lines are
// skipped. A key may appear once. Anything else (an unknown key or value, a
// key that does not belong to the template's kind, a line without "=", a
// required key missing) makes the whole template invalid, so a job cannot
// open on it.
//
//   kind             chart | text                                  required
//
// A chart reads one table, location 0, whose rows give a category (the X
// value), the name of the series the row belongs to, and a number:
//
//   chart            bars | stacked | percent | lines | area | pie  required
//   table0           category field; series field; value field     required
//   orientation      vertical | horizontal       (not for pie)     vertical
//                    the direction of the bars, or of the value axis
//                    for lines and areas
//   depth            flat | 3d | rows                              flat
//                    3d: bars, stacked and percent bars drawn with
//                    depth; rows: bars only, each series one row behind
//                    the other
//   pie_sizes        equal | proportional        (pie only)        equal
//                    one pie per series, all alike or with areas in
//                    proportion to the series' totals
//   sort_categories  yes | no                                      no
//                    categories in text order, or in the order the
//                    table first names them
//
// A text report reads a page table, location 0, and a line table,
// location 1, and shows each page's lines in line number order:
//
//   table0           page number field                             required
//   table1           page number field; line number field;
//                    text field                                    required
//
// Field names are separated by ";" and found in the tables without regard
// to letter case. The file is UTF-8 and at most 64 KiB.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace printengine {

enum class TemplateKind { Chart, Text };
enum class ChartType { Bars, Stacked, Percent, Lines, Area, Pie };
enum class Depth { Flat, ThreeD, Rows };
enum class Orientation { Vertical, Horizontal };
enum class PieSizes { Equal, Proportional };

struct PrintTemplate {
    TemplateKind kind = TemplateKind::Chart;
    ChartType chart = ChartType::Bars;
    Orientation orientation = Orientation::Vertical;
    Depth depth = Depth::Flat;
    PieSizes pieSizes = PieSizes::Equal;
    bool sortCategories = false;
    // The fields each table location supplies, by location.
    std::vector<QStringList> tables;
};

// The template in text; on failure nullopt and, when error is given, the
// reason in Italian naming the line.
std::optional<PrintTemplate> parseTemplate(const QByteArray& text, QString* error = nullptr);

// The template in the file at nativePath; nullopt when it is missing,
// unreadable, too large or invalid.
std::optional<PrintTemplate> readTemplate(const QString& nativePath, QString* error = nullptr);

} // namespace printengine

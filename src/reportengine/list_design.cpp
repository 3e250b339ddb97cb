/*
 * Reads the parts of a project the designer edits (the list's columns and the text objects) out of
 * a ProjectFile, and writes an edited design back into it. readDesign takes the first Object
 * section with a Columns block as the list and pairs its data cells with header cells by position.
 * It also collects every Object section with a Lines block but no Columns block as a text object,
 * recording positions and section indices in each item's source. applyDesign relies on those
 * indices: it rebuilds the list's column blocks, updates the named text sections, deletes the
 * others and inserts new ones. The indices only match a project whose section order is unchanged
 * since readDesign.
 */
#include "reportengine/list_design.h"

#include "reportengine/expression.h"
#include "reportengine/report_layout.h"

#include <QRegularExpression>
#include <algorithm>

namespace reportengine {

namespace {

// The name is compared without case, so "object" and "OBJECT" also count.
bool isObject(const ProjectSection& section)
{
    return section.name.compare(QLatin1String("Object"), Qt::CaseInsensitive) == 0;
}

// Only the first Object section holding a Columns block is the list; any later one is neither read
// nor rewritten. Gives -1 when there is none.
int listSection(const ProjectFile& project)
{
    for (qsizetype i = 0; i < project.sections.size(); ++i) {
        if (isObject(project.sections[i]) && project.sections[i].block(QStringLiteral("Columns")))
            return static_cast<int>(i);
    }
    return -1;
}

// Requiring the absence of Columns keeps the list section from ever being taken for a text object,
// even when it also has a Lines block.
bool isTextSection(const ProjectSection& section)
{
    return isObject(section) && !section.block(QStringLiteral("Columns")) && section.block(QStringLiteral("Lines"));
}

// Copies the column cells in the order of columnIndices, which are positions in block.lines; entry
// lines and other non-cell lines are dropped.
QList<ProjectColumn> columnsOf(const ProjectBlock& block)
{
    QList<ProjectColumn> columns;
    for (qsizetype index : block.columnIndices())
        columns.append(block.lines[index].column);
    return columns;
}

// Missing, empty or non-numeric text gives fallback: " 15000 " gives 15000, "abc" gives fallback.
int intValue(const std::optional<QString>& text, int fallback)
{
    bool ok = false;
    const int value = text.value_or(QString()).trimmed().toInt(&ok);
    return ok ? value : fallback;
}

// Right and bottom get one added because QRect's right() is left + width - 1; readDesign subtracts
// it again, so a read "(0,0,100,50)" becomes QRect right 99 and is written back as "(0,0,100,50)".
QString rectText(const QRect& rect)
{
    return QStringLiteral("(%1,%2,%3,%4)").arg(rect.left()).arg(rect.top()).arg(rect.right() + 1).arg(rect.bottom() + 1);
}

// Cell used when a block has no cell to copy; its Text is the project's own quoting of an empty
// string.
ProjectColumn plainCell(const ProjectFile& project)
{
    ProjectColumn cell;
    for (const auto& [key, value] : {std::pair{"Width", "20000"}, {"Separator", "TRUE"}, {"SepWidth", "0"},
                                     {"Expression", "TRUE"}, {"Space", "(1000,500,1000,500)"}, {"bRTF", "FALSE"}})
        cell.items.append(ProjectItem{QLatin1String(key), QLatin1String(value)});
    cell.items.append(ProjectItem{QStringLiteral("Text"), project.quoted(QString())});
    return cell;
}

// Alignment 0 removes the key instead of writing "0"; an existing Align is changed in place and
// keeps its position.
void setAlign(ProjectColumn& cell, int align)
{
    if (align == 0) {
        cell.remove(QStringLiteral("Align"));
        return;
    }
    if (cell.value(QStringLiteral("Align"))) {
        cell.setValue(QStringLiteral("Align"), QString::number(align));
        return;
    }
    // Where the module writes it: right after the width.
    const auto width = std::find_if(cell.items.begin(), cell.items.end(), [](const ProjectItem& item) {
        return item.name().compare(QLatin1String("Width"), Qt::CaseInsensitive) == 0;
    });
    // With Width as item 0, Align goes in at index 1; with no Width it goes at the end.
    cell.items.insert(width == cell.items.end() ? cell.items.size() : (width - cell.items.begin()) + 1,
                      ProjectItem{QStringLiteral("Align"), QString::number(align)});
}

// Only HeaderColumns and blocks named Columns followed by optional digits are rewritten; any other
// block is left untouched. Each design column takes the cell at its source position, or, for a new
// or out-of-range source, a copy of the block's last cell, or plainCell when the block has none.
void rewriteBlock(const ProjectFile& project, ProjectBlock& block, const QList<DesignColumn>& columns)
{
    static const QRegularExpression dataBlock(QStringLiteral("^Columns\\d*$"), QRegularExpression::CaseInsensitiveOption);
    const bool header = block.name.compare(QLatin1String("HeaderColumns"), Qt::CaseInsensitive) == 0;
    const bool details = block.name.compare(QLatin1String("Columns"), Qt::CaseInsensitive) == 0;
    if (!header && !dataBlock.match(block.name).hasMatch())
        return;
    const QList<ProjectColumn> original = columnsOf(block);
    QList<ProjectLine> cells;
    for (const DesignColumn& column : columns) {
        const bool known = column.source >= 0 && column.source < original.size();
        ProjectColumn cell = known ? original[column.source] : (original.isEmpty() ? plainCell(project) : original.back());
        cell.setValue(QStringLiteral("Width"), QString::number(column.width));
        // Header cells get only width and title; alignment is never touched in the header.
        if (header) {
            cell.setValue(QStringLiteral("Text"), project.quoted(titleExpression(column.title)));
        } else {
            setAlign(cell, column.align);
            // In totals blocks a known cell keeps its text and a new one gets a quoted blank
            // literal.
            if (details)
                cell.setValue(QStringLiteral("Text"), project.quoted(column.expression));
            else if (!known)
                cell.setValue(QStringLiteral("Text"), project.quoted(QStringLiteral("\" \"")));
        }
        ProjectLine line;
        line.kind = ProjectLine::Kind::Column;
        line.indent = block.braceIndent;
        line.column = cell;
        cells.append(line);
    }
    // Old cells go from the last index backwards so the earlier indices stay valid; new cells
    // start at the first old cell's position, so a non-cell line that sat between old cells ends
    // up after all new cells.
    const QList<qsizetype> at = block.columnIndices();
    const qsizetype insertAt = at.isEmpty() ? 0 : at.front();
    for (auto it = at.rbegin(); it != at.rend(); ++it)
        block.lines.removeAt(*it);
    for (qsizetype i = 0; i < cells.size(); ++i)
        block.lines.insert(insertAt + i, cells[i]);
}

// The section must have a Lines block; callers pass only text sections. When it has no cell, one
// is prepended and the recursive call then finds it at the front. Only the first cell's text is
// set; later cells stay as they are.
void setTextLine(ProjectFile& project, ProjectSection& section, const QString& expression)
{
    ProjectBlock* lines = section.block(QStringLiteral("Lines"));
    const QList<qsizetype> at = lines->columnIndices();
    if (at.isEmpty()) {
        ProjectLine line;
        line.kind = ProjectLine::Kind::Column;
        line.indent = lines->braceIndent;
        line.column.items = {ProjectItem{QStringLiteral("OptimSpaces"), QStringLiteral("TRUE")},
                             ProjectItem{QStringLiteral("Text"), QString()}};
        lines->lines.prepend(line);
        setTextLine(project, section, expression);
        return;
    }
    lines->lines[at.front()].column.setValue(QStringLiteral("Text"), project.quoted(expression));
}

// A new text object copies the first existing text section, with all its entries and cells, or
// else gets a built section whose Lines block has no cell.
ProjectSection newTextSection(const ProjectFile& project)
{
    for (const ProjectSection& section : project.sections) {
        if (isTextSection(section))
            return section;
    }
    ProjectSection section;
    section.name = QStringLiteral("Object");
    for (const auto& [key, value] : {std::pair{"ObjectName", "Testo"}, {"Identifier", ""}, {"Rect", "(12200,7900,194400,13400)"},
                                     {"FgColor", "(0,0,0)"}, {"BkColor", "(255,255,255)"}, {"Condition", ""},
                                     {"LayerID", "0"}}) {
        SectionLine line;
        line.line.kind = ProjectLine::Kind::Entry;
        line.line.indent = QStringLiteral(" ");
        line.line.entry = ProjectItem{QLatin1String(key), QLatin1String(value)};
        section.lines.append(line);
    }
    SectionLine block;
    block.isBlock = true;
    block.block.indent = QStringLiteral(" ");
    block.block.name = QStringLiteral("Lines");
    block.block.braceIndent = QStringLiteral("  ");
    section.lines.append(block);
    return section;
}

} // namespace

// "=Total" gives the expression Total. A title with double quotes but no single quote is wrapped
// in single quotes. Any other title is wrapped in double quotes after its own double quotes are
// removed, so a title holding both kinds loses its double quotes.
QString titleExpression(const QString& title)
{
    if (title.startsWith(QLatin1Char('=')))
        return title.mid(1);
    if (title.contains(QLatin1Char('"')) && !title.contains(QLatin1Char('\'')))
        return QLatin1Char('\'') + title + QLatin1Char('\'');
    return QLatin1Char('"') + QString(title).remove(QLatin1Char('"')) + QLatin1Char('"');
}

// Undoes titleExpression: a plain literal gives its text and an empty expression gives an empty
// title. Anything else, including text that does not parse, gets a leading "=", which
// titleExpression strips again.
QString titleOf(const QString& headerExpression)
{
    const std::optional<Expression> parsed = Expression::parse(headerExpression);
    if (parsed) {
        if (const std::optional<QString> literal = parsed->literalText())
            return *literal;
        if (parsed->isEmpty())
            return QString();
    }
    return QLatin1Char('=') + headerExpression;
}

// Width falls back to 20000 and alignment to 0. A column gets a title only when the header block
// exists and has a cell at the same position.
ListDesign readDesign(const ProjectFile& project)
{
    ListDesign design;
    const int list = listSection(project);
    if (list >= 0) {
        const ProjectSection& section = project.sections[list];
        const QList<ProjectColumn> data = columnsOf(*section.block(QStringLiteral("Columns")));
        const ProjectBlock* headerBlock = section.block(QStringLiteral("HeaderColumns"));
        const QList<ProjectColumn> header = headerBlock ? columnsOf(*headerBlock) : QList<ProjectColumn>();
        for (qsizetype i = 0; i < data.size(); ++i) {
            DesignColumn column;
            column.source = static_cast<int>(i);
            column.width = intValue(data[i].value(QStringLiteral("Width")), 20000);
            column.align = intValue(data[i].value(QStringLiteral("Align")), 0);
            column.expression = project.unquoted(data[i].value(QStringLiteral("Text")).value_or(QString()));
            if (i < header.size())
                column.title = titleOf(project.unquoted(header[i].value(QStringLiteral("Text")).value_or(QString())));
            design.columns.append(column);
        }
    }
    // Text objects are listed in file order; source is the section index, which applyDesign needs.
    for (qsizetype i = 0; i < project.sections.size(); ++i) {
        const ProjectSection& section = project.sections[i];
        if (!isTextSection(section))
            continue;
        DesignText text;
        text.source = static_cast<int>(i);
        text.layer = intValue(section.value(QStringLiteral("LayerID")), 0);
        const std::optional<QList<int>> rect = readNumberTuple(section.value(QStringLiteral("Rect")).value_or(QString()));
        // A Rect that does not read as exactly four numbers leaves the rectangle a default null
        // QRect.
        if (rect && rect->size() == 4)
            text.rect = QRect(QPoint(rect->at(0), rect->at(1)), QPoint(rect->at(2) - 1, rect->at(3) - 1));
        const ProjectBlock* lines = section.block(QStringLiteral("Lines"));
        const QList<qsizetype> at = lines->columnIndices();
        if (!at.isEmpty())
            text.expression = project.unquoted(lines->lines[at.front()].column.value(QStringLiteral("Text")).value_or(QString()));
        design.texts.append(text);
    }
    return design;
}

// Every block of the list section is passed on; rewriteBlock itself picks which blocks it
// rewrites.
void applyDesign(ProjectFile& project, const ListDesign& design)
{
    const int list = listSection(project);
    if (list >= 0) {
        for (SectionLine& line : project.sections[list].lines) {
            if (line.isBlock)
                rewriteBlock(project, line.block, design.columns);
        }
    }
    // A design text whose source is out of range or no longer a text section is skipped, and its
    // index is not kept.
    QList<int> kept;
    for (const DesignText& text : design.texts) {
        if (text.source < 0 || text.source >= project.sections.size() || !isTextSection(project.sections[text.source]))
            continue;
        ProjectSection& section = project.sections[text.source];
        section.setValue(QStringLiteral("LayerID"), QString::number(text.layer));
        section.setValue(QStringLiteral("Rect"), rectText(text.rect));
        setTextLine(project, section, text.expression);
        kept.append(text.source);
    }
    // Removal runs backwards so the indices not yet checked stay valid. It must follow the
    // updates, because source indices refer to positions before any removal.
    for (qsizetype i = project.sections.size() - 1; i >= 0; --i) {
        if (isTextSection(project.sections[i]) && !kept.contains(static_cast<int>(i)))
            project.sections.removeAt(i);
    }
    // New texts go before the first UserVariables section, or at the end; insertAt++ keeps them in
    // design order.
    qsizetype insertAt = project.sections.size();
    for (qsizetype i = 0; i < project.sections.size(); ++i) {
        if (project.sections[i].name.compare(QLatin1String("UserVariables"), Qt::CaseInsensitive) == 0) {
            insertAt = i;
            break;
        }
    }
    for (const DesignText& text : design.texts) {
        if (text.source >= 0)
            continue;
        // The template is taken after the removals above, from the first text section still
        // present.
        ProjectSection section = newTextSection(project);
        ProjectBlock* lines = section.block(QStringLiteral("Lines"));
        const QList<qsizetype> at = lines->columnIndices();
        // Drops every cell but the first, from the back, so the new object has a single line.
        for (qsizetype i = at.size() - 1; i > 0; --i)
            lines->lines.removeAt(at[i]);
        section.setValue(QStringLiteral("LayerID"), QString::number(text.layer));
        section.setValue(QStringLiteral("Rect"), rectText(text.rect));
        setTextLine(project, section, text.expression);
        project.sections.insert(insertAt++, section);
    }
}

} // namespace reportengine

#pragma once
// What the designer edits in a project, apart from any window: the list's
// columns (title, width, expression, alignment) and the text objects, read
// from a project and written back into it. Everything else in the file
// stays as it was.
//
// A column stands for the cell at the same position in every line of the
// list: its title is the header line's cell, its expression the data line
// [Columns]'s, its width is set in every line, its alignment in the data
// lines (not the header). A new column gets, in each line, a copy of that
// line's last cell with these values, and in data lines other than
// [Columns] (the totals) a blank text. A title shows as the text of the
// header's string literal; a header cell that is no plain literal shows as
// "=" and its expression, and a title typed with a leading "=" is written
// as an expression.
//
// A text object is edited through its first line's text, its layer and its
// rectangle; a removed one loses its [Object] section; a new one gets a
// section like the project's first text object (or a plain one).
#include "reportengine/project_file.h"

#include <QList>
#include <QRect>
#include <QString>

namespace reportengine {

struct DesignColumn {
    QString title;
    int width = 20000; // thousandths of a millimetre
    QString expression;
    int align = 0;     // 0 left, 1 centre, 2 right
    int source = -1;   // its position in the file; -1 for a new column
};

struct DesignText {
    QString expression;
    int layer = 0;
    QRect rect;        // thousandths of a millimetre
    int source = -1;   // the index of its [Object] section; -1 for a new one
};

struct ListDesign {
    QList<DesignColumn> columns;
    QList<DesignText> texts;
};

ListDesign readDesign(const ProjectFile& project);
void applyDesign(ProjectFile& project, const ListDesign& design);

// The expression a title stands for, and back.
QString titleExpression(const QString& title);
QString titleOf(const QString& headerExpression);

} // namespace reportengine

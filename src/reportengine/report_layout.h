#pragma once
// What a project file means for the pages: the page, the layers, the list
// object with its lines and the text objects, every text and condition read
// as an expression (expression.h). Lengths are in thousandths of a
// millimetre, as in the file.
//
// Read from the file:
// - [Layout]: xSize, ySize (the page; wider than high is landscape),
//   Decimals (how many decimals a number with a fractional part prints
//   with) and DefFont, the font of objects without their own.
// - [Layer]: LayerID and its Condition; an object on a layer whose
//   condition fails on a page is not drawn on it.
// - [Object] with a [Columns] block: the list. Rect=(left,top,right,bottom),
//   Font, the data lines [Columns], [Columns1], ... (each printed when its
//   LCondition holds; with IgnoreEmpty=1 a line whose cells all print empty
//   or blank is left out), the header line [HeaderColumns] drawn at the top
//   of the list on every page. A cell: Width, Align (0 left, 1 centre,
//   2 right), Fit=1 (wrap), Space=(left,top,right,bottom), Separator=TRUE
//   (a rule after the cell), its own Font or the line's LFont (a font line,
//   or "default": the list's), Text. FrameN with Show=TRUE draws a rule
//   above and below the line.
// - Other [Object]s with a [Lines] block: text objects. Rect, LayerID,
//   Condition, Font (or DefFont); each line: OptimSpaces=TRUE (runs of
//   blanks printed as one, none at the ends), Align, Text.
//
// A font line is {(r,g,b),size,height,w,e,o,weight,italic,underline,strike,
// ...,name}: size in points, weight 700 and above bold, a non-zero italic,
// underline or strike turns that on, the name is the last field.
#include "reportengine/expression.h"
#include "reportengine/project_file.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QRect>
#include <QSet>
#include <QString>
#include <optional>

namespace reportengine {

struct FontStyle {
    QString family = QStringLiteral("Arial");
    double points = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QColor color = Qt::black;
};

// Reads "{(r,g,b),size,...,name}"; nullopt when it is not a font line.
std::optional<FontStyle> readFontLine(const QString& text);

struct Spacing {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct CellLayout {
    int width = 20000;
    int align = 0;
    bool fit = false;
    bool separator = false;
    Spacing space;
    std::optional<FontStyle> font;
    Expression text;
};

struct LineLayout {
    QString block; // the block it came from: "Columns", "Columns1", "HeaderColumns"
    QList<CellLayout> cells;
    Expression condition;
    std::optional<FontStyle> font; // none: the list's font
    bool ignoreEmpty = false;
    bool framed = false;
};

struct ListLayout {
    QRect rect;
    FontStyle font;
    int layer = 0;
    Expression condition;
    std::optional<LineLayout> header;
    QList<LineLayout> lines;
};

struct TextLine {
    Expression text;
    bool optimSpaces = false;
    int align = 0;
};

struct TextObjectLayout {
    QString name;
    QRect rect;
    FontStyle font;
    int layer = 0;
    Expression condition;
    QList<TextLine> lines;
};

struct ReportLayout {
    int pageWidth = 210000;
    int pageHeight = 297000;
    int decimals = -1; // none given: numbers print as the module writes them
    QMap<int, Expression> layers;
    std::optional<ListLayout> list;
    QList<TextObjectLayout> texts;
    // Every variable and field name that an expression uses.
    QSet<QString> names;

    bool landscape() const { return pageWidth > pageHeight; }
};

// The layout of project; nullopt with an Italian reason in `error` when a
// key the layout needs, or an expression, cannot be read.
std::optional<ReportLayout> readLayout(const ProjectFile& project, QString* error = nullptr);

// The "(a,b,c,d)" of Rect and Space.
std::optional<QList<int>> readNumberTuple(const QString& text);

} // namespace reportengine

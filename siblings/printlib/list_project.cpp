/*
 * Writes the made-up list as the engine's project text, line by line: the description and page
 * layout, the list object with its data and header columns, then the title and page-number
 * objects. The small helpers format fonts, rectangles, literals and cells. cell uses the widths
 * planList gave, which already include the blank on each side. The lines are joined with CRLF and
 * returned as UTF-8.
 */
#include "list_project.h"

#include <QStringList>

namespace printlib {

namespace {

// The quote character of the file's texts (TextQuote, 168 in Windows-1252).
const QString kQuote = QStringLiteral("\u00A8");

// The size in points goes in the second slot; the weight is 700 when bold and 400 otherwise.
QString font(int points, bool bold)
{
    return QStringLiteral("{(0,0,0),%1,0,0,0,0,%2,0,0,0,0,0,0,0,0,Arial}").arg(points).arg(bold ? 700 : 400);
}

// Left, top, right, bottom, in thousandths of a millimetre.
QString rect(int left, int top, int right, int bottom)
{
    return QStringLiteral("(%1,%2,%3,%4)").arg(left).arg(top).arg(right).arg(bottom);
}

// A label as a string literal of the expressions; the file's quote
// character cannot appear inside a text.
QString literal(QString text)
{
    // The quote character delimits every Text= value, so it is dropped. The label is then wrapped
    // in whichever quote it lacks, and its double quotes are removed when it has both kinds:
    // `Prezzo "netto"` becomes 'Prezzo "netto"', and `l'"a"` becomes "l'a".
    text.remove(kQuote);
    if (!text.contains(QLatin1Char('"')))
        return QLatin1Char('"') + text + QLatin1Char('"');
    if (!text.contains(QLatin1Char('\'')))
        return QLatin1Char('\'') + text + QLatin1Char('\'');
    return QLatin1Char('"') + text.remove(QLatin1Char('"')) + QLatin1Char('"');
}

QString valueExpression(const FieldInfo& field)
{
    // Only floats go through Fstr$ for their grouping and two decimals; every other kind prints as
    // the engine formats the field itself.
    if (field.kind == FieldKind::Float)
        return QStringLiteral("Fstr$(%1,\"---,---,---,--&.##\",1)").arg(field.engineName);
    return field.engineName;
}

QString cell(const ListColumn& column, const QString& expression, bool header)
{
    // The Space value puts kCellSpace on the left and right, matching the 2*kCellSpace that
    // planList added to each width. Numbers are right-aligned. Texts, memos and every header cell
    // wrap within their column.
    QString text = QStringLiteral("  ,Width=%1").arg(column.width);
    if (isNumeric(column.field.kind))
        text += QStringLiteral(",Align=2");
    if (header || column.field.kind == FieldKind::Text || column.field.kind == FieldKind::Memo)
        text += QStringLiteral(",Fit=1");
    return text + QStringLiteral(",Space=(%1,500,%1,500),Text=").arg(kCellSpace) + kQuote + expression + kQuote;
}

void textObject(QStringList& lines, const QString& name, const QString& area, int points, bool bold, int align,
                const QString& expression)
{
    lines << QStringLiteral("[Object]") << QStringLiteral(" ObjectName=") + name << QStringLiteral(" Rect=") + area
          << QStringLiteral(" LayerID=0") << QStringLiteral(" Font=") + font(points, bold) << QStringLiteral(" [Lines]")
          << QStringLiteral("  {")
          << QStringLiteral("  ,OptimSpaces=TRUE,Align=%1,Text=").arg(align) + kQuote + expression + kQuote
          << QStringLiteral("  }");
}

} // namespace

QByteArray listProject(const ListPlan& plan)
{
    // Across, the page's sides swap, so the right margin sits 10000 in from the longer side.
    const int width = plan.landscape ? kPageLong : kPageShort;
    const int height = plan.landscape ? kPageShort : kPageLong;
    const int right = width - kMargin;
    QStringList lines{QStringLiteral("[List description]"), QStringLiteral("[Description]"),
                      QStringLiteral(" Text=Stampa"), QStringLiteral(" TextQuote.Start=168"),
                      QStringLiteral(" TextQuote.End=168"), QStringLiteral("[Layout]"),
                      QStringLiteral(" xSize=%1").arg(width), QStringLiteral(" ySize=%1").arg(height),
                      QStringLiteral(" Orientation=%1").arg(plan.landscape ? 2 : 1),
                      QStringLiteral(" DefFont=") + font(9, false)};

    // The list runs from 24 mm below the top to 20 mm above the bottom. This keeps it clear of the
    // title band (8 to 20 mm) and the page-number band (16 to 9 mm from the bottom).
    lines << QStringLiteral("[Object]") << QStringLiteral(" ObjectName=Elenco")
          << QStringLiteral(" Rect=") + rect(kMargin, 24000, right, height - 20000) << QStringLiteral(" LayerID=0")
          << QStringLiteral(" Font=") + font(9, false);
    lines << QStringLiteral(" [Columns]") << QStringLiteral("  {");
    for (const ListColumn& column : plan.columns)
        lines << cell(column, valueExpression(column.field), false);
    // The data line shows only on DETTAGLI rows, so the closing TOTALI line adds no row of its
    // own.
    lines << QStringLiteral("  LFont=default") << QStringLiteral("  LCondition=TipoRiga='DETTAGLI'")
          << QStringLiteral("  }");
    lines << QStringLiteral(" [HeaderColumns]") << QStringLiteral("  {");
    for (const ListColumn& column : plan.columns)
        lines << cell(column, literal(column.field.label), true);
    lines << QStringLiteral("  Frame0=,Show=TRUE,Width=0,SpaceOut=0") << QStringLiteral("  LFont=") + font(9, true)
          << QStringLiteral("  }");

    textObject(lines, QStringLiteral("Titolo"), rect(kMargin, 8000, right, 20000), 14, true, 0, QStringLiteral("Titolo"));
    // A box 50 mm wide against the right margin, right-aligned, holding "Pagina n° " and the
    // engine's page number.
    textObject(lines, QStringLiteral("Pagina"), rect(right - 50000, height - 16000, right, height - 9000), 9, false, 2,
               QStringLiteral("\"Pagina n\u00B0 \"+str$(Page(),0,0)"));
    // Every line, the last one too, ends with CRLF.
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

} // namespace printlib

/*
 * Turns a parsed project into the page layout. LayoutReader walks the sections and reads each
 * value it needs with a helper that throws LayoutError naming the section and key; readLayout
 * turns the first such error into nullopt with its message. Layout sections are read in a first
 * pass, so the page size, decimals and default font are known before any layer or object, which
 * then follow in file order. Every text and condition goes through expression(), which also
 * gathers the names it uses into the layout. readNumberTuple and readFontLine parse the
 * "(a,b,c,d)" values and font lines.
 */
#include "reportengine/report_layout.h"

#include <QRegularExpression>
#include <stdexcept>

namespace reportengine {

namespace {

// Carries the message from deep inside the reader to readLayout. The text goes through toStdString
// and back through fromStdString, both UTF-8, so accented letters survive.
struct LayoutError : std::runtime_error {
    explicit LayoutError(const QString& text)
        : std::runtime_error(text.toStdString())
    {
    }
};

class LayoutReader {
public:
    explicit LayoutReader(const ProjectFile& project)
        : project_(project)
    {
    }

    // Each section named Layout is read in turn, so with several of them the later values win, and
    // each must pass the page check.
    ReportLayout read()
    {
        for (const ProjectSection& section : project_.sections) {
            if (section.name.compare(QLatin1String("Layout"), Qt::CaseInsensitive) == 0)
                readPage(section);
        }
        for (const ProjectSection& section : project_.sections) {
            if (section.name.compare(QLatin1String("Layer"), Qt::CaseInsensitive) == 0)
                readLayer(section);
            else if (section.name.compare(QLatin1String("Object"), Qt::CaseInsensitive) == 0)
                readObject(section);
        }
        // Moving out leaves layout_ empty, so a reader gives its layout once.
        return std::move(layout_);
    }

private:
    // Strips the file's quote characters, parses, and adds the expression's names to
    // layout_.names. A parse failure throws with where, the raw text and the parser's reason.
    Expression expression(const QString& text, const QString& where)
    {
        QString error;
        std::optional<Expression> parsed = Expression::parse(project_.unquoted(text), &error);
        if (!parsed)
            throw LayoutError(QStringLiteral("%1: espressione \"%2\" illeggibile (%3)").arg(where, text, error));
        layout_.names.unite(parsed->names());
        return *parsed;
    }

    // Blanks around the number are allowed. Anything toInt rejects, an empty text included,
    // throws.
    static int integer(const QString& text, const QString& where)
    {
        bool ok = false;
        const int value = text.trimmed().toInt(&ok);
        if (!ok)
            throw LayoutError(QStringLiteral("%1: numero \"%2\" illeggibile").arg(where, text));
        return value;
    }

    static FontStyle font(const QString& text, const QString& where)
    {
        std::optional<FontStyle> style = readFontLine(text);
        if (!style)
            throw LayoutError(QStringLiteral("%1: carattere \"%2\" illeggibile").arg(where, text));
        return *style;
    }

    // Rect is (left,top,right,bottom) with right and bottom exclusive, so they become the
    // inclusive corners QRect wants: (1000,2000,51000,12000) gives a rect 50000 wide and 10000
    // high. Right below left, or bottom above top, is rejected; equal values give an empty rect.
    static QRect rect(const QString& text, const QString& where)
    {
        const std::optional<QList<int>> numbers = readNumberTuple(text);
        if (!numbers || numbers->size() != 4 || numbers->at(2) < numbers->at(0) || numbers->at(3) < numbers->at(1))
            throw LayoutError(QStringLiteral("%1: rettangolo \"%2\" illeggibile").arg(where, text));
        return QRect(QPoint(numbers->at(0), numbers->at(1)), QPoint(numbers->at(2) - 1, numbers->at(3) - 1));
    }

    void readPage(const ProjectSection& section)
    {
        if (const auto width = section.value(QStringLiteral("xSize")))
            layout_.pageWidth = integer(*width, QStringLiteral("[Layout] xSize"));
        if (const auto height = section.value(QStringLiteral("ySize")))
            layout_.pageHeight = integer(*height, QStringLiteral("[Layout] ySize"));
        // The check also runs when xSize or ySize is missing, on the default size. Each side must
        // lie between 10000 and 2000000.
        if (layout_.pageWidth < 10000 || layout_.pageHeight < 10000 || layout_.pageWidth > 2000000
            || layout_.pageHeight > 2000000)
            throw LayoutError(QStringLiteral("[Layout]: dimensioni della pagina non valide"));
        // Only a given Decimals is checked; without one the layout keeps -1.
        if (const auto decimals = section.value(QStringLiteral("Decimals"))) {
            layout_.decimals = integer(*decimals, QStringLiteral("[Layout] Decimals"));
            if (layout_.decimals < 0 || layout_.decimals > 15)
                throw LayoutError(QStringLiteral("[Layout]: numero di decimali non valido"));
        }
        if (const auto text = section.value(QStringLiteral("DefFont")))
            defaultFont_ = font(*text, QStringLiteral("[Layout] DefFont"));
    }

    void readLayer(const ProjectSection& section)
    {
        // A missing LayerID counts as 0. QMap insert replaces, so a later [Layer] with the same id
        // takes over from the earlier one.
        const int id = integer(section.value(QStringLiteral("LayerID")).value_or(QStringLiteral("0")),
                               QStringLiteral("[Layer] LayerID"));
        layout_.layers.insert(id, expression(section.value(QStringLiteral("Condition")).value_or(QString()),
                                             QStringLiteral("[Layer] Condition")));
    }

    void readObject(const ProjectSection& section)
    {
        const QString name = section.value(QStringLiteral("ObjectName")).value_or(QStringLiteral("?"));
        const QString where = QStringLiteral("[Object] %1").arg(name);
        // Every object needs a readable Rect: a missing one reaches rect as an empty text and
        // fails, even for an object that has neither Columns nor Lines and is then skipped.
        const QRect area = rect(section.value(QStringLiteral("Rect")).value_or(QString()), where + QStringLiteral(" Rect"));
        const int layer = integer(section.value(QStringLiteral("LayerID")).value_or(QStringLiteral("0")), where);
        const Expression condition = expression(section.value(QStringLiteral("Condition")).value_or(QString()),
                                                where + QStringLiteral(" Condition"));
        const auto fontText = section.value(QStringLiteral("Font"));
        const FontStyle objectFont = fontText ? font(*fontText, where + QStringLiteral(" Font")) : defaultFont_;
        // A Columns block makes the object the list. A second list is passed over, but its Rect,
        // LayerID, Condition and Font have already been read, so an error in them still fails the
        // whole layout.
        if (section.block(QStringLiteral("Columns"))) {
            if (layout_.list)
                return; // one list per project: the first one
            ListLayout list;
            list.rect = area;
            list.font = objectFont;
            list.layer = layer;
            list.condition = condition;
            // Matches Columns, Columns1, Columns12 and so on, ignoring letter case. Data lines
            // keep the order of their blocks, and a second HeaderColumns block replaces the first.
            static const QRegularExpression dataBlock(QStringLiteral("^Columns\\d*$"),
                                                      QRegularExpression::CaseInsensitiveOption);
            for (const SectionLine& line : section.lines) {
                if (!line.isBlock)
                    continue;
                if (dataBlock.match(line.block.name).hasMatch())
                    list.lines.append(listLine(line.block, where));
                else if (line.block.name.compare(QLatin1String("HeaderColumns"), Qt::CaseInsensitive) == 0)
                    list.header = listLine(line.block, where);
            }
            layout_.list = std::move(list);
            return;
        }
        // An object with neither Columns nor Lines adds nothing to the layout.
        const ProjectBlock* lines = section.block(QStringLiteral("Lines"));
        if (!lines)
            return;
        TextObjectLayout text;
        text.name = name;
        text.rect = area;
        text.font = objectFont;
        text.layer = layer;
        text.condition = condition;
        // Only the column lines of the Lines block become text lines; entries and blank lines
        // there are passed over. Errors in a line name the object but not the line.
        for (const ProjectLine& line : lines->lines) {
            if (line.kind != ProjectLine::Kind::Column)
                continue;
            TextLine entry;
            entry.text = expression(line.column.value(QStringLiteral("Text")).value_or(QString()), where);
            // Only TRUE turns it on, ignoring letter case and the blanks around it. Any other
            // value, or none, leaves it off.
            entry.optimSpaces = line.column.value(QStringLiteral("OptimSpaces"))
                                    .value_or(QString())
                                    .trimmed()
                                    .compare(QLatin1String("TRUE"), Qt::CaseInsensitive)
                                == 0;
            // Align is taken as any integer; its range is not checked here.
            entry.align = integer(line.column.value(QStringLiteral("Align")).value_or(QStringLiteral("0")), where);
            text.lines.append(entry);
        }
        layout_.texts.append(text);
    }

    LineLayout listLine(const ProjectBlock& block, const QString& object)
    {
        // Messages name the object and then the block, as in "[Object] X [Columns1]".
        const QString where = QStringLiteral("%1 [%2]").arg(object, block.name);
        LineLayout line;
        line.block = block.name;
        line.condition = expression(block.value(QStringLiteral("LCondition")).value_or(QString()),
                                    where + QStringLiteral(" LCondition"));
        // Only the text 1, after trimming, sets IgnoreEmpty; "TRUE" does not.
        line.ignoreEmpty = block.value(QStringLiteral("IgnoreEmpty")).value_or(QString()).trimmed() == QLatin1String("1");
        // A missing LFont reads as "default" and leaves font empty, so the line uses the list's
        // font.
        const QString lineFont = block.value(QStringLiteral("LFont")).value_or(QStringLiteral("default")).trimmed();
        if (lineFont.compare(QLatin1String("default"), Qt::CaseInsensitive) != 0)
            line.font = font(lineFont, where + QStringLiteral(" LFont"));
        for (const ProjectLine& entry : block.lines) {
            // Any entry whose name starts with Frame, letter case as written, and whose value
            // holds Show=TRUE in any case frames the line. One such entry is enough.
            if (entry.kind == ProjectLine::Kind::Entry && entry.entry.name().startsWith(QLatin1String("Frame"))
                && entry.entry.value.contains(QLatin1String("Show=TRUE"), Qt::CaseInsensitive))
                line.framed = true;
            if (entry.kind == ProjectLine::Kind::Column)
                line.cells.append(cell(entry.column, where));
        }
        return line;
    }

    CellLayout cell(const ProjectColumn& column, const QString& where)
    {
        CellLayout cell;
        // layoutCellNumber_ is a member and is never reset, so the number in messages counts cells
        // from 1 across every line read so far, not within this line.
        const QString at = QStringLiteral("%1, colonna %2").arg(where).arg(layoutCellNumber_++);
        // A missing Width means 20000; zero or negative throws.
        cell.width = integer(column.value(QStringLiteral("Width")).value_or(QStringLiteral("20000")), at);
        if (cell.width <= 0)
            throw LayoutError(QStringLiteral("%1: larghezza non valida").arg(at));
        cell.align = integer(column.value(QStringLiteral("Align")).value_or(QStringLiteral("0")), at);
        cell.fit = column.value(QStringLiteral("Fit")).value_or(QString()).trimmed() == QLatin1String("1");
        cell.separator = column.value(QStringLiteral("Separator")).value_or(QString()).trimmed().compare(
                             QLatin1String("TRUE"), Qt::CaseInsensitive)
                         == 0;
        // Space needs exactly four numbers; their signs and sizes are not checked.
        if (const auto space = column.value(QStringLiteral("Space"))) {
            const std::optional<QList<int>> numbers = readNumberTuple(*space);
            if (!numbers || numbers->size() != 4)
                throw LayoutError(QStringLiteral("%1: spaziatura \"%2\" illeggibile").arg(at, *space));
            cell.space = Spacing{numbers->at(0), numbers->at(1), numbers->at(2), numbers->at(3)};
        }
        if (const auto fontText = column.value(QStringLiteral("Font")))
            cell.font = font(*fontText, at);
        cell.text = expression(column.value(QStringLiteral("Text")).value_or(QString()), at);
        return cell;
    }

    const ProjectFile& project_;
    ReportLayout layout_;
    FontStyle defaultFont_;
    int layoutCellNumber_ = 1;
};

} // namespace

std::optional<QList<int>> readNumberTuple(const QString& text)
{
    // Blanks around the whole tuple and around each number are allowed. "()" splits into one empty
    // part, which fails toInt, so an empty tuple gives nullopt. How many numbers there must be is
    // left to the callers.
    const QString trimmed = text.trimmed();
    if (!trimmed.startsWith(QLatin1Char('(')) || !trimmed.endsWith(QLatin1Char(')')))
        return std::nullopt;
    QList<int> numbers;
    for (const QString& part : trimmed.mid(1, trimmed.size() - 2).split(QLatin1Char(','))) {
        bool ok = false;
        numbers.append(part.trimmed().toInt(&ok));
        if (!ok)
            return std::nullopt;
    }
    return numbers;
}

std::optional<FontStyle> readFontLine(const QString& text)
{
    // The colour must be three runs of digits inside "(...)", with no blanks among them. Group 4
    // is everything after the comma that follows it, up to the last "}".
    static const QRegularExpression pattern(QStringLiteral("^\\s*\\{\\s*\\((\\d+),(\\d+),(\\d+)\\)\\s*,(.*)\\}\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QStringList fields = match.captured(4).split(QLatin1Char(','));
    // At least nine numeric fields must follow the colour: size, height, three more, weight,
    // italic, underline and strike-out.
    if (fields.size() < 9)
        return std::nullopt;
    QList<int> numbers;
    for (qsizetype i = 0; i < 9; ++i) {
        bool ok = false;
        numbers.append(fields[i].trimmed().toInt(&ok));
        if (!ok)
            return std::nullopt;
    }
    FontStyle font;
    // Each component keeps only its low eight bits: 300 becomes 44.
    font.color = QColor(match.captured(1).toInt() & 0xFF, match.captured(2).toInt() & 0xFF, match.captured(3).toInt() & 0xFF);
    // The fields after the colour: size, height and three more, then
    // weight, italic, underline, strike-out.
    font.points = numbers[0] > 0 ? numbers[0] : 10;
    font.bold = numbers[5] >= 700;
    font.italic = numbers[6] != 0;
    font.underline = numbers[7] != 0;
    font.strikeOut = numbers[8] != 0;
    // The family is the last field. "{(255,0,0),12,0,0,0,0,700,1,0,0,Arial}" gives Arial, 12
    // points, red, bold from the 700 and italic from the 1. A size of 0 or less became 10 above,
    // so only sizes over 200 are rejected.
    font.family = fields.back().trimmed();
    if (font.family.isEmpty() || font.points > 200)
        return std::nullopt;
    return font;
}

std::optional<ReportLayout> readLayout(const ProjectFile& project, QString* error)
{
    try {
        // Only LayoutError is caught. Its message goes to error and the result is nullopt.
        return LayoutReader(project).read();
    } catch (const LayoutError& failure) {
        if (error)
            *error = QString::fromStdString(failure.what());
        return std::nullopt;
    }
}

} // namespace reportengine

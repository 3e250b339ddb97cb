/*
 * Names the data set's fields for the report engine, reads their descriptions through
 * ModuleDataSet, and sizes the columns of the made-up list. readFields collects every field name
 * first and passes them to engineNames together, so each name is judged against the ones before
 * it. planList then takes readFields' result and keeps only the visible fields.
 */
#include "list_plan.h"

#include <QSet>
#include <algorithm>

namespace printlib {

namespace {

// The first character must be a letter or underscore, the rest letters, digits, underscores or
// dots, and the expression words "and" and "or" are refused in any case: "Cod.Art" passes, "2anni"
// and "Or" do not.
bool readsAsName(const QString& name)
{
    if (name.isEmpty() || !(name.front().isLetter() || name.front() == QLatin1Char('_')))
        return false;
    for (const QChar c : name) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('_') && c != QLatin1Char('.'))
            return false;
    }
    // The operators of expressions are words too.
    return name.compare(QLatin1String("and"), Qt::CaseInsensitive) != 0
           && name.compare(QLatin1String("or"), Qt::CaseInsensitive) != 0;
}

} // namespace

QStringList engineNames(const QStringList& fieldNames)
{
    // Holds lower-cased names, reserved ones first, then each name given out, so later clashes are
    // found whatever their case. For example, "Note", "nome", "NOME" become "Campo1", "nome",
    // "Campo3".
    QSet<QString> taken;
    for (const QString& reserved : kReservedNames)
        taken.insert(reserved.toLower());
    QStringList names;
    for (int i = 0; i < fieldNames.size(); ++i) {
        const QString& name = fieldNames[i];
        const bool own = readsAsName(name) && !taken.contains(name.toLower());
        names << (own ? name : QStringLiteral("Campo%1").arg(i + 1));
        taken.insert(names.back().toLower());
    }
    return names;
}

QList<FieldInfo> readFields(const ModuleDataSet& dataSet)
{
    const int count = dataSet.fieldCount();
    QStringList fieldNames;
    for (int i = 0; i < count; ++i)
        fieldNames << dataSet.fieldName(i);
    const QStringList names = engineNames(fieldNames);
    QList<FieldInfo> fields;
    for (int i = 0; i < count; ++i)
        fields.append({i, names[i], dataSet.fieldLabel(i), dataSet.fieldVisible(i), dataSet.fieldWidth(i),
                       dataSet.fieldKind(i)});
    return fields;
}

bool isNumeric(FieldKind kind)
{
    return kind == FieldKind::Integer || kind == FieldKind::Float;
}

ListPlan planList(const QList<FieldInfo>& fields)
{
    ListPlan plan;
    int total = 0;
    for (const FieldInfo& field : fields) {
        if (!field.visible)
            continue;
        // For example, width 3 with label "Qtà" gives 4 characters, so 4*2000 + 2*1000 = 10000;
        // width 80 gives 60 characters, or 122000.
        const int characters = std::clamp(std::max(field.width, int(field.label.size())), 4, 60);
        plan.columns.append({field, characters * kCharacterWidth + 2 * kCellSpace});
        total += plan.columns.back().width;
    }
    const int upright = kPageShort - 2 * kMargin;
    const int across = kPageLong - 2 * kMargin;
    // An upright list is 190000 wide and an across one 277000: a total of 200000 turns the page,
    // and 300000 also scales every column by 277000/300000. The 64-bit product keeps 122000*277000
    // from overflowing; the division rounds down, so the columns never add up to more than the
    // page, and each keeps at least 1.
    plan.landscape = total > upright;
    plan.listWidth = plan.landscape ? across : upright;
    if (total > across) {
        for (ListColumn& column : plan.columns)
            column.width = std::max(int(qint64(column.width) * across / total), 1);
    }
    return plan;
}

} // namespace printlib

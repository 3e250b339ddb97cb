#pragma once
// What the list that this library makes up for a data set looks like: one
// column per visible field, in the data set's order, sized by the field's
// display width, on an A4 page upright or, when the columns do not fit
// upright, across. Apart from any engine or data set, so it can be checked
// on its own.
#include "module_objects.h"

#include <QList>
#include <QString>

namespace printlib {

struct FieldInfo {
    int index = 0;         // position in the data set
    QString engineName;    // the name the report engine knows it by
    QString label;
    bool visible = true;
    int width = 10;        // characters
    FieldKind kind = FieldKind::Text;
};

// The names a print defines besides the fields: a field may not take them.
inline const QStringList kReservedNames{QStringLiteral("Titolo"), QStringLiteral("Note"),
                                        QStringLiteral("NumeraPagine"), QStringLiteral("TipoRiga")};

// The engine names of the fields: a field keeps its own name when report
// expressions can use it as one and no earlier field or reserved name has
// it (letter case ignored); otherwise it is "Campo" and its position,
// 1-based.
QStringList engineNames(const QStringList& fieldNames);

// The fields of a data set, as the module describes them.
QList<FieldInfo> readFields(const ModuleDataSet& dataSet);

bool isNumeric(FieldKind kind);

struct ListColumn {
    FieldInfo field;
    int width = 0;         // thousandths of a millimetre, spacing included
};

struct ListPlan {
    QList<ListColumn> columns;
    bool landscape = false;
    int listWidth = 0;     // thousandths of a millimetre
};

// The page sizes and margins of the list; lengths in thousandths of a
// millimetre.
constexpr int kPageShort = 210000;
constexpr int kPageLong = 297000;
constexpr int kMargin = 10000;
// A character of the list's font, and the blank on either side of a cell.
constexpr int kCharacterWidth = 2000;
constexpr int kCellSpace = 1000;

// The columns of the visible fields. A column is as wide as the field's
// display width or its label, whichever is longer, within 4 and 60
// characters (longer texts wrap). The page turns across when the columns
// are wider than an upright page; when they are wider than that too, every
// column shrinks in proportion so that none is left out.
ListPlan planList(const QList<FieldInfo>& fields);

} // namespace printlib

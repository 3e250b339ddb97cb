#pragma once
// Fonts of printed pages. Projects and templates name the usual office
// families (Arial, Courier New, Times New Roman); which font stands in for
// them would otherwise depend on the fonts a machine happens to have, and
// with it how many rows a page holds. Pages are drawn with the
// metric-compatible Liberation families instead, loaded from their package
// folder when the font configuration does not list them.
#include <QFont>
#include <QString>

namespace printengine {

// The family a page draws when a project names family: its Liberation
// counterpart when there is one and it is installed, otherwise family.
QString pageFamily(const QString& family);

// A font of family (mapped as above) at points.
QFont pageFont(const QString& family, qreal points);

} // namespace printengine

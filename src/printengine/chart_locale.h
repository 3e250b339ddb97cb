#pragma once
// Numbers on charts (axis labels, shares of a pie) in the users' Italian
// format: decimal comma and thousands grouped with a full stop, "200.000",
// "11,1%".
#include <QLocale>
#include <QString>

namespace printengine {

QLocale chartLocale();

// The printf-style label format of a value axis from min to max with
// tickCount ticks: the decimals its steps need, none for whole steps.
QString valueLabelFormat(double min, double max, int tickCount);

// A share (0..1) as a percentage with one decimal: "11,1%".
QString shareText(double share);

} // namespace printengine

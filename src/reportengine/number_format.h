#pragma once
// The two number formats of report expressions, in the module's style:
// "." groups thousands, "," separates decimals (1.234,50).
#include <QString>

namespace reportengine {

// Fstr$: value formatted by a picture mask written in the engine's own
// convention, "," grouping and "." the decimal point ("---,---,---,--&.##").
// In the integer part "&" is a digit always shown (0 when the number has
// none there) and "-" or "#" a digit shown only when the number has it; a
// "," anywhere there turns grouping on. The decimal part gives the number
// of decimals, rounding half away from zero. The mask's padding is not
// kept: the result has no leading blanks (columns align it). A number with
// more digits than the mask still shows all of them, grouped. So 0 with a
// mask of only "-" prints as nothing, 1234.5 with "---,---,---,--&.##" as
// "1.234,50", -0.5 as "-0,50".
QString formatByMask(double value, const QString& mask);

// str$: value with `decimals` decimals (decimal ","), right-aligned in
// `width` characters when width is above the length (never cut).
QString formatFixed(double value, int width, int decimals);

} // namespace reportengine

#pragma once
// Numbers on charts (axes, slices) with the module's decimal separator and
// no thousands separator, as os::formatSettings() has them.
#include <QLocale>

namespace printengine {

QLocale chartLocale();

} // namespace printengine

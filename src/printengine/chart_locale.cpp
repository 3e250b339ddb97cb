#include "printengine/chart_locale.h"

#include "os/format_settings.h"

namespace printengine {

QLocale chartLocale()
{
    // Qt Charts formats through a QLocale: the one whose decimal separator
    // is the module's.
    QLocale locale = os::formatSettings().decimalSeparator == QLatin1Char(',')
        ? QLocale(QLocale::Italian, QLocale::Italy)
        : QLocale::c();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

} // namespace printengine

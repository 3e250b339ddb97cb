#include "printengine/chart_locale.h"

#include <algorithm>
#include <cmath>

namespace printengine {

QLocale chartLocale()
{
    // Qt Charts formats localised numbers through this locale, with its
    // thousands grouping.
    return QLocale(QLocale::Italian, QLocale::Italy);
}

QString valueLabelFormat(double min, double max, int tickCount)
{
    const double step = tickCount > 1 ? (max - min) / (tickCount - 1) : max - min;
    int decimals = 0;
    // A step such as 0,25 needs two decimals, 2,5 one, 50.000 none.
    while (decimals < 6 && step > 0) {
        const double scaled = step * std::pow(10.0, decimals);
        if (std::abs(scaled - std::round(scaled)) < 1e-6 * std::max(1.0, scaled))
            break;
        ++decimals;
    }
    return QStringLiteral("%.%1f").arg(decimals);
}

QString shareText(double share)
{
    return chartLocale().toString(share * 100, 'f', 1) + QLatin1Char('%');
}

} // namespace printengine

/*
 * Turns a formula's quoted constant into its plain value, reading each doubled quote inside as
 * one.
 */
#include "printengine/formula_text.h"

namespace printengine {

std::optional<QString> formulaConstant(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.size() < 2 || !trimmed.startsWith(QLatin1Char('\'')) || !trimmed.endsWith(QLatin1Char('\'')))
        return std::nullopt;
    QString value;
    const qsizetype end = trimmed.size() - 1;
    for (qsizetype i = 1; i < end; ++i) {
        if (trimmed[i] == QLatin1Char('\'')) {
            // A quote inside must be followed by a second one before the closing quote: 'l''a'
            // gives l'a, but 'l'a' fails at the lone quote.
            if (i + 1 >= end || trimmed[i + 1] != QLatin1Char('\''))
                return std::nullopt;
            ++i;
        }
        value += trimmed[i];
    }
    return value;
}

} // namespace printengine

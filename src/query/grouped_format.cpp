/*
 * Checks the code first: codes other than 1 and 2 get os::floatToText even for zero; codes 1 and 2
 * blank an exact zero, else use db::formatNumber.
 */
#include "query/grouped_format.h"

#include "db/number_format.h"
#include "os/format_settings.h"

namespace query {

QString TestoRaggruppato(double valore, int raggruppamento)
{
    if (raggruppamento != 1 && raggruppamento != 2)
        return os::floatToText(valore);
    if (valore == 0.0)
        return QString();
    return db::formatNumber(raggruppamento == 1 ? QStringLiteral("#,##0.00") : QStringLiteral("#,##0"), valore);
}

} // namespace query

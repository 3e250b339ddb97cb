#pragma once
// Number texts of the query answer, its record view and its reports.
#include <QString>

namespace query {

// A floating-point value with the grouping of its column code: 1 as "%.2n"
// (thousands separators, two decimals), 2 as "%.0n" (thousands separators,
// no decimals); in both a value of exactly 0 is an empty text. Any other
// grouping gives the plain text of the value.
QString TestoRaggruppato(double valore, int raggruppamento);

} // namespace query

#pragma once
// The running balance of an account: PROGRESSIVO of each movement after the
// account's block date, recomputed from zero in date and ID order.
#include <QString>

namespace db { class Query; }

namespace cashbook {

// Rounds half away from zero with a small bias (0.125 -> 0.13, 2.675 ->
// 2.68), in extended precision, and returns the value the rounded text
// reads back as.
double Arrotonda(double value, int decimals);

// The text written to SQL for a rounded value: shortest form, up to 15
// significant digits, "." as separator (1234.5, -12.3, 0).
QString testoSQL(double value);

// Recomputes the account's balances: `lettura` reads the movements,
// `scrittura` runs one prepared UPDATE per movement. Both must be bound to
// the archive and its transaction; nothing is committed here. The process
// decimal separator is "." while it runs and is restored on every way out.
// Database errors reach the caller.
void CalcolaProgressivi(db::Query& lettura, db::Query& scrittura, const QString& conto);

} // namespace cashbook

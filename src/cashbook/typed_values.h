#pragma once
// The values of the movement's edit frame as the user typed them, checked
// before anything is written: an amount in the program's own format becomes
// a SQL number of exactly the typed value, and anything else is refused
// with a message that names the field. No widgets here.
#include <QString>

namespace cashbook {

// The amount columns are NUMERIC(15,2): two decimals, thirteen digits
// before them.
constexpr int kDecimaliImporto = 2;
constexpr int kCifreInteriImporto = 13;

// An amount typed in the field `campo` ("Entrata"): as the grid shows it
// ("1.234,56"), without grouping ("1234,5") or whole ("-12"). An empty text
// gives an empty `sql` (NULL). False, with the message for the user in
// `errore`, when the text is not an amount, has more than two decimals or
// does not fit the column; `sql` is then left alone.
bool importoDigitato(const QString& campo, const QString& testo, QString& sql, QString& errore);

} // namespace cashbook

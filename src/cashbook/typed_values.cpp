/*
 * Checks an amount the user typed and turns it into SQL text. A blank text gives NULL. Anything
 * else goes through the shared number parser and is refused when it has too many decimals or
 * integer digits. Every refusal returns before `sql` is written.
 */
#include "cashbook/typed_values.h"

#include "os/format_settings.h"

namespace cashbook {

bool importoDigitato(const QString& campo, const QString& testo, QString& sql, QString& errore)
{
    if (testo.trimmed().isEmpty()) {
        sql.clear();
        return true;
    }
    os::TypedNumber numero;
    if (!os::parseTypedNumber(testo, numero)) {
        errore = QStringLiteral("Importo non valido in %1: \"%2\". Scrivere l'importo come 1.234,56").arg(campo, testo);
        return false;
    }
    // The column would round a third decimal away: what the user typed
    // would not be what is stored.
    if (numero.fractionDigits.size() > kDecimaliImporto) {
        errore = QStringLiteral("Importo non valido in %1: \"%2\" ha più di %3 decimali")
                     .arg(campo, testo)
                     .arg(kDecimaliImporto);
        return false;
    }
    // The integer digits are counted against the thirteen the NUMERIC(15,2) column leaves before
    // its two decimals.
    if (numero.integerDigits.size() > kCifreInteriImporto) {
        errore = QStringLiteral("Importo troppo grande in %1: \"%2\" (al massimo %3 cifre prima della virgola)")
                     .arg(campo, testo)
                     .arg(kCifreInteriImporto);
        return false;
    }
    // Reached only when both limits hold, so `sql` changes only on success.
    sql = numero.sqlLiteral();
    return true;
}

} // namespace cashbook

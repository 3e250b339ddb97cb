/*
 * Turns a grid search's inputs into SQL text lines. classeDi maps a field type to how its values
 * compare. condizioneRicerca builds one parenthesised condition, either a date range or a text
 * comparison, prefixed by the connective the caller passes, which it then sets to AND.
 * ordineRicerca gives the ORDER BY line for a sort choice, and condizioneGenerica ORs a CONTAINING
 * test over many fields.
 */
#include "grid/search_sql.h"

#include "db/sql_text.h"
#include "environment/sql_values.h"

#include <algorithm>

namespace grid {


// Any type not listed here, text types included, compares as text.
ClasseValore classeDi(db::FieldType type)
{
    switch (type) {
    case db::FieldType::Integer:
    case db::FieldType::Smallint:
    case db::FieldType::Float:
        return ClasseValore::Numero;
    case db::FieldType::Date:
    case db::FieldType::DateTime:
        return ClasseValore::Data;
    case db::FieldType::Blob:
        return ClasseValore::Binario;
    default:
        return ClasseValore::Testo;
    }
}

// A plain substring test on each upper-cased line; the first line that contains WHERE decides, and
// an empty list gives WHERE.
QString connettivoIniziale(const QStringList& sqlIniziale)
{
    for (const QString& riga : sqlIniziale)
        if (riga.toUpper().contains(QLatin1String("WHERE")))
            return QStringLiteral("AND");
    return QStringLiteral("WHERE");
}

QString condizioneRicerca(const RicercaCampo& ricerca, QString& connettivo)
{
    // The caller's connective is kept for this line and replaced at once, so a second call on the
    // same variable starts with AND.
    const QString usato = connettivo;
    connettivo = QStringLiteral("AND");
    if (ricerca.classe == ClasseValore::Data) {
        // Dates are written month first, then the day, then a four-digit year.
        const QString formato = QStringLiteral("MM/dd/yyyy");
        QString riga = usato + QLatin1Char('(') + ricerca.espressione + QStringLiteral(" >= '")
                       + ricerca.dal.toString(formato) + QStringLiteral("')");
        // Without a valid second date, only the lower bound is written. With one, the line reads
        // WHERE(D >= '...')AND(D <= '...'), with no space before the second parenthesis.
        if (ricerca.al.isValid())
            riga += QStringLiteral("AND(") + ricerca.espressione + QStringLiteral(" <= '")
                    + ricerca.al.toString(formato) + QStringLiteral("')");
        return riga;
    }
    QString espressione = ricerca.espressione;
    // Stored text has the acute accent where the user typed an apostrophe:
    // the search looks for what was stored.
    QString valore = environment::withAcuteAccent(ricerca.testo);
    // UPPER goes on both sides only for text fields with upper set, so the comparison ignores
    // case.
    if (ricerca.maiuscole()) {
        espressione = QStringLiteral("UPPER(") + espressione + QLatin1Char(')');
        valore = valore.toUpper();
    }
    // Escaping comes last, after the accent swap and upper-casing, so it applies to the exact text
    // put between the quotes.
    valore = db::sqlEscape(valore);
    // Any tipo other than kContiene or kIniziaCon, kMaggioreUguale included, gives >=. For
    // example, abc with kIniziaCon and upper on NOME gives WHERE(UPPER(NOME) LIKE 'ABC%').
    switch (ricerca.tipo) {
    case kContiene:
        return usato + QLatin1Char('(') + espressione + QStringLiteral(" LIKE '%") + valore + QStringLiteral("%')");
    case kIniziaCon:
        return usato + QLatin1Char('(') + espressione + QStringLiteral(" LIKE '") + valore + QStringLiteral("%')");
    default:
        return usato + QLatin1Char('(') + espressione + QStringLiteral(" >= '") + valore + QStringLiteral("')");
    }
}

QStringList ordineRicerca(int scelta, const RicercaCampo& ricerca)
{
    // kOrdineGriglia, or any other value, yields no line.
    if (scelta != kCrescente && scelta != kDecrescente)
        return {};
    const bool maiuscole = ricerca.maiuscole();
    return {QStringLiteral("ORDER BY ") + aperturaChiave(maiuscole) + ricerca.espressione
            + chiusuraChiave(maiuscole, scelta == kDecrescente)};
}

QStringList condizioneGenerica(const QStringList& sqlIniziale, const QList<CampoGenerico>& campi, const QString& testo)
{
    // The accent swap and upper-casing happen once, before escaping, and the result serves every
    // field.
    const QString maiuscolo = environment::withAcuteAccent(testo).toUpper();
    const QString valore = db::sqlEscape(maiuscolo);
    // A number or a date reads as text in a character set that has no
    // accented letters, and the engine refuses to compare it with one: such
    // a column is read as UTF-8 text when the value is not plain ASCII.
    const bool ascii = std::all_of(maiuscolo.begin(), maiuscolo.end(), [](QChar c) { return c.unicode() < 0x80; });
    // Unlike connettivoIniziale, this test is exact-case and runs on the lines joined with no
    // separator.
    QStringList righe{sqlIniziale.join(QString()).contains(QLatin1String("WHERE")) ? QStringLiteral("AND(")
                                                                                    : QStringLiteral("WHERE(")};
    for (int i = 0; i < campi.size(); ++i) {
        const CampoGenerico& campo = campi[i];
        // Only number and date fields are cast, and only for a value with a character of 0x80 or
        // above.
        const bool converti = !ascii && (campo.classe == ClasseValore::Numero || campo.classe == ClasseValore::Data);
        const QString espressione = converti ? QStringLiteral("CAST(") + campo.nome + QStringLiteral(" AS VARCHAR(40) CHARACTER SET UTF8)")
                                             : campo.nome;
        // The first field opens with "(" and the rest with "OR(". Fields A and B with text x give
        // the lines WHERE( / (A CONTAINING 'X') / OR(B CONTAINING 'X') / ).
        righe << (i == 0 ? QStringLiteral("(") : QStringLiteral("OR(")) + espressione + QStringLiteral(" CONTAINING '")
                     + valore + QStringLiteral("')");
    }
    // This closes the group the first line opened, also when there are no fields.
    righe << QStringLiteral(")");
    return righe;
}

} // namespace grid

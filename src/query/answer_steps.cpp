/*
 * Builds the work tables for two steps applied to a query answer: a running sum (SOMMAPROG) and an
 * integer part (INTEROKVX). LeggiFormulaColonna splits a formula's text into the new column's
 * name, its source field and an optional order list. EseguiPasso copies the source's field
 * definitions and adds one Float column per formula. It then recreates the table in the step's
 * folder and fills it row by row from the source in the source's current order. CartellaPasso and
 * NomeTabellaPasso fix where each step's table is stored.
 */
#include "query/answer_steps.h"

#include "db/error.h"
#include "query/work_table_reservation.h"
#include "worktables/work_table.h"

#include <algorithm>
#include <cmath>

namespace query {

namespace {

QString senzaSpazi(QString testo)
{
    return testo.remove(QLatin1Char(' '));
}

QString nomeLibero(const QString& nome, const std::vector<db::FieldDef>& definizioni)
{
    const auto usato = [&](const QString& candidato) {
        return std::any_of(definizioni.begin(), definizioni.end(), [&](const db::FieldDef& d) {
            return d.name.compare(candidato, Qt::CaseInsensitive) == 0;
        });
    };
    QString candidato = nome;
    // Suffixes are tried until one is free, ignoring letter case: if IMPORTO is taken, the name
    // becomes IMPORTO_1, then IMPORTO_2, and so on.
    for (int n = 1; usato(candidato); ++n)
        candidato = QStringLiteral("%1_%2").arg(nome).arg(n);
    return candidato;
}

bool nullo(const QVariant& valore)
{
    return !valore.isValid() || valore.isNull();
}

} // namespace

FormulaColonna LeggiFormulaColonna(const QString& formula, const QString& funzione)
{
    FormulaColonna colonna;
    // Positions in the text as typed: upper-casing may change its length.
    const int as = formula.indexOf(QLatin1String("AS "), 0, Qt::CaseInsensitive);
    if (as < 0) {
        // Without AS, the column gets this fixed name, made unique later by nomeLibero.
        colonna.nome = QStringLiteral("XXXXXX");
    } else {
        const int inizio = as + 3;
        const int fine = formula.indexOf(QLatin1Char(')'), inizio);
        // The name runs up to the next ")" or to the end, upper-cased with spaces removed. For
        // example, "(SOMMAPROG(IMPORTO, DATA) as Tot Prog)" gives TOTPROG.
        colonna.nome = senzaSpazi(formula.mid(inizio, fine < 0 ? -1 : fine - inizio).toUpper());
    }
    const int posizione = formula.indexOf(funzione, 0, Qt::CaseInsensitive);
    const int apre = posizione < 0 ? -1 : formula.indexOf(QLatin1Char('('), posizione);
    const int chiude = apre < 0 ? -1 : formula.indexOf(QLatin1Char(')'), apre);
    if (apre >= 0 && chiude > apre) {
        // For the same example, the arguments read "IMPORTO,DATA", so campo is IMPORTO and ordine
        // is DATA.
        const QString argomenti = senzaSpazi(formula.mid(apre + 1, chiude - apre - 1));
        const int virgola = argomenti.indexOf(QLatin1Char(','));
        colonna.campo = virgola < 0 ? argomenti : argomenti.left(virgola);
        colonna.ordine = virgola < 0 ? QString() : argomenti.mid(virgola + 1);
    }
    return colonna;
}

QString CartellaPasso(PassoRisposta passo, const QString& directoryLavoro)
{
    // The working folder is written with its final "\"; one without it still
    // names the same folder.
    QString cartella = directoryLavoro;
    // For example, C:\LAVORO becomes C:\LAVORO\QUERY\RISPTMP\SUMPROG, while an empty folder stays
    // empty.
    if (!cartella.isEmpty() && !cartella.endsWith(QLatin1Char('\\')) && !cartella.endsWith(QLatin1Char('/')))
        cartella += QLatin1Char('\\');
    return cartella
        + (passo == PassoRisposta::SommaProgressiva ? QStringLiteral("QUERY\\RISPTMP\\SUMPROG")
                                                      : QStringLiteral("QUERY\\RISPTMP\\INTERO"));
}

QString NomeTabellaPasso(PassoRisposta passo)
{
    return passo == PassoRisposta::SommaProgressiva ? QStringLiteral("SUMPROG.DB") : QStringLiteral("INTERO.DB");
}

void EseguiPasso(PassoRisposta passo, db::DataSet& sorgente, const QStringList& formule,
                 const QString& directoryLavoro, worktables::WorkTable& tabella)
{
    const QString funzione = passo == PassoRisposta::SommaProgressiva ? QStringLiteral("SOMMAPROG")
                                                                      : QStringLiteral("INTEROKVX");
    // Fetched first so that recordCount covers every row.
    sorgente.fetchAll();
    // The copy keeps the stored field order, the one a reopened answer has.
    std::vector<db::FieldDef> definizioni;
    for (int numero = 0; numero < sorgente.fieldCount(); ++numero) {
        const db::Field* campo = sorgente.fieldByNumber(numero);
        definizioni.push_back(
            {nomeLibero(campo->fieldName(), definizioni), campo->dataType(), campo->size(), false, campo->scale()});
    }

    std::vector<int> campiFormula;
    for (const QString& formula : formule) {
        const FormulaColonna colonna = LeggiFormulaColonna(formula, funzione);
        const db::Field* campo = sorgente.findField(colonna.campo);
        // A formula naming a field the answer lacks stops the step before the table is recreated.
        if (!campo)
            throw FormulaNonValida(QStringLiteral("Campo %1 non presente nella risposta").arg(colonna.campo));
        campiFormula.push_back(campo->fieldNo());
        // A running sum of amounts is an amount; an integer part has none.
        const int decimali = passo == PassoRisposta::SommaProgressiva ? campo->scale() : 0;
        definizioni.push_back({nomeLibero(colonna.nome, definizioni), db::FieldType::Float, 0, false, decimali});
    }

    // The definitions are set before RicreaTabella, which builds the table from them.
    tabella.fieldDefs() = definizioni;
    tabella.setPrimaryIndex(QString());
    RicreaTabella(tabella, CartellaPasso(passo, directoryLavoro), NomeTabellaPasso(passo));

    // The rows in the answer's order (a running sum's order list is the
    // answer's ORDER BY: the generator's ordineSommaProg), written as they
    // are made.
    std::vector<double> totali(campiFormula.size(), 0.0);
    const int righe = sorgente.recordCount();
    const int campi = sorgente.fieldCount();
    int riga = 0;
    tabella.appendRecords([&](db::Record& record) {
        // Returning false ends appending; the callback is called once per row until then.
        if (riga >= righe)
            return false;
        record.clear();
        record.reserve(definizioni.size());
        // The source's columns are copied in field order, so a formula field's fieldNo indexes its
        // copied value in the record.
        for (int numero = 0; numero < campi; ++numero)
            record.push_back(sorgente.valueAt(riga, numero));
        for (size_t f = 0; f < campiFormula.size(); ++f) {
            const QVariant valore = record[static_cast<size_t>(campiFormula[f])];
            if (passo == PassoRisposta::SommaProgressiva) {
                // For example, the values 5, null and 3 give running totals of 5, 5 and 8.
                totali[f] += nullo(valore) ? 0.0 : valore.toDouble();
                record.push_back(totali[f]);
            } else {
                // std::trunc cuts toward zero, so -2.7 becomes -2, and a null stays null.
                record.push_back(nullo(valore) ? QVariant() : QVariant(std::trunc(valore.toDouble())));
            }
        }
        ++riga;
        return true;
    });
    // Leaves the finished table on its first row.
    tabella.first();
}

} // namespace query

/*
 * Turns the column codes written by the sort dialog into sort keys and ORDER BY lines, reopens the
 * answer query with them, and rebuilds the work table of a running sum or integer part from the
 * reordered rows. OrdinaRisposta drives this: ChiaviDaCodici gives the keys, RigheOrderBy or
 * ordineCompleto builds the ORDER BY, riapri reopens the query, and rifaiPassi reruns the steps.
 * If anything fails, it reopens the previous statement. The generator's Ordinata flag records
 * whether the last sort appended an ORDER BY, which SenzaOrderBy strips off the next time. The
 * other functions carry codes across runs by field identity, reapply the stored layout, sum a
 * column and write a grouped sum condition.
 */
#include "query/answer_sort.h"

#include "db/error.h"
#include "db/field.h"
#include "db/memory_data.h"
#include "db/query.h"
#include "query/answer_steps.h"
#include "query/column_codes.h"
#include "query/condition_write.h"
#include "query/grouped_format.h"
#include "query/ibfquer_form.h"
#include "query/query_tables.h"
#include "query/sql_generator.h"
#include "worktables/work_table.h"

#include <QScopeGuard>
#include <algorithm>

namespace query {

namespace {

const QString kOrderBy = QStringLiteral("ORDER BY");

// The key lines after a running sum's own ORDER BY: its fields stay the
// first keys, so the sum keeps running in the order it was asked for.
QStringList ordineCompleto(const QStringList& ordineSommaProg, const std::vector<ChiaveOrdinamento>& chiavi)
{
    // righe begins with the "ORDER BY" line itself, so only righe.mid(1) is appended after the
    // running sum's own list.
    QStringList righe = RigheOrderBy(chiavi);
    if (ordineSommaProg.isEmpty() || righe.isEmpty())
        return ordineSommaProg.isEmpty() ? righe : ordineSommaProg;
    QStringList completo = ordineSommaProg;
    // For example, ordineSommaProg {"ORDER BY", "DATA"} with key 3 descending gives {"ORDER BY",
    // "DATA, ", "3 DESCENDING"}.
    completo.last() += QStringLiteral(", ");
    completo += righe.mid(1);
    return completo;
}

// The work table the generator shows the answer through, built again from
// the answer query's rows in their new order.
void rifaiPassi(db::Query& risposta, const SelectGenerata& generata, const QString& directoryLavoro,
                worktables::WorkTable& mostrata)
{
    // OrdinaRisposta calls this only when at least one of the two formula lists is non-empty, so
    // the last branch is the integer part alone.
    const bool somma = !generata.formuleSommaProg.isEmpty();
    const bool intero = !generata.formuleIntero.isEmpty();
    if (somma && intero) {
        worktables::WorkTable intermedia;
        // The intermediate table is released on every way out, including an exception thrown by
        // either step.
        const auto lascia = qScopeGuard([&] { intermedia.release(); });
        EseguiPasso(PassoRisposta::SommaProgressiva, risposta, generata.formuleSommaProg, directoryLavoro, intermedia);
        // The integer part runs on the running sum's output, so its formulas can see the sum
        // columns.
        EseguiPasso(PassoRisposta::ParteIntera, intermedia, generata.formuleIntero, directoryLavoro, mostrata);
    } else if (somma) {
        EseguiPasso(PassoRisposta::SommaProgressiva, risposta, generata.formuleSommaProg, directoryLavoro, mostrata);
    } else {
        EseguiPasso(PassoRisposta::ParteIntera, risposta, generata.formuleIntero, directoryLavoro, mostrata);
    }
}

void riapri(db::Query& risposta, const QStringList& sql)
{
    // The query is closed first, so the new statement takes effect on open().
    risposta.close();
    risposta.setSql(sql);
    risposta.open();
}

} // namespace

int CodiceRiscritto(int codice, int posizioneChiave, bool discendente, bool totale)
{
    const bool chiave = posizioneChiave > 0;
    // D and PP are zeroed for a non-key, whatever discendente says. For example, position 3,
    // descending and totalled gives 10000 + 300 + 10 + G.
    const int d = chiave && discendente ? 1 : 0;
    const int pp = chiave ? posizioneChiave : 0;
    return d * 10000 + pp * 100 + (totale ? 10 : 0) + CodiciColonna::RaggruppamentoCodice(codice);
}

std::vector<ChiaveOrdinamento> ChiaviDaCodici(const CodiciColonna& codici, int numeroCampi)
{
    struct Voce {
        int posizione;
        int campo;
        bool discendente;
    };
    std::vector<Voce> voci;
    // Bounded by both numeroCampi and the code array's size, so a shown answer with more fields
    // than codes cannot read past the codes.
    for (int campo = 0; campo < numeroCampi && campo < CodiciColonna::Dimensione; ++campo) {
        const int codice = codici.Codice(campo);
        const int posizione = CodiciColonna::PosizioneOrdinamento(codice);
        if (posizione > 0)
            voci.push_back({posizione, campo, CodiciColonna::Discendente(codice)});
    }
    // Stable, so fields sharing a position keep their field-number order.
    std::stable_sort(voci.begin(), voci.end(), [](const Voce& a, const Voce& b) { return a.posizione < b.posizione; });
    std::vector<ChiaveOrdinamento> chiavi;
    for (const Voce& voce : voci)
        chiavi.push_back({voce.campo + 1, voce.discendente});
    return chiavi;
}

QStringList RigheOrderBy(const std::vector<ChiaveOrdinamento>& chiavi)
{
    if (chiavi.empty())
        return {};
    QStringList righe{kOrderBy};
    for (size_t i = 0; i < chiavi.size(); ++i) {
        // For example, keys {2 ascending, 5 descending} give {"ORDER BY", "2, ", "5 DESCENDING"}.
        QString riga = QString::number(chiavi[i].colonna);
        if (chiavi[i].discendente)
            riga += QStringLiteral(" DESCENDING");
        if (i + 1 < chiavi.size())
            riga += QStringLiteral(", ");
        righe << riga;
    }
    return righe;
}

QStringList SenzaOrderBy(const QStringList& sql)
{
    // The search runs from the end so that the last such line, the one the sort appended, is
    // found. A line must read exactly ORDER BY apart from surrounding blanks, so a line that only
    // contains those words is not cut.
    for (qsizetype i = sql.size() - 1; i >= 0; --i) {
        if (sql[i].trimmed() == kOrderBy)
            return sql.mid(0, i);
    }
    return sql;
}

void RiapplicaAspetto(db::MemoryData& tabAspRTmp, db::DataSet& risposta)
{
    struct Posizione {
        db::Field* campo;
        int pos;
    };
    std::vector<Posizione> posizioni;
    // Fetched first so that recordCount covers every row of the layout table.
    tabAspRTmp.fetchAll();
    const int nCampo = tabAspRTmp.fieldByName(QStringLiteral("NCampo"))->fieldNo();
    const int nomeCampo = tabAspRTmp.fieldByName(QStringLiteral("NomeCampo"))->fieldNo();
    const int dim = tabAspRTmp.fieldByName(QStringLiteral("Dim"))->fieldNo();
    const int vis = tabAspRTmp.fieldByName(QStringLiteral("Vis"))->fieldNo();
    const int pos = tabAspRTmp.fieldByName(QStringLiteral("Pos"))->fieldNo();
    for (int r = 0; r < tabAspRTmp.recordCount(); ++r) {
        const QString nome = tabAspRTmp.valueAt(r, nomeCampo).toString();
        const int numero = tabAspRTmp.valueAt(r, nCampo).toInt();
        // An NCampo outside the answer's fields falls back to the lookup by name.
        db::Field* campo = numero >= 0 && numero < risposta.fieldCount() ? risposta.fieldByNumber(numero) : nullptr;
        if (!campo || !campo->fieldName().startsWith(nome, Qt::CaseInsensitive))
            campo = risposta.findField(nome);
        if (!campo)
            continue;
        const int larghezza = tabAspRTmp.valueAt(r, dim).toInt();
        campo->setDisplayWidth(larghezza);
        // For example, Dim 5 with a field named IMPORTO gives the label IMPOR.
        campo->setDisplayLabel(larghezza > 0 && campo->fieldName().size() > larghezza
                                   ? campo->fieldName().left(larghezza)
                                   : QString());
        // Visible only when Vis is exactly 1; any other value hides the field.
        campo->setVisible(tabAspRTmp.valueAt(r, vis).toInt() == 1);
        posizioni.push_back({campo, tabAspRTmp.valueAt(r, pos).toInt()});
    }
    // Placed from the first position on, each move leaves the fields already
    // placed where they are.
    std::stable_sort(posizioni.begin(), posizioni.end(),
                     [](const Posizione& a, const Posizione& b) { return a.pos < b.pos; });
    for (const Posizione& p : posizioni)
        risposta.moveField(p.campo, std::clamp(p.pos, 0, risposta.fieldCount() - 1));
}

std::vector<IdentitaCampo> IdentitaCampi(const db::DataSet& mostrata, const db::Query& risposta)
{
    std::vector<IdentitaCampo> identita;
    for (int numero = 0; numero < mostrata.fieldCount(); ++numero) {
        // Numbers past the answer query's fields are the work table's computed columns, so these
        // are read from the shown answer.
        const db::Field* campo = numero < risposta.fieldCount() ? risposta.fieldByNumber(numero)
                                                                : mostrata.fieldByNumber(numero);
        // Upper-cased so that identities match regardless of letter case.
        identita.push_back({campo->origin().toUpper(), campo->fieldName().toUpper()});
    }
    return identita;
}

QStringList SeguiCampi(CodiciColonna& codici, const std::vector<IdentitaCampo>& prima,
                       const std::vector<IdentitaCampo>& dopo)
{
    // Zero means no code; every slot left zero clears its code in the final write.
    std::vector<int> nuovi(CodiciColonna::Dimensione, 0);
    std::vector<bool> preso(dopo.size(), false);
    QStringList tolti;
    for (size_t vecchio = 0; vecchio < prima.size() && vecchio < nuovi.size(); ++vecchio) {
        const int codice = codici.Codice(static_cast<int>(vecchio));
        if (codice == 0)
            continue;
        size_t nuovo = 0;
        // preso skips the new fields already matched, so duplicate identities pair up in order,
        // n-th with n-th.
        while (nuovo < dopo.size() && (preso[nuovo] || !(dopo[nuovo] == prima[vecchio])))
            ++nuovo;
        if (nuovo < dopo.size() && nuovo < nuovi.size()) {
            preso[nuovo] = true;
            nuovi[nuovo] = codice;
        } else if (CodiciColonna::PosizioneOrdinamento(codice) > 0 || CodiciColonna::FlagTotale(codice)) {
            tolti << prima[vecchio].nome;
        }
    }
    // The keys left keep their order, from position 1 without gaps.
    std::vector<int> chiavi;
    for (int campo = 0; campo < CodiciColonna::Dimensione; ++campo) {
        if (CodiciColonna::PosizioneOrdinamento(nuovi[campo]) > 0)
            chiavi.push_back(campo);
    }
    std::stable_sort(chiavi.begin(), chiavi.end(), [&](int a, int b) {
        return CodiciColonna::PosizioneOrdinamento(nuovi[a]) < CodiciColonna::PosizioneOrdinamento(nuovi[b]);
    });
    // Renumbering closes the gaps: keys left at positions 1, 3 and 4 become 1, 2 and 3, keeping
    // their direction and total flag.
    for (size_t n = 0; n < chiavi.size(); ++n) {
        const int codice = nuovi[chiavi[n]];
        nuovi[chiavi[n]] = CodiceRiscritto(codice, static_cast<int>(n) + 1, CodiciColonna::Discendente(codice),
                                           CodiciColonna::FlagTotale(codice));
    }
    for (int campo = 0; campo < CodiciColonna::Dimensione; ++campo)
        codici.SettaCodice(campo, nuovi[campo]);
    return tolti;
}

QString MessaggioCampiTolti(const QStringList& nomi)
{
    return QStringLiteral("Campi non più presenti nella risposta, tolti dall'ordinamento e dai totali: ")
        + nomi.join(QStringLiteral(", "));
}

QString AvvisoOrdineSomma(const RichiestaOrdinamento& richiesta)
{
    const db::DataSet* mostrata = richiesta.generatore->RispostaMostrata();
    // The warning applies only when the answer is shown through a separate dataset and the
    // definition is available to regenerate the statement.
    if (!mostrata || mostrata == richiesta.risposta || !richiesta.definizione)
        return {};
    const SelectGenerata generata =
        GeneraSelect(LeggiDefinizione(*richiesta.definizione), richiesta.tabellaPrincipale,
                     [&](const QString& nome) { return richiesta.generatore->DeterminaTipoCampo(nome); });
    // The first running sum that has its own order list gives the message.
    for (const QString& formula : generata.formuleSommaProg) {
        const QString ordine = LeggiFormulaColonna(formula, QStringLiteral("SOMMAPROG")).ordine;
        if (!ordine.isEmpty()) {
            return QStringLiteral("Le righe restano nell'ordine della somma progressiva (%1): la chiave di "
                                  "ordinamento ordina solo le righe con lo stesso valore di %1.")
                .arg(ordine);
        }
    }
    return {};
}

int CampiOrdinabili(const db::DataSet& mostrata, const db::Query& risposta)
{
    // Without a work table, or with an answer that has no fields, every shown field can be a key.
    if (&mostrata == &risposta || risposta.fieldCount() == 0)
        return mostrata.fieldCount();
    return std::min(mostrata.fieldCount(), risposta.fieldCount());
}

EsitoOrdinamento OrdinaRisposta(const RichiestaOrdinamento& richiesta)
{
    db::Query& risposta = *richiesta.risposta;
    TIBFQuerForm& generatore = *richiesta.generatore;
    // Without a shown answer from the generator, the answer query itself is the one shown.
    db::DataSet* mostrata = generatore.RispostaMostrata() ? generatore.RispostaMostrata() : &risposta;
    // Null when the shown dataset is the answer itself or is not a work table.
    auto* tabellaPassi = mostrata != &risposta ? dynamic_cast<worktables::WorkTable*>(mostrata) : nullptr;

    const std::vector<ChiaveOrdinamento> chiavi = ChiaviDaCodici(generatore.Codici, CampiOrdinabili(*mostrata, risposta));
    // No keys and no earlier sort means there is no ORDER BY to add or remove.
    if (chiavi.empty() && !generatore.Ordinata)
        return EsitoOrdinamento::Invariata;

    const QStringList prima = risposta.sql();
    SelectGenerata generata;
    QStringList nuova;
    QStringList senzaOrdineSomma; // the same, should the running sum's own order fail
    if (tabellaPassi && richiesta.definizione) {
        // The work table is filled from the answer's rows in their order, so
        // the statement is made again and the steps are run on its rows.
        generata = GeneraSelect(LeggiDefinizione(*richiesta.definizione), richiesta.tabellaPrincipale,
                                [&](const QString& nome) { return generatore.DeterminaTipoCampo(nome); });
        nuova = generata.sql + ordineCompleto(generata.ordineSommaProg, chiavi);
        // Kept for the retry in case the running sum's own order cannot be run.
        senzaOrdineSomma = generata.sql + RigheOrderBy(chiavi);
    } else {
        // Without a definition the steps cannot be regenerated, so the answer is treated as a
        // plain query.
        tabellaPassi = nullptr;
        // The last ORDER BY is stripped only when an earlier sort added it; otherwise it would
        // belong to the generator's own statement.
        nuova = (generatore.Ordinata ? SenzaOrderBy(prima) : prima) + RigheOrderBy(chiavi);
    }

    const bool passi = tabellaPassi && (!generata.formuleSommaProg.isEmpty() || !generata.formuleIntero.isEmpty());
    if (tabellaPassi)
        tabellaPassi->release();
    try {
        try {
            riapri(risposta, nuova);
        } catch (const db::Error&) {
            // With no running-sum order to drop, there is nothing else to try, so the error goes
            // on.
            if (generata.ordineSommaProg.isEmpty())
                throw;
            riapri(risposta, senzaOrdineSomma);
        }
        if (passi)
            rifaiPassi(risposta, generata, richiesta.directoryLavoro, *tabellaPassi);
    } catch (...) {
        // The answer stays as it was shown before the sort.
        try {
            // This reopens the statement that was open before the sort and rebuilds its steps, so
            // the user keeps the previous view.
            riapri(risposta, prima);
            if (passi)
                rifaiPassi(risposta, generata, richiesta.directoryLavoro, *tabellaPassi);
        } catch (const std::exception&) {
            // The first error is the one to tell.
        }
        // This rethrows the original error, not any error from the restore.
        throw;
    }
    // Cleared when the keys were all removed, so the next sort will not strip an ORDER BY that is
    // no longer there.
    generatore.Ordinata = !chiavi.empty();
    return chiavi.empty() ? EsitoOrdinamento::OrdineTolto : EsitoOrdinamento::Ordinata;
}

double SommaColonna(db::DataSet& risposta, int campo)
{
    risposta.disableControls();
    // The guard re-enables controls even if fetching throws.
    const auto riprendi = qScopeGuard([&] { risposta.enableControls(); });
    risposta.fetchAll();
    double totale = 0.0;
    for (int riga = 0; riga < risposta.recordCount(); ++riga) {
        const QVariant valore = risposta.valueAt(riga, campo);
        // Invalid and null values are skipped, which counts them as 0.
        if (valore.isValid() && !valore.isNull())
            totale += valore.toDouble();
    }
    return totale;
}

QString TestoSomma(double totale)
{
    return TestoRaggruppato(totale, 1);
}

QString CondizioneCalcSomma(const QString& campo, const QString& titolo)
{
    // For example, IMPORTO and TOT give "(Calc (Sum(IMPORTO)) as TOT)".
    return QStringLiteral("(Calc (Sum(") + campo + QStringLiteral(")) as ") + titolo + QStringLiteral(")");
}

EsitoCalcSomma ScriviCalcSomma(TTabIntTmp& definizione, const QString& campo, const QString& titolo)
{
    // A pending edit is posted before fetching, so the rows searched include the unsaved changes.
    if (definizione.state() == db::DataSet::State::Edit || definizione.state() == db::DataSet::State::Insert)
        definizione.post();
    definizione.fetchAll();
    const int nome = definizione.Nome()->fieldNo();
    const int mostra = definizione.Mostra()->fieldNo();
    int trovata = -1;
    for (int r = 0; r < definizione.recordCount() && trovata < 0; ++r) {
        // Only field rows (by Mostra) are searched, with an exact, case-sensitive name match, and
        // the first match wins.
        if (RigaCampo(definizione.valueAt(r, mostra).toInt()) && definizione.valueAt(r, nome).toString() == campo)
            trovata = r;
    }
    if (trovata < 0)
        return EsitoCalcSomma::CampoAssente;
    // Record numbers are 1-based, so the row index is shifted by one.
    definizione.setRecNo(trovata + 1);
    if (!ScriviCondizione(definizione, CondizioneCalcSomma(campo, titolo)))
        return EsitoCalcSomma::TroppoLunga;
    definizione.post();
    return EsitoCalcSomma::Scritta;
}

} // namespace query

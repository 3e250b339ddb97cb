/*
 * Builds the data for a chart from a dataset: chooses the fields that can serve as the category
 * axis or as values, defines a three-column work table, fills it with one record per dataset row
 * for each value field, and supplies the report template name and the title and axis formula
 * texts. DefinisciTabellaGrafico sets the columns that RiempiTabellaGrafico's records fill, so it
 * runs on the table first. The fill returns the dataset to the record it was on when that record
 * still exists.
 */
#include "output/chart_table.h"

#include "db/dataset.h"
#include "db/field.h"
#include "output/field_kinds.h"
#include "worktables/work_table.h"

#include <algorithm>
#include <vector>

namespace output {

namespace {

// Records gathered before each append, so memory stays bounded on a large dataset.
constexpr std::size_t kRigheBlocco = 50000;

// Numeric fields (as CampoNumerico decides), strings, dates, times and date-times can label the
// category axis.
bool categoria(db::FieldType tipo)
{
    return CampoNumerico(tipo) || tipo == db::FieldType::String || tipo == db::FieldType::Date
           || tipo == db::FieldType::Time || tipo == db::FieldType::DateTime;
}

// Quotes text as a single-quoted constant, doubling each quote inside: l'asse becomes 'l''asse'.
QString costante(const QString& testo)
{
    QString doppio = testo;
    doppio.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + doppio + QLatin1Char('\'');
}

} // namespace

QStringList CampiAsseX(const db::DataSet& dati)
{
    QStringList campi;
    for (int i = 0; i < dati.fieldCount(); ++i) {
        if (categoria(dati.field(i)->dataType()))
            campi << dati.field(i)->fieldName();
    }
    return campi;
}

QStringList CampiValore(const db::DataSet& dati, const QString& campoX)
{
    QStringList campi;
    for (int i = 0; i < dati.fieldCount(); ++i) {
        const db::Field* campo = dati.field(i);
        // The X field is never offered as a value, even when it is numeric.
        if (CampoNumerico(campo->dataType()) && campo->fieldName() != campoX)
            campi << campo->fieldName();
    }
    return campi;
}

QString PrefissoOriginale(int numero, int totaleRecord)
{
    // As many digits as the count has (at least two), so that the prefixes
    // sort as the records came: with fewer, "10000." sorts before "1001.".
    const int cifre = std::max(2, int(QString::number(std::max(totaleRecord, 0)).size()));
    // Number 7 of 1500 records gets four digits, "0007."; a total of 5, or one below zero, still
    // gets two, "07.".
    return QStringLiteral("%1.").arg(numero, cifre, 10, QLatin1Char('0'));
}

void DefinisciTabellaGrafico(worktables::WorkTable& tabella)
{
    // Category text and value-field name are each cut to 20 characters when filled; the value is
    // stored as a float.
    tabella.fieldDefs() = {{QStringLiteral("Descrizione1"), db::FieldType::String, 20, false},
                           {QStringLiteral("Descrizione2"), db::FieldType::String, 20, false},
                           {QStringLiteral("Valore"), db::FieldType::Float, 0, false}};
    tabella.setPrimaryIndex(QString());
}

void RiempiTabellaGrafico(db::DataSet& dati, const QString& campoX, const QString& campoY, const QStringList& aggiunti,
                          bool originale, worktables::WorkTable& tabella, const std::function<void(int)>& avanzamento)
{
    // Taken before the scan moves the cursor, so the caller's record can be restored afterwards.
    const db::Bookmark posizione = dati.bookmark();
    {
        // Controls stay frozen only for this block; the bookmark is restored after they are
        // released.
        db::ControlsFrozen bloccati(dati);
        dati.fetchAll();
        const int totale = dati.recordCount();
        const db::Field* x = dati.fieldByName(campoX);
        const QStringList valori = QStringList{campoY} + aggiunti;
        // Each record is visited once per value field: 200 records with Y and two added fields
        // make 600 steps.
        const qint64 passi = qint64(totale) * valori.size();
        qint64 fatti = 0;
        int ultimo = -1;
        std::vector<db::Record> blocco;
        for (const QString& nomeValore : valori) {
            const db::Field* valore = dati.fieldByName(nomeValore);
            // Numbering restarts for each value field, so a row carries the same prefix in every
            // series.
            int numero = 0;
            for (dati.first(); !dati.eof(); dati.next()) {
                QString descrizione = x->asString();
                if (originale)
                    descrizione = PrefissoOriginale(++numero, totale) + descrizione;
                blocco.push_back({QVariant(descrizione.left(20)), QVariant(nomeValore.left(20)),
                                  QVariant(valore->asFloat())});
                if (blocco.size() >= kRigheBlocco) {
                    tabella.appendRecords(blocco);
                    blocco.clear();
                }
                ++fatti;
                // The max with 1 keeps an empty dataset from dividing by zero; a call is made only
                // when the whole percent changes.
                const int percento = static_cast<int>(fatti * 100 / std::max<qint64>(passi, 1));
                if (avanzamento && percento != ultimo) {
                    ultimo = percento;
                    avanzamento(percento);
                }
            }
        }
        if (!blocco.empty())
            tabella.appendRecords(blocco);
    }
    // The saved record may be gone after the fetch, so it is checked before moving back.
    if (dati.bookmarkValid(posizione))
        dati.gotoBookmark(posizione);
}

QString ModelloGrafico(bool xyz, int tipo, bool verticale)
{
    struct Modello {
        const char* orizzontale;
        const char* verticale;
    };
    static const Modello xy[] = {{"QGr01N.RPT", "QGr01VN.RPT"}, {"QGr02N3.RPT", "QGr02VN3.RPT"},
                                 {"QGr03L.RPT", "QGr03VL.RPT"}, {"QGr04B3.RPT", "QGr04B3.RPT"},
                                 {"QGr05T.RPT", "QGr05T.RPT"}};
    static const Modello xyzModelli[] = {{"QGr11N.RPT", "QGr11VN.RPT"},  {"QGr12N3.RPT", "QGr12VN3.RPT"},
                                         {"QGr13P.RPT", "QGr13VP.RPT"},  {"QGr14P3.RPT", "QGr14VP3.RPT"},
                                         {"QGr15P.RPT", "QGr15VP.RPT"},  {"QGr16P3.RPT", "QGr16VP3.RPT"},
                                         {"QGr17L.RPT", "QGr17VL.RPT"},  {"QGr18A.RPT", "QGr18VA.RPT"},
                                         {"QGr19B.RPT", "QGr19B.RPT"},   {"QGr20TF.RPT", "QGr20TF.RPT"},
                                         {"QGr21TP.RPT", "QGr21TP.RPT"}};
    // tipo indexes the chosen list (5 plain, 11 three-axis); a value out of range gives an empty
    // name.
    const Modello* modelli = xyz ? xyzModelli : xy;
    const int quanti = xyz ? 11 : 5;
    if (tipo < 0 || tipo >= quanti)
        return QString();
    return QLatin1String(verticale ? modelli[tipo].verticale : modelli[tipo].orizzontale);
}

QString FormulaTitolo(const QString& titolo)
{
    return titolo.isEmpty() ? QStringLiteral("'Senza titolo '") : costante(titolo);
}

QString FormulaAsse(const QString& asse, const QString& descrizione)
{
    // An empty description gives a constant holding a single blank, not an empty one.
    return descrizione.isEmpty() ? QStringLiteral("' '") : costante(QStringLiteral("Asse ") + asse + QStringLiteral(": ") + descrizione);
}

} // namespace output

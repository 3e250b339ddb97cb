#include "output/text_lines.h"

#include "db/dataset.h"
#include "db/field.h"
#include "output/field_kinds.h"
#include "query/grouped_format.h"
#include "query/record_view.h"

#include <algorithm>
#include <array>
#include <vector>

namespace output {

namespace {

struct Colonna {
    const db::Field* campo;
    int larghezza;
};



std::vector<Colonna> colonne(const db::DataSet& dati, const OpzioniRighe& opzioni)
{
    std::vector<Colonna> risultato;
    const int larghezzaDato = std::clamp(opzioni.larghezzaDato, 45, 100);
    for (int i = 0; i < dati.fieldCount(); ++i) {
        const db::Field* campo = dati.field(i);
        if (!campo->visible())
            continue;
        const int larghezza = opzioni.vistaRecord && i == 1 ? larghezzaDato : campo->displayWidth();
        risultato.push_back({campo, std::max(larghezza, static_cast<int>(campo->displayLabel().size()))});
    }
    return risultato;
}

QString senzaACapo(QString testo)
{
    if (testo.contains(QLatin1Char('\r')) || testo.contains(QLatin1Char('\n'))) {
        testo.replace(QLatin1Char('\r'), QLatin1Char(' '));
        testo.replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    return testo;
}

QString numeroInColonna(double valore, int raggruppamento, int larghezza)
{
    const QString testo = query::TestoRaggruppato(valore, raggruppamento);
    return testo.size() > larghezza ? testo.left(larghezza) : testo.rightJustified(larghezza);
}

// A line of cells: each padded to its width and closed by "|", the line
// never past 137 characters: the cell that would pass it is cut so that
// its "|" is the 137th, and the cells after it are left out.
class Riga {
public:
    Riga()
    {
        testo_.reserve(kLunghezzaRigaStampa);
        testo_ += QLatin1Char('|');
    }
    void cella(const QString& contenuto, int larghezza)
    {
        const qsizetype spazio = kLunghezzaRigaStampa - testo_.size() - 1;
        if (spazio <= 0)
            return;
        const qsizetype misura = std::min<qsizetype>(larghezza, spazio);
        const qsizetype scritti = std::min(contenuto.size(), misura);
        testo_.append(QStringView(contenuto).left(scritti));
        testo_.resize(testo_.size() + misura - scritti, QLatin1Char(' '));
        testo_ += QLatin1Char('|');
    }
    const QString& testo() const { return testo_; }

private:
    QString testo_;
};

} // namespace

QStringList RigheIntestazione(const db::DataSet& dati, const OpzioniRighe& opzioni)
{
    Riga titoli;
    for (const Colonna& colonna : colonne(dati, opzioni))
        titoli.cella(colonna.campo->fieldName().left(colonna.larghezza), colonna.larghezza);
    return {opzioni.titolo, opzioni.note, QString(), titoli.testo(),
            QString(titoli.testo().size(), QLatin1Char('-'))};
}

QStringList CostruisciRighe(db::DataSet& dati, const query::CodiciColonna& codici, const OpzioniRighe& opzioni,
                            const std::function<void(const QString&)>& aggiungi,
                            const std::function<void(int)>& avanzamento)
{
    const std::vector<Colonna> visibili = colonne(dati, opzioni);
    const QStringList intestazione = RigheIntestazione(dati, opzioni);

    bool totaliPresenti = false;
    if (!opzioni.vistaRecord) {
        for (const Colonna& colonna : visibili)
            totaliPresenti = totaliPresenti || codici.Totale(colonna.campo->fieldNo());
    }
    std::array<long double, query::CodiciColonna::Dimensione> totali{};

    const db::Bookmark posizione = dati.bookmark();
    {
        db::ControlsFrozen bloccati(dati);
        // Every row is read first, so the progress knows how far it is.
        if (avanzamento)
            dati.fetchAll();
        const qint64 totale = dati.recordCount();
        qint64 fatti = 0;
        int ultimo = -1;
        for (dati.first(); !dati.eof(); dati.next()) {
            if (avanzamento) {
                const int percento = totale > 0 ? static_cast<int>(++fatti * 100 / totale) : 100;
                if (percento != ultimo) {
                    ultimo = percento;
                    avanzamento(percento);
                }
            }
            const int righe = opzioni.memoEstesi
                                  ? std::max(1, query::DeterminaNumeroMassimoRighe(dati, opzioni.vistaRecord,
                                                                                   std::clamp(opzioni.larghezzaDato, 45, 100)))
                                  : 1;
            std::vector<QStringList> pezzi(visibili.size());
            Riga prima;
            for (std::size_t c = 0; c < visibili.size(); ++c) {
                const db::Field& campo = *visibili[c].campo;
                const int larghezza = visibili[c].larghezza;
                const int raggruppamento = codici.Raggruppamento(campo.fieldNo());
                if (campo.dataType() == db::FieldType::Float && (raggruppamento == 1 || raggruppamento == 2)) {
                    prima.cella(numeroInColonna(campo.asFloat(), raggruppamento, larghezza), larghezza);
                } else if (CampoTestoLungo(campo.dataType()) && opzioni.memoEstesi) {
                    pezzi[c] = query::PezziTesto(campo.asString(), larghezza);
                    pezzi[c].removeAll(QString());
                    prima.cella(pezzi[c].value(0), larghezza);
                } else {
                    prima.cella(senzaACapo(campo.editText().left(larghezza)), larghezza);
                }
            }
            aggiungi(prima.testo());
            for (int r = 1; r < righe; ++r) {
                Riga seguente;
                for (std::size_t c = 0; c < visibili.size(); ++c)
                    seguente.cella(pezzi[c].value(r), visibili[c].larghezza);
                aggiungi(seguente.testo());
            }
            if (totaliPresenti) {
                // Every totalled number counts, shown or not.
                for (int i = 0; i < dati.fieldCount() && i < query::CodiciColonna::Dimensione; ++i) {
                    const db::Field* campo = dati.fieldByNumber(i);
                    if (CampoNumerico(campo->dataType()) && codici.Totale(campo->fieldNo()))
                        totali[static_cast<std::size_t>(campo->fieldNo())] += campo->asFloat();
                }
            }
        }
    }
    if (dati.bookmarkValid(posizione))
        dati.gotoBookmark(posizione);

    if (totaliPresenti) {
        aggiungi(QString(intestazione[3].size(), QLatin1Char('-')));
        Riga riga;
        for (const Colonna& colonna : visibili) {
            const int numero = colonna.campo->fieldNo();
            const double totale = numero < query::CodiciColonna::Dimensione
                                      ? static_cast<double>(totali[static_cast<std::size_t>(numero)])
                                      : 0.0;
            const int raggruppamento = codici.Raggruppamento(numero);
            if (colonna.campo->dataType() == db::FieldType::Float && (raggruppamento == 1 || raggruppamento == 2))
                riga.cella(numeroInColonna(totale, raggruppamento, colonna.larghezza), colonna.larghezza);
            else
                riga.cella(query::TestoRaggruppato(totale, 2).left(colonna.larghezza), colonna.larghezza);
        }
        aggiungi(riga.testo());
    }
    return intestazione;
}

} // namespace output

/*
 * Turns a data set into fixed-width text lines for a tabular print. MisuraColonne reads every row
 * once to widen number columns to their longest shown value and to sum the totalled columns. It
 * then packs the visible columns left to right into the line, narrowing a text column or leaving a
 * column out, and formats the totals in advance. RigheIntestazione and CostruisciRighe take its
 * ColonneStampa result, so the columns must be measured on the same rows before lines are built.
 * Both row passes freeze the data set's controls and go back to the record that was current.
 */
#include "output/text_lines.h"

#include "db/dataset.h"
#include "db/field.h"
#include "db/number_format.h"
#include "os/format_settings.h"
#include "output/field_kinds.h"
#include "query/grouped_format.h"
#include "query/record_view.h"
#include "ui/db_grid.h"

#include <algorithm>
#include <cmath>

namespace output {

namespace {

// Totals are summed exactly, in ten-thousandths: more decimals than any
// amount has, and no rounding of the floating-point sum creeps into them.
constexpr int kDecimaliSomma = 4;
// A value times this, rounded, is a whole count of ten-thousandths; e.g. 12.345 becomes 123450.
constexpr double kScalaSomma = 10000.0;
// The narrowest a text column is cut to so that it still fits the line.
constexpr int kTestoMinimo = 10;

using Somma = __int128;

// True only for a float column whose grouping code is 1 or 2; such a number is printed by
// query::TestoRaggruppato and is right-aligned in its cell.
bool numeroRaggruppato(const db::Field& campo, int raggruppamento)
{
    return campo.dataType() == db::FieldType::Float && (raggruppamento == 1 || raggruppamento == 2);
}

// Each CR and LF becomes one space, so a value stays on one print line and keeps its length; text
// without breaks is returned untouched.
QString senzaACapo(QString testo)
{
    if (testo.contains(QLatin1Char('\r')) || testo.contains(QLatin1Char('\n'))) {
        testo.replace(QLatin1Char('\r'), QLatin1Char(' '));
        testo.replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    return testo;
}

// A number cell as the grid shows it, never cut.
QString testoNumero(const db::Field& campo, int raggruppamento)
{
    // Any other number prints as the field's edit text.
    if (numeroRaggruppato(campo, raggruppamento))
        return query::TestoRaggruppato(campo.asFloat(), raggruppamento);
    return campo.editText();
}

// Counts the characters after the locale's decimal separator; e.g. "3,125" with a comma separator
// gives 3, and a text without the separator gives 0.
int decimaliDi(const QString& numero)
{
    const qsizetype virgola = numero.indexOf(os::formatSettings().decimalSeparator);
    return virgola < 0 ? 0 : static_cast<int>(numero.size() - virgola - 1);
}

// The total of a column with the decimals of its values: "%.2n" or "%.0n"
// for a grouped float, the column's own display format when it has one,
// otherwise grouped with as many decimals as its values show. Empty for 0.
QString testoTotale(const db::Field& campo, int raggruppamento, Somma somma, int decimali)
{
    // Back from ten-thousandths through long double; e.g. a sum of 123450 gives 12.345.
    const double totale = static_cast<double>(static_cast<long double>(somma) / kScalaSomma);
    // A grouped float gets its text even for a zero sum, ahead of the empty-for-zero rule below.
    if (numeroRaggruppato(campo, raggruppamento))
        return query::TestoRaggruppato(totale, raggruppamento);
    if (somma == 0)
        return QString();
    if (campo.dataType() == db::FieldType::Float && !campo.displayFormat().isEmpty())
        return db::formatNumber(campo.displayFormat(), totale);
    // An integer column gets no decimals; a float shows the most decimals seen among its values,
    // at most four; e.g. values 1.5 and 2.25 give two, so the pattern is "#,##0.00".
    const int cifre = campo.dataType() == db::FieldType::Float ? std::min(decimali, kDecimaliSomma) : 0;
    return db::formatNumber(cifre > 0 ? QStringLiteral("#,##0.") + QString(cifre, QLatin1Char('0'))
                                      : QStringLiteral("#,##0"),
                            totale);
}

// A line of cells, each padded to its width and closed by "|". The columns
// were measured to fit in the line.
class Riga {
public:
    // Starts with the left bar, so a line of cells of widths w1..wn is 1 + sum(wi + 1) characters
    // long.
    Riga()
    {
        testo_.reserve(kLunghezzaRigaStampa);
        testo_ += QLatin1Char('|');
    }
    void cella(const QString& contenuto, int larghezza)
    {
        // Longer content is cut to the width and shorter content is padded with spaces; e.g. "abc"
        // in width 5 adds "abc  |".
        const qsizetype scritti = std::min<qsizetype>(contenuto.size(), larghezza);
        testo_.append(QStringView(contenuto).left(scritti));
        testo_.resize(testo_.size() + larghezza - scritti, QLatin1Char(' '));
        testo_ += QLatin1Char('|');
    }
    const QString& testo() const { return testo_; }

private:
    QString testo_;
};

// What the measuring pass keeps for the totals line.
struct Totali {
    bool presenti = false;
    // Indexed like the measured columns, not the printed ones; tenute maps between them.
    std::vector<Somma> somme;
    std::vector<int> decimali;
};

} // namespace

// A width starts from the field's display width and never drops below the length of its display
// label.
ColonneStampa MisuraColonne(db::DataSet& dati, const query::CodiciColonna& codici, const OpzioniRighe& opzioni)
{
    struct Misura {
        const db::Field* campo;
        int larghezza;
        bool divisa;
        bool numero;
        int minima; // never narrower: its title
    };
    std::vector<Misura> misure;
    // The single-record view's value column stays between 45 and 100 characters, whatever is
    // asked.
    const int larghezzaDato = std::clamp(opzioni.larghezzaDato, 45, 100);
    for (int i = 0; i < dati.fieldCount(); ++i) {
        const db::Field* campo = dati.field(i);
        if (!campo->visible())
            continue;
        const db::FieldType tipo = campo->dataType();
        const int titolo = static_cast<int>(campo->displayLabel().size());
        int larghezza = campo->displayWidth();
        // A long text wraps when whole memos are asked for; a string wraps only when it is cut
        // below its display width.
        bool divisa = CampoTestoLungo(tipo) && opzioni.memoEstesi;
        // i counts every field, hidden ones included, so this is the data set's second field,
        // whatever its type.
        if (opzioni.vistaRecord && i == 1) {
            larghezza = larghezzaDato;
        } else if (tipo == db::FieldType::String || CampoTestoLungo(tipo)) {
            // As wide as the grid shows a text; a longer text wraps.
            if (larghezza > ui::kMaxTextColumnCharacters) {
                larghezza = ui::kMaxTextColumnCharacters;
                divisa = divisa || tipo == db::FieldType::String;
            }
        }
        // The label is the floor, so a label longer than ui::kMaxTextColumnCharacters widens a
        // text column past that cap.
        misure.push_back({campo, std::max(larghezza, titolo), divisa, CampoNumerico(tipo), titolo});
    }

    ColonneStampa risultato;
    Totali totali;
    // The single-record view never totals, so no totals line is asked for there.
    if (!opzioni.vistaRecord) {
        for (const Misura& m : misure)
            totali.presenti = totali.presenti || codici.Totale(m.campo->fieldNo());
    }
    const bool numeri = std::any_of(misure.begin(), misure.end(), [](const Misura& m) { return m.numero; });
    // Rows are read only when a number needs measuring or a total needs summing; a data set of
    // text columns alone is not read here.
    if (numeri || totali.presenti) {
        totali.somme.assign(misure.size(), 0);
        totali.decimali.assign(misure.size(), 0);
        // Kept so that the caller's current record survives the pass; when the bookmark is no
        // longer valid, the cursor stays where the loop ended.
        const db::Bookmark posizione = dati.bookmark();
        {
            // Scoped by the braces, so it is released before the bookmark is restored.
            db::ControlsFrozen bloccati(dati);
            for (dati.first(); !dati.eof(); dati.next()) {
                for (std::size_t c = 0; c < misure.size(); ++c) {
                    Misura& m = misure[c];
                    if (!m.numero)
                        continue;
                    const QString testo = testoNumero(*m.campo, codici.Raggruppamento(m.campo->fieldNo()));
                    m.larghezza = std::max(m.larghezza, static_cast<int>(testo.size()));
                    if (totali.presenti && codici.Totale(m.campo->fieldNo())) {
                        // Each value is rounded to ten-thousandths before it is added, e.g. 0.1
                        // adds 1000, so binary fractions do not make the total drift.
                        totali.somme[c] += static_cast<Somma>(std::llround(m.campo->asFloat() * kScalaSomma));
                        // Decimals are counted on the float's plain text, not on its display, so a
                        // display format does not limit them.
                        totali.decimali[c] = std::max(totali.decimali[c], decimaliDi(os::floatToText(m.campo->asFloat())));
                    }
                }
            }
        }
        if (dati.bookmarkValid(posizione))
            dati.gotoBookmark(posizione);
        // A total can be wider than every value, e.g. once it gains thousands separators, so it
        // widens its column as well.
        if (totali.presenti) {
            for (std::size_t c = 0; c < misure.size(); ++c) {
                Misura& m = misure[c];
                if (m.numero && codici.Totale(m.campo->fieldNo()))
                    m.larghezza = std::max(m.larghezza, static_cast<int>(testoTotale(*m.campo,
                                                                                      codici.Raggruppamento(m.campo->fieldNo()),
                                                                                      totali.somme[c], totali.decimali[c])
                                                                             .size()));
            }
        }
    }

    // Whole columns in the line, in order; a text column narrows (and
    // wraps) to the room that is left, a number never does.
    int usata = 1;
    // Positions in misure of the columns kept, to pair each printed column with its sum after some
    // are dropped.
    std::vector<std::size_t> tenute;
    for (std::size_t c = 0; c < misure.size(); ++c) {
        Misura& m = misure[c];
        // Room for this cell's content: the line, less what is used, less its closing bar; e.g.
        // with 100 used, 36 are left.
        const int spazio = kLunghezzaRigaStampa - usata - 1;
        if (m.larghezza > spazio) {
            const bool testo = !m.numero && (m.campo->dataType() == db::FieldType::String || CampoTestoLungo(m.campo->dataType()));
            // A text column is cut to the room left only when that is at least its label and ten
            // characters; a number is never cut.
            if (testo && spazio >= std::max(m.minima, kTestoMinimo)) {
                m.larghezza = spazio;
                m.divisa = true;
            } else {
                // Dropping a column does not end the loop, so a narrower column after it can still
                // take the room left.
                risultato.escluse << m.campo->displayLabel();
                continue;
            }
        }
        usata += m.larghezza + 1;
        risultato.colonne.push_back({m.campo, m.larghezza, m.divisa});
        tenute.push_back(c);
    }
    risultato.totaliPresenti = totali.presenti;
    if (totali.presenti) {
        for (const std::size_t c : tenute) {
            const Misura& m = misure[c];
            // One entry per printed column, empty where the column is not a totalled number.
            risultato.totali << (m.numero && codici.Totale(m.campo->fieldNo())
                                     ? testoTotale(*m.campo, codici.Raggruppamento(m.campo->fieldNo()),
                                                   totali.somme[c], totali.decimali[c])
                                     : QString());
        }
    }
    return risultato;
}

// The header cells are field names cut to the column width, not the display labels that escluse
// lists. The five lines are title, notes, a blank line, the names and a dash rule of the same
// length.
QStringList RigheIntestazione(const ColonneStampa& colonne, const OpzioniRighe& opzioni)
{
    Riga titoli;
    for (const ColonnaStampa& colonna : colonne.colonne)
        titoli.cella(colonna.campo->fieldName().left(colonna.larghezza), colonna.larghezza);
    return {opzioni.titolo, opzioni.note, QString(), titoli.testo(),
            QString(titoli.testo().size(), QLatin1Char('-'))};
}

void CostruisciRighe(db::DataSet& dati, const ColonneStampa& colonne, const query::CodiciColonna& codici,
                     const OpzioniRighe& opzioni, const std::function<void(const QString&)>& aggiungi,
                     const std::function<void(int)>& avanzamento)
{
    const std::vector<ColonnaStampa>& visibili = colonne.colonne;
    const db::Bookmark posizione = dati.bookmark();
    {
        db::ControlsFrozen bloccati(dati);
        // Every row is read first, so the progress knows how far it is.
        if (avanzamento)
            dati.fetchAll();
        // Counted after fetchAll when progress is wanted; a count of 0 reports 100 for each
        // record.
        const qint64 totale = dati.recordCount();
        qint64 fatti = 0;
        int ultimo = -1;
        std::vector<QStringList> pezzi(visibili.size());
        for (dati.first(); !dati.eof(); dati.next()) {
            if (avanzamento) {
                // e.g. the 3rd of 8 records gives 300 / 8 = 37; the callback is called only when
                // the whole percentage changes.
                const int percento = totale > 0 ? static_cast<int>(++fatti * 100 / totale) : 100;
                if (percento != ultimo) {
                    ultimo = percento;
                    avanzamento(percento);
                }
            }
            // A record takes as many lines as its longest wrapped column; the other columns print
            // blank cells on the extra lines.
            int righe = 1;
            Riga prima;
            for (std::size_t c = 0; c < visibili.size(); ++c) {
                const db::Field& campo = *visibili[c].campo;
                const int larghezza = visibili[c].larghezza;
                // Cleared for every record, so value(r) on a column with no pieces gives a blank
                // cell on the extra lines.
                pezzi[c].clear();
                if (CampoNumerico(campo.dataType())) {
                    const QString numero = testoNumero(campo, codici.Raggruppamento(campo.fieldNo()));
                    // Only grouped floats are right-aligned; any other number starts at the left
                    // and is padded by cella.
                    prima.cella(numeroRaggruppato(campo, codici.Raggruppamento(campo.fieldNo()))
                                    ? numero.rightJustified(larghezza)
                                    : numero,
                                larghezza);
                } else if (visibili[c].divisa) {
                    // A memo keeps its line breaks only when whole memos
                    // are printed; a text is one line as the grid shows it.
                    const QString testo = CampoTestoLungo(campo.dataType()) && opzioni.memoEstesi
                                              ? campo.asString()
                                              : senzaACapo(campo.editText());
                    pezzi[c] = query::PezziTesto(testo, larghezza);
                    // Empty pieces are dropped, so blank lines inside a text add no print lines.
                    pezzi[c].removeAll(QString());
                    righe = std::max(righe, static_cast<int>(pezzi[c].size()));
                    // value(0) gives a blank cell when the text has no pieces left.
                    prima.cella(pezzi[c].value(0), larghezza);
                } else {
                    // Cut to the width first; the breaks then become spaces, which keeps the
                    // length.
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
        }
    }
    if (dati.bookmarkValid(posizione))
        dati.gotoBookmark(posizione);

    if (colonne.totaliPresenti) {
        const QStringList intestazione = RigheIntestazione(colonne, opzioni);
        // The rule above the totals is as long as the names line, the fourth header line.
        aggiungi(QString(intestazione[3].size(), QLatin1Char('-')));
        Riga riga;
        for (std::size_t c = 0; c < visibili.size(); ++c) {
            // value gives an empty text for a column that has no entry.
            const QString testo = colonne.totali.value(static_cast<qsizetype>(c));
            riga.cella(numeroRaggruppato(*visibili[c].campo, codici.Raggruppamento(visibili[c].campo->fieldNo()))
                           ? testo.rightJustified(visibili[c].larghezza)
                           : testo,
                       visibili[c].larghezza);
        }
        aggiungi(riga.testo());
    }
}

} // namespace output

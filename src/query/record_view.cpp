/*
 * Turns a query answer's current record into the name/text rows of a single-record view, and
 * counts the printed lines its memos need. Both paths cut long text with PezziTesto.
 * RigheVistaRecord also reports the width of its longest closing text, which
 * DeterminaNumeroMassimoRighe can take back as the width for the record view's field at index 1.
 */
#include "query/record_view.h"

#include "db/dataset.h"
#include "db/field.h"
#include "query/grouped_format.h"

#include <algorithm>

namespace query {

namespace {

constexpr int kLarghezzaVista = 100;

bool aCapo(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

bool testoLungo(const db::Field& campo)
{
    return campo.dataType() == db::FieldType::Memo || campo.dataType() == db::FieldType::Blob;
}

QString senzaBlankFinali(QString testo)
{
    while (testo.endsWith(QLatin1Char(' ')))
        testo.chop(1);
    return testo;
}

} // namespace

QStringList PezziTesto(const QString& testo, int larghezza)
{
    // A width below 1 would make the long-word loop below cut empty pieces forever.
    larghezza = std::max(larghezza, 1);
    QStringList pezzi;
    QString corrente;
    const qsizetype n = testo.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = testo[i];
        // A line end closes the piece as it stands, trailing blanks included, so an empty line
        // gives an empty piece.
        if (aCapo(c)) {
            pezzi << corrente;
            corrente.clear();
            i += (c == QLatin1Char('\r') && i + 1 < n && testo[i + 1] == QLatin1Char('\n')) ? 2 : 1;
            continue;
        }
        if (c == QLatin1Char(' ')) {
            // A blank that still fits is kept. At a full piece the blank is dropped and the piece
            // closed, so "uno due tre" at 7 gives "uno due", then "tre".
            if (corrente.size() < larghezza) {
                corrente += c;
            } else {
                pezzi << corrente;
                corrente.clear();
            }
            ++i;
            continue;
        }
        qsizetype fine = i;
        while (fine < n && testo[fine] != QLatin1Char(' ') && !aCapo(testo[fine]))
            ++fine;
        QString parola = testo.mid(i, fine - i);
        i = fine;
        if (corrente.size() + parola.size() <= larghezza) {
            corrente += parola;
            continue;
        }
        // A piece of blanks alone is not emitted when a word forces a break.
        if (!senzaBlankFinali(corrente).isEmpty())
            pezzi << senzaBlankFinali(corrente);
        corrente.clear();
        // A word longer than the width is emitted in full-width slices; its remainder starts the
        // next piece.
        while (parola.size() > larghezza) {
            pezzi << parola.left(larghezza);
            parola = parola.mid(larghezza);
        }
        corrente = parola;
    }
    // "ab\n" ends with an empty current piece after "ab" and adds nothing; an empty text adds its
    // single empty piece.
    if (!corrente.isEmpty() || pezzi.isEmpty())
        pezzi << corrente;
    return pezzi;
}

QList<RigaRecord> RigheVistaRecord(const db::DataSet& risposta, const CodiciColonna& codici, int& larghezzaDato)
{
    QList<RigaRecord> righe;
    // Reset here so the caller's value never carries over from an earlier record.
    larghezzaDato = 0;
    for (int i = 0; i < risposta.fieldCount(); ++i) {
        const db::Field& campo = *risposta.field(i);
        if (!campo.visible())
            continue;
        QString ultimo;
        const int raggruppamento = codici.Raggruppamento(campo.fieldNo());
        // Only grouping codes 1 and 2 on a floating-point field use the grouped text; a null value
        // shows as empty.
        if (campo.dataType() == db::FieldType::Float && (raggruppamento == 1 || raggruppamento == 2)) {
            ultimo = campo.isNull() ? QString() : TestoRaggruppato(campo.value().toDouble(), raggruppamento);
            righe.append({campo.fieldName(), ultimo});
        } else if (testoLungo(campo)) {
            const QStringList pezzi = PezziTesto(campo.asString(), kLarghezzaVista);
            for (const QString& pezzo : pezzi)
                righe.append({campo.fieldName(), pezzo});
            // Safe because PezziTesto always returns at least one piece.
            ultimo = pezzi.last();
        } else {
            // The cut comes before the replacement, so a line end within the first 100 characters
            // becomes a blank.
            ultimo = campo.editText().left(kLarghezzaVista);
            ultimo.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
            righe.append({campo.fieldName(), ultimo});
        }
        larghezzaDato = std::max(larghezzaDato, static_cast<int>(ultimo.size()));
    }
    return righe;
}

int DeterminaNumeroMassimoRighe(const db::DataSet& dati, bool vistaRecord, int larghezzaDato)
{
    int massimo = 0;
    for (int i = 0; i < dati.fieldCount(); ++i) {
        const db::Field& campo = *dati.field(i);
        if (!testoLungo(campo))
            continue;
        // The width is never narrower than the field's label.
        int larghezza = vistaRecord && i == 1 ? larghezzaDato : campo.displayWidth();
        larghezza = std::max(larghezza, static_cast<int>(campo.displayLabel().size()));
        const QStringList pezzi = PezziTesto(campo.asString(), larghezza);
        // Only non-empty pieces count, so blank lines inside a memo take no printed line.
        const int pieni = static_cast<int>(std::count_if(pezzi.begin(), pezzi.end(),
                                                         [](const QString& pezzo) { return !pezzo.isEmpty(); }));
        massimo = std::max(massimo, pieni);
    }
    return massimo;
}

} // namespace query

#pragma once
// The answer of a query as a text file: one line per record with the
// visible fields in field order, either cut and padded to fixed widths or
// stripped of trailing blanks, each followed by the separator, a header
// line of field names first, lines ending in CR LF, characters in the
// Windows-1252 code page. A number is never cut: its column is as wide as
// its widest value. A separator inside a text value is written as a comma
// (a semicolon when the comma separates), so no value splits its record.
#include <QString>
#include <functional>

namespace db { class DataSet; class Field; }
namespace query { class CodiciColonna; }

namespace output {

struct OpzioniTesto {
    QString separatore;           // may be empty: no separator at all
    bool lunghezzaFissa = false;  // pad every field to its width
    bool memoEstesi = false;      // whole memo texts instead of their edit text
};

struct EsitoTesto {
    qint64 record = 0;
    // Characters the code page lacks, each written as "?".
    qint64 caratteriSostituiti = 0;
};

// Percentage done, 0..100, as rows are written.
using Avanzamento = std::function<void(int percento)>;

// A field's width in the file: the larger of its display width and the
// length of its display label.
int LarghezzaEsportazione(const db::Field& campo);

// The text of the current record's field before padding or stripping: a
// grouped number right-aligned in larghezza (never cut), another number as
// its edit text, a text cut to larghezza.
QString TestoCampoEsportato(const db::Field& campo, int larghezza, int raggruppamento, bool memoEstesi);

// Writes every record of risposta (open) to percorso, a native path; an
// existing file is replaced only once the whole file is written, so a
// failure leaves it as it was. The data set is left on its first record.
// Throws ErroreEsportazione when the file cannot be written, db::Error when
// the rows cannot be read.
EsitoTesto EsportaTesto(db::DataSet& risposta, const query::CodiciColonna& codici, const OpzioniTesto& opzioni,
                        const QString& percorso, const Avanzamento& avanzamento = {});

} // namespace output

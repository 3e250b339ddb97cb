#pragma once
// Reading a bank or cash statement for the journal import: a comma-separated
// text file, one movement a line after a header line. No widgets here.
#include <QDate>
#include <QString>
#include <QList>
#include <QStringList>
#include <stdexcept>
#include <variant>

namespace cashbook {

// A file that cannot be opened or read; the text names the file.
class ErroreFileEstratto : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The lines of a statement file, and the lines (1-based) whose bytes were
// not UTF-8 in a file that otherwise is.
struct RigheEstratto {
    QStringList righe;
    QList<int> righeNonUtf8;
};

// The lines of the file, decoded. A byte-order mark is dropped. A file of
// valid UTF-8 is read as UTF-8; a file with no valid UTF-8 accent as
// Windows-1252; a UTF-8 file with stray bytes line by line, each line that
// is not UTF-8 in Windows-1252 and named in righeNonUtf8. Line ends may be
// CR LF, LF or CR; a final line end adds no empty line. Throws
// ErroreFileEstratto with an Italian reason.
RigheEstratto leggiRigheEstratto(const QString& file);

// Splits decoded text into lines, as leggiRigheEstratto does; and bytes.
QStringList dividiRighe(const QString& testo);
QList<QByteArray> dividiRigheGrezze(const QByteArray& bytes);

// The start of a text for a message: at most 60 characters, then "...".
QString inizioTesto(const QString& testo);

// One movement as the journal stores it.
struct MovimentoEstratto {
    QDate data;
    QString descrizione; // apostrophes already replaced by the acute accent
    QString entrata;     // SQL number text ("15.00"), empty for NULL
    QString uscita;
};

// Why a line cannot become a movement: the line number (the header is line
// 1), the reason and the text at fault.
struct ErroreRiga {
    int riga = 0;
    QString motivo;
    QString testo;
    // "Errore alla riga 7: data non valida "32/13/2024"", the text cut
    // to its start.
    QString messaggio() const;
};

// A line that is not blank: field 2 the date (its first ten characters, in
// the short date format), field 3 the description, field 4 the expense,
// field 5 the income; field 1 and fields after 5 are ignored. Fields are
// split on every ",", with no quoting.
std::variant<MovimentoEstratto, ErroreRiga> leggiMovimento(const QString& riga, int numero);

// An amount written with exactly two decimals, with or without the point:
// every "." goes and a point is put before the last two digits (123456 and
// 1234.56 give 1234.56; 12.5 gives 1.25; 5 gives 0.05). Blanks around are
// ignored; an empty field gives an empty text (NULL). False when the rest is
// not an optionally signed run of digits.
bool importoEstratto(const QString& campo, QString& sql);

} // namespace cashbook

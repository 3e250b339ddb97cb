#pragma once
// Reading a bank or cash statement for the journal import: a comma-separated
// text file, one movement a line after a header line. No widgets here.
#include <QDate>
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <variant>

namespace cashbook {

// A file that cannot be opened or read; the text names the file.
class ErroreFileEstratto : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The lines of the file, decoded: UTF-8 when the bytes are valid UTF-8 (a
// byte-order mark is dropped), Windows-1252 otherwise. Line ends may be
// CR LF, LF or CR; a final line end adds no empty line. Throws
// ErroreFileEstratto.
QStringList leggiRigheEstratto(const QString& file);

// Splits decoded text into lines, as leggiRigheEstratto does.
QStringList dividiRighe(const QString& testo);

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
    // "Errore alla riga 7: data non valida "32/13/2024""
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

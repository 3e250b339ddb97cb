#pragma once
// The list-report project files the module writes for the current answer:
// the advanced project (one list column per visible answer column, a
// totals line, title, notes and page number) and the simple project (one
// column printing the text lines of the tabular print). Plain text, one
// entry per line, in the Windows-1252 code page: the expressions are quoted
// by the single byte 168 ("¨") and "Pagina n° " needs the byte 176.
#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

namespace db { class DataSet; class Field; }
namespace query { class CodiciColonna; }

namespace output {

// A column of the answer grid, in grid order.
struct ColonnaGriglia {
    QString nomeCampo;
    bool visibile = true;
};

struct ProgettoAvanzato {
    // The print data set: the answer, or the single-record view's table.
    const db::DataSet* dati = nullptr;
    // The answer itself; null in the single-record view, which has no
    // totals line.
    const db::DataSet* risposta = nullptr;
    QList<ColonnaGriglia> griglia;
    const query::CodiciColonna* codici = nullptr;
    bool memoEstesi = false;
    bool numeraPagine = true;
    bool orizzontale = false;
    bool totaliPresenti = false;
    QFont carattere;
    QColor colore = Qt::black;
};

// A column of the printed list: its field, its width in thousandths of a
// millimetre, and whether its text wraps inside it.
struct ColonnaElenco {
    const db::Field* campo = nullptr;
    int larghezza = 0;
    bool aCapo = false;
};

struct ColonneElenco {
    QList<ColonnaElenco> colonne;
    // Fields left out because they do not fit the page even with the
    // texts narrowed, in order.
    QStringList escluse;
};

// The width a list may take on the page: columns fit while their running
// width stays below it.
int LimiteLarghezza(bool orizzontale);

// The columns of the list: the visible fields of dati that the grid shows,
// in order, each as wide as the grid shows it (a text at most as wide as a
// grid's text column) and never narrower than its title. When they are
// wider than the limit, the texts that can wrap are narrowed, in proportion
// to what each can give, down to ten characters or their title; numbers,
// dates and the rest keep their width, so no value is cut. Whatever still
// does not fit is left out, from the first column that does not fit on, and
// named in `escluse`.
ColonneElenco ImpaginaColonne(const db::DataSet& dati, const QList<ColonnaGriglia>& griglia, bool memoEstesi,
                              int limite);

// "DETTAGLI" or "TOTALI": the expression of one column of the list.
QString FormattazioneCampoReportLSTAvanzato(const db::Field& campo, const QString& tipo,
                                            const query::CodiciColonna& codici);

// The lines of the advanced project.
QStringList RigheProgettoAvanzato(const ProgettoAvanzato& progetto);
// The lines of the simple project, printing "Descrizione" of the line table
// in one column as wide as the list, in the font given or, when lines of
// caratteriRiga characters would not fit in it, in a smaller size of it.
QStringList RigheProgettoStandard(const QFont& carattere, const QColor& colore, int caratteriRiga);

// Writes the lines to a Windows-style path (mapped), creating its folder;
// throws std::runtime_error with an Italian text when it cannot.
void ScriviProgetto(const QString& percorso, const QStringList& righe);

// Whether a visible column of the answer is totalled (never in the
// single-record view).
bool TotaliPresenti(const db::DataSet& dati, const query::CodiciColonna& codici, bool vistaRecord);

} // namespace output

#pragma once
// The tabular print's text lines: the five header lines and one or more
// lines per record of the answer (or of the single-record view), columns
// set apart by "|", each line at most 137 characters, and a totals line at
// the end when a visible column is totalled.
//
// Widths follow what the answer grid shows: a text column is at most as
// wide as the grid shows a text (its longer texts wrap onto further lines
// of the record), a number column is as wide as its widest value or total,
// so no number is ever cut. A column that does not fit in the line any more
// is left out whole and named in ColonneStampa::escluse, for the user to be
// told.
#include "query/column_codes.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace db { class DataSet; class Field; }

namespace output {

inline constexpr int kLunghezzaRigaStampa = 137;

struct OpzioniRighe {
    QString titolo;
    QString note;
    bool memoEstesi = false;
    // The data set is the single-record view: its second column is
    // larghezzaDato wide (kept within 45..100) and nothing is totalled.
    bool vistaRecord = false;
    int larghezzaDato = 100;
};

struct ColonnaStampa {
    const db::Field* campo;
    int larghezza;
    bool divisa;  // longer texts wrap onto further lines
};

// The printed columns of a data set, measured on its rows.
struct ColonneStampa {
    std::vector<ColonnaStampa> colonne;
    // Display labels of the visible columns that do not fit in the line.
    QStringList escluse;
    // Whether a totals line ends the print, and its text for each column
    // (empty where nothing is totalled).
    bool totaliPresenti = false;
    QStringList totali;
};

// Reads every row of dati (open; its current record is kept) to measure
// the visible columns. Throws db::Error when the rows cannot be read.
ColonneStampa MisuraColonne(db::DataSet& dati, const query::CodiciColonna& codici, const OpzioniRighe& opzioni);

// The five header lines for those columns.
QStringList RigheIntestazione(const ColonneStampa& colonne, const OpzioniRighe& opzioni);

// Builds the lines of every record of dati (open; its current record is
// kept) with the measured columns and hands each to `aggiungi` in order.
// Throws db::Error when the rows cannot be read. `avanzamento` gets the
// percentage of records done.
void CostruisciRighe(db::DataSet& dati, const ColonneStampa& colonne, const query::CodiciColonna& codici,
                     const OpzioniRighe& opzioni, const std::function<void(const QString&)>& aggiungi,
                     const std::function<void(int)>& avanzamento = {});

} // namespace output

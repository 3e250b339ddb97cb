#pragma once
// The single-record view of a query answer and the lines a memo takes in a
// printed record, without widgets: how a field's text is cut into rows.
#include "query/column_codes.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace db { class DataSet; class Field; }

namespace query {

// Cuts a text into pieces of at most `larghezza` characters: a piece ends
// at a line end (CR, LF or CR LF, consumed), before a blank-separated word
// that would not fit, or after `larghezza` characters of a longer word.
// Blanks where a piece breaks are dropped. An empty text is one empty piece.
QStringList PezziTesto(const QString& testo, int larghezza);

// One row of the record view: the field's name and a piece of its value.
struct RigaRecord {
    QString nomeCampo;
    QString dato;
};

// The record view of the data set's current record: for each visible field
// in field order, a grouped floating-point field as its grouped text, a memo
// or binary field cut into pieces of 100, any other field its edit text
// (first 100 characters, line ends as blanks). `larghezzaDato` receives the
// longest of the texts that end each field's rows.
QList<RigaRecord> RigheVistaRecord(const db::DataSet& risposta, const CodiciColonna& codici, int& larghezzaDato);

// How many printed lines the current record's memos need: for each memo or
// binary field, its text cut with PezziTesto at its width (the field's
// display width, or `larghezzaDato` for the field at index 1 in the record
// view), at least as wide as its display label, counting the non-empty
// pieces. The greatest count; 0 without such fields.
int DeterminaNumeroMassimoRighe(const db::DataSet& dati, bool vistaRecord, int larghezzaDato);

} // namespace query

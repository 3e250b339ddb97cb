#pragma once
// The tabular print's text lines: the five header lines and one or more
// lines per record of the answer (or of the single-record view), columns
// set apart by "|", each line at most 137 characters, and a totals line at
// the end when a visible column is totalled.
#include "query/column_codes.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace db { class DataSet; }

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

// Builds the lines of every record of dati (open; its current record is
// kept) and hands each to `aggiungi` in order; the header lines come back
// through the return value, for the page builder to repeat on every page.
// Throws db::Error when the rows cannot be read.
// `avanzamento` gets the percentage of records done.
QStringList CostruisciRighe(db::DataSet& dati, const query::CodiciColonna& codici, const OpzioniRighe& opzioni,
                            const std::function<void(const QString&)>& aggiungi,
                            const std::function<void(int)>& avanzamento = {});

// The header lines alone, for the data set's visible fields.
QStringList RigheIntestazione(const db::DataSet& dati, const OpzioniRighe& opzioni);

} // namespace output

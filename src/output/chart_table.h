#pragma once
// What the chart dialog writes for the template engine, without widgets:
// which answer fields may be the categories (X) and the values (Y), the
// work table GRAFTMP.DB filled series by series, the template for a chart
// type, and the formula texts.
#include <QString>
#include <QStringList>
#include <functional>

namespace db { class DataSet; }
namespace worktables { class WorkTable; }

namespace output {

// Fields of the answer that can name the categories: texts, dates, times,
// integers and floats, in field order.
QStringList CampiAsseX(const db::DataSet& dati);
// Fields that can give values: integers and floats, except the X field.
QStringList CampiValore(const db::DataSet& dati, const QString& campoX);

// "07." for the 7th of at most 99 records, "007." up to 999, "0007." up to
// 9,999, and one digit more for each further power of ten.
QString PrefissoOriginale(int numero, int totaleRecord);

// The fields of GRAFTMP.DB: Descrizione1 string 20, Descrizione2 string 20,
// Valore float; no index.
void DefinisciTabellaGrafico(worktables::WorkTable& tabella);

// Appends to tabella (open) one pass over every record of dati per value
// field (y, then each of aggiunti): the X text (with its running number in
// "Originale" order), the value field's name and its value. dati keeps its
// current record. `avanzamento` gets the percentage done.
void RiempiTabellaGrafico(db::DataSet& dati, const QString& campoX, const QString& campoY, const QStringList& aggiunti,
                          bool originale, worktables::WorkTable& tabella,
                          const std::function<void(int)>& avanzamento = {});

// The template of a chart type: an item of "Tipo grafico (valori x/y)"
// (xyz false) or of "Tipo grafico (valori x/y/z)" (xyz true), horizontal or
// vertical. Empty for an index out of range.
QString ModelloGrafico(bool xyz, int tipo, bool verticale);

// A formula's text as the template reads it: the text between single
// quotes, an embedded quote doubled.
QString FormulaTitolo(const QString& titolo);
// "'Asse X: <caption>'", or "' '" for an empty caption.
QString FormulaAsse(const QString& asse, const QString& descrizione);

} // namespace output

#pragma once
// Printing the answer through the list-report engine: the projects written
// for it, the engine's names defined from the answer (or from the text
// pages), the two print loops ending in the preview, and the designer.
#include <QString>

namespace db { class DataSet; class Field; }
namespace query { class TIBLQueryForm; }

namespace output {

class TGenTabStForm;
class TL6_;

// What a print of the form reads: the answer, or the single-record view's
// table while the form shows one record.
db::DataSet& DatiStampa(query::TIBLQueryForm& form);

// The advanced project of the form's current answer (landscape when the
// dialog asked for it); afterwards the form's StampaAggiornata is set and
// TipoReportLST is 0. Throws std::runtime_error when the file cannot be
// written.
void CreaFileLSTAvanzato(query::TIBLQueryForm& form, bool orizzontale, const QString& file);
// The simple project, for text lines of at most caratteriRiga characters;
// StampaAggiornata set, TipoReportLST 1.
void CreaFileLSTStandard(query::TIBLQueryForm& form, const QString& file, int caratteriRiga);

// The advanced print of the form's print data set through the project
// `file`; print options 512 end in the preview.
void StampaReportLstAvanzato(query::TIBLQueryForm& form, int opzioni, const QString& file);
// The simple print of the text pages.
void StampaReportLSTStandard(query::TIBLQueryForm& form, TGenTabStForm& pagine, int opzioni, const QString& file);

// The designer on the dialog's report: reportKind 0 or 1, reportName empty
// for the generated project.
void DisegnaReport(query::TIBLQueryForm& form, int tipoReport, const QString& nomeReport, bool orizzontale,
                   const QString& directoryBin);

// The engine's type and contents of a field's value: numbers, Booleans,
// dates as day numbers, text for everything else.
struct ValoreMotore {
    int tipo;
    QString contenuto;
};
ValoreMotore ValorePerMotore(const db::Field& campo);

} // namespace output

#pragma once
// TGenTabStForm ("Query Clienti - Ditta: ..."), the page builder of the
// tabular print: the text lines of the answer cut into pages of L lines,
// each starting with the five header lines and, with page numbering, ending
// with a footer of the ruling and "Pagina N° n", kept in two local work
// tables that the print template reads: the pages (TESTATT.DB) and their
// lines (RIGHET.DB). The tables stay held while the builder lives, and a
// table it had to take under another name is deleted when it ends. When a
// write fails (a full disk) both tables are deleted at once and the error
// goes on to the caller.
#include "ui/form.h"
#include "worktables/work_table.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace output {

class TGenTabStForm : public ui::Form {
    Q_OBJECT
public:
    // intestazione: the five header lines. righePerPagina is L (50 when it
    // is not a number above 0 as the caller read it).
    TGenTabStForm(QWidget* owner, const QStringList& intestazione, bool numeraPagine, const QString& ditta,
                  const QString& directoryLavoro, int righePerPagina);
    ~TGenTabStForm() override;

    worktables::WorkTable TabTestatT;
    worktables::WorkTable TabRigheT;

    // Reserve and make each table again, empty and open. Throw db::Error.
    void CreaTestatT();
    void CreaRigheT();
    // Starts the first page with its header (after both tables are made).
    void Inizia();
    void AggiungiPagina();
    void AggiungiRiga(const QString& testo);
    // Fills the last page to L - f lines with the column rulings, adds its
    // footer and writes what is still pending into the tables.
    void TerminaUltimaPagina();

    int NumeroPagina() const { return pagina_; }
    int RigheNellaPagina() const { return righe_; }

private:
    void scriviRiga(const QString& testo);
    void scriviPendenti();

    QStringList intestazione_;
    bool numeraPagine_;
    QString directoryLavoro_;
    int righePerPagina_;
    int piede_;
    int pagina_ = 0;
    int righe_ = 0;
    std::vector<db::Record> pagine_;
    std::vector<db::Record> righeInAttesa_;
};

// The lines per page of the INI text: its number, or 50 when it is missing,
// not a number or not above 0.
int RighePerPagina(const QString& testo);

} // namespace output

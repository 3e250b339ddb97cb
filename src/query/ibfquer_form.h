#pragma once
// The SQL generator of the query tool: it turns the query definition into
// the SELECT of the answer and opens it, joins side-by-side parts with
// UNION, and is also the small window that shows the generated text for
// copying to the clipboard.
#include "db/field.h"
#include "query/column_codes.h"
#include "query/sql_generator.h"
#include "ui/form.h"

#include <memory>

class QPlainTextEdit;
class QPushButton;

namespace db { class Database; class DataSet; class Query; }
namespace worktables { class WorkTable; }

namespace query {

class TTabIntTmp;

class TIBFQuerForm : public ui::Form {
    Q_OBJECT
public:
    // mainTable is the query tool's main table, open on database.
    TIBFQuerForm(QWidget* owner, db::Database* database, TTabIntTmp* tabIntTmp, db::DataSet* mainTable,
                 const QString& directoryTabelle, const QString& directoryLavoro, int livelloCatena,
                 const QString& ditta, const QString& directoryBin);
    ~TIBFQuerForm() override;

    // Builds the text without running anything and leaves it, quotes
    // doubled, in the memo.
    bool ModoClipboard = false;
    CodiciColonna Codici;
    // The answer carries the user's sort (Ord./Tot.); every new run clears it.
    bool Ordinata = false;

    // Writes the answer's SQL and opens it; a side-by-side definition is
    // run part by part and answered with the parts joined by UNION. Shows
    // the one syntax message and returns false on any failure. The
    // definition table's current row is kept.
    bool EseguiInterrogazione(TTabIntTmp& tabella, const QString& tabellaPrincipale, db::Query& risposta,
                              bool affiancata);
    // The SELECT of the definition rows at positions primo..ultimo, written
    // into risposta and opened (not in clipboard mode), then the running-sum
    // and integer-part columns when asked for. False when opening failed.
    bool Interroga(int primo, int ultimo, TTabIntTmp& tabella, const QString& tabellaPrincipale,
                   db::Query& risposta, bool conColonneCalcolate = true);
    // The type of a field named as in the definition; Unknown when it
    // cannot be found.
    db::FieldType DeterminaTipoCampo(const QString& nome);

    // What the answer grid shows after a run: the answer query, or the work
    // table holding it with its running-sum or integer-part columns.
    db::DataSet* RispostaMostrata() const { return rispostaMostrata_; }

    QPlainTextEdit* MemoPerClipboard = nullptr;
    QPushButton* ButtonOk = nullptr;

private:
    void ButtonOkClick();
    // The same as the public ones, on the definition rows read once per run.
    bool interroga(const std::vector<RigaDefinizione>& definizione, int primo, int ultimo,
                   const QString& tabellaPrincipale, db::Query& risposta, bool conColonneCalcolate);
    db::FieldType tipoCampo(const std::vector<RigaDefinizione>& definizione, const QString& nome);
    // After the archive refused the SELECT of righe: the syntax message with
    // the condition row it refused and why, when one is found.
    void spiegaRifiuto(const std::vector<RigaDefinizione>& righe, const QString& tabellaPrincipale,
                       const TipoCampoFn& tipo);
    void chiudiTabelleCalcolate();
    bool colonneCalcolate(db::Query& risposta, const SelectGenerata& generata);

    db::Database* database_;
    TTabIntTmp* tabIntTmp_;
    db::DataSet* mainTable_;
    QString directoryTabelle_;
    QString directoryLavoro_;
    int livelloCatena_;
    QString ditta_;
    QString directoryBin_;
    db::DataSet* rispostaMostrata_ = nullptr;
    bool messaggioMostrato_ = false;  // a failure told with its own message
    bool formuleTralasciate_ = false; // a side-by-side part had computed columns
    std::unique_ptr<worktables::WorkTable> sommaProg_;
    std::unique_ptr<worktables::WorkTable> intero_;
};

} // namespace query

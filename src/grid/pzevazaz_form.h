#pragma once
// The personalisation dialog of a grid: the stored layout rows of one grid
// identity in a small editable grid, where the user changes column titles,
// visibility and colours. The rows are written back through an update
// statement in the dialog's own transaction, committed by "Ch&iudi".
#include "db/query.h"
#include "db/transaction.h"
#include "db/update_sql.h"
#include "grid/layout_store.h"
#include "ui/data_source.h"
#include "ui/form.h"

class QPushButton;

namespace db { class Database; }
namespace ui { class DBGrid; }

namespace grid {

class TPZEVAzazForm : public ui::Form {
    Q_OBJECT
public:
    // Connects the query and its transaction to `database` (which must be
    // connected) and loads the rows; database errors reach the caller.
    TPZEVAzazForm(QWidget* owner, const QString& tabella, int progetto, int utente, int situazione,
                  db::Database* database);
    ~TPZEVAzazForm() override;

    // (Re)loads the identity's rows, with the update statement that writes
    // an edited row back.
    void CaricaGriglia();

    const QString& tabella() const { return tabella_; }
    GridIdentity identita() const { return {situazione_, utente_, progetto_}; }
    db::Database* database() const { return database_; }

    // Controls and components, by their design names.
    ui::DBGrid* DBGrid1 = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QPushButton* ButtonAspettoBase = nullptr;
    QPushButton* ButtonChiudi = nullptr;
    db::Transaction IBTransaction1;
    db::UpdateSQL IBUpdateSQL1;
    db::Query IBQuery1;
    ui::DataSource DataSource1;

protected:
    void formClose(ui::CloseAction& action) override;

private:
    void SpeedButton1Click();
    void ButtonChiudiClick();

    QString tabella_;
    int progetto_;
    int utente_;
    int situazione_;
    db::Database* database_;
};

} // namespace grid

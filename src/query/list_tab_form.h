#pragma once
// TListTabForm: the table chooser of "Tabella da aggiungere". It lists the
// user tables of the query's database; the caller reads the chosen name
// when Scelta is 1.
#include "ui/form.h"

class QListWidget;
class QPushButton;

namespace db { class Database; }

namespace query {

class TListTabForm : public ui::Form {
    Q_OBJECT
public:
    // Reads the table names at once: a database error is thrown to the
    // caller, before anything is shown. database must be connected.
    TListTabForm(QWidget* owner, db::Database& database);

    // 1 after "Apri" or a double click on a name; 2 otherwise.
    int Scelta = 2;
    // The highlighted name; empty when there is none.
    QString TabellaScelta() const;

    QListWidget* ListBox1;
    QPushButton* ButtonApri;
    QPushButton* ButtonAnnulla;

private:
    void ButtonApriClick();
    void ButtonAnnullaClick();
};

// The names of the database's own tables (no system tables, no views), in
// alphabetical order, as the database stores them.
QStringList NomiTabelleUtente(db::Database& database);

} // namespace query

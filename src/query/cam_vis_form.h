#pragma once
// TIBCamVisForm ("Elaborazione Campi visibili"): "&Campi visibili" of the
// advanced-processing menu. The user chooses tables of the query, then
// which of their fields have a row in the query definition; "Aggiorna e
// chiudi" rewrites the definition (see visible_fields.h for what the
// rewrite keeps).
#include "db/memory_data.h"
#include "query/visible_fields.h"
#include "ui/data_source.h"
#include "ui/form.h"

#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QWidget;

namespace db { class Database; class DataSet; }
namespace ui {
class DBGrid;
class DBNavigator;
}

namespace query {

class TTabIntTmp;

// The dialog's own lists. Every field is read-only to the user, and rows
// are added only while the dialog fills the table.
class TTabCVTmp : public db::MemoryData {
    Q_OBJECT
public:
    explicit TTabCVTmp(QObject* parent = nullptr);

    // How the grid shows the fields; set again each time the table opens,
    // before the grid builds its columns.
    std::function<void(TTabCVTmp&)> Aspetto;

    // Appends a row of these values, in field order.
    void AggiungiRiga(const QVariantList& valori);
    // Sets the current row's Selezione.
    void ScriviSelezione(int selezione);
    int Selezione() const;
    // Selezione of every row, in row order.
    std::vector<int> Selezioni();

protected:
    void doOpen() override;

private:
    void apriCampi(bool aperti);

    bool riempimento_ = false;
};

class TIBCamVisForm : public ui::Form {
    Q_OBJECT
public:
    // database, tabellaPrincipale (open) and tabIntTmp (open) must outlive
    // the dialog. The main table's fields are read from tabellaPrincipale,
    // a joined table's by opening it on database. A pending edit of the
    // definition is posted first.
    TIBCamVisForm(QWidget* owner, const QString& ditta, const QString& prefissoPercorso, db::Database* database,
                  db::DataSet* tabellaPrincipale, TTabIntTmp* tabIntTmp);
    ~TIBCamVisForm() override;

    // 1 after "Aggiorna e chiudi" rewrote the definition, 2 otherwise.
    int Scelta = 2;

    TTabCVTmp TabCVTmp1; // the tables
    TTabCVTmp TabCVTmp2; // the fields of the chosen tables
    ui::DataSource DataSource1;
    ui::DataSource DataSource2;

    ui::DBGrid* DBGrid1 = nullptr;
    QPushButton* ButtonMostraCampi = nullptr;
    QPushButton* ButtonChiudi = nullptr;
    QWidget* PanelCampi = nullptr;
    QLabel* LabelCampi = nullptr;
    ui::DBGrid* DBGrid2 = nullptr;
    ui::DBNavigator* DBNavigator1 = nullptr;
    QPushButton* ButtonRendiVisibili = nullptr;
    QPushButton* ButtonRendiInvisibili = nullptr;
    QPushButton* ButtonAggiorna = nullptr;
    QPushButton* ButtonAnnulla = nullptr;

    // A double click or F3 on the table list: chooses the current table or
    // lets it go.
    void DBGrid1DblClick();
    // The same on the field list: a field without a row gets a hidden one,
    // a hidden one loses it; headings and fixed fields stay.
    void DBGrid2DblClick();
    void ButtonMostraCampiClick();
    void ButtonRendiVisibiliClick();
    void ButtonRendiInvisibiliClick();
    void ButtonAggiornaClick();
    void ButtonAnnullaClick();

protected:
    void formKeyUp(int& key, Qt::KeyboardModifiers modifiers) override;

private:
    void creaControlli();
    void riempiTabelle();
    // Every field state changed through cambia, the current row kept.
    void cambiaTutti(int (*cambia)(int));
    QStringList campiDi(const TabellaElencata& tabella, int posizione);

    QString ditta_;
    QString prefissoPercorso_;
    db::Database* database_;
    db::DataSet* tabellaPrincipale_;
    TTabIntTmp* tabIntTmp_;
    std::vector<TabellaElencata> tabelle_;
    // The field list's rows with their full names; TabCVTmp2 shows them in
    // the same order.
    std::vector<VoceCampo> voci_;
};

// "&Campi visibili": the dialog on the query's definition, the main table
// being tabellaPrincipale (a db::Table gives its name) open on database.
// A pending edit of the definition is posted first. A definition with a
// lock row (locked or side-by-side query) is refused with the tool's
// message, without opening the dialog. True when the definition was
// rewritten.
bool CampiVisibili(QWidget* owner, TTabIntTmp& definizione, db::Database& database, db::DataSet& tabellaPrincipale,
                   const QString& ditta, const QString& prefissoPercorso = QString());

} // namespace query

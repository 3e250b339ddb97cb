#pragma once
// TIBAggForm ("Aggiungi tabella"): joins a further table of the query's
// database to the query. The user picks the table (TListTabForm), links
// fields of it to fields already in the query, marks the fields to bring
// into the answer and chooses the join mode; "&Riporta" appends the
// table's rows to the query definition (see joined_tables.h). Until then
// the definition is not touched.
//
// The dialog opens compact (the table choice only) and grows to the join
// panel once a table is accepted; "&Annulla" shrinks it again and keeps the
// choice and the lists.
#include "db/memory_data.h"
#include "db/table.h"
#include "ui/data_source.h"
#include "ui/form.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace db { class Database; }
namespace ui {
class DBGrid;
class DBNavigator;
}

namespace query {

class TTabIntTmp;

class TIBAggForm : public ui::Form {
    Q_OBJECT
public:
    // definizione is the query definition (open), tabellaPrincipale the
    // name of the query's main table; database (connected) and definizione
    // must outlive the dialog.
    TIBAggForm(QWidget* owner, const QString& ditta, db::Database& database, const QString& tabellaPrincipale,
               TTabIntTmp& definizione);
    ~TIBAggForm() override;

    // 1 after "&Riporta" wrote the rows; 2 otherwise.
    int Scelta = 2;
    // Put in front of a table path without a drive; always empty from the
    // query tool.
    QString PrefissoPercorso;
    // The join panel has been built for the chosen table.
    bool PannelloJoin = false;

    static constexpr int kAltezzaCompatta = 120;
    static constexpr int kAltezzaEstesa = 480;
    static constexpr int kTopEstesa = 157;
    static constexpr int kTopChiudiCompatta = 50;
    static constexpr int kTopChiudiEstesa = 408;

    // The links (NomeCampo1 the query's field, NomeCampo2 the added
    // table's) and the added table's fields (NomeCampo, Mostra 1 = bring
    // into the answer).
    db::MemoryData TabQuTmp1;
    db::MemoryData TabQuTmp2;
    // Opened on the chosen table to read its fields.
    db::Table TabDaCollegare;
    ui::DataSource DataSource1;
    ui::DataSource DataSource2;

    QPushButton* ButtonTabella;
    QLineEdit* EditNomeTabella;
    QLineEdit* EditPercorsoTabella;
    QLabel* LabelImpostazioneJoin;
    QLabel* LabelCampiPrincipale;
    QLabel* LabelCampiCollegata;
    QComboBox* ComboCampiPrincipale;
    QComboBox* ComboCampiCollegata;
    QPushButton* ButtonAggiungiAllaTabella;
    ui::DBGrid* DBGrid1;
    ui::DBNavigator* DBNavigator1;
    QGroupBox* RadioGroupJoin;
    QRadioButton* RadioLeft;
    QRadioButton* RadioRight;
    QLabel* LabelCampiDaRiportare;
    ui::DBGrid* DBGrid2;
    ui::DBNavigator* DBNavigator2;
    QPushButton* ButtonSelezionaTutto;
    QPushButton* ButtonDeselezionaTutto;
    QPushButton* ButtonRiporta;
    QPushButton* ButtonAnnulla;
    QPushButton* ButtonChiudi;

    // "Tabella da aggiungere": the table chooser; a chosen name goes into
    // the name box and is checked.
    void ScegliTabella();
    // The check of the name box: refusals clear it; an accepted table
    // builds the join panel.
    void EditNomeTabellaChange();
    void AggiungiAllaTabella();
    // F3 or a double click on the field list.
    void InvertiMostra();
    void SelezionaTutto(bool seleziona);
    void Annulla();
    void Riporta();
    void Chiudi();

protected:
    void formKeyUp(int& key, Qt::KeyboardModifiers modifiers) override;

private:
    void creaControlli();
    void collega();
    void compatta();
    void estendi();
    void mostraPannello(bool mostra);
    void svuotaNomeTabella();

    QString tabellaPrincipale_;
    // The table the links and the marked fields were made for: chosen
    // again, it keeps them.
    QString tabellaPannello_;
    TTabIntTmp& definizione_;
    QList<QWidget*> pannello_; // shown only with the join panel
};

} // namespace query

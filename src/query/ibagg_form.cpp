/*
 * Runs the table-joining dialog over two in-memory lists: TabQuTmp1 holds the field pairs that
 * link the query to the added table, and TabQuTmp2 holds one row per field of that table with its
 * Mostra mark. A chosen name goes into EditNomeTabella, whose textChanged signal drives
 * EditNomeTabellaChange. That handler checks the name against the definition, opens TabDaCollegare
 * just long enough to read the field names, fills the lists and grows the window to the join
 * panel. The grid and button handlers only edit the two lists; Riporta alone gathers them into a
 * TabellaDaCollegare and hands it to RiportaTabella.
 */
#include "query/ibagg_form.h"

#include "db/error.h"
#include "db/field.h"
#include "query/joined_tables.h"
#include "query/list_tab_form.h"
#include "query/query_grid_painting.h"
#include "query/query_tables.h"
#include "ui/db_grid.h"
#include "ui/db_navigator.h"
#include "ui/guard.h"
#include "ui/message_box.h"
#include "ui/named_widgets.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace query {

namespace {

// Warnings of Riporta, shown in this order: first no table, then, once the join panel exists, no
// link, then no marked field.
const QString kScegliTabella = QStringLiteral("Si prega di scegliere una tabella da collegare!!");
const QString kCreaCollegamento = QStringLiteral("Si prega di creare almeno un collegamento!!");
const QString kScegliCampo = QStringLiteral("Si prega di scegliere almeno un campo da visualizzare!!");

// Field names of the dialog's lists: a database name has up to 31
// characters, and a name cut short would join another field.
constexpr int kLunghezzaNomeCampo = 31;

// Width of the window; kColonnaPulsanti is the x of the Riporta, Annulla and Chiudi column, which
// compatta and estendi reuse when they move Chiudi.
constexpr int kLarghezza = 620;
constexpr int kColonnaPulsanti = 520;

QPushButton* pulsante(QWidget* parent, const char* nome, const QString& testo)
{
    return ui::namedButton(parent, QLatin1String(nome), testo);
}

QLabel* etichetta(QWidget* parent, const char* nome, const QString& testo)
{
    return ui::namedLabel(parent, QLatin1String(nome), testo);
}

} // namespace

// Order matters here: the field definitions and afterOpen hooks are set before the lists open, and
// the widgets exist before the grids get their sources. Signals are connected only after the
// main-field combo is filled, and compatta runs last, so the dialog starts in the compact layout
// with the panel hidden.
TIBAggForm::TIBAggForm(QWidget* owner, const QString& ditta, db::Database& database,
                       const QString& tabellaPrincipale, TTabIntTmp& definizione)
    : ui::Form(owner)
    , tabellaPrincipale_(tabellaPrincipale)
    , definizione_(definizione)
{
    setObjectName(QStringLiteral("IBAggForm"));
    setCaption(QStringLiteral("Aggiungi tabella - Ditta: ") + ditta);
    setBorderStyle(ui::BorderStyle::Dialog);
    setPosition(ui::Position::ScreenCenter);
    setKeyPreview(true);
    setClientSize(kLarghezza, kAltezzaCompatta);

    TabQuTmp1.setObjectName(QStringLiteral("TabQuTmp1"));
    TabQuTmp1.fieldDefs() = {
        {QStringLiteral("NomeCampo1"), db::FieldType::String, kLunghezzaNomeCampo},
        {QStringLiteral("NomeCampo2"), db::FieldType::String, kLunghezzaNomeCampo},
    };
    // Set as a hook rather than once, because EditNomeTabellaChange closes and reopens the lists
    // and each open needs the captions and widths again.
    TabQuTmp1.afterOpen = [](db::DataSet& dati) {
        dati.fieldByName(QStringLiteral("NomeCampo1"))->setDisplayLabel(QStringLiteral("Campo della query"));
        dati.fieldByName(QStringLiteral("NomeCampo1"))->setDisplayWidth(25);
        dati.fieldByName(QStringLiteral("NomeCampo2"))->setDisplayLabel(QStringLiteral("Campo tabella collegata"));
        dati.fieldByName(QStringLiteral("NomeCampo2"))->setDisplayWidth(25);
    };
    TabQuTmp2.setObjectName(QStringLiteral("TabQuTmp2"));
    TabQuTmp2.fieldDefs() = {
        {QStringLiteral("NomeCampo"), db::FieldType::String, kLunghezzaNomeCampo},
        {QStringLiteral("Mostra"), db::FieldType::Smallint, 0},
    };
    TabQuTmp2.afterOpen = [](db::DataSet& dati) {
        dati.fieldByName(QStringLiteral("NomeCampo"))->setDisplayLabel(QStringLiteral("Campo"));
        dati.fieldByName(QStringLiteral("NomeCampo"))->setDisplayWidth(27);
        dati.fieldByName(QStringLiteral("Mostra"))->setDisplayLabel(QStringLiteral("M"));
        dati.fieldByName(QStringLiteral("Mostra"))->setDisplayWidth(1);
    };
    TabDaCollegare.setObjectName(QStringLiteral("TabDaCollegare"));
    TabDaCollegare.setDatabase(&database);
    DataSource1.setDataSet(&TabQuTmp1);
    DataSource2.setDataSet(&TabQuTmp2);

    creaControlli();
    TabQuTmp1.open();
    TabQuTmp2.open();
    DBGrid1->setDataSource(&DataSource1);
    DBGrid2->setDataSource(&DataSource2);
    DBGrid2->setItemDelegate(new DisegnoCondizioni(*DBGrid2));

    // The query's own fields, for the left side of each link. Index -1 leaves none chosen, and
    // AggiungiAllaTabella adds nothing until both combos have a choice.
    ComboCampiPrincipale->addItems(CampiDellaQuery(definizione_));
    ComboCampiPrincipale->setCurrentIndex(-1);

    collega();
    compatta();
}

TIBAggForm::~TIBAggForm()
{
    // The grids go with the window, after the lists they show.
    DBGrid1->setDataSource(nullptr);
    DBGrid2->setDataSource(nullptr);
    TabDaCollegare.close();
}

void TIBAggForm::creaControlli()
{
    ButtonTabella = pulsante(this, "ButtonTabella", QStringLiteral("Tabella da aggiungere"));
    ButtonTabella->setGeometry(10, 12, 170, 27);
    EditNomeTabella = new QLineEdit(this);
    EditNomeTabella->setObjectName(QStringLiteral("EditNomeTabella"));
    EditNomeTabella->setReadOnly(true);
    EditNomeTabella->setGeometry(190, 13, 290, 25);
    // Tables of another database are not offered here: the path stays
    // empty and out of sight.
    EditPercorsoTabella = new QLineEdit(this);
    EditPercorsoTabella->setObjectName(QStringLiteral("EditPercorsoTabella"));
    EditPercorsoTabella->setReadOnly(true);
    EditPercorsoTabella->setGeometry(190, 40, 290, 25);
    EditPercorsoTabella->hide();

    LabelImpostazioneJoin = etichetta(this, "LabelImpostazioneJoin", QStringLiteral("Impostazione Join"));
    QFont grassetto = LabelImpostazioneJoin->font();
    grassetto.setBold(true);
    LabelImpostazioneJoin->setFont(grassetto);
    LabelImpostazioneJoin->setGeometry(10, 52, 300, 20);
    LabelCampiPrincipale = etichetta(this, "LabelCampiPrincipale", QStringLiteral("Campi tabella principale"));
    LabelCampiPrincipale->setGeometry(10, 76, 205, 18);
    LabelCampiCollegata = etichetta(this, "LabelCampiCollegata", QStringLiteral("Campi tabella collegata"));
    LabelCampiCollegata->setGeometry(225, 76, 205, 18);
    ComboCampiPrincipale = new QComboBox(this);
    ComboCampiPrincipale->setObjectName(QStringLiteral("ComboCampiPrincipale"));
    ComboCampiPrincipale->setGeometry(10, 96, 205, 25);
    ComboCampiCollegata = new QComboBox(this);
    ComboCampiCollegata->setObjectName(QStringLiteral("ComboCampiCollegata"));
    ComboCampiCollegata->setGeometry(225, 96, 205, 25);
    LabelCampiPrincipale->setBuddy(ComboCampiPrincipale);
    LabelCampiCollegata->setBuddy(ComboCampiCollegata);
    ButtonAggiungiAllaTabella = pulsante(this, "ButtonAggiungiAllaTabella", QStringLiteral("Aggiungi alla tabella"));
    ButtonAggiungiAllaTabella->setGeometry(440, 95, 170, 27);

    DBGrid1 = new ui::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setGeometry(10, 130, 420, 116);
    DBNavigator1 = new ui::DBNavigator(this, &TabQuTmp1);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    DBNavigator1->setGeometry(10, 248, 128, 25);

    RadioGroupJoin = new QGroupBox(QStringLiteral("Modalità Join"), this);
    RadioGroupJoin->setObjectName(QStringLiteral("RadioGroupJoin"));
    RadioGroupJoin->setGeometry(440, 130, 170, 92);
    RadioLeft = new QRadioButton(QStringLiteral("Left"), RadioGroupJoin);
    RadioLeft->setObjectName(QStringLiteral("RadioLeft"));
    RadioRight = new QRadioButton(QStringLiteral("Right (con buchi)"), RadioGroupJoin);
    RadioRight->setObjectName(QStringLiteral("RadioRight"));
    auto* modi = new QVBoxLayout(RadioGroupJoin);
    modi->addWidget(RadioLeft);
    modi->addWidget(RadioRight);
    // Left is the default; Riporta reads only RadioRight, so any state without Right checked means
    // Left.
    RadioLeft->setChecked(true);

    LabelCampiDaRiportare = etichetta(this, "LabelCampiDaRiportare", QStringLiteral("Campi da riportare:"));
    LabelCampiDaRiportare->setGeometry(10, 284, 300, 18);
    DBGrid2 = new ui::DBGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setGeometry(10, 304, 300, 140);
    DBNavigator2 = new ui::DBNavigator(this, &TabQuTmp2);
    DBNavigator2->setObjectName(QStringLiteral("DBNavigator2"));
    DBNavigator2->setGeometry(10, 446, 128, 25);
    ButtonSelezionaTutto = pulsante(this, "ButtonSelezionaTutto", QStringLiteral("&Seleziona Tutto"));
    ButtonSelezionaTutto->setGeometry(320, 304, 150, 27);
    ButtonDeselezionaTutto = pulsante(this, "ButtonDeselezionaTutto", QStringLiteral("&Deseleziona Tutto"));
    ButtonDeselezionaTutto->setGeometry(320, 336, 150, 27);

    ButtonRiporta = pulsante(this, "ButtonRiporta", QStringLiteral("&Riporta"));
    ButtonRiporta->setGeometry(kColonnaPulsanti, 344, 90, 27);
    ButtonAnnulla = pulsante(this, "ButtonAnnulla", QStringLiteral("&Annulla"));
    ButtonAnnulla->setGeometry(kColonnaPulsanti, 376, 90, 27);
    ButtonChiudi = pulsante(this, "ButtonChiudi", QStringLiteral("Ch&iudi"));
    ButtonChiudi->setGeometry(kColonnaPulsanti, kTopChiudiCompatta, 90, 27);
    setCancelButton(ButtonChiudi);

    // Every control except the table button, the name box, the hidden path box and Chiudi, which
    // make up the compact dialog; mostraPannello shows or hides exactly these.
    pannello_ = {LabelImpostazioneJoin, LabelCampiPrincipale, LabelCampiCollegata, ComboCampiPrincipale,
                 ComboCampiCollegata, ButtonAggiungiAllaTabella, DBGrid1, DBNavigator1, RadioGroupJoin,
                 LabelCampiDaRiportare, DBGrid2, DBNavigator2, ButtonSelezionaTutto, ButtonDeselezionaTutto,
                 ButtonRiporta, ButtonAnnulla};
}

void TIBAggForm::collega()
{
    ui::connect(ButtonTabella, &QPushButton::clicked, this, &TIBAggForm::ScegliTabella);
    ui::connect(EditNomeTabella, &QLineEdit::textChanged, this, &TIBAggForm::EditNomeTabellaChange);
    ui::connect(ButtonAggiungiAllaTabella, &QPushButton::clicked, this, &TIBAggForm::AggiungiAllaTabella);
    // A double click on the field list flips the Mostra mark of its current row; F3 does the same
    // through formKeyUp.
    ui::connect(DBGrid2, &ui::DBGrid::cellDoubleClicked, this, &TIBAggForm::InvertiMostra);
    ui::connect(ButtonSelezionaTutto, &QPushButton::clicked, this, [this] { SelezionaTutto(true); });
    ui::connect(ButtonDeselezionaTutto, &QPushButton::clicked, this, [this] { SelezionaTutto(false); });
    ui::connect(ButtonAnnulla, &QPushButton::clicked, this, &TIBAggForm::Annulla);
    ui::connect(ButtonRiporta, &QPushButton::clicked, this, &TIBAggForm::Riporta);
    ui::connect(ButtonChiudi, &QPushButton::clicked, this, &TIBAggForm::Chiudi);
}

void TIBAggForm::mostraPannello(bool mostra)
{
    for (QWidget* controllo : pannello_)
        controllo->setVisible(mostra);
}

// Hides the panel before shrinking to 120 pixels, then recentres the window and brings Chiudi up
// to y 50, inside the compact height.
void TIBAggForm::compatta()
{
    mostraPannello(false);
    setFormHeight(kAltezzaCompatta);
    centre();
    ButtonChiudi->move(kColonnaPulsanti, kTopChiudiCompatta);
}

// The reverse order of compatta: it grows to 480 and sets the top to 157, then moves Chiudi to y
// 408, just below Annulla (376 + 27 = 403), and only then shows the panel.
void TIBAggForm::estendi()
{
    setFormHeight(kAltezzaEstesa);
    setTop(kTopEstesa);
    ButtonChiudi->move(kColonnaPulsanti, kTopChiudiEstesa);
    mostraPannello(true);
}

// Clearing a box that held text emits textChanged, so EditNomeTabellaChange runs again on the
// empty name.
void TIBAggForm::svuotaNomeTabella()
{
    EditNomeTabella->clear();
    EditPercorsoTabella->clear();
}

void TIBAggForm::ScegliTabella()
{
    TListTabForm elenco(this, *TabDaCollegare.database());
    elenco.ShowModal();
    const QString scelta = elenco.TabellaScelta();
    // A cancelled chooser (Scelta other than 1) or an empty name leaves the box and the panel as
    // they were.
    if (elenco.Scelta != 1 || scelta.isEmpty())
        return;
    if (scelta == EditNomeTabella->text()) {
        // The same table again (after "&Annulla"): the box does not change,
        // but the user asked for the panel.
        EditNomeTabellaChange();
        return;
    }
    // setText emits textChanged only for a different text, which is why the same name is handled
    // above. A new name reaches EditNomeTabellaChange through the signal connected in collega.
    EditNomeTabella->setText(scelta);
}

// Resets the linked-field choice first, so no field of an earlier table stays selected. The
// refusals below end the handler: an empty name only takes the focus back, while the main table or
// a table already joined is warned about and cleared.
void TIBAggForm::EditNomeTabellaChange()
{
    ComboCampiCollegata->setCurrentIndex(-1);
    const QString nome = EditNomeTabella->text();
    const QString percorso = PercorsoTabella(EditPercorsoTabella->text(), PrefissoPercorso);
    switch (ControllaNomeTabella(definizione_, nome, percorso, tabellaPrincipale_)) {
    case EsitoNomeTabella::NessunaTabella:
        EditNomeTabella->setFocus();
        return;
    case EsitoNomeTabella::TabellaPrincipale:
        ui::messageBox(kTabellaPrincipale, ui::MessageKind::Warning, ui::ButtonOk, this);
        svuotaNomeTabella();
        return;
    case EsitoNomeTabella::GiaPresente:
        ui::messageBox(kTabellaGiaPresente, ui::MessageKind::Warning, ui::ButtonOk, this);
        svuotaNomeTabella();
        return;
    // The box is cleared before the throw, so the refused name does not stay in it when db::Error,
    // carrying the name and the definition's limit, leaves this handler.
    case EsitoNomeTabella::NomeTroppoLungo:
        svuotaNomeTabella();
        throw db::Error(kNomeTabellaTroppoLungo.arg(nome).arg(LunghezzaMassimaTabella(definizione_)));
    case EsitoNomeTabella::Valida:
        break;
    }

    // A table that cannot be read leaves no name behind: the panel of an
    // earlier table must not be written under it.
    QStringList campi;
    {
        // Runs only when reading fails, since dismiss below skips it on success. On a throw it
        // clears the name box and shrinks the window, and the exception still leaves the handler.
        auto libera = qScopeGuard([this] {
            svuotaNomeTabella();
            compatta();
        });
        // Closing first lets a table opened for an earlier choice be pointed at the new name; the
        // table is open only while its field names are read.
        TabDaCollegare.close();
        TabDaCollegare.setTableName(nome);
        TabDaCollegare.open();
        campi = TabDaCollegare.fieldNames();
        TabDaCollegare.close();
        libera.dismiss();
    }

    ComboCampiCollegata->clear();
    ComboCampiCollegata->addItems(campi);
    ComboCampiCollegata->setCurrentIndex(-1);
    // The first accepted table, or any table other than the one the lists were made for, restores
    // Left and reopens both lists, then appends one unmarked row per field. The same table chosen
    // again keeps its links and marks.
    if (!PannelloJoin || nome != tabellaPannello_) {
        RadioLeft->setChecked(true);
        TabQuTmp1.close();
        TabQuTmp1.open();
        TabQuTmp2.close();
        TabQuTmp2.open();
        for (const QString& campo : campi) {
            TabQuTmp2.append();
            TabQuTmp2.fieldByName(QStringLiteral("NomeCampo"))->setAsString(campo);
            TabQuTmp2.fieldByName(QStringLiteral("Mostra"))->setAsInteger(0);
            TabQuTmp2.post();
        }
        TabQuTmp2.first();
        tabellaPannello_ = nome;
    }
    estendi();
    PannelloJoin = true;
}

void TIBAggForm::AggiungiAllaTabella()
{
    // -1 means no choice in a combo, as after a new table or after Annulla; in that case nothing
    // is added.
    if (ComboCampiPrincipale->currentIndex() < 0 || ComboCampiCollegata->currentIndex() < 0)
        return;
    AggiungiCoppia(TabQuTmp1, {ComboCampiPrincipale->currentText(), ComboCampiCollegata->currentText()});
}

void TIBAggForm::InvertiMostra()
{
    // With no list open or no rows, there is nothing to flip.
    if (!TabQuTmp2.active() || TabQuTmp2.isEmpty())
        return;
    db::Field* mostra = TabQuTmp2.fieldByName(QStringLiteral("Mostra"));
    // Any value other than 1 becomes 1, and 1 becomes 0: a fresh row at 0 turns to 1, and a second
    // flip turns it back to 0.
    const int nuovo = mostra->asInteger() == 1 ? 0 : 1;
    TabQuTmp2.edit();
    mostra->setAsInteger(nuovo);
    TabQuTmp2.post();
}

void TIBAggForm::SelezionaTutto(bool seleziona)
{
    if (!TabQuTmp2.active() || TabQuTmp2.isEmpty())
        return;
    // Keeps the current row and stops grid updates while every row is written. The guard
    // re-enables the controls even if a post throws, and the old row is restored only when its
    // bookmark is still valid.
    const db::Bookmark segno = TabQuTmp2.bookmark();
    TabQuTmp2.disableControls();
    {
        const auto riabilita = qScopeGuard([this] { TabQuTmp2.enableControls(); });
        for (TabQuTmp2.first(); !TabQuTmp2.eof(); TabQuTmp2.next()) {
            TabQuTmp2.edit();
            TabQuTmp2.fieldByName(QStringLiteral("Mostra"))->setAsInteger(seleziona ? 1 : 0);
            TabQuTmp2.post();
        }
    }
    if (TabQuTmp2.bookmarkValid(segno))
        TabQuTmp2.gotoBookmark(segno);
}

void TIBAggForm::Annulla()
{
    // Only the linked-field combo and the layout change: the lists, the name and PannelloJoin
    // stay. Choosing the same table again therefore refills the combo and shows the panel with its
    // links and marks kept.
    ComboCampiCollegata->clear();
    compatta();
    EditNomeTabella->setFocus();
}

void TIBAggForm::Riporta()
{
    const QString nome = EditNomeTabella->text();
    if (NessunaTabella(nome)) {
        ui::messageBox(kScegliTabella, ui::MessageKind::Warning, ui::ButtonOk, this);
        return;
    }
    TabellaDaCollegare tabella;
    tabella.nome = nome;
    tabella.percorso = EditPercorsoTabella->text();
    tabella.modo = RadioRight->isChecked() ? ModoJoin::Right : ModoJoin::Left;
    // Column numbers for valueAt. fetchAll loads every row first, so recordCount covers them all
    // and each row can be read by its index.
    const int campoQuery = TabQuTmp1.fieldByName(QStringLiteral("NomeCampo1"))->fieldNo();
    const int campoTabella = TabQuTmp1.fieldByName(QStringLiteral("NomeCampo2"))->fieldNo();
    TabQuTmp1.fetchAll();
    for (int riga = 0; riga < TabQuTmp1.recordCount(); ++riga) {
        tabella.collegamenti.push_back(
            {TabQuTmp1.valueAt(riga, campoQuery).toString(), TabQuTmp1.valueAt(riga, campoTabella).toString()});
    }
    const int nomeCampo = TabQuTmp2.fieldByName(QStringLiteral("NomeCampo"))->fieldNo();
    const int mostra = TabQuTmp2.fieldByName(QStringLiteral("Mostra"))->fieldNo();
    TabQuTmp2.fetchAll();
    // Only rows whose Mostra is exactly 1 are brought into the answer.
    for (int riga = 0; riga < TabQuTmp2.recordCount(); ++riga) {
        if (TabQuTmp2.valueAt(riga, mostra).toInt() == 1)
            tabella.campiDaMostrare << TabQuTmp2.valueAt(riga, nomeCampo).toString();
    }
    // Links and shown fields are demanded only once PannelloJoin is set, and the link check comes
    // first.
    if (PannelloJoin && tabella.collegamenti.empty()) {
        ui::messageBox(kCreaCollegamento, ui::MessageKind::Warning, ui::ButtonOk, this);
        return;
    }
    if (PannelloJoin && tabella.campiDaMostrare.isEmpty()) {
        ui::messageBox(kScegliCampo, ui::MessageKind::Warning, ui::ButtonOk, this);
        return;
    }
    // The only place where the dialog writes the definition; Scelta 1 and mrOk then close it.
    RiportaTabella(definizione_, tabella);
    Scelta = 1;
    setModalResult(ui::mrOk);
}

void TIBAggForm::Chiudi()
{
    // Closes without writing the definition; Scelta 2 tells the caller so.
    Scelta = 2;
    setModalResult(ui::mrCancel);
}

void TIBAggForm::formKeyUp(int& key, Qt::KeyboardModifiers)
{
    // F3 acts only while the field grid is visible, which means with the join panel shown, and
    // only when the focus is on the grid or inside it. The key is zeroed after the current row's
    // mark is flipped.
    if (key != Qt::Key_F3 || !DBGrid2->isVisible())
        return;
    if (DBGrid2->hasFocus() || DBGrid2->isAncestorOf(focusWidget())) {
        InvertiMostra();
        key = 0;
    }
}

} // namespace query

/*
 * Lets the user choose which fields of the query's tables are visible, and rewrites the definition
 * from those choices. It works in two stages: first a list of the tables in use, then a list of
 * the chosen tables' fields, each with a state. Both lists are TTabCVTmp in-memory data sets. Rows
 * can be added to them only through AggiungiRiga, and their fields are read-only except inside
 * AggiungiRiga and ScriviSelezione, so the grids cannot edit them directly. The flow runs
 * riempiTabelle at construction, then ButtonMostraCampiClick to read the fields and show the
 * panel, then toggles by double click, F3 or the all-at-once buttons, and finally
 * ButtonAggiornaClick to write back. tabelle_ and voci_ hold the same entries, in the same order,
 * as the two lists, and the Selezione values are copied back into them by position.
 */
#include "query/cam_vis_form.h"

#include "db/database.h"
#include "db/edit_aborted.h"
#include "db/error.h"
#include "db/table.h"
#include "query/query_tables.h"
#include "ui/db_grid.h"
#include "ui/db_navigator.h"
#include "ui/guard.h"
#include "ui/message_box.h"
#include "ui/windows_color.h"
#include "ui/named_widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace query {

namespace {

const QString kNessunaTabella = QStringLiteral("Selezionare almeno una tabella per proseguire");

constexpr ui::WinColor clLime = 0x0000FF00;

// The state column both lists share; the delegate and the list helpers find it by this name.
QString campoSelezione()
{
    return QStringLiteral("Selezione");
}

// The colour of a table row: a chosen table stands out.
ui::WinColor coloreTabella(int selezione)
{
    // Only 1 marks a chosen table; 0 or any other value gets clDefault.
    return selezione == 1 ? ui::clBackground : ui::clDefault;
}

// The colour of a field row by its state; a field without a row is drawn
// as usual.
ui::WinColor coloreCampo(int selezione)
{
    // Each of the three named states has its own colour; any other state value falls to clDefault.
    switch (selezione) {
    case IntestazioneTabella:
        return ui::clRed;
    case CampoFisso:
        return clLime;
    case CampoTenuto:
        return ui::clBackground;
    default:
        return ui::clDefault;
    }
}

// Paints each row of a list in the colour of its Selezione, text in black,
// 2 pixels from the cell's left and top edges; rows without a colour are
// drawn as usual.
class DisegnoSelezione : public QStyledItemDelegate {
public:
    // Parented to the grid, so it is destroyed with it. The function pointer picks which colour
    // rule, table or field, this grid uses.
    DisegnoSelezione(ui::DBGrid& griglia, ui::WinColor (*colore)(int))
        : QStyledItemDelegate(&griglia)
        , griglia_(griglia)
        , colore_(colore)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The state is read from the data set by the view's row number, so view rows must match
        // data set records. With no data set or no Selezione field, every cell takes the plain
        // path.
        const db::DataSet* dati = griglia_.dataSet();
        const db::Field* selezione = dati ? dati->findField(campoSelezione()) : nullptr;
        const QColor colore = selezione ? ui::colorFromWindows(colore_(dati->valueAt(index.row(), selezione->fieldNo()).toInt()))
                                        : QColor();
        if (!colore.isValid()) {
            // The selection colour is the colour of a chosen row: the
            // current cell of a row without colour, which the view has
            // filled with it already, is filled again as a plain one and
            // keeps only its frame, so that it cannot be taken for chosen.
            QStyleOptionViewItem normale = option;
            normale.state &= ~QStyle::State_Selected;
            if (option.state & QStyle::State_Selected)
                painter->fillRect(option.rect, option.palette.brush(QPalette::Base));
            QStyledItemDelegate::paint(painter, normale, index);
            segnaCorrente(painter, option);
            return;
        }
        // Coloured cells are drawn by hand: fill, black text inset 2 pixels left, top and right,
        // clipped to the cell, on a single line.
        painter->save();
        painter->fillRect(option.rect, colore);
        painter->setPen(Qt::black);
        painter->setFont(option.font);
        painter->setClipRect(option.rect);
        painter->drawText(option.rect.adjusted(2, 2, -2, 0),
                          static_cast<int>(Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine),
                          index.data(Qt::DisplayRole).toString());
        painter->restore();
        segnaCorrente(painter, option);
    }

private:
    // The current cell is framed whatever its row's colour.
    static void segnaCorrente(QPainter* painter, const QStyleOptionViewItem& option)
    {
        // The current cell reaches the delegate as State_Selected. The dotted frame is shrunk by
        // one pixel right and bottom so it stays inside the cell.
        if (!(option.state & QStyle::State_Selected))
            return;
        painter->save();
        painter->setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }

    ui::DBGrid& griglia_;
    ui::WinColor (*colore_)(int);
};

// Every button of the dialog goes through ui::namedButton with the same last argument, so they all
// match.
QPushButton* pulsante(QWidget* parent, const char* nome, const QString& testo)
{
    return ui::namedButton(parent, QLatin1String(nome), testo, 24);
}

} // namespace

// --- the dialog's lists ----------------------------------------------------------------

TTabCVTmp::TTabCVTmp(QObject* parent)
    : db::MemoryData(parent)
{
    // Any insert not started by AggiungiRiga is aborted with db::EditAborted. This stops the grid
    // and the navigator from adding rows, and riempimento_ is the only way past it.
    beforeInsert = [this](db::DataSet&) {
        if (!riempimento_)
            throw db::EditAborted{};
    };
}

void TTabCVTmp::doOpen()
{
    db::MemoryData::doOpen();
    // Aspetto sets labels, widths and visibility after every open; all fields are then locked
    // read-only so the grid cannot type into them.
    if (Aspetto)
        Aspetto(*this);
    apriCampi(false);
}

void TTabCVTmp::apriCampi(bool aperti)
{
    for (int i = 0; i < fieldCount(); ++i)
        field(i)->setReadOnly(!aperti);
}

void TTabCVTmp::AggiungiRiga(const QVariantList& valori)
{
    // The gate and field lock are reopened only for this one row. The guard closes both again even
    // if setValue or post throws.
    riempimento_ = true;
    apriCampi(true);
    const auto chiudi = qScopeGuard([this] {
        riempimento_ = false;
        apriCampi(false);
    });
    append();
    // Values fill fields by position; extra values are ignored and missing trailing fields are
    // left unset.
    for (int i = 0; i < valori.size() && i < fieldCount(); ++i)
        fieldByNumber(i)->setValue(valori[i]);
    post();
}

// Writes on the current record. If edit() returns false nothing is written, but the fields are
// still locked again by the guard.
void TTabCVTmp::ScriviSelezione(int selezione)
{
    apriCampi(true);
    const auto chiudi = qScopeGuard([this] { apriCampi(false); });
    if (!edit())
        return;
    fieldByName(campoSelezione())->setAsInteger(selezione);
    post();
}

int TTabCVTmp::Selezione() const
{
    return fieldByName(campoSelezione())->asInteger();
}

// fetchAll first so recordCount covers every row; entry r is the state of record r, matching
// tabelle_ or voci_ at the same index.
std::vector<int> TTabCVTmp::Selezioni()
{
    fetchAll();
    const int campo = fieldByName(campoSelezione())->fieldNo();
    std::vector<int> selezioni;
    for (int r = 0; r < recordCount(); ++r)
        selezioni.push_back(valueAt(r, campo).toInt());
    return selezioni;
}

// --- the dialog ------------------------------------------------------------------------

TIBCamVisForm::TIBCamVisForm(QWidget* owner, const QString& ditta, const QString& prefissoPercorso,
                             db::Database* database, db::DataSet* tabellaPrincipale, TTabIntTmp* tabIntTmp)
    : ui::Form(owner)
    , ditta_(ditta)
    , prefissoPercorso_(prefissoPercorso)
    , database_(database)
    , tabellaPrincipale_(tabellaPrincipale)
    , tabIntTmp_(tabIntTmp)
{
    setObjectName(QStringLiteral("IBCamVisForm"));
    setCaption(QStringLiteral("Elaborazione Campi Visibili - Ditta: ") + ditta_);
    // Key preview lets formKeyUp see F3 before the focused grid does.
    setKeyPreview(true);
    setPosition(ui::Position::ScreenCenter);
    setFormWidth(250);
    setFormHeight(300);

    // The table name is kept whole: a name cut to the list's width could
    // not be opened.
    TabCVTmp1.setObjectName(QStringLiteral("TabCVTmp1"));
    // Column order matters: AggiungiRiga fills by position, so riempiTabelle passes name, path,
    // letter and choice in this order.
    TabCVTmp1.fieldDefs() = {
        {QStringLiteral("NomeTabella"), db::FieldType::String, 31},
        {QStringLiteral("PercorsoTabella"), db::FieldType::String, 255},
        {QStringLiteral("Lettera"), db::FieldType::String, 1},
        {campoSelezione(), db::FieldType::Smallint, 0},
    };
    TabCVTmp1.Aspetto = [](TTabCVTmp& tabella) {
        tabella.fieldByName(QStringLiteral("NomeTabella"))->setDisplayWidth(20);
        // The path is kept only for the dialog's own use; the list shows the name, the one-letter
        // L and the S state.
        tabella.fieldByName(QStringLiteral("PercorsoTabella"))->setVisible(false);
        db::Field* lettera = tabella.fieldByName(QStringLiteral("Lettera"));
        lettera->setDisplayLabel(QStringLiteral("L"));
        lettera->setDisplayWidth(1);
        db::Field* selezione = tabella.fieldByName(campoSelezione());
        selezione->setDisplayLabel(QStringLiteral("S"));
        selezione->setDisplayWidth(1);
    };
    // Room for a heading "TABELLA = A" and a field "A.CAMPO" of the longest
    // names the archive allows; the list shows 27 characters of them.
    TabCVTmp2.setObjectName(QStringLiteral("TabCVTmp2"));
    // Filled as name then state, the order ButtonMostraCampiClick passes to AggiungiRiga.
    TabCVTmp2.fieldDefs() = {
        {QStringLiteral("NomeCampo"), db::FieldType::String, 35},
        {campoSelezione(), db::FieldType::Smallint, 0},
    };
    TabCVTmp2.Aspetto = [](TTabCVTmp& tabella) {
        tabella.fieldByName(QStringLiteral("NomeCampo"))->setDisplayWidth(27);
        db::Field* selezione = tabella.fieldByName(campoSelezione());
        selezione->setDisplayLabel(QStringLiteral("S"));
        selezione->setDisplayWidth(1);
    };
    DataSource1.setObjectName(QStringLiteral("DataSource1"));
    DataSource2.setObjectName(QStringLiteral("DataSource2"));
    DataSource1.setDataSet(&TabCVTmp1);
    DataSource2.setDataSet(&TabCVTmp2);

    creaControlli();

    // A pending edit of the definition is committed before riempiTabelle reads it.
    if (tabIntTmp_->state() == db::DataSet::State::Edit || tabIntTmp_->state() == db::DataSet::State::Insert)
        tabIntTmp_->post();
    riempiTabelle();

    ui::connect(DBGrid1, &ui::DBGrid::cellDoubleClicked, this, &TIBCamVisForm::DBGrid1DblClick);
    ui::connect(DBGrid2, &ui::DBGrid::cellDoubleClicked, this, &TIBCamVisForm::DBGrid2DblClick);
    ui::connect(ButtonMostraCampi, &QPushButton::clicked, this, &TIBCamVisForm::ButtonMostraCampiClick);
    ui::connect(ButtonChiudi, &QPushButton::clicked, this, &TIBCamVisForm::ButtonAnnullaClick);
    ui::connect(ButtonRendiVisibili, &QPushButton::clicked, this, &TIBCamVisForm::ButtonRendiVisibiliClick);
    ui::connect(ButtonRendiInvisibili, &QPushButton::clicked, this, &TIBCamVisForm::ButtonRendiInvisibiliClick);
    ui::connect(ButtonAggiorna, &QPushButton::clicked, this, &TIBCamVisForm::ButtonAggiornaClick);
    ui::connect(ButtonAnnulla, &QPushButton::clicked, this, &TIBCamVisForm::ButtonAnnullaClick);
}

TIBCamVisForm::~TIBCamVisForm()
{
    // The grids go with the window, after the lists they show.
    DBGrid1->setDataSource(nullptr);
    DBGrid2->setDataSource(nullptr);
}

void TIBCamVisForm::creaControlli()
{
    DBGrid1 = new ui::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setItemDelegate(new DisegnoSelezione(*DBGrid1, coloreTabella));
    DBGrid1->setDataSource(&DataSource1);
    ButtonMostraCampi = pulsante(this, "ButtonMostraCampi", QStringLiteral("&Mostra campi"));
    ButtonChiudi = pulsante(this, "ButtonChiudi", QStringLiteral("Ch&iudi"));
    // Before the fields are shown, Escape maps to Chiudi; ButtonMostraCampiClick later switches it
    // to Annulla.
    setCancelButton(ButtonChiudi);

    PanelCampi = new QWidget(this);
    PanelCampi->setObjectName(QStringLiteral("PanelCampi"));
    LabelCampi = new QLabel(QStringLiteral("CAMPI TABELLE SELEZIONATE:"), PanelCampi);
    LabelCampi->setObjectName(QStringLiteral("LabelCampi"));
    DBGrid2 = new ui::DBGrid(PanelCampi);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setItemDelegate(new DisegnoSelezione(*DBGrid2, coloreCampo));
    DBGrid2->setDataSource(&DataSource2);
    LabelCampi->setBuddy(DBGrid2);
    DBNavigator1 = new ui::DBNavigator(PanelCampi, &TabCVTmp2);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    ButtonRendiVisibili = pulsante(PanelCampi, "ButtonRendiVisibili", QStringLiteral("Rendi tutto vis."));
    ButtonRendiInvisibili = pulsante(PanelCampi, "ButtonRendiInvisibili", QStringLiteral("Rendi tutto invis."));
    ButtonAggiorna = pulsante(PanelCampi, "ButtonAggiorna", QStringLiteral("Aggiorna e chiudi"));
    ButtonAnnulla = pulsante(PanelCampi, "ButtonAnnulla", QStringLiteral("Annulla e chiudi"));

    auto* comandi = new QHBoxLayout;
    comandi->addWidget(ButtonMostraCampi);
    comandi->addWidget(ButtonChiudi);
    auto* sinistra = new QVBoxLayout;
    sinistra->addWidget(DBGrid1, 1);
    sinistra->addLayout(comandi);

    // The field list takes the room; its commands stand beside it, the
    // two that close the dialog apart at the bottom.
    auto* pulsanti = new QVBoxLayout;
    pulsanti->addWidget(ButtonRendiVisibili);
    pulsanti->addWidget(ButtonRendiInvisibili);
    pulsanti->addStretch(1);
    pulsanti->addWidget(ButtonAggiorna);
    pulsanti->addWidget(ButtonAnnulla);
    auto* campi = new QGridLayout;
    campi->addWidget(DBGrid2, 0, 0);
    campi->addLayout(pulsanti, 0, 1);
    campi->addWidget(DBNavigator1, 1, 0, Qt::AlignLeft);
    campi->setRowStretch(0, 1);
    campi->setColumnStretch(0, 1);
    auto* pannello = new QVBoxLayout(PanelCampi);
    pannello->setContentsMargins(0, 0, 0, 0);
    pannello->addWidget(LabelCampi);
    pannello->addLayout(campi, 1);
    // The field panel starts hidden and is shown only by ButtonMostraCampiClick.
    PanelCampi->hide();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(10);
    layout->addLayout(sinistra, 2);
    layout->addWidget(PanelCampi, 3);
}

void TIBCamVisForm::riempiTabelle()
{
    // The main table's name is passed only when the data set is a db::Table; otherwise
    // ElencoTabelle gets an empty name.
    const auto* tabella = qobject_cast<const db::Table*>(tabellaPrincipale_);
    tabelle_ = ElencoTabelle(LeggiDefinizione(*tabIntTmp_), tabella ? tabella->tableName() : QString(),
                             prefissoPercorso_);
    // Reopening starts the list afresh before tabelle_ is copied in, one row per entry, with
    // display suspended until first().
    TabCVTmp1.close();
    TabCVTmp1.open();
    TabCVTmp1.disableControls();
    const auto riabilita = qScopeGuard([this] { TabCVTmp1.enableControls(); });
    for (const TabellaElencata& voce : tabelle_)
        TabCVTmp1.AggiungiRiga({voce.nome, voce.percorso, voce.lettera, voce.scelta ? 1 : 0});
    TabCVTmp1.first();
}

void TIBCamVisForm::DBGrid1DblClick()
{
    // Ignored once the table grid is disabled by Mostra campi, so the table choice is fixed from
    // then on.
    if (!DBGrid1->isEnabled() || !TabCVTmp1.active() || TabCVTmp1.isEmpty())
        return;
    // Flips 1 to 0, and any other value to 1.
    TabCVTmp1.ScriviSelezione(TabCVTmp1.Selezione() == 1 ? 0 : 1);
}

void TIBCamVisForm::DBGrid2DblClick()
{
    if (!TabCVTmp2.active() || TabCVTmp2.isEmpty())
        return;
    const int selezione = TabCVTmp2.Selezione();
    // The row is written only when StatoCommutato returns a different state, so the states it
    // keeps are never touched.
    if (StatoCommutato(selezione) != selezione)
        TabCVTmp2.ScriviSelezione(StatoCommutato(selezione));
}

QStringList TIBCamVisForm::campiDi(const TabellaElencata& tabella, int posizione)
{
    // The main table is open already: its fields are the ones the
    // definition was made from.
    if (posizione == 0 && tabellaPrincipale_)
        return tabellaPrincipale_->fieldNames();
    try {
        db::Table collegata;
        collegata.setDatabase(database_);
        collegata.setTableName(tabella.nome);
        collegata.open();
        return collegata.fieldNames();
    } catch (const std::exception& errore) {
        // Any failure is rethrown as db::Error naming the table, which ButtonMostraCampiClick
        // shows as an error.
        throw db::Error(QStringLiteral("Impossibile aprire la tabella %1: %2")
                            .arg(tabella.nome, ui::exceptionText(errore)));
    }
}

void TIBCamVisForm::ButtonMostraCampiClick()
{
    // Choices are copied by position from the list into tabelle_; at least one table must be
    // chosen, otherwise the dialog stays on the table list.
    const std::vector<int> scelte = TabCVTmp1.Selezioni();
    bool qualcuna = false;
    for (size_t i = 0; i < tabelle_.size() && i < scelte.size(); ++i) {
        tabelle_[i].scelta = scelte[i] == 1;
        qualcuna = qualcuna || tabelle_[i].scelta;
    }
    if (!qualcuna) {
        ui::messageBox(kNessunaTabella, ui::MessageKind::Plain, ui::ButtonOk, this);
        return;
    }
    const std::vector<RigaDefinizione> definizione = LeggiDefinizione(*tabIntTmp_);
    // The definition is read and checked here with the same MotivoRifiuto test that CampiVisibili
    // applies before the dialog opens.
    const QString rifiuto = MotivoRifiuto(definizione);
    if (!rifiuto.isEmpty()) {
        ui::messageBox(rifiuto, ui::MessageKind::Warning, ui::ButtonOk, this);
        return;
    }
    // Every chosen table is read before anything changes on screen: a table
    // that cannot be opened leaves the dialog where it was.
    std::vector<VoceCampo> voci;
    try {
        voci = ElencoCampi(definizione, tabelle_,
                           [this](const TabellaElencata& tabella, int posizione) { return campiDi(tabella, posizione); });
    } catch (const std::exception& errore) {
        ui::messageBox(QString::fromUtf8(errore.what()), ui::MessageKind::Error, ui::ButtonOk, this);
        return;
    }
    // voci_ is replaced only after every chosen table was read, so a failure keeps the earlier
    // entries.
    voci_ = std::move(voci);

    TabCVTmp2.close();
    TabCVTmp2.open();
    {
        TabCVTmp2.disableControls();
        const auto riabilita = qScopeGuard([this] { TabCVTmp2.enableControls(); });
        for (const VoceCampo& voce : voci_)
            TabCVTmp2.AggiungiRiga({voce.nome, voce.stato});
        TabCVTmp2.first();
    }

    // The switch is one way. The table controls are hidden or disabled, Annulla becomes the cancel
    // button, and the window grows to 640 by 480 and is centred again.
    ButtonMostraCampi->hide();
    ButtonChiudi->hide();
    DBGrid1->setEnabled(false);
    PanelCampi->show();
    setCancelButton(ButtonAnnulla);
    setFormWidth(640);
    setFormHeight(480);
    centre();
    DBGrid2->setFocus();
}

void TIBCamVisForm::cambiaTutti(int (*cambia)(int))
{
    // Skipped on an empty or closed field list, so no bookmark is taken on nothing.
    if (!TabCVTmp2.active() || TabCVTmp2.isEmpty())
        return;
    // The current row is remembered and restored after the walk, which runs with display
    // suspended.
    const db::Bookmark corrente = TabCVTmp2.bookmark();
    TabCVTmp2.disableControls();
    const auto riabilita = qScopeGuard([this] { TabCVTmp2.enableControls(); });
    for (TabCVTmp2.first(); !TabCVTmp2.eof(); TabCVTmp2.next()) {
        const int selezione = TabCVTmp2.Selezione();
        // Only rows whose state the rule changes are written; rows already in the target state
        // stay as they were.
        if (cambia(selezione) != selezione)
            TabCVTmp2.ScriviSelezione(cambia(selezione));
    }
    TabCVTmp2.gotoBookmark(corrente);
}

void TIBCamVisForm::ButtonRendiVisibiliClick()
{
    cambiaTutti(StatoVisibile);
}

void TIBCamVisForm::ButtonRendiInvisibiliClick()
{
    cambiaTutti(StatoInvisibile);
}

void TIBCamVisForm::ButtonAggiornaClick()
{
    // States are copied back by position: voci_ and TabCVTmp2 were filled from the same list, so
    // index i is the same field in both.
    const std::vector<int> stati = TabCVTmp2.Selezioni();
    for (size_t i = 0; i < voci_.size() && i < stati.size(); ++i)
        voci_[i].stato = stati[i];
    // RiscriviDefinizione only builds the new rows; ScriviDefinizione is reached only when it
    // succeeds.
    const Riscrittura esito = RiscriviDefinizione(LeggiDefinizione(*tabIntTmp_), tabelle_, voci_);
    if (!esito.riuscita) {
        // Nothing was written: the definition stays as it was.
        ui::messageBox(esito.messaggio, ui::MessageKind::Warning, ui::ButtonOk, this);
        // A refused rewrite closes the dialog as cancelled instead of going back to the list.
        Scelta = 2;
        setModalResult(ui::mrCancel);
        return;
    }
    ScriviDefinizione(*tabIntTmp_, esito.righe);
    // Scelta 1 makes CampiVisibili report that the definition was rewritten.
    Scelta = 1;
    setModalResult(ui::mrOk);
}

void TIBCamVisForm::ButtonAnnullaClick()
{
    Scelta = 2;
    setModalResult(ui::mrCancel);
}

void TIBCamVisForm::formKeyUp(int& key, Qt::KeyboardModifiers)
{
    if (key != Qt::Key_F3)
        return;
    QWidget* fuoco = focusWidget();
    // F3 acts as a double click on whichever grid holds focus, including a child of it such as a
    // cell editor.
    if (fuoco == DBGrid1 || DBGrid1->isAncestorOf(fuoco))
        DBGrid1DblClick();
    else if (fuoco == DBGrid2 || DBGrid2->isAncestorOf(fuoco))
        DBGrid2DblClick();
    else
        return;
    // key is cleared only when a grid handled F3, so any other key is passed on unchanged.
    key = 0;
}

bool CampiVisibili(QWidget* owner, TTabIntTmp& definizione, db::Database& database, db::DataSet& tabellaPrincipale,
                   const QString& ditta, const QString& prefissoPercorso)
{
    // A pending edit is committed first, so MotivoRifiuto and the dialog read the definition as
    // the user left it.
    if (definizione.state() == db::DataSet::State::Edit || definizione.state() == db::DataSet::State::Insert)
        definizione.post();
    const QString rifiuto = MotivoRifiuto(LeggiDefinizione(definizione));
    // A definition MotivoRifiuto objects to never opens the dialog and gives false.
    if (!rifiuto.isEmpty()) {
        ui::messageBox(rifiuto, ui::MessageKind::Warning, ui::ButtonOk, owner);
        return false;
    }
    TIBCamVisForm dialogo(owner, ditta, prefissoPercorso, &database, &tabellaPrincipale, &definizione);
    dialogo.ShowModal();
    // True only when Aggiorna wrote the definition; Chiudi, Annulla, Escape or a refused rewrite
    // give false.
    return dialogo.Scelta == 1;
}

} // namespace query

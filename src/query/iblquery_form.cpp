/*
 * The query tool window. It has a condition grid (DBGrid1 on TabIntTmp) and an answer grid
 * (DBGrid2 on whatever Risposta() returns), and only one of the two modes is shown at a time:
 * RitornaQuery shows the condition side and SettaFormRisposta shows the answer side, each by
 * hiding and showing panels. A run posts pending edits, resets the answer's fields to their base
 * look, has the generator (TIBFQuerForm) write and open the SQL into TabRispTmp, carries the
 * grouping codes over to the new fields, then switches to answer mode. The generator is created in
 * the constructor and freed on close, and Risposta() falls back to TabRispTmp whenever the
 * generator is gone or shows nothing. The condition and Dato column widths are recomputed from the
 * grid's pixel width on every resize of that grid.
 */
#include "query/iblquery_form.h"

#include "db/database.h"
#include "db/field.h"
#include "db/number_format.h"
#include "db/table.h"
#include "environment/edit_data.h"
#include "environment/tabx_form.h"
#include "os/ini_file.h"
#include "printengine/print_engine.h"
#include "query/condition_builders.h"
#include "query/condition_write.h"
#include "query/edit_cond_form.h"
#include "query/formule_form.h"
#include "query/calc_somma_form.h"
#include "query/elab_avan_form.h"
#include "query/ibfquer_form.h"
#include "query/join_dialogs.h"
#include "query/ordetot_form.h"
#include "query/orvdata_form.h"
#include "query/output_hook.h"
#include "query/query_grid_painting.h"
#include "query/somma_form.h"
#include "query/orvin1_form.h"
#include "query/range_form.h"
#include "query/record_view.h"
#include "ui/db_grid.h"
#include "ui/font_dialog.h"
#include "ui/guard.h"
#include "ui/message_box.h"
#include "ui/named_widgets.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <functional>
#include <utility>

namespace query {

namespace {

// Hints of the condition panel, in display order; the empty strings become blank spacer labels,
// and each label gets an object name numbered from 1.
const char* const kSuggerimentiCondizioni[] = {
    "F3 Selez/Deselez", "F4 ins.parentesi", "F5 ins.nome campo", "F6 ins. range", "F7 ins. formule",
    "F8 Estr.Anni/Mesi", "F9 Editor condiz.", "F10 Ins. valore", "", "OPERATORI:", "like, IS NULL",
    "<, >, =, <>", "AND, OR, NOT", "+,-,*,/", "", "FORMATO DATE:", "'gg/mm/aaaa'",
};

// Each entry is stored in suggerimenti_[n] in order, so that array must have room for every entry
// here.
const char* const kSuggerimentiRisposta[] = {"F3: elimina campo", "F4: aspetto base", "F5: raggruppa cifre"};

QPushButton* pulsante(QWidget* parent, const char* nome, const QString& testo)
{
    return ui::namedButton(parent, QLatin1String(nome), testo);
}

// Characters of a grid column that `pixels` of grid leave for it, as the
// condition and value columns are sized: trunc((width - margin) / 8) + 1.
int caratteriPer(int pixels, int margine)
{
    // Integer division truncates. For example, a 1000 px grid with margin 230 gives 770 / 8 = 96,
    // plus 1 = 97 characters.
    return (pixels - margine) / 8 + 1;
}

// Runs its action whenever the watched grid takes a new size. The window's
// own resize comes before its layout has sized the grids, and a grid hidden
// while the window changed is sized only when it is shown again: the grid's
// own resize is the one moment its width is the one to size by.
class AlRidimensionamento : public QObject {
public:
    // The grid is the filter's QObject parent, so the filter is deleted with the grid; the callers
    // create it with new and keep no pointer.
    AlRidimensionamento(QWidget* griglia, std::function<void()> azione)
        : QObject(griglia)
        , azione_(std::move(azione))
    {
        griglia->installEventFilter(this);
    }

    // By the time QEvent::Resize arrives, the grid's width() already holds the new size. Returning
    // false lets the grid handle the event as usual.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            ui::guarded(azione_);
        return false;
    }

private:
    std::function<void()> azione_;
};

// A grid column `caratteri` average characters wide. The grid's default
// width caps a text column at a reading width; the condition and value
// columns are sized to the grid instead, however wide it grows.
int larghezzaColonna(const QWidget& griglia, int caratteri)
{
    // For example, 97 characters at an average width of 7 px give 97 * 7 + 4 = 683 px.
    return caratteri * griglia.fontMetrics().averageCharWidth() + 4;
}

} // namespace

// Order matters. The controls are created before the delegates and data sources are attached to
// them. The generator is built while TabIntTmp is closed, then the table is opened and seeded. The
// window ends in condition mode through RitornaQuery.
TIBLQueryForm::TIBLQueryForm(QWidget* owner, int utente, db::Database* database, const QString& ditta,
                             const QString& directoryLavoro, const QString& directoryBin,
                             db::DataSet* tabellaPrincipale)
    : ui::Form(owner)
    , Ditta(ditta)
    , DirectoryLavoro(directoryLavoro)
    , DirectoryBin(directoryBin)
    , database_(database)
    , tabellaPrincipale_(tabellaPrincipale)
{
    setObjectName(QStringLiteral("IBLQueryForm"));
    setCaption(QStringLiteral("Query - Ditta: ") + Ditta);
    // The window font is set before any child exists, so the controls inherit it; fontRisposta
    // later checks this same family to pick the answer grid's font.
    QFont carattere(QStringLiteral("BorlandTE"));
    carattere.setBold(true);
    carattere.setPixelSize(12);
    setFont(carattere);
    setKeyPreview(true);
    setFormWidth(640);
    setFormHeight(480);
    setPosition(ui::Position::ScreenCenter);

    // TabRispTmp is the answer query that the generator writes its SELECT into and opens; it runs
    // on the window's database.
    TabRispTmp.setObjectName(QStringLiteral("TabRispTmp"));
    TabRispTmp.setDatabase(database_);
    creaControlli();

    {
        TTabIntTmp::Scrittura scrittura(TabIntTmp);
        TabIntTmp.close();
        CreaCampiTabRecTmp(TabRecTmp);
        CreaCampiTabAspRTmp(TabAspRTmp);
        TabAspRTmp.open();
        // The generator gets the window as owner, the condition table and the main table, with an
        // empty tables directory and chain level 0.
        Generatore = std::make_unique<TIBFQuerForm>(this, database_, &TabIntTmp, tabellaPrincipale_, QString(),
                                                    DirectoryLavoro, 0, Ditta, DirectoryBin);
        TabIntTmp.open();
        // One starting condition row per field of the main table; with no main table the list is
        // empty and no rows are made.
        TabIntTmp.CreaRigheIniziali(tabellaPrincipale_ ? tabellaPrincipale_->fieldNames() : QStringList());
        TabIntTmp.first();
    }
    DBGrid1->setItemDelegate(new DisegnoCondizioni(*DBGrid1));
    // The grouping lookup answers 0 once the generator has been freed on close, because the
    // delegate can still be asked to paint after that.
    DBGrid2->setItemDelegate(new DisegnoRisposta(*DBGrid2, [this](int numeroCampo) {
        return Generatore ? Generatore->Codici.Raggruppamento(numeroCampo) : 0;
    }));
    // Owned by the grid it watches, so this raw new needs no delete.
    new AlRidimensionamento(DBGrid1, [this] { larghezzaCondizione(); });
    new AlRidimensionamento(DBGrid2, [this] { larghezzaDato(); });
    DataSource1.setDataSet(&TabIntTmp);
    DBGrid1->setDataSource(&DataSource1);
    DBGrid2->setDataSource(&DataSource2);
    mostraSuggerimentiRisposta(false);
    // With user 0 the parameters stay in the ini file; any other number gets a private
    // environment, which CaricaParametro then reads.
    if (utente != 0)
        creaAmbientePrivato(utente);
    collega();
    // Starts in condition mode: the answer side is hidden and the condition column is sized to the
    // grid.
    RitornaQuery();
    // Charts and the quick report go through the template engine: it is
    // made ready with the window, and the window never closes it.
    printengine::PEOpenEngine();
}

TIBLQueryForm::~TIBLQueryForm()
{
    // The grids go with the window, after the data sets they show: they
    // let go of them first.
    DBGrid1->setDataSource(nullptr);
    DBGrid2->setDataSource(nullptr);
    // The generator, and the work tables it owns that may be the shown answer, are freed before
    // the answer query it writes into is closed.
    Generatore.reset();
    TabRispTmp.close();
}

void TIBLQueryForm::creaAmbientePrivato(int utente)
{
    // The environment has no owner; it is tied to the user number and freed in formClose.
    ambiente_ = std::make_unique<environment::TTabXForm>(nullptr, 0);
    ambiente_->SetUserPerNum(utente);
    const QString numero = QString::number(utente);
    const QString archivio = ambiente_->CaricaParametro(QStringLiteral("Archivio"));
    const QString temporanee = ambiente_->CaricaParametro(QStringLiteral("Directory tabelle temporanee"));
    // The archive and temporary-directory parameters read from the environment are stored again
    // under "TRK", keyed by the user number.
    ambiente_->Inserisci(QStringLiteral("TRK"), QStringLiteral("Archivio"), QString(), archivio, QString(), QString(),
                         QString(), QString(), numero);
    ambiente_->Inserisci(QStringLiteral("TRK"), QStringLiteral("TempDir"), QString(), temporanee, QString(), QString(),
                         QString(), QString(), numero);
}

// Reads from the private environment when one exists; otherwise the value comes from the ini file,
// in the section named by Ditta. After formClose resets ambiente_, the ini file is used.
QString TIBLQueryForm::CaricaParametro(const QString& nome)
{
    if (ambiente_)
        return ambiente_->CaricaParametro(nome);
    return os::IniFile(QStringLiteral("c:\\windows\\trevkan.ini")).readString(Ditta, nome);
}

// --- controls ------------------------------------------------------------------------

void TIBLQueryForm::creaControlli()
{
    // The left column (Panel5) stacks the answer button bar, the condition grid, the answer grid
    // and the answer hints, with both grids stretching. The condition panel is fixed at 150 px on
    // the right.
    auto* principale = new QHBoxLayout(this);
    principale->setContentsMargins(0, 0, 0, 0);
    principale->setSpacing(0);

    Panel5 = new QWidget(this);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    auto* area = new QVBoxLayout(Panel5);
    area->setContentsMargins(0, 0, 0, 0);
    area->setSpacing(0);
    // This must come before the two addWidget calls for Panel2 and Panel1, because it is what
    // creates them.
    creaPannelloRisposta(Panel5);
    area->addWidget(Panel2);
    DBGrid1 = new ui::DBGrid(Panel5);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setReadOnly(false);
    area->addWidget(DBGrid1, 1);
    DBGrid2 = new ui::DBGrid(Panel5);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setReadOnly(true);
    area->addWidget(DBGrid2, 1);
    area->addWidget(Panel1);
    principale->addWidget(Panel5, 1);

    creaPannelloCondizioni(this);
    principale->addWidget(Panel4);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Precedente = PopupMenu1->addAction(QStringLiteral("Precedente"));
    Precedente->setObjectName(QStringLiteral("Precedente"));
    Precedente->setShortcut(QKeySequence(Qt::Key_F11));
    Successiva = PopupMenu1->addAction(QStringLiteral("Successiva"));
    Successiva->setObjectName(QStringLiteral("Successiva"));
    Successiva->setShortcut(QKeySequence(Qt::Key_F12));
    CopiaSql = PopupMenu1->addAction(QStringLiteral("Copia Sql nel clipboard"));
    CopiaSql->setObjectName(QStringLiteral("CopiaSqlNelClipboard"));
    InserisciSomma = PopupMenu1->addAction(QStringLiteral("Inserisci somma con raggruppamento corrente"));
    InserisciSomma->setObjectName(QStringLiteral("InserisciSommaConRaggruppamentoCorrente"));
    // Each action is also added to the window itself, so F11 and F12 fire even while the menu is
    // closed.
    for (QAction* azione : PopupMenu1->actions()) {
        azione->setShortcutVisibleInContextMenu(true);
        // The shortcuts work wherever the focus is in the window.
        azione->setShortcutContext(Qt::WindowShortcut);
        addAction(azione);
    }
    // The menu only pops up through the customContextMenuRequested handler in collega, which does
    // nothing in answer mode.
    setContextMenuPolicy(Qt::CustomContextMenu);
}

void TIBLQueryForm::creaPannelloCondizioni(QWidget* parent)
{
    Panel4 = new QWidget(parent);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setFixedWidth(150);
    auto* colonna = new QVBoxLayout(Panel4);
    colonna->setContentsMargins(6, 6, 6, 6);
    colonna->setSpacing(3);
    ButtonEseguiInterrogazione = pulsante(Panel4, "ButtonEseguiInterrogazione", QStringLiteral("&Esegui Query"));
    ButtonSelezionaTutto = pulsante(Panel4, "ButtonSelezionaTutto", QStringLiteral("&Seleziona Tutto"));
    ButtonDeselezionaTutto = pulsante(Panel4, "ButtonDeselezionaTutto", QStringLiteral("&Deselez. Tutto"));
    ButtonAggiungiT = pulsante(Panel4, "ButtonAggiungiT", QStringLiteral("&Aggiungi tabella"));
    ButtonEliminaT = pulsante(Panel4, "ButtonEliminaT", QStringLiteral("E&limina tabella "));
    ButtonElabAvanzate = pulsante(Panel4, "ButtonElabAvanzate", QStringLiteral("Elab. a&vanzate"));
    ButtonChiudi = pulsante(Panel4, "ButtonChiudi", QStringLiteral("&Chiudi"));
    for (QPushButton* button : {ButtonEseguiInterrogazione, ButtonSelezionaTutto, ButtonDeselezionaTutto,
                                ButtonAggiungiT, ButtonEliminaT, ButtonElabAvanzate})
        colonna->addWidget(button);
    colonna->addSpacing(6);
    int n = 0;
    for (const char* testo : kSuggerimentiCondizioni) {
        auto* etichetta = new QLabel(QString::fromUtf8(testo), Panel4);
        etichetta->setObjectName(QStringLiteral("LabelSuggerimento%1").arg(++n));
        colonna->addWidget(etichetta);
    }
    // The stretch pushes Chiudi to the bottom of the panel, below the hints.
    colonna->addStretch(1);
    colonna->addWidget(ButtonChiudi);
}

void TIBLQueryForm::creaPannelloRisposta(QWidget* parent)
{
    Panel2 = new QWidget(parent);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    // Panel2 has no layout, so the buttons sit at fixed pixel positions. spostaPulsantiVista moves
    // Font, Cappotta and Stampa to the right in record view.
    Panel2->setFixedHeight(33);
    ButtonFont = pulsante(Panel2, "ButtonFont", QStringLiteral("A"));
    ButtonFont->setToolTip(QStringLiteral("Carattere"));
    ButtonCappotta = pulsante(Panel2, "ButtonCappotta", QStringLiteral("1"));
    ButtonCappotta->setToolTip(QStringLiteral("Vista record (F7)"));
    ButtonNumeroRecord = pulsante(Panel2, "ButtonNumeroRecord", QStringLiteral("N.Rec."));
    ButtonSomma = pulsante(Panel2, "ButtonSomma", QStringLiteral("So&mma"));
    ButtonOrdina = pulsante(Panel2, "ButtonOrdina", QStringLiteral("&Ord./Tot."));
    ButtonGrafico = pulsante(Panel2, "ButtonGrafico", QStringLiteral("&Grafico"));
    ButtonStampa = pulsante(Panel2, "ButtonStampa", QStringLiteral("&Stampa"));
    ButtonEsporta = pulsante(Panel2, "ButtonEsporta", QStringLiteral("&Esporta"));
    ButtonRitornaQuery = pulsante(Panel2, "ButtonRitornaQuery", QStringLiteral("&Ritorna a Query"));
    ButtonChiudi1 = pulsante(Panel2, "ButtonChiudi1", QStringLiteral("&Chiudi"));
    // A lighter face than the window's: the captions fit the places the
    // record view moves the buttons to.
    QFont carattere = Panel2->font();
    carattere.setBold(false);
    carattere.setPixelSize(11);
    Panel2->setFont(carattere);
    ButtonFont->setGeometry(6, 4, 25, 25);
    ButtonCappotta->setGeometry(31, 4, 25, 25);
    ButtonNumeroRecord->setGeometry(58, 4, 44, 25);
    ButtonSomma->setGeometry(104, 4, 52, 25);
    ButtonOrdina->setGeometry(158, 4, 62, 25);
    ButtonGrafico->setGeometry(222, 4, 54, 25);
    ButtonStampa->setGeometry(278, 4, 54, 25);
    ButtonEsporta->setGeometry(334, 4, 56, 25);
    ButtonRitornaQuery->setGeometry(392, 4, 98, 25);
    ButtonChiudi1->setGeometry(493, 4, 70, 25);
    // Chiudi1 is shown only in record view, where MostraUnRecord hides the other answer buttons.
    ButtonChiudi1->hide();

    Panel1 = new QWidget(parent);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* riga = new QHBoxLayout(Panel1);
    riga->setContentsMargins(6, 2, 6, 2);
    int n = 0;
    for (const char* testo : kSuggerimentiRisposta) {
        suggerimenti_[n] = new QLabel(QString::fromUtf8(testo), Panel1);
        suggerimenti_[n]->setObjectName(QStringLiteral("LabelRisposta%1").arg(n + 1));
        riga->addWidget(suggerimenti_[n]);
        ++n;
    }
    riga->addStretch(1);
}

void TIBLQueryForm::collega()
{
    // Handlers that open a dialog on the condition table first commit the cell editor, so that
    // text still being typed counts.
    ui::connect(ButtonEseguiInterrogazione, &QPushButton::clicked, this, [this] { EseguiInterrogazione(); });
    ui::connect(ButtonSelezionaTutto, &QPushButton::clicked, this, [this] { SelezionaTutto(true); });
    ui::connect(ButtonDeselezionaTutto, &QPushButton::clicked, this, [this] { SelezionaTutto(false); });
    ui::connect(ButtonAggiungiT, &QPushButton::clicked, this, [this] {
        DBGrid1->commitEditor();
        // Without a main table or a database the click does nothing.
        if (tabellaPrincipale_ && database_)
            AggiungiTabella(this, TabIntTmp, *database_, *tabellaPrincipale_, Ditta, Bloccata);
    });
    ui::connect(ButtonEliminaT, &QPushButton::clicked, this, [this] {
        DBGrid1->commitEditor();
        EliminaTabella(this, TabIntTmp, Bloccata);
    });
    ui::connect(ButtonElabAvanzate, &QPushButton::clicked, this, [this] {
        DBGrid1->commitEditor();
        if (tabellaPrincipale_ && database_)
            ElaborazioniAvanzate(this, TabIntTmp, *database_, *tabellaPrincipale_, Ditta, Bloccata, Affiancata);
    });
    ui::connect(ButtonChiudi, &QPushButton::clicked, this, &TIBLQueryForm::Chiudi);
    ui::connect(ButtonChiudi1, &QPushButton::clicked, this, &TIBLQueryForm::Chiudi);
    ui::connect(ButtonRitornaQuery, &QPushButton::clicked, this, &TIBLQueryForm::RitornaQuery);
    ui::connect(ButtonNumeroRecord, &QPushButton::clicked, this, &TIBLQueryForm::NumeroRecord);
    ui::connect(ButtonFont, &QPushButton::clicked, this, &TIBLQueryForm::ScegliFont);
    ui::connect(ButtonCappotta, &QPushButton::clicked, this, [this] { MostraUnRecord(!VistaRecord); });
    ui::connect(DBGrid1, &ui::DBGrid::cellDoubleClicked, this, [this] { SelezionaRigaInt(); });
    ui::connect(DBGrid2, &ui::DBGrid::columnsChanged, this, [this] { StampaAggiornata = false; });
    // F11 closes the window and F12 runs the query, but only in condition mode.
    ui::connect(Precedente, &QAction::triggered, this, [this] {
        if (!inRisposta())
            Chiudi();
    });
    ui::connect(Successiva, &QAction::triggered, this, [this] {
        if (!inRisposta())
            EseguiInterrogazione();
    });
    ui::connect(CopiaSql, &QAction::triggered, this, &TIBLQueryForm::CopiaSqlNelClipboard);
    // Builds a click handler from a pointer to a member of UsciteRisposta. The hook is read from
    // Uscite() at click time rather than at connect time, and a hook that tests false does
    // nothing.
    const auto uscita = [this](UscitaRisposta UsciteRisposta::*quale) {
        return [this, quale] {
            if (const UscitaRisposta& esegui = Uscite().*quale)
                esegui(*this);
        };
    };
    ui::connect(ButtonEsporta, &QPushButton::clicked, this, uscita(&UsciteRisposta::esporta));
    ui::connect(ButtonGrafico, &QPushButton::clicked, this, uscita(&UsciteRisposta::grafico));
    ui::connect(ButtonStampa, &QPushButton::clicked, this, uscita(&UsciteRisposta::stampa));
    ui::connect(ButtonOrdina, &QPushButton::clicked, this, [this] { OrdinaETotali(*this, nomeTabellaPrincipale()); });
    ui::connect(ButtonSomma, &QPushButton::clicked, this, [this] {
        // The sum works on whatever Risposta() gives at click time, which may be the generator's
        // work table rather than TabRispTmp.
        CalcoloSomma(this, font(), Ditta, DirectoryBin, DirectoryLavoro, *Risposta());
    });
    ui::connect(InserisciSomma, &QAction::triggered, this, [this] {
        if (inRisposta() || !database_)
            return;
        DBGrid1->commitEditor();
        InserisciSommaRaggruppamento(this, font(), TabIntTmp, *database_, nomeTabellaPrincipale());
    });
    ui::connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& punto) {
        if (!inRisposta())
            PopupMenu1->popup(mapToGlobal(punto));
    });
    // The grid's own menu is taken away in answer mode by SettaFormRisposta and given back by
    // RitornaQuery.
    DBGrid1->setPopupMenu(PopupMenu1);
}

bool TIBLQueryForm::inRisposta() const
{
    // Answer mode is recognised by the hidden condition panel; SettaFormRisposta hides it and
    // RitornaQuery shows it.
    return Panel4->isHidden();
}

void TIBLQueryForm::SettaggioControlli()
{
    // Buttons are enabled by the visibility of their own panel, so the hidden side's buttons stay
    // disabled even if they receive a key.
    const bool risposta = !Panel2->isHidden();
    for (QPushButton* button : {ButtonSomma, ButtonOrdina, ButtonGrafico, ButtonStampa, ButtonEsporta, ButtonCappotta,
                                ButtonChiudi1, ButtonRitornaQuery})
        button->setEnabled(risposta);
    const bool condizioni = !Panel4->isHidden();
    for (QPushButton* button : {ButtonEseguiInterrogazione, ButtonSelezionaTutto, ButtonDeselezionaTutto,
                                ButtonAggiungiT, ButtonEliminaT, ButtonElabAvanzate, ButtonChiudi})
        button->setEnabled(condizioni);
}

void TIBLQueryForm::formActivate()
{
    SettaggioControlli();
    // A non-zero ModoRitorno asks for a run at the next activation.
    if (ModoRitorno != 0) {
        // Once: a later activation (back from a dialog) must not run again.
        ModoRitorno = 0;
        ui::guarded([this] { EseguiInterrogazione(); });
    }
}

// --- run and modes -------------------------------------------------------------------------

bool TIBLQueryForm::EseguiInterrogazione()
{
    // Pending edits are posted first, so the generator reads the definition as the user last typed
    // it.
    postaModifiche();
    // A real run, not a copy; this also clears a clipboard mode left set by an earlier copy.
    Generatore->ModoClipboard = false;
    // A new answer starts from the base look, whatever the last one showed.
    aspettoBaseCampi(TabRispTmp);
    if (!Generatore->EseguiInterrogazione(TabIntTmp, nomeTabellaPrincipale(),
                                          TabRispTmp, Affiancata))
        return false;
    // The codes must follow the new fields before the answer grid paints with them.
    seguiCodici();
    SettaFormRisposta();
    return true;
}

void TIBLQueryForm::seguiCodici()
{
    // On the first run there is nothing to carry over. Later runs map the codes from the old
    // fields to the new ones and report the names of the fields that were dropped.
    std::vector<IdentitaCampo> campi = IdentitaCampi(*Risposta(), TabRispTmp);
    const QStringList tolti = campiCodici_.empty() ? QStringList() : SeguiCampi(Generatore->Codici, campiCodici_, campi);
    campiCodici_ = std::move(campi);
    if (!tolti.isEmpty())
        ui::messageBox(MessaggioCampiTolti(tolti), ui::MessageKind::Information);
}

QString TIBLQueryForm::nomeTabellaPrincipale() const
{
    // Only a db::Table has a name; a main table of any other kind, or none at all, gives an empty
    // string.
    const auto* tabella = qobject_cast<const db::Table*>(tabellaPrincipale_);
    return tabella ? tabella->tableName() : QString();
}

db::DataSet* TIBLQueryForm::Risposta() const
{
    db::DataSet* mostrata = Generatore ? Generatore->RispostaMostrata() : nullptr;
    // const_cast because TabRispTmp is const inside this const method; the answer query is the
    // fallback when the generator shows nothing or has been freed.
    return mostrata ? mostrata : const_cast<db::Query*>(&TabRispTmp);
}

void TIBLQueryForm::mostraRisposta(db::DataSet* dati)
{
    DataSource2.setDataSet(dati);
}

void TIBLQueryForm::titoliRisposta()
{
    // A title no wider than its column: the field name cut to the display
    // width when that is shorter.
    db::DataSet* risposta = DBGrid2->dataSet();
    if (!risposta || !risposta->active())
        return;
    // Bounded by both counts, so a grid with more columns than fields is never indexed past the
    // fields.
    for (int i = 0; i < DBGrid2->columnCount() && i < risposta->fieldCount(); ++i) {
        const db::Field* campo = risposta->field(i);
        const int larghezza = campo->displayWidth();
        // For example, a 14-character field name with display width 8 keeps its first 8
        // characters. A width of -1, as the base look sets, leaves the title as it is.
        if (larghezza > 0 && larghezza < campo->fieldName().size())
            DBGrid2->column(i)->setTitle(campo->fieldName().left(larghezza));
    }
}

void TIBLQueryForm::mostraSuggerimentiRisposta(bool mostra)
{
    for (QLabel* etichetta : suggerimenti_)
        etichetta->setVisible(mostra);
}

QFont TIBLQueryForm::fontRisposta() const
{
    // Only the window's own family is swapped for a 9-point bold face of the same family; any
    // other family is used as it is.
    if (font().family() != QLatin1String("BorlandTE"))
        return font();
    QFont carattere(QStringLiteral("BorlandTE"));
    carattere.setPointSize(9);
    carattere.setBold(true);
    return carattere;
}

void TIBLQueryForm::lasciaFuoco()
{
    // A widget hidden with the focus passes it on as Tab would, and a grid
    // takes that Tab as a move to its next cell: the grid being hidden
    // would lose the user's place. The focus is let go before anything
    // hides.
    if (QWidget* fuoco = focusWidget())
        fuoco->clearFocus();
}

void TIBLQueryForm::SettaFormRisposta()
{
    // Record view is left first, so that Risposta() rather than the record table is what gets
    // shown below.
    if (VistaRecord)
        MostraUnRecord(false);
    lasciaFuoco();
    Panel4->hide();
    DBGrid1->hide();
    // Without the menu, right-clicking the hidden-mode grid does nothing, just as the window's
    // handler refuses in answer mode.
    DBGrid1->setPopupMenu(nullptr);
    Panel1->show();
    Panel2->show();
    mostraSuggerimentiRisposta(true);
    DBGrid2->setFont(fontRisposta());
    DBGrid2->horizontalHeader()->setFont(fontRisposta());
    mostraRisposta(Risposta());
    // The titles come after the data source is set, because the grid's columns come from that data
    // set.
    titoliRisposta();
    DBGrid2->show();
    SettaggioControlli();
    larghezzaDato();
    DBGrid2->setFocus();
}

void TIBLQueryForm::RitornaQuery()
{
    if (VistaRecord)
        MostraUnRecord(false);
    lasciaFuoco();
    mostraSuggerimentiRisposta(false);
    Panel1->hide();
    Panel2->hide();
    DBGrid2->hide();
    Panel4->show();
    DBGrid1->show();
    DBGrid1->setPopupMenu(PopupMenu1);
    SettaggioControlli();
    // The grid shown again is given its place now, so that its width is
    // the one the window has and not the one it had when it was hidden.
    Panel5->layout()->activate();
    larghezzaCondizione();
    DBGrid1->setFocus();
}

void TIBLQueryForm::larghezzaCondizione()
{
    if (db::Field* condizione = TabIntTmp.active() ? TabIntTmp.Condizione() : nullptr) {
        // The 230 px margin is left for the grid's other columns. For example, a 790 px grid gives
        // (790 - 230) / 8 + 1 = 71 characters.
        condizione->setDisplayWidth(caratteriPer(DBGrid1->width(), 230));
        if (ui::GridColumn* colonna = DBGrid1->findColumn(QStringLiteral("Condizione")))
            colonna->setWidth(larghezzaColonna(*DBGrid1, condizione->displayWidth()));
    }
}

void TIBLQueryForm::larghezzaDato()
{
    if (!VistaRecord || !TabRecTmp.active())
        return;
    db::Field* dato = TabRecTmp.fieldByName(QStringLiteral("Dato"));
    // The 270 px margin is left for the record view's other columns; this runs only while the
    // record view is open.
    dato->setDisplayWidth(caratteriPer(DBGrid2->width(), 270));
    if (ui::GridColumn* colonna = DBGrid2->findColumn(QStringLiteral("Dato")))
        colonna->setWidth(larghezzaColonna(*DBGrid2, dato->displayWidth()));
}

// --- keys and closing ---------------------------------------------------------------------

void TIBLQueryForm::formKeyUp(int& key, Qt::KeyboardModifiers)
{
    // Keys go to the grid that holds the focus, either itself or a child such as its cell editor.
    // In condition mode the key checks come here as well as in each handler.
    if (DBGrid1->isVisible() && (DBGrid1->hasFocus() || DBGrid1->isAncestorOf(focusWidget()))) {
        if (!TabIntTmp.active() || TabIntTmp.isEmpty())
            return;
        // Rows for which RigaCampo is false answer only F9. Keys not listed here return without
        // being cleared and go on to other handlers.
        const bool campo = RigaCampo(TabIntTmp.Mostra()->asInteger());
        switch (key) {
        case Qt::Key_F3:
            if (campo && !Bloccata)
                SelezionaRigaInt();
            break;
        case Qt::Key_F4:
            if (campo)
                MettiParentesi();
            break;
        case Qt::Key_F5:
            if (campo)
                InserisciNomeCampo();
            break;
        case Qt::Key_F6:
            if (campo)
                InserisciRange();
            break;
        case Qt::Key_F7:
            if (campo && !Bloccata) {
                DBGrid1->commitEditor();
                InserisciFormule(this, TabIntTmp);
            }
            break;
        case Qt::Key_F9:
            if (!Bloccata)
                EditorCondizione();
            break;
        case Qt::Key_F10:
            if (campo)
                InserisciValore();
            break;
        default:
            return;
        }
        // Setting key to 0 marks it as handled.
        key = 0;
        return;
    }
    if (DBGrid2->isVisible() && (DBGrid2->hasFocus() || DBGrid2->isAncestorOf(focusWidget()))) {
        switch (key) {
        case Qt::Key_F3:
            NascondiColonna();
            break;
        case Qt::Key_F4:
            AspettoBase();
            break;
        case Qt::Key_F5:
            RaggruppaCifre();
            break;
        case Qt::Key_F7:
            // The same F7 that inserts formulas on the condition grid toggles record view on the
            // answer grid.
            MostraUnRecord(!VistaRecord);
            break;
        default:
            return;
        }
        key = 0;
    }
}

void TIBLQueryForm::Chiudi()
{
    postaModifiche();
    // Pending edits are posted, then the window closes while a TTabIntTmp::Scrittura on the
    // condition table is held.
    TTabIntTmp::Scrittura scrittura(TabIntTmp);
    close();
}

void TIBLQueryForm::formClose(ui::CloseAction& action)
{
    // Teardown runs once: the flag is never reset here, so later close events return without
    // touching action.
    if (chiusuraInCorso_)
        return;
    chiusuraInCorso_ = true;
    ui::guarded([this] { postaModifiche(); });
    // The grid lets go of the answer before the generator, which may own the shown work table, is
    // freed.
    DBGrid2->setDataSource(nullptr);
    DataSource2.setDataSet(nullptr);
    Generatore.reset();
    TabRispTmp.close();
    TabIntTmp.close();
    ambiente_.reset();
    // The window is hidden rather than destroyed here; the destructor's steps still run later.
    action = ui::CloseAction::Hide;
}

} // namespace query

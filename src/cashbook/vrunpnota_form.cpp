/*
 * Builds and drives the cash journal window. creaComponenti makes the pages, grids, frames and
 * data sources and hooks the query handlers. Inizializzazione then binds the queries to the
 * environment's database and transaction, may run the initial ordering statements, sets up both
 * grids and opens the accounts list. Choosing an account stores its code in ContoCorrente, which
 * QueryPNotaBeforeOpen turns into the journal's SQL. Each grid's Tag is 1 while its search runs,
 * and the open and close handlers then leave its SQL and layout alone. chiudiDati commits the
 * shared transaction and unbinds all four queries from the environment.
 */
#include "cashbook/vrunpnota_form.h"
#include "cashbook/journal_position.h"

#include "cashbook/journal_sql.h"
#include "cashbook/vrunpnota_frames.h"
#include "db/field.h"
#include "db/transaction.h"
#include "environment/tabx_access.h"
#include "grid/zevazaz.h"
#include "ui/page_control.h"
#include "ui/guard.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace cashbook {

namespace {

// A per-user TabX setting. The value "1" runs the initial ordering statements when the window
// starts, and moves the journal to its last movement whenever the journal is refreshed for
// browsing.
const QString kModoApertura = QStringLiteral("ModoAperturaGrigliaVrunda");

} // namespace

TVrunPNotaForm::TVrunPNotaForm(QWidget* owner, CellaAmbiente* ambiente)
    : ModuleWindow(owner, ambiente, 5)
{
    // The components come first: Inizializzazione sets up the grids and queries made here, and
    // opening QueryConti runs a handler that reads GridConti.
    creaComponenti();
    Inizializzazione();
}

TVrunPNotaForm::~TVrunPNotaForm()
{
    // The grids go first: they hand the queries' handlers back. The pointer
    // is cleared before, since events of the dying pages still pass the
    // form's key-preview filter.
    ui::PageControl* pages = PageControlmain;
    PageControlmain = nullptr;
    delete pages;
}

void TVrunPNotaForm::creaComponenti()
{
    setObjectName(QStringLiteral("VrunPNotaForm"));
    setFormWidth(910);
    setFormHeight(734);
    // Key preview routes key releases to formKeyUp, which maps function keys onto the focused
    // grid's menu.
    setKeyPreview(true);
    QueryAux1.setObjectName(QStringLiteral("QueryAux1"));
    QueryAux2.setObjectName(QStringLiteral("QueryAux2"));
    QueryConti.setObjectName(QStringLiteral("QueryConti"));
    QueryPNota.setObjectName(QStringLiteral("QueryPNota"));
    DataSourceConti = new ui::DataSource(&QueryConti, this);
    DataSourceConti->setObjectName(QStringLiteral("DataSourceConti"));
    DataSourcePNota = new ui::DataSource(&QueryPNota, this);
    DataSourcePNota->setObjectName(QStringLiteral("DataSourcePNota"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PageControlmain = new ui::PageControl(this);
    PageControlmain->setObjectName(QStringLiteral("PageControlmain"));
    PageControlmain->setTabPosition(QTabWidget::South);
    // The handler always returns false, so the tabs never change the page; code switches pages
    // through mostraPagina instead.
    PageControlmain->changing = [this] { return PageControlmainChanging(); };
    layout->addWidget(PageControlmain);

    TabSheetConti = new QWidget;
    TabSheetConti->setObjectName(QStringLiteral("TabSheetConti"));
    auto* conti = new QVBoxLayout(TabSheetConti);
    GridConti = new grid::TZEVAzaz(TabSheetConti);
    GridConti->setObjectName(QStringLiteral("GridConti"));
    GridConti->setDataSource(DataSourceConti);
    conti->addWidget(GridConti, 1);
    auto* bottoni = new QHBoxLayout;
    ButtonGestisciConto = new QPushButton(QStringLiteral("&Gestisci conto correntemente selezionato"), TabSheetConti);
    ButtonGestisciConto->setObjectName(QStringLiteral("ButtonGestisciConto"));
    ButtonClose = new QPushButton(QStringLiteral("Ch&iudi"), TabSheetConti);
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    bottoni->addWidget(ButtonGestisciConto);
    bottoni->addStretch();
    bottoni->addWidget(ButtonClose);
    conti->addLayout(bottoni);
    PageControlmain->addTab(TabSheetConti, QStringLiteral("Conti"));

    TabSheetPNota = new QWidget;
    TabSheetPNota->setObjectName(QStringLiteral("TabSheetPNota"));
    auto* pnota = new QVBoxLayout(TabSheetPNota);
    LabelCurrConto = new QLabel(QStringLiteral("Conto corrente"), TabSheetPNota);
    LabelCurrConto->setObjectName(QStringLiteral("LabelCurrConto"));
    pnota->addWidget(LabelCurrConto);
    GridPNota = new grid::TZEVAzaz(TabSheetPNota);
    GridPNota->setObjectName(QStringLiteral("GridPNota"));
    GridPNota->setDataSource(DataSourcePNota);
    pnota->addWidget(GridPNota, 1);
    NotebookPNota = new QStackedWidget(TabSheetPNota);
    NotebookPNota->setObjectName(QStringLiteral("NotebookPNota"));
    VrunPNotaEdit1Frame1 = new TVrunPNotaEdit1Frame;
    VrunPNotaEdit1Frame1->setObjectName(QStringLiteral("VrunPNotaEdit1Frame1"));
    VrunPNotaEdit1Frame1->setDataSource(DataSourcePNota);
    VrunPNotaEdit2Frame1 = new TVrunPNotaEdit2Frame;
    VrunPNotaEdit2Frame1->setObjectName(QStringLiteral("VrunPNotaEdit2Frame1"));
    // Page 0 is the browse frame and page 1 the edit frame. Only the browse frame is bound to
    // DataSourcePNota, so its edits follow the journal grid's current row.
    NotebookPNota->addWidget(VrunPNotaEdit1Frame1);
    NotebookPNota->addWidget(VrunPNotaEdit2Frame1);
    pnota->addWidget(NotebookPNota);
    PageControlmain->addTab(TabSheetPNota, QStringLiteral("PNota"));

    ui::connect(ButtonGestisciConto, &QPushButton::clicked, this, &TVrunPNotaForm::ButtonGestisciContoClick);
    ui::connect(ButtonClose, &QPushButton::clicked, this, &TVrunPNotaForm::ButtonCloseClick);
    ui::connect(GridConti, &ui::DBGrid::cellDoubleClicked, this, &TVrunPNotaForm::GridContiDblClick);
    ui::connect(VrunPNotaEdit1Frame1->ButtonChiudi, &QPushButton::clicked, this,
            &TVrunPNotaForm::VrunPNotaEdit1Frame1ButtonChiudiClick);
    collegaModifica();

    // Tag is 1 while a grid search runs. The before-open handlers then neither record the SQL nor
    // load the layout, the journal's SQL is not rebuilt, and the before-close handlers save
    // nothing.
    GridConti->OnInizioRicerca = [](grid::TZEVAzaz& grid) { grid.Tag = 1; };
    GridConti->OnFineRicerca = [](grid::TZEVAzaz& grid) { grid.Tag = 0; };
    GridPNota->OnInizioRicerca = [](grid::TZEVAzaz& grid) { grid.Tag = 1; };
    GridPNota->OnFineRicerca = [](grid::TZEVAzaz& grid) { grid.Tag = 0; };
    QueryConti.beforeOpen = [this](db::DataSet&) { QueryContiBeforeOpen(); };
    QueryConti.beforeClose = [this](db::DataSet&) { QueryContiBeforeClose(); };
    QueryPNota.beforeOpen = [this](db::DataSet&) { QueryPNotaBeforeOpen(); };
    QueryPNota.beforeClose = [this](db::DataSet&) { QueryPNotaBeforeClose(); };
    QueryPNota.afterOpen = [this](db::DataSet&) { QueryPNotaAfterOpen(); };
}

void TVrunPNotaForm::Inizializzazione()
{
    environment::TTabXForm& ambiente = env();
    setCaption(QStringLiteral("Vrunda - Utente: ") + ambiente.GetNomeUser() + QStringLiteral(" - Ditta: ") + ambiente.Ditta);
    PossiedeAmbiente = false;
    // Only the auxiliary queries are bound at this point, because ValoreTabX and the ordering
    // statements below use QueryAux1 before the lists are opened.
    for (db::Query* query : {&QueryAux1, &QueryAux2}) {
        query->setDatabase(&ambiente.IBDatabase1);
        query->setTransaction(&ambiente.IBTransaction1);
    }
    // Without an archive the user has been told already: the window opens
    // empty rather than repeating the failure for every list.
    const bool archivio = ambiente.IBDatabase1.connected();
    // The connection is tested first, so ValoreTabX is never read without an archive.
    if (archivio && ValoreTabX(kModoApertura, true) == QLatin1String("1")) {
        // Each item is the lines of one statement, run in turn on QueryAux1. commitRetaining then
        // keeps the transaction usable for the lists that are opened after it.
        for (const QStringList& sql : sqlOrdinamentoIniziale(ambiente.GetNumUser())) {
            QueryAux1.sql() = sql;
            QueryAux1.execSQL();
        }
        ambiente.IBTransaction1.commitRetaining();
    }
    for (db::Query* query : {&QueryConti, &QueryPNota}) {
        query->setDatabase(&ambiente.IBDatabase1);
        query->setTransaction(&ambiente.IBTransaction1);
    }

    // What differs between the two grids: the situation number, the main table and the query.
    // Every other setting is the same for both.
    struct Impostazione {
        grid::TZEVAzaz* grid;
        int situazione;
        const char* tabella;
        db::Query* query;
    };
    for (const Impostazione& i : {Impostazione{GridConti, 3, "VRUNCONTI", &QueryConti},
                                  Impostazione{GridPNota, 4, "VRUNPNOTA", &QueryPNota}}) {
        i.grid->CodiceProgetto = 508;
        i.grid->Situazione = i.situazione;
        i.grid->Utente = ambiente.GetNumUser();
        i.grid->TabellaPrincipale = QString::fromLatin1(i.tabella);
        i.grid->setSorgenteDati(i.query);
        i.grid->TabellaPiccola = true;
        i.grid->DirectoryBin = ambiente.GetV(QStringLiteral("BinDir"));
        i.grid->Ditta = ambiente.Ditta;
        i.grid->AbilitaRicercaCampo = true;
    }

    // The list is closed before its SQL is replaced. The open then runs QueryContiBeforeOpen,
    // which records this SQL as the grid's starting SQL and loads its saved layout.
    QueryConti.close();
    QueryConti.sql() = sqlConti();
    if (archivio)
        QueryConti.open();
    mostraPagina(TabSheetConti);
    NotebookPNota->setCurrentIndex(0);
    if (archivio)
        CaricaPosizione();
}

QString TVrunPNotaForm::ValoreTabX(const QString& nome, bool perUtente)
{
    // Reads column TESTO of the TabX entry `nome` through QueryAux1, for the current user when
    // `perUtente` is set.
    return environment::leggiTabX(QueryAux1, QStringLiteral("TESTO"), nome, perUtente, env().GetNumUser());
}

// Splits on "/" and reverses the parts: "7/3/24" gives "24-3-7". No padding is added and the parts
// are not checked. More than three parts are all reversed, so "1/2/3/4" gives "4-3-2-1".
QString TVrunPNotaForm::ReturnSQLDate(const QString& data)
{
    QStringList parti = data.split(QLatin1Char('/'));
    if (parti.size() < 3)
        return QString();
    std::reverse(parti.begin(), parti.end());
    return parti.join(QLatin1Char('-'));
}

void TVrunPNotaForm::mostraPagina(QWidget* page)
{
    PageControlmain->showPage(page);
}

// --- accounts -------------------------------------------------------------------------------

void TVrunPNotaForm::ButtonGestisciContoClick()
{
    // Without an open, non-empty accounts list, ContoCorrente becomes empty and the journal is
    // opened for an empty account code.
    const bool vuoto = !QueryConti.active() || QueryConti.isEmpty();
    ContoCorrente = vuoto ? QString() : QueryConti.fieldByName(QStringLiteral("CODICE"))->asString();
    const QString descrizione = vuoto ? QString() : QueryConti.fieldByName(QStringLiteral("DESCRIZIONE"))->asString();
    LabelCurrConto->setText(QStringLiteral("Conto correntemente selezionato:  ") + ContoCorrente + QLatin1Char(' ') + descrizione);
    mostraPagina(TabSheetPNota);
    // Browsing mode reopens QueryPNota, whose before-open handler builds the SQL from
    // ContoCorrente; that is why ContoCorrente must be set before this call.
    SettaggioInterfaccia(kConsultazione);
}

void TVrunPNotaForm::GridContiDblClick()
{
    // A double click takes the same path as the button, including the empty-list case.
    ButtonGestisciConto->click();
}

void TVrunPNotaForm::ButtonCloseClick()
{
    close();
}

void TVrunPNotaForm::VrunPNotaEdit1Frame1ButtonChiudiClick()
{
    mostraPagina(TabSheetConti);
}

// --- journal ---------------------------------------------------------------------------------

void TVrunPNotaForm::SettaggioInterfaccia(ModoMovimento modo)
{
    // New and changed movements are set up by modoNuovo and modoModifica; only browsing continues
    // below.
    if (modo == kNuovoMovimento)
        return modoNuovo();
    if (modo == kModificaMovimento)
        return modoModifica();
    ModoEdit = kConsultazione;
    GridPNota->setEnabled(true);
    NotebookPNota->setCurrentIndex(0);
    // Without a connection, only the widgets are reset.
    if (!env().IBDatabase1.connected())
        return;
    // Pending work in the query's transaction is committed with retaining, so the transaction
    // stays open for the reopen below.
    if (db::Transaction* transaction = QueryPNota.transaction(); transaction && transaction->inTransaction())
        transaction->commitRetaining();
    // The close runs the handler that saves the grid layout. The open rebuilds the SQL from
    // ContoCorrente and reloads the layout, both only when no search is running.
    QueryPNota.close();
    QueryPNota.open();
    if (ValoreTabX(kModoApertura, true) == QLatin1String("1"))
        vaiAllUltimoMovimento(QueryPNota);
    GridPNota->viewport()->update();
}

void TVrunPNotaForm::QueryContiBeforeOpen()
{
    // While a search runs, SQLIniziale and the loaded layout stay as they were before it.
    if (GridConti->Tag != 0)
        return;
    GridConti->SQLIniziale = QueryConti.sql();
    GridConti->CaricaAspettoGriglia();
}

void TVrunPNotaForm::QueryContiBeforeClose()
{
    // The layout is saved only outside a search, on an open query and when the grid is not
    // resetting its layout. The save goes through salvaInChiusura, like each closing step in
    // chiudiDati.
    if (GridConti->Tag == 0 && QueryConti.active() && !GridConti->AzzeramentoAspetto)
        salvaInChiusura([this] { GridConti->SalvaAspettoGriglia(); });
}

void TVrunPNotaForm::QueryPNotaBeforeOpen()
{
    if (GridPNota->Tag != 0)
        return;
    // The SQL is rebuilt from ContoCorrente on every open outside a search, so SQL set on
    // QueryPNota before an open is replaced here.
    QueryPNota.sql() = sqlMovimentiConto(ContoCorrente);
    GridPNota->SQLIniziale = QueryPNota.sql();
    GridPNota->CaricaAspettoGriglia();
}

void TVrunPNotaForm::QueryPNotaBeforeClose()
{
    if (GridPNota->Tag == 0 && QueryPNota.active() && !GridPNota->AzzeramentoAspetto)
        salvaInChiusura([this] { GridPNota->SalvaAspettoGriglia(); });
}

void TVrunPNotaForm::QueryPNotaAfterOpen()
{
    // Both amounts and the running balance get a display format and an edit format. A field the
    // query does not return is skipped.
    for (const char* name : {"ENTRATA", "USCITA", "PROGRESSIVO"}) {
        if (db::Field* field = QueryPNota.findField(QLatin1String(name))) {
            field->setDisplayFormat(QStringLiteral(",0.00"));
            field->setEditFormat(QStringLiteral("0.##"));
        }
    }
}

void TVrunPNotaForm::formKeyUp(int& key, Qt::KeyboardModifiers)
{
    // F5, F6, F8 and F9 pick items 0, 1, 3 and 4 of the focused grid's menu. Item 2 has no key.
    // Every other key returns without acting.
    int posizione = -1;
    switch (key) {
    case Qt::Key_F5: posizione = 0; break;
    case Qt::Key_F6: posizione = 1; break;
    case Qt::Key_F8: posizione = 3; break;
    case Qt::Key_F9: posizione = 4; break;
    default: return;
    }
    for (grid::TZEVAzaz* grid : {GridConti, GridPNota}) {
        if (!grid->hasFocus())
            continue;
        const QList<QAction*> items = grid->menu()->actions();
        // An index past the end of the menu does nothing. The menu is refreshed before the item's
        // enabled state is read.
        if (posizione < items.size()) {
            grid->aggiornaMenu();
            if (items[posizione]->isEnabled())
                items[posizione]->trigger();
        }
    }
}

void TVrunPNotaForm::chiudiDati()
{
    // A new movement not yet stored exists in the edit frame only; what the
    // window's own transaction read is committed.
    ModoEdit = kConsultazione;
    // The commit goes through salvaInChiusura like every step below.
    salvaInChiusura([this] {
        if (env().IBTransaction1.inTransaction())
            env().IBTransaction1.commitRetaining();
    });
    // Closing saves the grids' layouts; then nothing may keep pointing at
    // the environment's connections.
    for (db::Query* query : {&QueryPNota, &QueryConti, &QueryAux1, &QueryAux2}) {
        // The first close runs the query's before-close handler, which for the two lists saves the
        // grid layout.
        salvaInChiusura([query] { query->close(); });
        if (query->active()) {
            // Its before-close handler failed before the close itself.
            query->beforeClose = nullptr;
            salvaInChiusura([query] { query->close(); });
        }
        // The query is unbound whether or not either close succeeded.
        query->setTransaction(nullptr);
        query->setDatabase(nullptr);
    }
}

} // namespace cashbook

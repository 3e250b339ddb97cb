/*
 * Implements TZEVAzaz, a read-only grid with a context menu for searching, the query tool, halving
 * a column and editing the layout. It saves and restores its column layout and sort in a settings
 * table. setSorgenteDati binds a data set by chaining into its beforeOpen and afterOpen handlers,
 * and restituisciGestori gives the earlier handlers back. beforeOpen reads the stored layout once,
 * derives the sort and, for a query, appends ORDER BY lines; afterOpen applies the same rows to
 * the columns and colours the titles of indexed and sort fields.
 */
#include "grid/zevazaz.h"

#include "db/database.h"
#include "db/error.h"
#include "db/memory_data.h"
#include "db/query.h"
#include "db/sql_data_set.h"
#include "db/sql_text.h"
#include "db/table.h"
#include "grid/layout_reset.h"
#include "grid/order_by.h"
#include "grid/sort_store.h"
#include "grid/pzevazaz_form.h"
#include "grid/sql_table_name.h"
#include "ui/data_source.h"
#include "ui/guard.h"
#include "ui/message_box.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace grid {

namespace {

// The three tables run in parallel: entry i of each belongs to menu item i, and a shortcut of 0
// means none.
const char* const kCaptions[6] = {"Ricerca su campo Corrente", "Annulla ricerca", "Ricerca su chiave ",
                                  "Query", "Dimezza larghezza colonna", "Personalizza Griglia"};
const char* const kItemNames[6] = {"RicercaCampoCorrente", "AnnullaRicerca", "RicercaChiave",
                                   "Query", "DimezzaLarghezzaColonna", "PersonalizzaGriglia"};
const int kShortcuts[6] = {Qt::Key_F5, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8, Qt::Key_F9, 0};

// The kind of a data set, by its exact class: -1 for any other class.
int tipoDi(const db::DataSet* dataSet)
{
    // Compares the exact class name, so a subclass of any of these gets -1.
    const QLatin1String name(dataSet->metaObject()->className());
    if (name == QLatin1String("db::Query"))
        return kDatiQuery;
    if (name == QLatin1String("db::Table"))
        return kDatiTabella;
    if (name == QLatin1String("db::MemoryData"))
        return kDatiMemoria;
    return -1;
}

} // namespace

TZEVAzaz::TZEVAzaz(QWidget* parent, QMenu* hostMenu)
    : ui::DBGrid(parent)
{
    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("TimerRicerca"));
    // The timer is created stopped; each timeout runs eseguiRicerca.
    timer_->setInterval(1000);
    ui::connect(timer_, &QTimer::timeout, this, [this] { eseguiRicerca(); });
    Loaded(hostMenu);
}

TZEVAzaz::~TZEVAzaz()
{
    // The data set gets its own handlers back before the grid is gone, because the installed
    // lambdas capture this.
    restituisciGestori();
}

void TZEVAzaz::Loaded(QMenu* hostMenu)
{
    // With a host menu, the grid appends a separator and its items after the host's own; otherwise
    // it creates and owns a new menu.
    if (hostMenu) {
        menu_ = hostMenu;
        menu_->addSeparator()->setText(QStringLiteral("-"));
    } else {
        ownMenu_ = new QMenu(this);
        ownMenu_->setObjectName(QStringLiteral("MenuGriglia"));
        menu_ = ownMenu_;
    }
    ui::connect(menu_, &QMenu::aboutToShow, this, &TZEVAzaz::menuPopup);
    for (int i = 0; i < 6; ++i) {
        QAction* item = menu_->addAction(QString::fromUtf8(kCaptions[i]));
        item->setObjectName(QString::fromLatin1(kItemNames[i]));
        if (kShortcuts[i])
            item->setShortcut(QKeySequence(kShortcuts[i]));
        item->setShortcutVisibleInContextMenu(true);
        items_[i] = item;
    }
    // Item 2, the key search, is hidden and disabled and has no triggered connection.
    items_[2]->setVisible(false);
    items_[2]->setEnabled(false);
    ui::connect(items_[0], &QAction::triggered, this, &TZEVAzaz::RicercaCampoCorrente);
    ui::connect(items_[1], &QAction::triggered, this, &TZEVAzaz::AnnullaRicerca);
    ui::connect(items_[3], &QAction::triggered, this, &TZEVAzaz::apriQuery);
    ui::connect(items_[4], &QAction::triggered, this, &TZEVAzaz::dimezzaLarghezza);
    ui::connect(items_[5], &QAction::triggered, this, &TZEVAzaz::personalizzaGriglia);
    setPopupMenu(menu_);
    // The sort starts undecided, to be settled by the stored layout.
    sort_.reset();
    setReadOnly(true);
}

// --- menu ------------------------------------------------------------------------------

void TZEVAzaz::menuPopup()
{
    // The host's callback runs before aggiornaMenu, so the enabled states set below come last.
    if (OnPopupHost)
        OnPopupHost();
    aggiornaMenu();
}

void TZEVAzaz::aggiornaMenu()
{
    db::DataSet* shown = dataSource() ? dataSource()->dataSet() : nullptr;
    const bool attivo = shown && shown->active();
    const QList<QAction*> actions = menu_->actions();
    // Only the last five actions, items 1 to 5, follow whether the data set is open. Item 0 and
    // any host items keep their state unless the checks below disable them.
    for (int i = qMax(0, int(actions.size()) - 5); i < actions.size(); ++i)
        actions[i]->setEnabled(attivo);
    for (QAction* action : actions) {
        // Items are matched by caption, so a host item with the same text is affected too.
        if (!AbilitaRicercaCampo && action->text() == QLatin1String("Ricerca su campo Corrente"))
            action->setEnabled(false);
        if (action->text() == QLatin1String("Query")) {
            // Query is disabled only when no main table is known: for memory data, or for a query
            // whose base SQL names no quoted table after FROM.
            const bool senzaTabella = TabellaPrincipale.isEmpty()
                                      && (TipoTabella == kDatiMemoria || (TipoTabella == kDatiQuery && tabellaDaSQL(SQLIniziale).isEmpty()));
            if (senzaTabella)
                action->setEnabled(false);
        }
    }
}

void TZEVAzaz::dimezzaLarghezza()
{
    // Integer halving turns a width of 75 into 37.
    if (ui::GridColumn* col = column(selectedIndex()))
        col->setWidth(col->width() / 2);
}

void TZEVAzaz::personalizzaGriglia()
{
    ui::guarded([this] {
        // The layout on screen is saved first, so the dialog starts from it; CaricaAspettoGriglia
        // reads it back after the guarded block.
        SalvaAspettoGriglia();
        // Memory data without a settings database has no layout to edit.
        db::Database* database = databaseImpostazioni();
        if (!database)
            return;
        TPZEVAzazForm form(this, TabellaAspettoGriglia, CodiceProgetto, Utente, Situazione, database);
        form.setFont(font());
        form.setCaption(QStringLiteral("Personalizzazione Griglia"));
        // form stays on the stack for the whole ShowModal, so capturing it by reference holds for
        // the button's lifetime.
        ui::connect(form.ButtonAspettoBase, &QPushButton::clicked, &form, [this, &form] { AzzeraAspetto(*this, form); });
        form.ShowModal();
    });
    CaricaAspettoGriglia();
}

// --- binding -----------------------------------------------------------------------------

void TZEVAzaz::restituisciGestori()
{
    // Handlers are restored only if this grid installed them, so a data set of any other class
    // keeps its own.
    if (sorgente_ && agganciato_) {
        sorgente_->afterOpen = afterOpenPrecedente_;
        sorgente_->beforeOpen = beforeOpenPrecedente_;
    }
    if (sorgente_ && filtroInstallato_) {
        // The data set outlives the grid: it must not call back into it.
        sorgente_->onFilterRecord = filtroPrecedente_;
        // An open, filtered data set is filtered again under the restored filter.
        if (sorgente_->filtered() && sorgente_->active())
            ui::guarded([this] { sorgente_->refilter(); });
    }
    // Cleared in every case, so a later call, such as the destructor's, restores nothing a second
    // time.
    agganciato_ = false;
    afterOpenPrecedente_ = nullptr;
    beforeOpenPrecedente_ = nullptr;
    filtroInstallato_ = false;
    filtroPrecedente_ = nullptr;
}

void TZEVAzaz::setSorgenteDati(db::DataSet* dataSet)
{
    // A null argument rebinds the current data set, which reinstalls the handlers and reads the
    // settings again.
    db::DataSet* nuovo = dataSet ? dataSet : sorgente_.data();
    // The earlier handlers must go back before new ones are captured. Otherwise rebinding the same
    // set would save the grid's own lambdas as the earlier handlers, and calling them would
    // recurse.
    restituisciGestori();
    sorgente_ = nuovo;
    if (!nuovo)
        return;

    const int tipo = tipoDi(nuovo);
    // Only the three known classes get the hooks and a TipoTabella; for any other class,
    // TipoTabella keeps its earlier value.
    if (tipo >= 0) {
        TipoTabella = tipo;
        afterOpenPrecedente_ = nuovo->afterOpen;
        beforeOpenPrecedente_ = nuovo->beforeOpen;
        nuovo->afterOpen = [this](db::DataSet& ds) { afterOpen(ds); };
        nuovo->beforeOpen = [this](db::DataSet& ds) { beforeOpen(ds); };
        agganciato_ = true;
    }

    // Only empty table names take the defaults.
    if (TabellaAspettoGriglia.isEmpty())
        TabellaAspettoGriglia = QStringLiteral("STOASP1");
    if (TabellaPosizioneFinestre.isEmpty())
        TabellaPosizioneFinestre = QStringLiteral("STOPOS1");
    if (TabellaAspettoGriglie.isEmpty())
        TabellaAspettoGriglie = QStringLiteral("SETGRID");
    leggiImpostazioni();
}

db::Database* TZEVAzaz::databaseImpostazioni() const
{
    // An explicit DatabaseImpostazioni wins; otherwise an SQL data set's own database is used.
    if (DatabaseImpostazioni)
        return DatabaseImpostazioni;
    if (!sorgente_)
        return nullptr;
    // Memory data has no database: its settings need DatabaseImpostazioni.
    if (TipoTabella != kDatiMemoria)
        if (auto* sql = qobject_cast<db::SqlDataSet*>(sorgente_))
            return sql->database();
    return nullptr;
}

void TZEVAzaz::leggiImpostazioni()
{
    // A connection that never opened has no settings to give.
    if (db::Database* database = databaseImpostazioni(); database && database->connected())
        settings_ = leggiSetGrid(*database, TabellaAspettoGriglie, Utente, CodiceProgetto);
}

QStringList TZEVAzaz::campiIndicizzati() const
{
    QStringList campi;
    // Entries are taken in order until the first empty one. Spaces are removed first, so "A; ;B"
    // gives only A.
    for (QString entry : CampiIndicizzati.split(QLatin1Char(';'))) {
        entry.remove(QLatin1Char(' '));
        if (entry.isEmpty())
            break;
        campi << entry;
    }
    return campi;
}

void TZEVAzaz::ricostruisciIndicizzati()
{
    auto* table = qobject_cast<db::Table*>(sorgente_);
    if (!table)
        return;
    // Index definitions are refreshed first; each index's fields text is then joined to the others
    // with semicolons.
    table->updateIndexDefs();
    QStringList campi;
    for (const db::IndexDef& index : table->indexDefs())
        campi << index.fields;
    CampiIndicizzati = campi.join(QLatin1Char(';'));
}

void TZEVAzaz::selezionaCampoRicerca()
{
    // No search field leaves the selection as it is, and so does a name with no column.
    if (campoRicerca.isEmpty())
        return;
    if (ui::GridColumn* col = findColumn(campoRicerca))
        setSelectedIndex(col->index());
}

void TZEVAzaz::afterOpen(db::DataSet& dataSet)
{
    // The earlier handler runs first, then the grid's own work.
    if (afterOpenPrecedente_)
        afterOpenPrecedente_(dataSet);
    if (TipoTabella == kDatiQuery || TipoTabella == kDatiTabella) {
        // The rows read in beforeOpen are used once: std::exchange empties righeAperte_, so a
        // later load reads the table again.
        caricaAspetto(std::exchange(righeAperte_, std::nullopt));
        selezionaCampoRicerca();
    } else if (TipoTabella == kDatiMemoria) {
        selezionaCampoRicerca();
    }
    // A table's indexes are read again after every open, before the titles are coloured.
    if (TipoTabella == kDatiTabella)
        ricostruisciIndicizzati();
    if (TipoTabella == kDatiQuery || TipoTabella == kDatiTabella) {
        coloraIndicizzati();
        coloraOrdinamento();
    }
}

// --- titles ---------------------------------------------------------------------------------

void TZEVAzaz::coloraIndicizzati()
{
    // Names match without regard to case.
    const QStringList campi = campiIndicizzati();
    for (int i = 0; i < columnCount(); ++i) {
        ui::GridColumn* col = column(i);
        for (const QString& campo : campi)
            if (col->fieldName().toUpper() == campo.toUpper())
                col->setTitleColor(settings_.coloreCampiIndicizzati);
    }
}

void TZEVAzaz::coloraOrdinamento()
{
    if (sort_.modo == ModoOrdinamento::Singolo) {
        // Column indexes come from the stored layout, so they are checked against the current
        // column count.
        if (sort_.singola.colonna >= 0 && sort_.singola.colonna < columnCount())
            column(sort_.singola.colonna)->setTitleColor(settings_.coloreCampoOrdinamento);
    } else if (sort_.modo == ModoOrdinamento::Multiplo) {
        for (int k = 0; k < sort_.chiavi.size(); ++k) {
            const int colonna = sort_.chiavi[k].colonna;
            if (colonna < 0 || colonna >= columnCount())
                continue;
            // The first key takes the settings' sort colour, the second kColoreSecondaChiave, and
            // all later keys kColoreAltreChiavi.
            column(colonna)->setTitleColor(k == 0 ? settings_.coloreCampoOrdinamento
                                                  : k == 1 ? kColoreSecondaChiave : kColoreAltreChiavi);
        }
    }
}

void TZEVAzaz::coloraTitoli()
{
    // Titles are reset first, so the colours of an earlier sort do not remain.
    resetTitleColors();
    if (TipoTabella == kDatiQuery || TipoTabella == kDatiTabella)
        coloraIndicizzati();
    // The sort colour is applied last, so an indexed sort field shows the sort colour.
    coloraOrdinamento();
}

// --- layout -----------------------------------------------------------------------------------

void TZEVAzaz::CaricaAspettoGriglia()
{
    // nullopt makes caricaAspetto read the layout table itself.
    caricaAspetto(std::nullopt);
}

void TZEVAzaz::caricaAspetto(std::optional<QList<LayoutRow>> lette)
{
    if (!dataSource() || !sorgente_)
        return;
    // While the data set is closed, a query gets CondizioneRicerca appended to its SQL, and
    // nothing else is applied.
    if (!sorgente_->active()) {
        if (TipoTabella == kDatiQuery)
            if (auto* query = qobject_cast<db::Query*>(sorgente_))
                query->sql() << CondizioneRicerca;
        return;
    }
    // A table is ordered through its index field names, except while the search dialog is open.
    if (TipoTabella == kDatiTabella && sort_.modo == ModoOrdinamento::Singolo && !sort_.singola.campo.isEmpty() && !dialogoRicercaAperto)
        if (auto* table = qobject_cast<db::Table*>(sorgente_))
            table->setIndexFieldNames(sort_.singola.campo);

    db::Database* database = databaseImpostazioni();
    if (database) {
        // Rows handed over from beforeOpen are used as they are; otherwise they are read from the
        // layout table.
        const QList<LayoutRow> rows = lette ? std::move(*lette)
                                            : leggiAspetto(*database, TabellaAspettoGriglia, identita(), false);
        for (const LayoutRow& row : rows) {
            try {
                db::Field* field = sorgente_->fieldByName(row.nomeCampo);
                // Positions outside the field range are skipped.
                if (row.posizione < 0 || row.posizione >= sorgente_->fieldCount())
                    continue;
                sorgente_->moveField(field, row.posizione);
            } catch (const db::Error&) {
                // A field the data set no longer has: the other rows still apply.
            }
        }
        // Columns are synced after all the moves, so column(row.posizione) below names the moved
        // field.
        syncColumns();
        for (const LayoutRow& row : rows) {
            // A row of a field the data set no longer has would dress
            // another column in its caption: it is skipped here too.
            ui::GridColumn* col = column(row.posizione);
            if (!col || !sorgente_->findField(row.nomeCampo))
                continue;
            col->setWidth(row.larghezza);
            col->setTitle(row.nomeColonna);
            // 0 is the default colour, also for a column coloured before.
            if (row.coloreColonna != 0)
                col->setColor(row.coloreColonna);
            else
                col->resetColor();
            // A stored visibile of 0 hides the column; any other value shows it.
            col->setVisible(row.visibile != 0);
        }
    }

    if (sort_.modo == ModoOrdinamento::Singolo && !sort_.singola.campo.isEmpty()) {
        // Memory data is sorted in memory on the single key's field, passing whether its direction
        // differs from kAscending.
        if (TipoTabella == kDatiMemoria)
            if (auto* memory = qobject_cast<db::MemoryData*>(sorgente_))
                memory->sortOnFields(sort_.singola.campo, true, sort_.singola.direzione != kAscending);
        if (sort_.singola.colonna >= 0 && sort_.singola.colonna < columnCount())
            column(sort_.singola.colonna)->setTitleColor(settings_.coloreCampoOrdinamento);
    }
    // For a table, the indexes and both title colourings are refreshed at the end of every load.
    if (TipoTabella == kDatiTabella) {
        ricostruisciIndicizzati();
        coloraIndicizzati();
        coloraOrdinamento();
    }
}

void TZEVAzaz::SalvaAspettoGriglia()
{
    // Nothing is saved while the shown data set is absent or closed.
    if (!dataSource() || !dataSource()->dataSet() || !dataSource()->dataSet()->active())
        return;
    db::Database* database = databaseImpostazioni();
    if (!database)
        return;
    db::DataSet* dataSet = dataSource()->dataSet();
    syncColumns();
    QList<LayoutRow> nuove;
    for (int i = 0; i < dataSet->fieldCount(); ++i) {
        const db::Field* field = dataSet->field(i);
        const ui::GridColumn* col = column(i);
        LayoutRow row;
        row.nomeCampo = field->fieldName().toUpper();
        row.origine = field->origin().toUpper();
        row.posizione = i;
        // A field with no column is stored with width -1 and its display label.
        row.larghezza = col ? col->width() : -1;
        row.nomeColonna = col ? col->title() : field->displayLabel();
        row.coloreColonna = col && col->colorAssigned() ? col->color() : 0;
        // Only a column that exists and is hidden stores 0.
        row.visibile = col && !col->visible() ? 0 : 1;
        row.ordinamento = ordinamentoDelCampo(sort_, row.nomeCampo);
        nuove << row;
    }
    // When the rows now stored match the new ones and the sort, nothing is written.
    if (!aspettoCambiato(leggiAspetto(*database, TabellaAspettoGriglia, identita(), true), nuove, sort_))
        return;
    // Widths are raised to 0 only after the comparison, so a -1 is still compared as -1.
    for (LayoutRow& row : nuove)
        row.larghezza = std::max(row.larghezza, 0);
    riscriviAspetto(*database, TabellaAspettoGriglia, identita(), nuove);
}

// --- order of a query source --------------------------------------------------------------------

QString TZEVAzaz::espressioneDa(const QString& campo, const QString& origine) const
{
    // A computed field the host listed uses the decode at the same index: CampiPersonalizzati TOT
    // with decode A+B gives A+B for tot. Otherwise the origin is used, then the name.
    const int i = CampiPersonalizzati.indexOf(campo.toUpper());
    if (i >= 0 && i < CampiPersonalizzatiDecodifica.size())
        return CampiPersonalizzatiDecodifica[i];
    return origine.isEmpty() ? campo : origine;
}

void TZEVAzaz::leggiOrdinamento()
{
    // Cleared first, so rows from an earlier open are never applied to this one.
    righeAperte_.reset();
    db::Database* database = databaseImpostazioni();
    if (!database)
        return;
    // One read serves the sort now and the columns once the data is open.
    righeAperte_ = letturaAspetto_.leggi(*database, TabellaAspettoGriglia, identita());
    // The sort comes from the same rows, with computed fields resolved through espressioneDa.
    sort_ = ordinamentoDaRighe(*righeAperte_, sort_, [this](const QString& campo, const QString& origine) {
        return espressioneDa(campo, origine);
    });
}

QStringList TZEVAzaz::ordinaPerChiave(db::DataSet& dataSet)
{
    auto* query = qobject_cast<db::Query*>(&dataSet);
    // Only a query with a database gets ORDER BY lines.
    if (!query || !query->database())
        return {};
    const bool singola = sort_.modo == ModoOrdinamento::Singolo && !sort_.singola.campo.isEmpty();
    const bool chiavi = sort_.modo == ModoOrdinamento::Multiplo && !sort_.chiavi.isEmpty();
    if (singola || chiavi) {
        // Only keys the base query can order by: an origin of one of its
        // fields, or a computed field the host listed.
        QStringList usabili = originiColonne(*query->database(), SQLIniziale);
        for (int i = 0; i < CampiPersonalizzati.size() && i < CampiPersonalizzatiDecodifica.size(); ++i)
            usabili << CampiPersonalizzatiDecodifica[i];
        return ordineGriglia(sort_, usabili, false, true);
    }
    // With no stored sort, the main table's key order is used, except while the search dialog is
    // open.
    if (dialogoRicercaAperto)
        return {};
    return ordinePerChiave_.righe(*query->database(), TabellaPrincipale);
}

void TZEVAzaz::beforeOpen(db::DataSet& dataSet)
{
    if (beforeOpenPrecedente_)
        beforeOpenPrecedente_(dataSet);
    // The layout is read before every open, whatever the data set's kind.
    leggiOrdinamento();
    // ORDER BY lines are added only for a query, with OrderBy set and the search dialog closed.
    if (TipoTabella != kDatiQuery || !OrderBy || dialogoRicercaAperto)
        return;
    if (auto* query = qobject_cast<db::Query*>(&dataSet))
        query->sql() << ordinaPerChiave(dataSet);
}

} // namespace grid

#pragma once
// The data grid every list of the module uses: a read-only data-aware grid
// bound to a query, a table or memory data, with a per-user column layout
// kept in the layout table, colours and switches from the settings table,
// and a context menu with search, sort, personalisation and the query tool.
#include "db/dataset.h"
#include "grid/grid_settings.h"
#include "grid/layout_store.h"
#include "grid/order_by.h"
#include "grid/sort_state.h"
#include "ui/db_grid.h"

#include <QPointer>
#include <QStringList>
#include <functional>
#include <optional>

class QAction;
class QMenu;
class QTimer;

namespace db {
class Database;
class Table;
}

namespace grid {

// What kind of data set a grid shows: it decides how the grid sorts,
// searches and reads its settings. Stored in the grid's TipoTabella.
enum TipoDati : int { kDatiQuery = 0, kDatiTabella = 1, kDatiMemoria = 2 };

class TRZEVAzazForm;

// The refusal of a search or sort on a column a large table has no index for.
inline const QString kMessaggioNonIndicizzato = QStringLiteral(
    "Attenzione: Non è possibile eseguire la ricerca su un campo non indicizzato di una tabella di grandi dimensioni");

class TZEVAzaz : public ui::DBGrid {
    Q_OBJECT
public:
    // hostMenu: the host's context menu, which gets the grid's items after a
    // separator; without one the grid uses a menu of its own.
    explicit TZEVAzaz(QWidget* parent = nullptr, QMenu* hostMenu = nullptr);
    ~TZEVAzaz() override;

    // --- published properties -----------------------------------------------------
    QStringList SQLIniziale;
    bool TabellaPiccola = false;
    QString TabellaAspettoGriglia = QStringLiteral("STOASP1");
    db::Database* DatabaseImpostazioni = nullptr;
    int Situazione = 0;
    int Utente = 0;
    int TipoTabella = kDatiQuery; // a TipoDati; an int, as the host sets it
    int CodiceProgetto = 0;
    QString TabellaPosizioneFinestre = QStringLiteral("STOPOS1");
    QString TabellaAspettoGriglie = QStringLiteral("SETGRID");
    qint64 ColoreRecordSelezionato() const { return settings_.coloreRecordSelezionato; }
    QString CampiIndicizzati;
    db::DataSet* SorgenteDati() const { return sorgente_; }
    void setSorgenteDati(db::DataSet* dataSet);
    bool OrderBy = true;
    std::function<void(TZEVAzaz&)> OnInizioRicerca;
    std::function<void(TZEVAzaz&)> OnFineRicerca;
    // The host's action for a double click on a data row; the base signal
    // cellDoubleClicked is emitted as well.
    std::function<void()> OnDblClick;
    QPointer<db::DataSet> TabellaAppoggio;
    QStringList CampiPersonalizzati;
    QStringList CampiPersonalizzatiDecodifica;

    // --- public fields the host sets ---------------------------------------------
    QString TabellaPrincipale;
    QString DirectoryBin;
    QString FileIni;
    QString Ditta;
    QString DirectoryLavoro;
    bool AbilitaRicercaCampo = true;
    bool AzzeramentoAspetto = false;
    int Tag = 0;

    // --- operations -------------------------------------------------------------------
    void SalvaAspettoGriglia();
    void CaricaAspettoGriglia();
    // The search commands of the menu ("Ricerca su campo Corrente", F5, and
    // "Annulla ricerca", F6).
    void RicercaCampoCorrente();
    void AnnullaRicerca();
    // The search dialog while a field search is under way, else null.
    TRZEVAzazForm* dialogoRicerca() const { return dialogo_; }

    // The context menu (own or host's) and the grid's items in it.
    QMenu* menu() const { return menu_; }
    QAction* itemRicercaCampo() const { return items_[0]; }
    QAction* itemAnnullaRicerca() const { return items_[1]; }
    QAction* itemRicercaChiave() const { return items_[2]; }
    QAction* itemQuery() const { return items_[3]; }
    QAction* itemDimezza() const { return items_[4]; }
    QAction* itemPersonalizza() const { return items_[5]; }
    // The host menu's own on-popup handler, called first on every popup.
    std::function<void()> OnPopupHost;
    // Runs the popup rules now (as when the menu is about to show).
    void aggiornaMenu();

    // --- state other parts of the grid share -------------------------------------------
    const GridSettings& settings() const { return settings_; }
    SortState& ordinamento() { return sort_; }
    // The active search condition (a WHERE/AND line, or empty).
    QString CondizioneRicerca;
    // The field of the active search (empty when none) and whether its
    // dialog is open.
    QString campoRicerca;
    bool dialogoRicercaAperto = false;
    QTimer* timerRicerca() const { return timer_; }

    // The settings database: DatabaseImpostazioni, else the source's database.
    db::Database* databaseImpostazioni() const;
    GridIdentity identita() const { return {Situazione, Utente, CodiceProgetto}; }
    // The entries of CampiIndicizzati (blanks removed, up to the first empty one).
    QStringList campiIndicizzati() const;
    // Default title colours, then indexed and sort titles.
    void coloraTitoli();

protected:
    // A title double click sorts; a double click on a data row is the host's.
    void dblClick() override;

private:
    void Loaded(QMenu* hostMenu);
    void menuPopup();
    void dimezzaLarghezza();
    void personalizzaGriglia();
    // "Query" (F8): the query tool on the grid's main table, through the
    // entry the module installed (see query_hook.h).
    void apriQuery();
    void copiaInTabellaAppoggio(db::Table& appoggio);
    void afterOpen(db::DataSet& dataSet);
    void beforeOpen(db::DataSet& dataSet);
    // Gives the bound data set back every handler the grid installed.
    void restituisciGestori();
    void leggiImpostazioni();
    void selezionaCampoRicerca();
    void ricostruisciIndicizzati();
    void coloraIndicizzati();
    void coloraOrdinamento();
    // Lays the columns out from the stored rows: those given, or read now.
    void caricaAspetto(std::optional<QList<LayoutRow>> lette);
    QString espressioneDa(const QString& campo, const QString& origine) const;
    void leggiOrdinamento();
    QStringList ordinaPerChiave(db::DataSet& dataSet);

    // Sort (title double click).
    // False when the field may not be searched or sorted on: a large table
    // without an index on it.
    bool campoConsentito(const QString& campo) const;
    void applicaOrdinamento(int colonna, const QString& chiavi);

    // Field search: false when refused before its dialog opened.
    bool ricercaCampo();
    void modificaRicerca();
    void eseguiRicerca();
    void eseguiRicercaQuery();
    void eseguiRicercaFiltro();
    void invioRicerca();
    // A query source back on its base SQL, without the search condition.
    void riapriSenzaRicerca();
    void escRicerca();
    void ricercaGenerica();
    bool filtraRecord(db::DataSet& dataSet);
    void caricaDialogo(TRZEVAzazForm& dialogo);
    void salvaDialogo(TRZEVAzazForm& dialogo);

    QPointer<db::DataSet> sorgente_;
    db::DataSet::Handler afterOpenPrecedente_;
    db::DataSet::Handler beforeOpenPrecedente_;
    bool agganciato_ = false;  // the source runs our open handlers
    // The source's record filter before a search installed the grid's.
    std::function<bool(db::DataSet&)> filtroPrecedente_;
    bool filtroInstallato_ = false;
    GridSettings settings_;
    SortState sort_;
    // The layout rows read as the data set opened, for its afterOpen.
    std::optional<QList<LayoutRow>> righeAperte_;
    LetturaAspetto letturaAspetto_;
    OrdinePerChiave ordinePerChiave_;
    QMenu* menu_ = nullptr;
    QMenu* ownMenu_ = nullptr;
    QAction* items_[6] = {};
    QTimer* timer_ = nullptr;
    TRZEVAzazForm* dialogo_ = nullptr;  // owned by ricercaCampo while it runs
    QString espressioneRicerca_;
    int classeRicerca_ = 0;
    // What the record filter uses once the dialog has closed.
    QString testoRicerca_;
    int tipoRicerca_ = 0;
    bool upperRicerca_ = true;
};

} // namespace grid

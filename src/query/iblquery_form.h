#pragma once
// The query tool window: the condition grid on the query definition, the
// run through the generator, and the answer shown as a table or one record
// at a time. Modal; it works on the connection and main table it is given
// and owns everything else it uses (the definition, layout and record
// tables, the answer query, the generator and, when it is given a user
// number, a private working environment).
#include "db/memory_data.h"
#include "db/query.h"
#include "query/answer_sort.h"
#include "query/query_tables.h"
#include "ui/data_source.h"
#include "ui/form.h"

#include <QFont>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QWidget;

namespace db { class Database; class DataSet; }
namespace environment { class TTabXForm; }
namespace ui { class DBGrid; }

namespace query {

class TIBFQuerForm;

class TIBLQueryForm : public ui::Form {
    Q_OBJECT
public:
    // database and tabellaPrincipale (open on it) must outlive the window.
    // With a user number other than 0 the window makes a private working
    // environment for it.
    TIBLQueryForm(QWidget* owner, int utente, db::Database* database, const QString& ditta,
                  const QString& directoryLavoro, const QString& directoryBin, db::DataSet* tabellaPrincipale);
    ~TIBLQueryForm() override;

    QString Ditta;
    QString DirectoryLavoro;
    QString DirectoryBin;
    QString FileIni;
    bool Bloccata = false;
    bool Affiancata = false;
    bool ArchivioStorico = false;
    bool VistaRecord = false;
    // The printed report still matches the answer's layout; every change
    // of the answer grid's layout clears it.
    bool StampaAggiornata = false;
    // The widest value text of the last record view.
    int LarghezzaDato = 100;
    // Run at once and show the answer when the window activates.
    int ModoRitorno = 0;
    // The font printing starts from; the window owns it.
    QFont CarattereStampa;
    // What the print dialog was given and handed back last.
    QString TitoloStampa;
    QString NoteStampa;
    bool NumeraPagineStampa = true;
    // The report kind of the last print dialog (0 advanced, 1 simple, 2
    // through the template engine) and its page and memo choices.
    int TipoReportLST = 0;
    bool MemoEstesi = false;
    bool NumeraPagineLST = true;

    // The tool's own writes of definition rows, which the definition table
    // otherwise refuses.
    bool InScrittura() const { return TabIntTmp.InScrittura; }

    TTabIntTmp TabIntTmp;
    db::MemoryData TabAspRTmp;
    db::MemoryData TabRecTmp;
    db::Query TabRispTmp;
    ui::DataSource DataSource1;
    ui::DataSource DataSource2;
    std::unique_ptr<TIBFQuerForm> Generatore;

    QWidget* Panel1 = nullptr; // answer key hints
    QWidget* Panel2 = nullptr; // answer toolbar
    QWidget* Panel4 = nullptr; // condition buttons and hints
    QWidget* Panel5 = nullptr; // the grids' area
    ui::DBGrid* DBGrid1 = nullptr;
    ui::DBGrid* DBGrid2 = nullptr;
    QPushButton* ButtonEseguiInterrogazione = nullptr;
    QPushButton* ButtonSelezionaTutto = nullptr;
    QPushButton* ButtonDeselezionaTutto = nullptr;
    QPushButton* ButtonAggiungiT = nullptr;
    QPushButton* ButtonEliminaT = nullptr;
    QPushButton* ButtonElabAvanzate = nullptr;
    QPushButton* ButtonChiudi = nullptr;
    QPushButton* ButtonNumeroRecord = nullptr;
    QPushButton* ButtonFont = nullptr;
    QPushButton* ButtonCappotta = nullptr;
    QPushButton* ButtonSomma = nullptr;
    QPushButton* ButtonOrdina = nullptr;
    QPushButton* ButtonGrafico = nullptr;
    QPushButton* ButtonStampa = nullptr;
    QPushButton* ButtonEsporta = nullptr;
    QPushButton* ButtonRitornaQuery = nullptr;
    QPushButton* ButtonChiudi1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Precedente = nullptr;
    QAction* Successiva = nullptr;
    QAction* CopiaSql = nullptr;
    QAction* InserisciSomma = nullptr;

    // A parameter from the private environment, or else from the company's
    // section of "c:\windows\trevkan.ini".
    QString CaricaParametro(const QString& nome);
    environment::TTabXForm* AmbientePrivato() const { return ambiente_.get(); }
    // The connection the window works on, and its main table's name.
    db::Database* Database() const { return database_; }
    QString nomeTabellaPrincipale() const;
    void SettaggioControlli();
    bool inRisposta() const;

    // Condition grid.
    void SelezionaRigaInt();
    void SelezionaTutto(bool seleziona);
    void MettiParentesi();
    void InserisciNomeCampo();
    void InserisciRange();
    void InserisciValore();
    void EditorCondizione();

    // Runs the definition; true when the answer is shown.
    bool EseguiInterrogazione();
    void SettaFormRisposta();
    void RitornaQuery();

    // Answer.
    db::DataSet* Risposta() const;
    void NascondiColonna();
    void AspettoBase();
    void RaggruppaCifre();
    void MostraUnRecord(bool mostra);
    void NumeroRecord();
    // The font button: the answer grid's cells and titles in the chosen font.
    void ScegliFont();
    void CopiaSqlNelClipboard();
    void Chiudi();

protected:
    void formActivate() override;
    void formKeyUp(int& key, Qt::KeyboardModifiers modifiers) override;
    void formClose(ui::CloseAction& action) override;

private:
    void creaControlli();
    void creaPannelloCondizioni(QWidget* parent);
    void creaPannelloRisposta(QWidget* parent);
    void collega();
    void creaAmbientePrivato(int utente);
    void postaModifiche();
    void editaCondizione();
    void larghezzaCondizione();
    void larghezzaDato();
    void mostraRisposta(db::DataSet* dati);
    void mostraSuggerimentiRisposta(bool mostra);
    void titoliRisposta();
    void aspettoBaseCampi(db::DataSet& risposta);
    void spostaPulsantiVista(bool vista);
    void seguiCodici();
    void lasciaFuoco();
    QFont fontRisposta() const;

    db::Database* database_;
    db::DataSet* tabellaPrincipale_;
    std::unique_ptr<environment::TTabXForm> ambiente_;
    QLabel* suggerimenti_[3] = {};
    bool chiusuraInCorso_ = false;
    // The fields of the last answer, by number: the ones its column codes
    // were given for.
    std::vector<IdentitaCampo> campiCodici_;
};

} // namespace query

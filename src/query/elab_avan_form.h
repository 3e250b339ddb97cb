#pragma once
// TElabAvanForm ("Elaborazioni avanzate"): the menu behind the query tool's
// "Elab. a&vanzate". Each button checks the state of the query and either
// hands back its command and closes, or says why not and stays open; the
// query tool then runs the command (EseguiComandoElab).
#include "ui/form.h"

class QPushButton;

namespace db { class Database; class DataSet; }

namespace query {

class TTabIntTmp;

enum class ComandoElab {
    Nessuno,              // "Ch&iudi" or the window closed
    CampiVisibili,        // "&Campi visibili"
    BloccaQuery,          // "&Blocca Query"
    QueryAffiancata,      // "Affiancamento tramite UNION"
    TogliQueryAffiancata, // "&Togli query affiancata"
    PassaPrecedente,      // "Passa a query &precedente"
    PassaSuccessiva,      // "Passa a query &successiva"
    EliminaSuccessiva,    // "&Elimina query successiva"
};

// The command's text ("CampiVisibili", "BloccaQuery", ...); empty for
// Nessuno.
QString TestoComando(ComandoElab comando);

extern const QString kSoloArchivioStorico; // the chain commands without history mode

class TElabAvanForm : public ui::Form {
    Q_OBJECT
public:
    // livelloCatena and successiva describe the chain of queries (0 and
    // false in this module); affiancata and bloccata are the window's flags.
    TElabAvanForm(QWidget* owner, const QString& ditta, int livelloCatena, bool successiva, bool affiancata,
                  bool bloccata);

    // The command chosen; Nessuno until a button hands one back.
    ComandoElab Comando = ComandoElab::Nessuno;

    QPushButton* ButtonCampiVisibili;
    QPushButton* ButtonBloccaQuery;
    QPushButton* ButtonAggiungiQueryAffiancata;
    QPushButton* ButtonTogliQueryAffiancata;
    QPushButton* ButtonPassaPrecedente;
    QPushButton* ButtonPassaSuccessiva;
    QPushButton* ButtonEliminaSuccessiva;
    QPushButton* ButtonChiudi;

    void ButtonCampiVisibiliClick();
    void ButtonBloccaQueryClick();
    void ButtonAggiungiQueryAffiancataClick();
    void ButtonTogliQueryAffiancataClick();
    void ButtonPassaPrecedenteClick();
    void ButtonPassaSuccessivaClick();
    void ButtonEliminaSuccessivaClick();
    void ButtonChiudiClick();

private:
    // Closes with comando, or shows rifiuto and stays open when it is not
    // empty.
    void scegli(ComandoElab comando, const QString& rifiuto);

    int livelloCatena_;
    bool successiva_;
    bool affiancata_;
    bool bloccata_;
};

// Shows the menu as the query tool does (its add-a-part button captioned
// "Affiancamento tramite UNION") and returns the command chosen.
ComandoElab ScegliElaborazione(QWidget* owner, const QString& ditta, int livelloCatena, bool successiva,
                               bool affiancata, bool bloccata);

// Runs a command of the menu on the query tool's state: the visible-fields
// dialog, the lock dialog (BloccaQuery), adding a part, removing the last
// part after the question kConfermaTogliAffiancata, or the message
// kSoloArchivioStorico for the chain commands. database and
// tabellaPrincipale (a db::Table names the main table) are the query's; a
// pending edit of definizione is posted first. bloccata and affiancata are
// updated. True when the definition changed.
bool EseguiComandoElab(QWidget* owner, ComandoElab comando, TTabIntTmp& definizione, db::Database& database,
                       db::DataSet& tabellaPrincipale, const QString& ditta, bool& bloccata, bool& affiancata);

// The whole "Elab. a&vanzate": the menu (chain depth 0, not a successive
// query) and then the command it returned. Returns the command run.
ComandoElab ElaborazioniAvanzate(QWidget* owner, TTabIntTmp& definizione, db::Database& database,
                                 db::DataSet& tabellaPrincipale, const QString& ditta, bool& bloccata,
                                 bool& affiancata);

} // namespace query

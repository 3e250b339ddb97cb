/*
 * Builds the advanced-processing menu, whose buttons each check the query's lock, side-by-side and
 * chain state before handing back a command, and then runs the chosen command on the definition.
 * Every Click handler goes through scegli, which either shows a refusal and keeps the form open or
 * stores Comando and closes the form. ScegliElaborazione shows the form modally and returns
 * Comando. EseguiComandoElab posts any pending edit of the definition and dispatches to the
 * visible-fields, lock, union and remove-part routines. ElaborazioniAvanzate chains the two with
 * chain depth 0 and no successive query.
 */
#include "query/elab_avan_form.h"

#include "db/table.h"
#include "query/blocca_form.h"
#include "query/cam_vis_form.h"
#include "query/query_lock.h"
#include "query/query_tables.h"
#include "query/side_by_side.h"
#include "ui/guard.h"

#include <QPushButton>

namespace query {

const QString kSoloArchivioStorico = QStringLiteral("Operazione possibile solo in modalità Archivio Storico");

namespace {

const QString kBloccata = QStringLiteral("Attenzione: operazione non possibile, la Query è bloccata!");
const QString kSuccessiva = QStringLiteral("Attenzione: operazione non possibile, la Query è successiva!");
const QString kNonSuccessiva = QStringLiteral("Attenzione: operazione non possibile, la Query non è successiva!");
const QString kNessunaPrecedente = QStringLiteral("Attenzione: operazione non possibile, nessuna query precedente!");
const QString kNessunaSuccessiva =
    QStringLiteral("Attenzione: operazione non possibile, nessuna query successiva presente!");
const QString kQueryIniziale = QStringLiteral("Attenzione: operazione non possibile, query iniziale!");
const QString kQueryBloccataCatena = QStringLiteral("Attenzione: operazione non possibile, query bloccata!");

// Only an edit or insert in progress is posted; in any other state nothing is done.
void postaModifiche(TTabIntTmp& definizione)
{
    if (definizione.state() == db::DataSet::State::Edit || definizione.state() == db::DataSet::State::Insert)
        definizione.post();
}

} // namespace

// The trailing return covers values outside the enumeration, which a switch over an enum class can
// still receive through a cast.
QString TestoComando(ComandoElab comando)
{
    switch (comando) {
    case ComandoElab::Nessuno:
        return QString();
    case ComandoElab::CampiVisibili:
        return QStringLiteral("CampiVisibili");
    case ComandoElab::BloccaQuery:
        return QStringLiteral("BloccaQuery");
    case ComandoElab::QueryAffiancata:
        return QStringLiteral("QueryAffiancata");
    case ComandoElab::TogliQueryAffiancata:
        return QStringLiteral("TogliQueryAffiancata");
    case ComandoElab::PassaPrecedente:
        return QStringLiteral("PassaPrecedente");
    case ComandoElab::PassaSuccessiva:
        return QStringLiteral("PassaSuccessiva");
    case ComandoElab::EliminaSuccessiva:
        return QStringLiteral("EliminaSuccessiva");
    }
    return QString();
}

TElabAvanForm::TElabAvanForm(QWidget* owner, const QString& ditta, int livelloCatena, bool successiva,
                             bool affiancata, bool bloccata)
    : ui::Form(owner)
    , livelloCatena_(livelloCatena)
    , successiva_(successiva)
    , affiancata_(affiancata)
    , bloccata_(bloccata)
{
    setObjectName(QStringLiteral("ElabAvanForm"));
    setBorderStyle(ui::BorderStyle::Dialog);
    setPosition(ui::Position::ScreenCenter);
    setCaption(QStringLiteral("Elaborazioni avanzate - Ditta: ") + ditta);
    setClientSize(300, 336);

    // pulsante is a reference to one of the form's pointer members, so assigning voce.pulsante in
    // the loop fills that member.
    struct Voce {
        QPushButton*& pulsante;
        const char* nome;
        QString testo;
        void (TElabAvanForm::*gestore)();
    };
    const Voce voci[] = {
        {ButtonCampiVisibili, "ButtonCampiVisibili", QStringLiteral("&Campi visibili"),
         &TElabAvanForm::ButtonCampiVisibiliClick},
        {ButtonBloccaQuery, "ButtonBloccaQuery", QStringLiteral("&Blocca Query"),
         &TElabAvanForm::ButtonBloccaQueryClick},
        {ButtonAggiungiQueryAffiancata, "ButtonAggiungiQueryAffiancata", QStringLiteral("&Aggiungi query affiancata"),
         &TElabAvanForm::ButtonAggiungiQueryAffiancataClick},
        {ButtonTogliQueryAffiancata, "ButtonTogliQueryAffiancata", QStringLiteral("&Togli query affiancata"),
         &TElabAvanForm::ButtonTogliQueryAffiancataClick},
        {ButtonPassaPrecedente, "ButtonPassaPrecedente", QStringLiteral("Passa a query &precedente"),
         &TElabAvanForm::ButtonPassaPrecedenteClick},
        {ButtonPassaSuccessiva, "ButtonPassaSuccessiva", QStringLiteral("Passa a query &successiva"),
         &TElabAvanForm::ButtonPassaSuccessivaClick},
        {ButtonEliminaSuccessiva, "ButtonEliminaSuccessiva", QStringLiteral("&Elimina query successiva"),
         &TElabAvanForm::ButtonEliminaSuccessivaClick},
        {ButtonChiudi, "ButtonChiudi", QStringLiteral("Ch&iudi"), &TElabAvanForm::ButtonChiudiClick},
    };
    // Buttons stack from y=14, 38 apart, with a step of 50 after Togli and Elimina: Campi 14,
    // Blocca 52, Aggiungi 90, Togli 128, Precedente 178, Successiva 216, Elimina 254, Chiudi 304,
    // ending at 334 inside the 336 client height.
    int alto = 14;
    for (const Voce& voce : voci) {
        voce.pulsante = new QPushButton(voce.testo, this);
        voce.pulsante->setObjectName(QLatin1String(voce.nome));
        voce.pulsante->setGeometry(30, alto, 240, 30);
        ui::connect(voce.pulsante, &QPushButton::clicked, this, voce.gestore);
        // The chain commands and the close button stand apart.
        alto += voce.pulsante == ButtonTogliQueryAffiancata || voce.pulsante == ButtonEliminaSuccessiva ? 50 : 38;
    }
    // Chiudi is the cancel button; its handler gives Nessuno, which scegli turns into mrCancel.
    setCancelButton(ButtonChiudi);
}

void TElabAvanForm::scegli(ComandoElab comando, const QString& rifiuto)
{
    // A refusal clears any earlier choice and leaves the form open, so the user can pick another
    // button.
    if (!rifiuto.isEmpty()) {
        Comando = ComandoElab::Nessuno;
        ui::messageBox(rifiuto, ui::MessageKind::Warning, ui::ButtonOk, this);
        return;
    }
    Comando = comando;
    // Nessuno closes with mrCancel, and every other command closes with mrOk.
    setModalResult(comando == ComandoElab::Nessuno ? ui::mrCancel : ui::mrOk);
}

void TElabAvanForm::ButtonCampiVisibiliClick()
{
    // The lock is checked first, so a locked successive query gets kBloccata.
    scegli(ComandoElab::CampiVisibili, bloccata_ ? kBloccata : successiva_ ? kSuccessiva : QString());
}

void TElabAvanForm::ButtonBloccaQueryClick()
{
    // Refused only when the query already has a side-by-side part.
    scegli(ComandoElab::BloccaQuery, affiancata_ ? kQueryAffiancataBlocco : QString());
}

void TElabAvanForm::ButtonAggiungiQueryAffiancataClick()
{
    // A part can be added only to a locked query.
    scegli(ComandoElab::QueryAffiancata, bloccata_ ? QString() : kQueryDeveEssereBloccata);
}

void TElabAvanForm::ButtonTogliQueryAffiancataClick()
{
    // Refused when there is no side-by-side part to remove.
    scegli(ComandoElab::TogliQueryAffiancata, affiancata_ ? QString() : kQuerySenzaAffiancamento);
}

void TElabAvanForm::ButtonPassaPrecedenteClick()
{
    QString rifiuto;
    // Level 0 is checked only for a successive query; with the values ElaborazioniAvanzate passes
    // (level 0, not successive) this always refuses with kNonSuccessiva.
    if (!successiva_)
        rifiuto = kNonSuccessiva;
    else if (livelloCatena_ == 0)
        rifiuto = kNessunaPrecedente;
    scegli(ComandoElab::PassaPrecedente, rifiuto);
}

void TElabAvanForm::ButtonPassaSuccessivaClick()
{
    // No check here: this command is answered later, by EseguiComandoElab.
    scegli(ComandoElab::PassaSuccessiva, QString());
}

void TElabAvanForm::ButtonEliminaSuccessivaClick()
{
    QString rifiuto;
    // Checked in order: no successive query, then the initial query, then a lock. For example,
    // level 2, successive and locked gives kQueryBloccataCatena.
    if (!successiva_)
        rifiuto = kNessunaSuccessiva;
    else if (livelloCatena_ == 0)
        rifiuto = kQueryIniziale;
    else if (bloccata_)
        rifiuto = kQueryBloccataCatena;
    scegli(ComandoElab::EliminaSuccessiva, rifiuto);
}

void TElabAvanForm::ButtonChiudiClick()
{
    scegli(ComandoElab::Nessuno, QString());
}

ComandoElab ScegliElaborazione(QWidget* owner, const QString& ditta, int livelloCatena, bool successiva,
                               bool affiancata, bool bloccata)
{
    TElabAvanForm menu(owner, ditta, livelloCatena, successiva, affiancata, bloccata);
    // The new caption has no "&", so this button loses its keyboard mnemonic.
    menu.ButtonAggiungiQueryAffiancata->setText(QStringLiteral("Affiancamento tramite UNION"));
    menu.ShowModal();
    // Comando is Nessuno unless a button's handler accepted a command.
    return menu.Comando;
}

bool EseguiComandoElab(QWidget* owner, ComandoElab comando, TTabIntTmp& definizione, db::Database& database,
                       db::DataSet& tabellaPrincipale, const QString& ditta, bool& bloccata, bool& affiancata)
{
    // Posting before the switch means that even Nessuno and the chain commands leave no edit
    // pending.
    postaModifiche(definizione);
    switch (comando) {
    case ComandoElab::Nessuno:
        return false;
    case ComandoElab::CampiVisibili: {
        // scrittura is held exactly while CampiVisibili runs; the braces end its scope before the
        // next case.
        TTabIntTmp::Scrittura scrittura(definizione);
        return CampiVisibili(owner, definizione, database, tabellaPrincipale, ditta);
    }
    case ComandoElab::BloccaQuery:
        return BloccaQuery(owner, definizione, ditta, bloccata);
    case ComandoElab::QueryAffiancata: {
        // Only a db::Table gives a name; any other data set hands AggiungiUnioneQuery an empty
        // table name.
        const auto* tabella = qobject_cast<const db::Table*>(&tabellaPrincipale);
        return AggiungiUnioneQuery(definizione, tabella ? tabella->tableName() : QString(), affiancata, owner);
    }
    case ComandoElab::TogliQueryAffiancata:
        // Any answer but OK leaves the parts untouched and returns false.
        if (ui::messageBox(kConfermaTogliAffiancata, ui::MessageKind::Confirmation, ui::ButtonOk | ui::ButtonCancel,
                           owner)
            != ui::mrOk)
            return false;
        return EliminaUltimaQueryAffiancata(definizione, affiancata, owner);
    case ComandoElab::PassaPrecedente:
    case ComandoElab::PassaSuccessiva:
    case ComandoElab::EliminaSuccessiva:
        // History mode is always off in this module: the chain has one query.
        ui::messageBox(kSoloArchivioStorico, ui::MessageKind::Information, ui::ButtonOk, owner);
        return false;
    }
    return false;
}

ComandoElab ElaborazioniAvanzate(QWidget* owner, TTabIntTmp& definizione, db::Database& database,
                                 db::DataSet& tabellaPrincipale, const QString& ditta, bool& bloccata,
                                 bool& affiancata)
{
    postaModifiche(definizione);
    // Depth 0 and successiva false are fixed here, so in this menu Passa precedente and Elimina
    // successiva are always refused with their not-successive messages.
    const ComandoElab comando = ScegliElaborazione(owner, ditta, 0, false, affiancata, bloccata);
    // The result is dropped: callers learn which command was chosen, not whether the definition
    // changed.
    EseguiComandoElab(owner, comando, definizione, database, tabellaPrincipale, ditta, bloccata, affiancata);
    return comando;
}

} // namespace query

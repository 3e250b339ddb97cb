/*
 * Runs the query tool's add-table and remove-table flows. Each first posts any pending edit of the
 * definition and refuses a locked query. Adding hands the definition to TIBAggForm under the
 * tool's write mark. Removing takes the chosen header from TEliminaForm, refuses it when another
 * table links through it, asks for confirmation and deletes its rows through EliminaRigheTabella.
 */
#include "query/join_dialogs.h"

#include "db/table.h"
#include "query/elimina_form.h"
#include "query/ibagg_form.h"
#include "query/joined_tables.h"
#include "query/query_tables.h"
#include "ui/message_box.h"

namespace query {

const QString kQueryBloccataJoin = QStringLiteral("Attenzione: operazione non possibile, la Query è bloccata!");
// The sentence goes on on a second line.
const QString kCancellazioneImpossibile = QStringLiteral(
    "Cancellazione Impossibile: la tabella da eliminare\nha un collegamento con una tabella presente nella query!");
const QString kConfermaEliminazione = QStringLiteral("Elimino la tabella e gli elementi ad essa collegata?");

namespace {

// Posting comes first, so the dialogs see the grid's last edit; it happens even when the query is
// locked.
void postaModifiche(TTabIntTmp& definizione)
{
    if (definizione.state() == db::DataSet::State::Edit || definizione.state() == db::DataSet::State::Insert)
        definizione.post();
}

} // namespace

bool AggiungiTabella(QWidget* owner, TTabIntTmp& definizione, db::Database& database,
                     db::DataSet& tabellaPrincipale, const QString& ditta, bool bloccata)
{
    postaModifiche(definizione);
    if (bloccata) {
        ui::messageBox(kQueryBloccataJoin, ui::MessageKind::Warning, ui::ButtonOk, owner);
        return false;
    }
    // A main table that is not a db::Table gives the dialog an empty name.
    const auto* tabella = qobject_cast<const db::Table*>(&tabellaPrincipale);
    // The mark lasts until the dialog returns, so the definition table accepts the rows the dialog
    // writes.
    TTabIntTmp::Scrittura scrittura(definizione);
    TIBAggForm dialogo(owner, ditta, database, tabella ? tabella->tableName() : QString(), definizione);
    dialogo.ShowModal();
    return dialogo.Scelta == 1;
}

bool EliminaTabella(QWidget* owner, TTabIntTmp& definizione, bool bloccata)
{
    postaModifiche(definizione);
    if (bloccata) {
        ui::messageBox(kQueryBloccataJoin, ui::MessageKind::Warning, ui::ButtonOk, owner);
        return false;
    }
    QString scelta;
    {
        TEliminaForm dialogo(owner, definizione);
        dialogo.ShowModal();
        if (dialogo.Scelta != 1)
            return false;
        scelta = dialogo.TabellaScelta();
    }
    // An empty choice is treated like Cancel.
    if (scelta.isEmpty())
        return false;
    if (CollegataTramite(definizione, scelta)) {
        ui::messageBox(kCancellazioneImpossibile, ui::MessageKind::Warning, ui::ButtonOk, owner);
        return false;
    }
    if (ui::messageBox(kConfermaEliminazione, ui::MessageKind::Confirmation, ui::ButtonOk | ui::ButtonCancel, owner)
        != ui::mrOk)
        return false;
    return EliminaRigheTabella(definizione, scelta) > 0;
}

} // namespace query

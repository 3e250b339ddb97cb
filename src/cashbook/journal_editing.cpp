// New, edit, store, cancel and delete of journal movements, and the
// running balance after each change.
#include "cashbook/journal_position.h"
#include "cashbook/journal_writes.h"
#include "cashbook/typed_values.h"
#include "cashbook/vrunpnota_form.h"
#include "cashbook/vrunpnota_frames.h"
#include "db/error.h"
#include "db/field.h"
#include "db/transaction.h"
#include "grid/zevazaz.h"
#include "os/format_settings.h"
#include "ui/guard.h"
#include "ui/message_box.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

namespace cashbook {

namespace {

void messaggio(const QString& text)
{
    ui::messageBox(text, ui::MessageKind::Plain, ui::ButtonOk);
}

void errore(const QString& text)
{
    ui::messageBox(text, ui::MessageKind::Error, ui::ButtonOk);
}

// Runs a write of the journal: false when it failed, after the user has
// been told (a lock held by someone else with the lock message, anything
// else with `fallita`).
bool scritturaRiuscita(const std::function<void()>& scrittura, const QString& fallita)
{
    try {
        scrittura();
        return true;
    } catch (const db::Error& error) {
        // A lock conflict gets the shared lock message alone, without `fallita` or the database's
        // text.
        if (error.isLockConflict())
            ui::messageBox(ui::kMessaggioBlocco, ui::MessageKind::Warning);
        else
            errore(fallita + QLatin1Char('\n') + db::userText(error));
    } catch (const std::exception&) {
        // Any other exception reports only `fallita`, with no detail.
        errore(fallita);
    }
    return false;
}

// Calls `action` on every key release of `edit`.
class KeyRelease : public QObject {
public:
    // Parented to the edit, so the filter is deleted with it and the bare new in collegaModifica
    // needs no matching delete.
    KeyRelease(QObject* edit, std::function<void()> action)
        : QObject(edit)
        , action_(std::move(action))
    {
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyRelease)
            action_();
        // Returning false lets the key release reach the edit as usual; the text has already
        // changed on the key press, so the action sees the new value.
        return false;
    }

private:
    std::function<void()> action_;
};

} // namespace

void TVrunPNotaForm::collegaModifica()
{
    TVrunPNotaEdit1Frame* browse = VrunPNotaEdit1Frame1;
    TVrunPNotaEdit2Frame* edit = VrunPNotaEdit2Frame1;
    ui::connect(browse->ButtonNuovo, &QPushButton::clicked, this, &TVrunPNotaForm::VrunPNotaEdit1Frame1ButtonNuovoClick);
    ui::connect(browse->ButtonEditX, &QPushButton::clicked, this, &TVrunPNotaForm::VrunPNotaEdit1Frame1ButtonEditXClick);
    ui::connect(browse->ButtonElimina, &QPushButton::clicked, this, &TVrunPNotaForm::VrunPNotaEdit1Frame1ButtonEliminaClick);
    ui::connect(browse->ButtonImportFile, &QPushButton::clicked, this, &TVrunPNotaForm::VrunPNotaEdit1Frame1ButtonImportFileClick);
    ui::connect(edit->ButtonMemorizza, &QPushButton::clicked, this, &TVrunPNotaForm::VrunPNotaEdit2Frame1ButtonMemorizzaClick);
    ui::connect(edit->ButtonAnnula, &QPushButton::clicked, this, &TVrunPNotaForm::VrunPNotaEdit2Frame1ButtonAnnulaClick);

    // The field typed in is passed first, so it decides which other amount is cleared.
    new KeyRelease(edit->EditEntrata, [this, edit] { regolaImporti(edit->EditEntrata, edit->EditUscita); });
    new KeyRelease(edit->EditUscita, [this, edit] { regolaImporti(edit->EditUscita, edit->EditEntrata); });
    // Each lambda has the field as its context object, so the connection ends when that field is
    // destroyed.
    ui::connect(edit->ButtonID, &QPushButton::clicked, edit->EditID, [edit] { edit->EditID->setFocus(); });
    ui::connect(edit->ButtonData, &QPushButton::clicked, edit->EditData, [edit] {
        // The date button fills in today's date in the text form os::dateToText writes, then
        // focuses the field.
        edit->EditData->setText(os::dateToText(QDate::currentDate()));
        edit->EditData->setFocus();
    });
    ui::connect(edit->ButtonDescrizione, &QPushButton::clicked, edit->EditDescrizione, [edit] { edit->EditDescrizione->setFocus(); });
    ui::connect(edit->ButtonEntrata, &QPushButton::clicked, edit->EditEntrata, [edit] {
        // A disabled amount (the other one holds a value) is not focused.
        if (edit->EditEntrata->isEnabled())
            edit->EditEntrata->setFocus();
    });
    ui::connect(edit->ButtonUscita, &QPushButton::clicked, edit->EditUscita, [edit] {
        if (edit->EditUscita->isEnabled())
            edit->EditUscita->setFocus();
    });
    ui::connect(edit->ButtonProgressivo, &QPushButton::clicked, edit->EditProgressivo, [edit] { edit->EditProgressivo->setFocus(); });
}

void TVrunPNotaForm::regolaImporti(QLineEdit* importo, QLineEdit* altro)
{
    // A movement loaded with both amounts keeps them both until the user
    // changes one of them: a key that changes nothing (Tab landing in the
    // field, an arrow) must not throw the other away.
    if (importiCaricati_) {
        TVrunPNotaEdit2Frame* edit = VrunPNotaEdit2Frame1;
        if (edit->EditEntrata->text() == importiCaricati_->first && edit->EditUscita->text() == importiCaricati_->second)
            return;
        importiCaricati_.reset();
    }
    // Example: typing 12 in Entrata clears and disables Uscita; deleting the 12 again re-enables
    // Uscita, which stays empty.
    if (!importo->text().isEmpty()) {
        altro->clear();
        altro->setEnabled(false);
    } else {
        altro->setEnabled(true);
    }
}

void TVrunPNotaForm::abilitaImporti()
{
    TVrunPNotaEdit2Frame* edit = VrunPNotaEdit2Frame1;
    const bool entrata = !edit->EditEntrata->text().isEmpty();
    const bool uscita = !edit->EditUscita->text().isEmpty();
    // Only Entrata filled disables Uscita, only Uscita filled disables Entrata; both empty or both
    // filled leave both enabled.
    edit->EditEntrata->setEnabled(!uscita || entrata);
    edit->EditUscita->setEnabled(!entrata || uscita);
    // Reset first so a pair from an earlier movement never lingers; only a movement with both
    // amounts records a new pair, which regolaImporti then protects.
    importiCaricati_.reset();
    if (entrata && uscita)
        importiCaricati_ = std::pair{edit->EditEntrata->text(), edit->EditUscita->text()};
}

void TVrunPNotaForm::modoNuovo()
{
    ModoEdit = kNuovoMovimento;
    GridPNota->setEnabled(false);
    NotebookPNota->setCurrentIndex(1);
    TVrunPNotaEdit2Frame* edit = VrunPNotaEdit2Frame1;
    // The movement's row is written only by the store, with its balances:
    // until then it exists in the edit frame alone.
    const bool riga = ui::guarded([&] { edit->EditID->setText(env().ValoreGeneratore(QStringLiteral("IDVRUNPNOTACOUNTER"))); });
    // If the generator could not be read, the form goes back to browsing and the fields are left
    // as they were.
    if (!riga) {
        ModoEdit = kConsultazione;
        GridPNota->setEnabled(true);
        NotebookPNota->setCurrentIndex(0);
        return;
    }
    for (QLineEdit* e : {edit->EditData, edit->EditDescrizione, edit->EditEntrata, edit->EditUscita, edit->EditProgressivo})
        e->clear();
    // With every field empty, both amounts are enabled and no loaded pair is kept.
    abilitaImporti();
    edit->EditData->setFocus();
}

void TVrunPNotaForm::modoModifica()
{
    ModoEdit = kModificaMovimento;
    GridPNota->setEnabled(false);
    NotebookPNota->setCurrentIndex(1);
    TVrunPNotaEdit2Frame* edit = VrunPNotaEdit2Frame1;
    // Without an open, non-empty journal, every field is emptied and no date is remembered.
    const bool riga = QueryPNota.active() && !QueryPNota.isEmpty();
    auto testo = [&](const char* name) {
        return riga ? QueryPNota.fieldByName(QLatin1String(name))->asString() : QString();
    };
    edit->EditID->setText(testo("ID"));
    edit->EditData->setText(testo("DATA"));
    dataCaricata_.reset();
    // The date is kept only when the row has one; confermaPeriodoChiuso compares the typed date
    // with it.
    if (riga && !QueryPNota.fieldByName(QStringLiteral("DATA"))->isNull())
        dataCaricata_ = QueryPNota.fieldByName(QStringLiteral("DATA"))->asDate();
    edit->EditDescrizione->setText(testo("DESCRIZIONE"));
    edit->EditEntrata->setText(testo("ENTRATA"));
    edit->EditUscita->setText(testo("USCITA"));
    edit->EditProgressivo->setText(testo("PROGRESSIVO"));
    abilitaImporti();
    edit->EditData->setFocus();
}

void TVrunPNotaForm::VrunPNotaEdit2Frame1ButtonMemorizzaClick()
{
    TVrunPNotaEdit2Frame* edit = VrunPNotaEdit2Frame1;
    MovimentoDaMemorizzare movimento;
    movimento.id = edit->EditID->text();
    movimento.conto = ContoCorrente;
    movimento.descrizione = edit->EditDescrizione->text();
    // Only amounts that are blank after trimming are rejected here; their content is checked
    // below.
    if (edit->EditEntrata->text().trimmed().isEmpty() && edit->EditUscita->text().trimmed().isEmpty()) {
        messaggio(QStringLiteral("Specificare un entrata o un uscita"));
        return;
    }
    // The date is checked before the amounts, so when both are wrong only the date is reported.
    if (!os::textToDate(edit->EditData->text(), movimento.data)) {
        messaggio(QStringLiteral("Specificare una data valida"));
        riprendiCampo(edit->EditData);
        return;
    }
    const std::pair<QLineEdit*, QString*> importi[] = {{edit->EditEntrata, &movimento.entrata},
                                                       {edit->EditUscita, &movimento.uscita}};
    // importoDigitato turns each amount into its SQL text; the first one it rejects gets the
    // warning and the focus, and nothing is written.
    for (const auto& [campo, sql] : importi) {
        QString errore;
        if (!importoDigitato(campo == edit->EditEntrata ? QStringLiteral("Entrata") : QStringLiteral("Uscita"),
                             campo->text(), *sql, errore)) {
            ui::messageBox(errore, ui::MessageKind::Warning, ui::ButtonOk);
            riprendiCampo(campo);
            return;
        }
    }
    // Asked only once every field is valid, so a refusal leaves the edit frame open with the
    // values kept.
    if (!confermaPeriodoChiuso(movimento.data))
        return;
    // Taken before the write and the return to browsing; it is used only for an edited movement.
    const db::Bookmark segno = QueryPNota.bookmark();
    const bool nuovo = ModoEdit == kNuovoMovimento;
    // Nothing was written on failure: the edit frame keeps what the user typed.
    if (!scritturaRiuscita([&] { memorizzaMovimento(env().IBDatabase1, movimento, nuovo); },
                           QStringLiteral("Errore interno: impossibile salvare il record")))
        return;
    SettaggioInterfaccia(kConsultazione);
    // A new movement is found by its ID wherever its date puts it; an edited one goes back to the
    // row position it had.
    if (nuovo)
        vaiAlMovimento(QueryPNota, movimento.id);
    else
        vaiAllaPosizione(QueryPNota, segno);
}

void TVrunPNotaForm::riprendiCampo(QLineEdit* campo)
{
    // Selecting the whole text lets the user retype the rejected value at once.
    campo->setFocus();
    campo->selectAll();
}

bool TVrunPNotaForm::confermaPeriodoChiuso(const QDate& data)
{
    // Moving a movement within the closed period, or changing one there,
    // is the host's bookkeeping: only a movement that enters it is asked.
    if (ModoEdit == kModificaMovimento && dataCaricata_ && *dataCaricata_ == data)
        return true;
    // No block date means the account has no closed period, so nothing is asked.
    const std::optional<QDate> blocco = leggiDataBlocco(env().IBDatabase1, env().IBTransaction1, ContoCorrente);
    // A date equal to the block date counts as closed and is asked about; only a later date
    // passes.
    if (!blocco || data > *blocco)
        return true;
    const QString domanda = QStringLiteral("La data %1 è nel periodo chiuso del conto (fino al %2): il movimento non "
                                           "avrà un saldo progressivo. Memorizzare comunque?")
                                .arg(os::dateToText(data), os::dateToText(*blocco));
    // Only Yes goes on to store; No, or closing the box, returns false and keeps the edit frame
    // open.
    return ui::messageBox(domanda, ui::MessageKind::Confirmation, ui::ButtonYes | ui::ButtonNo) == ui::mrYes;
}

void TVrunPNotaForm::VrunPNotaEdit2Frame1ButtonAnnulaClick()
{
    // A new movement exists only in the edit frame until it is stored:
    // cancelling leaves nothing behind but the generator's step.
    const db::Bookmark segno = QueryPNota.bookmark();
    SettaggioInterfaccia(kConsultazione);
    // When the journal has no row at that position now, vaiAllaPosizione returns false and nothing
    // more is done.
    vaiAllaPosizione(QueryPNota, segno);
}

void TVrunPNotaForm::VrunPNotaEdit1Frame1ButtonEliminaClick()
{
    // An inactive journal counts as empty.
    if (!QueryPNota.active() || QueryPNota.isEmpty()) {
        ui::messageBox(QStringLiteral("La tabella è vuota"), ui::MessageKind::Warning, ui::ButtonOk);
        return;
    }
    // The ID is read before asking, while the selected row is still current.
    const QString id = QueryPNota.fieldByName(QStringLiteral("ID"))->asString();
    if (ui::messageBox(QStringLiteral("Eliminare il record selezionato?"), ui::MessageKind::Confirmation,
                       ui::ButtonYes | ui::ButtonNo) != ui::mrYes)
        return;
    const db::Bookmark segno = QueryPNota.bookmark();
    if (!scritturaRiuscita([&] { eliminaMovimento(env().IBDatabase1, id, ContoCorrente); },
                           QStringLiteral("Errore interno: impossibile eliminare il record selezionato")))
        return;
    QueryPNota.close();
    // Reopened so the deleted row leaves the grid.
    QueryPNota.open();
    // Deleting the last row leaves its position past the end, so the new last row becomes current
    // instead.
    if (!vaiAllaPosizione(QueryPNota, segno))
        vaiAllUltimoMovimento(QueryPNota);
}

void TVrunPNotaForm::CalcolaProressivi(const QString& conto)
{
    // Only delegates to ricalcolaConto on the environment's database; no refresh of the journal
    // happens here.
    ricalcolaConto(env().IBDatabase1, conto);
}

} // namespace cashbook

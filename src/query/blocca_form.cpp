/*
 * Runs the lock and unlock dialog over a query definition. BloccaQuery commits any pending edit
 * and refuses side-by-side definitions. Otherwise it shows TBloccaQForm inside a write scope with
 * the display suspended, then compares the definition rows before and after to report whether
 * anything changed. The dialog reads the current lock state and the stored cifrata value once, in
 * its constructor, through LeggiBlocco; after that the checkboxes and key panel follow the user's
 * clicks. OK works out the wanted state from the two checkboxes and passes it to CambiaBlocco,
 * with the typed key and the acceptance flag. ScriviCambioBlocco writes the result, and its
 * bloccata flag becomes the dialog's Bloccata.
 */
#include "query/blocca_form.h"

#include "query/query_tables.h"
#include "query/visible_fields.h"
#include "ui/guard.h"
#include "ui/windows_color.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <algorithm>

namespace query {

namespace {

// Commits a pending edit or insert of the definition before it is read; in any other state nothing
// is done.
void postaModifiche(TTabIntTmp& definizione)
{
    if (definizione.state() == db::DataSet::State::Edit || definizione.state() == db::DataSet::State::Insert)
        definizione.post();
}

} // namespace

TBloccaQForm::TBloccaQForm(QWidget* owner, const QString& ditta, TTabIntTmp& definizione, bool bloccata)
    : ui::Form(owner)
    , Bloccata(bloccata)
    , definizione_(definizione)
{
    setObjectName(QStringLiteral("BloccaQForm"));
    setBorderStyle(ui::BorderStyle::Dialog);
    setPosition(ui::Position::ScreenCenter);
    setCaption(QStringLiteral("Elaborazione Blocco/Sblocco query - Ditta: ") + ditta);
    setClientSize(340, 190);

    CheckBoxBloccata = new QCheckBox(QStringLiteral("Query bloccata"), this);
    CheckBoxBloccata->setObjectName(QStringLiteral("CheckBoxBloccata"));
    CheckBoxBloccata->setGeometry(20, 16, 300, 22);

    CheckBoxChiave = new QCheckBox(QStringLiteral("Blocco con chiave"), this);
    CheckBoxChiave->setObjectName(QStringLiteral("CheckBoxChiave"));
    CheckBoxChiave->setGeometry(20, 46, 300, 22);

    PanelChiave = new QFrame(this);
    PanelChiave->setObjectName(QStringLiteral("PanelChiave"));
    PanelChiave->setFrameShape(QFrame::StyledPanel);
    PanelChiave->setGeometry(12, 78, 316, 48);

    LabelChiave = new QLabel(QStringLiteral("Chiave:"), PanelChiave);
    LabelChiave->setObjectName(QStringLiteral("LabelChiave"));
    LabelChiave->setGeometry(10, 13, 56, 22);

    EditChiave = new QLineEdit(PanelChiave);
    EditChiave->setObjectName(QStringLiteral("EditChiave"));
    EditChiave->setMaxLength(6);
    EditChiave->setGeometry(68, 11, 100, 26);
    LabelChiave->setBuddy(EditChiave);

    ButtonAccettaChiave = new QPushButton(QStringLiteral("&Accetta chiave"), PanelChiave);
    ButtonAccettaChiave->setObjectName(QStringLiteral("ButtonAccettaChiave"));
    ButtonAccettaChiave->setGeometry(180, 10, 126, 28);

    ButtonOk = new QPushButton(QStringLiteral("OK"), this);
    ButtonOk->setObjectName(QStringLiteral("ButtonOk"));
    ButtonOk->setGeometry(80, 146, 84, 28);
    ButtonAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    ButtonAnnulla->setObjectName(QStringLiteral("ButtonAnnulla"));
    ButtonAnnulla->setGeometry(176, 146, 84, 28);
    setCancelButton(ButtonAnnulla);

    // Lock state and stored key are read once; attuale_ and cifrata_ stay fixed while the dialog
    // is open. The key check and OK both compare against them.
    const LetturaBlocco lettura = LeggiBlocco(LeggiDefinizione(definizione_), bloccata);
    attuale_ = lettura.stato;
    cifrata_ = lettura.cifrata;
    // For Nessuno, the lock box is unticked and there is no key box or panel. For Semplice, the
    // lock box is ticked and the key box is shown unticked, both enabled. For ConChiave, both
    // boxes are ticked and disabled and the key panel is shown, so the user can only go on by
    // accepting the key.
    CheckBoxBloccata->setChecked(attuale_ != StatoBlocco::Nessuno);
    CheckBoxBloccata->setEnabled(attuale_ != StatoBlocco::ConChiave);
    CheckBoxChiave->setVisible(attuale_ != StatoBlocco::Nessuno);
    CheckBoxChiave->setChecked(attuale_ == StatoBlocco::ConChiave);
    CheckBoxChiave->setEnabled(attuale_ != StatoBlocco::ConChiave);
    PanelChiave->setVisible(attuale_ == StatoBlocco::ConChiave);

    // clicked, not toggled: only the user's ticks move the other controls.
    ui::connect(CheckBoxBloccata, &QCheckBox::clicked, this, &TBloccaQForm::CheckBoxBloccataClick);
    ui::connect(CheckBoxChiave, &QCheckBox::clicked, this, &TBloccaQForm::CheckBoxChiaveClick);
    ui::connect(ButtonAccettaChiave, &QPushButton::clicked, this, &TBloccaQForm::ButtonAccettaChiaveClick);
    ui::connect(ButtonOk, &QPushButton::clicked, this, &TBloccaQForm::ButtonOkClick);
    ui::connect(ButtonAnnulla, &QPushButton::clicked, this, &TBloccaQForm::ButtonAnnullaClick);
}

void TBloccaQForm::CheckBoxBloccataClick()
{
    CheckBoxChiave->setVisible(CheckBoxBloccata->isChecked());
}

// Ticking the key box disables the lock box, so the lock cannot be taken off while a key lock is
// chosen; unticking the key box gives the lock box back.
void TBloccaQForm::CheckBoxChiaveClick()
{
    const bool conChiave = CheckBoxChiave->isChecked();
    PanelChiave->setVisible(conChiave);
    CheckBoxBloccata->setEnabled(!conChiave);
}

void TBloccaQForm::ButtonAccettaChiaveClick()
{
    const QString chiave = EditChiave->text();
    // A malformed key is refused first, whatever the current state; the dialog stays as it was.
    const QString difetto = DifettoChiave(chiave);
    if (!difetto.isEmpty()) {
        ui::messageBox(difetto, ui::MessageKind::Warning, ui::ButtonOk, this);
        return;
    }
    // With no key lock yet, the typed key is the new key to set, so it is only accepted and not
    // compared with anything.
    if (attuale_ != StatoBlocco::ConChiave) {
        chiaveAccettata_ = true;
        ui::messageBox(kNuovaChiaveCorretta, ui::MessageKind::Information, ui::ButtonOk, this);
        return;
    }
    // With a key lock, the typed key must match cifrata_ through ChiaveValida before anything is
    // unlocked.
    if (!ChiaveValida(chiave, cifrata_)) {
        ui::messageBox(kChiaveErrata, ui::MessageKind::Warning, ui::ButtonOk, this);
        return;
    }
    // The proven key stays as typed: it is what a change of the lock
    // is allowed on.
    chiaveAccettata_ = true;
    // The constructor disabled the key box for ConChiave; enabling it here is the only way the
    // user can untick it and so drop or loosen a keyed lock.
    CheckBoxChiave->setEnabled(true);
    // Read-only field, background colour and disabled button show the proven key as fixed for the
    // rest of the dialog.
    EditChiave->setReadOnly(true);
    QPalette colori = EditChiave->palette();
    colori.setColor(QPalette::Base, ui::colorFromWindows(ui::clBackground));
    EditChiave->setPalette(colori);
    ButtonAccettaChiave->setEnabled(false);
}

void TBloccaQForm::ButtonOkClick()
{
    // The key box wins over the lock box. Both ticked gives ConChiave, only the lock box gives
    // Semplice, and neither gives Nessuno.
    StatoBlocco voluto = StatoBlocco::Nessuno;
    if (CheckBoxChiave->isChecked())
        voluto = StatoBlocco::ConChiave;
    else if (CheckBoxBloccata->isChecked())
        voluto = StatoBlocco::Semplice;

    // The change is decided on a fresh read of the definition. A message from CambiaBlocco is
    // shown as a warning, and ScriviCambioBlocco is still called afterwards.
    const CambioBlocco cambio = CambiaBlocco(LeggiDefinizione(definizione_), Bloccata, attuale_, voluto,
                                             EditChiave->text(), chiaveAccettata_);
    if (!cambio.messaggio.isEmpty())
        ui::messageBox(cambio.messaggio, ui::MessageKind::Warning, ui::ButtonOk, this);
    ScriviCambioBlocco(definizione_, cambio);
    Bloccata = cambio.bloccata;
    // Scelta is 1 after every OK. Callers learn whether anything changed from the row comparison
    // in BloccaQuery.
    Scelta = 1;
    setModalResult(ui::mrOk);
}

void TBloccaQForm::ButtonAnnullaClick()
{
    Scelta = 2;
    setModalResult(ui::mrCancel);
}

bool BloccaQuery(QWidget* owner, TTabIntTmp& definizione, const QString& ditta, bool& bloccata)
{
    postaModifiche(definizione);
    // A side-by-side definition is refused before the dialog is built, so nothing is written and
    // false is returned.
    if (HaPartiAffiancate(LeggiDefinizione(definizione))) {
        ui::messageBox(kQueryAffiancataBlocco, ui::MessageKind::Warning, ui::ButtonOk, owner);
        return false;
    }
    // Read after the pending edit is committed, so the final comparison sees only what the dialog
    // wrote.
    const std::vector<RigaDefinizione> prima = LeggiDefinizione(definizione);
    {
        // Destruction runs in reverse order. The dialog goes first, then Scrittura ends its write
        // scope, then the guard re-enables controls; that last step also runs if the dialog
        // throws.
        definizione.disableControls();
        const auto riabilita = qScopeGuard([&] { definizione.enableControls(); });
        TTabIntTmp::Scrittura scrittura(definizione);
        TBloccaQForm dialogo(owner, ditta, definizione, bloccata);
        dialogo.ShowModal();
        bloccata = dialogo.Bloccata;
        // Moves to the last row while the write scope and suspended display are still in place.
        definizione.last();
    }
    const std::vector<RigaDefinizione> dopo = LeggiDefinizione(definizione);
    // Two-range std::equal is false when the row counts differ. Otherwise any difference in
    // numero, nome, mostra or condizione at the same position counts as a change.
    return !std::equal(prima.begin(), prima.end(), dopo.begin(), dopo.end(),
                       [](const RigaDefinizione& a, const RigaDefinizione& b) {
                           return a.numero == b.numero && a.nome == b.nome && a.mostra == b.mostra
                               && a.condizione == b.condizione;
                       });
}

} // namespace query

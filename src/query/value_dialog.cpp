/*
 * Base of the one-value dialogs. The constructor lays out the frame, question, OK and Cancel at
 * fixed positions, and the derived dialog adds its edit through collocaEdit. OK checks the edit's
 * text with valoreSql against TipoCampo and only then sets Scelta and closes.
 */
#include "query/value_dialog.h"

#include "query/condition_builders.h"
#include "ui/guard.h"
#include "ui/message_box.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace query {

DialogoValore::DialogoValore(QWidget* owner, const QString& nome, const QString& domanda, const QString& vuoto)
    : ui::Form(owner)
    , vuoto_(vuoto)
{
    setObjectName(nome);
    setBorderStyle(ui::BorderStyle::Dialog);
    setPosition(ui::Position::ScreenCenter);
    setCaption(QStringLiteral("Dialog"));
    setClientSize(317, 148);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::Box);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setGeometry(8, 8, 301, 97);

    Label1 = new QLabel(domanda, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(24, 24, 269, 21);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(77, 114, 75, 25);
    CancelBtn = new QPushButton(QStringLiteral("Annulla"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(165, 114, 75, 25);
    setDefaultButton(OKBtn);
    setCancelButton(CancelBtn);

    ui::connect(OKBtn, &QPushButton::clicked, this, &DialogoValore::OKBtnClick);
    ui::connect(CancelBtn, &QPushButton::clicked, this, &DialogoValore::CancelBtnClick);
}

// The derived constructor must call this before the dialog is shown. Without it edit_ stays null,
// activation focuses nothing, and OK reads an empty text that is refused with vuoto_.
void DialogoValore::collocaEdit(QLineEdit* edit)
{
    edit_ = edit;
    edit->setGeometry(24, 58, 269, 23);
    setTabOrder(edit, OKBtn);
    setTabOrder(OKBtn, CancelBtn);
}

void DialogoValore::formActivate()
{
    if (edit_)
        edit_->setFocus();
}

void DialogoValore::OKBtnClick()
{
    const QString testo = edit_ ? edit_->text() : QString();
    QString errore;
    // A blank text, spaces only included, never reaches valoreSql. For other text the converted
    // value is discarded here, and only the error it reports decides.
    if (testo.trimmed().isEmpty())
        errore = vuoto_;
    else
        valoreSql(TipoCampo, testo, &errore);
    if (!errore.isEmpty()) {
        ui::messageBox(errore, ui::MessageKind::Warning, ui::ButtonOk, this);
        // The modal result is left unset, so the dialog stays open and the focus goes back to the
        // typed text for correction.
        if (edit_)
            edit_->setFocus();
        return;
    }
    Scelta = 1;
    setModalResult(ui::mrOk);
}

void DialogoValore::CancelBtnClick()
{
    Scelta = 2;
    setModalResult(ui::mrCancel);
}

} // namespace query

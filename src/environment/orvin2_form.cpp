/*
 * Builds a small dialog with a framed label, two single-line edits and OK and Cancel buttons, all
 * at fixed positions. The buttons record the user's choice in Scelta and set the modal result.
 * Callers retitle and relabel the dialog, show it modally, then read Scelta and the two edits.
 */
#include "environment/orvin2_form.h"
#include "ui/guard.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace environment {

TOrvIn2Form::TOrvIn2Form(QWidget* owner)
    : ui::Form(owner)
{
    setObjectName(QStringLiteral("OrvIn2Form"));
    setBorderStyle(ui::BorderStyle::Dialog);
    setPosition(ui::Position::ScreenCenter);
    setCaption(QStringLiteral("Dialog"));
    setClientSize(329, 148);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::Box);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setGeometry(8, 8, 313, 97);

    Label1 = new QLabel(QStringLiteral("Inserisci data e numero:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(24, 32, 290, 30);

    // Edit1 starts with its own name as text; ChiediServer clears it before showing the dialog.
    Edit1 = new QLineEdit(QStringLiteral("Edit1"), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(24, 68, 137, 21);

    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setGeometry(168, 68, 137, 21);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(79, 114, 75, 25);
    OKBtn->setDefault(true);

    CancelBtn = new QPushButton(QStringLiteral("Annulla"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(175, 114, 75, 25);

    ui::connect(OKBtn, &QPushButton::clicked, this, &TOrvIn2Form::OKBtnClick);
    ui::connect(CancelBtn, &QPushButton::clicked, this, &TOrvIn2Form::CancelBtnClick);
}

void TOrvIn2Form::formActivate()
{
    // The focus goes to the first edit, so typing starts there.
    Edit1->setFocus();
}

void TOrvIn2Form::OKBtnClick()
{
    // Callers read Scelta after ShowModal returns: 1 means OK and 2 means Cancel.
    Scelta = 1;
    setModalResult(ui::mrOk);
}

void TOrvIn2Form::CancelBtnClick()
{
    Scelta = 2;
    setModalResult(ui::mrCancel);
}

} // namespace environment

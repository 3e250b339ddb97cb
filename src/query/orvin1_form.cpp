#include "query/orvin1_form.h"

#include "ui/guard.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace query {

TOrvIn1Form::TOrvIn1Form(QWidget* owner)
    : ui::Form(owner)
{
    setObjectName(QStringLiteral("OrvIn1Form"));
    setBorderStyle(ui::BorderStyle::Dialog);
    setPosition(ui::Position::ScreenCenter);
    setCaption(QStringLiteral("Dialog"));
    setClientSize(317, 148);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::Box);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setGeometry(8, 8, 301, 97);

    Label1 = new QLabel(QStringLiteral("Inserisci il valore:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(24, 24, 269, 21);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(24, 58, 269, 23);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(77, 114, 75, 25);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(165, 114, 75, 25);
    setDefaultButton(OKBtn);
    setCancelButton(CancelBtn);

    ui::connect(OKBtn, &QPushButton::clicked, this, &TOrvIn1Form::OKBtnClick);
    ui::connect(CancelBtn, &QPushButton::clicked, this, &TOrvIn1Form::CancelBtnClick);
}

void TOrvIn1Form::formActivate()
{
    Edit1->setFocus();
}

void TOrvIn1Form::OKBtnClick()
{
    Scelta = 1;
    setModalResult(ui::mrOk);
}

void TOrvIn1Form::CancelBtnClick()
{
    Scelta = 2;
    setModalResult(ui::mrCancel);
}

} // namespace query

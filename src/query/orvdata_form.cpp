#include "query/orvdata_form.h"

#include "environment/edit_data.h"
#include "ui/guard.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace query {

TOrvDataForm::TOrvDataForm(QWidget* owner)
    : ui::Form(owner)
{
    setObjectName(QStringLiteral("OrvDataForm"));
    setBorderStyle(ui::BorderStyle::Dialog);
    setPosition(ui::Position::ScreenCenter);
    setCaption(QStringLiteral("Dialog"));
    setClientSize(317, 148);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::Box);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setGeometry(8, 8, 301, 97);

    Label1 = new QLabel(QStringLiteral("Inserisci la data:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(24, 24, 269, 21);

    EditData1 = new environment::TEditData(this);
    EditData1->setObjectName(QStringLiteral("EditData1"));
    EditData1->setGeometry(24, 58, 269, 23);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(77, 114, 75, 25);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(165, 114, 75, 25);
    setDefaultButton(OKBtn);
    setCancelButton(CancelBtn);

    ui::connect(OKBtn, &QPushButton::clicked, this, &TOrvDataForm::OKBtnClick);
    ui::connect(CancelBtn, &QPushButton::clicked, this, &TOrvDataForm::CancelBtnClick);
}

void TOrvDataForm::formActivate()
{
    EditData1->setFocus();
}

void TOrvDataForm::OKBtnClick()
{
    Scelta = 1;
    setModalResult(ui::mrOk);
}

void TOrvDataForm::CancelBtnClick()
{
    Scelta = 2;
    setModalResult(ui::mrCancel);
}

} // namespace query

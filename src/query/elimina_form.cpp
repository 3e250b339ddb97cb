/*
 * Builds the dialog in which the user picks one left-joined table to remove from the definition;
 * the removal itself is left to the caller. The combo is filled from TabelleCollegate when the
 * form is built, and after the dialog closes the caller reads Scelta and TabellaScelta.
 */
#include "query/elimina_form.h"

#include "query/joined_tables.h"
#include "ui/guard.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace query {

TEliminaForm::TEliminaForm(QWidget* owner, TTabIntTmp& definizione)
    : ui::Form(owner)
{
    setObjectName(QStringLiteral("EliminaForm"));
    setBorderStyle(ui::BorderStyle::Dialog);
    setPosition(ui::Position::ScreenCenter);
    setCaption(QStringLiteral("Elimina tabella collegata"));
    setClientSize(300, 120);

    Label1 = new QLabel(QStringLiteral("Tabella da eliminare"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(16, 14, 268, 18);

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(16, 36, 268, 25);
    // If TabelleCollegate returns no names, the combo stays empty and TabellaScelta is always
    // empty.
    ComboBox1->addItems(TabelleCollegate(definizione));
    // Nothing is chosen until the user picks a table.
    ComboBox1->setCurrentIndex(-1);
    Label1->setBuddy(ComboBox1);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(64, 82, 80, 27);
    CancelBtn = new QPushButton(QStringLiteral("Annulla"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(156, 82, 80, 27);
    setDefaultButton(OKBtn);
    setCancelButton(CancelBtn);

    ui::connect(OKBtn, &QPushButton::clicked, this, &TEliminaForm::OKBtnClick);
    ui::connect(CancelBtn, &QPushButton::clicked, this, &TEliminaForm::CancelBtnClick);
}

QString TEliminaForm::TabellaScelta() const
{
    // Index -1, as the constructor sets it, gives an empty name, so OK without a pick yields
    // Scelta 1 with an empty TabellaScelta, which the caller has to check.
    return ComboBox1->currentIndex() < 0 ? QString() : ComboBox1->currentText();
}

void TEliminaForm::OKBtnClick()
{
    Scelta = 1;
    setModalResult(ui::mrOk);
}

void TEliminaForm::CancelBtnClick()
{
    Scelta = 2;
    setModalResult(ui::mrCancel);
}

} // namespace query

/*
 * Lets the user pick one numeric column of an open query answer and shows its total in a message.
 * The constructor fills the combo with the answer's numeric fields, storing each field's number as
 * the item data. ButtonCalcolaClick reads that number back and passes it to SommaColonna.
 * CalcoloSomma runs the dialog modally, and only on an active data set.
 */
#include "query/somma_form.h"

#include "db/dataset.h"
#include "db/field.h"
#include "query/answer_sort.h"
#include "query/column_codes.h"
#include "ui/guard.h"
#include "ui/message_box.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace query {

TSommaForm::TSommaForm(QWidget* owner, const QString& ditta, const QString& directoryBin,
                       const QString& directoryLavoro, db::DataSet* risposta)
    : ui::Form(owner)
    , Ditta(ditta)
    , DirectoryBin(directoryBin)
    , DirectoryLavoro(directoryLavoro)
    , risposta_(risposta)
{
    setObjectName(QStringLiteral("SommaForm"));
    setCaption(QStringLiteral("Calcolo somma"));
    setPosition(ui::Position::ScreenCenter);
    setFormWidth(330);
    setFormHeight(130);

    EditCampi = new QComboBox(this);
    EditCampi->setObjectName(QStringLiteral("EditCampi"));
    EditCampi->setMinimumContentsLength(20);
    Label1 = new QLabel(QStringLiteral("Selezionare il campo da sommare:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setBuddy(EditCampi);
    ButtonCalcola = new QPushButton(QStringLiteral("&Calcola somma"), this);
    ButtonCalcola->setObjectName(QStringLiteral("ButtonCalcola"));
    // Neither button becomes the default on focus, so pressing a key in the combo does not start a
    // calculation.
    ButtonCalcola->setAutoDefault(false);
    // OK is sized from Calcola's width: a hint of 100 gives Calcola 116 and OK 74.
    ButtonCalcola->setMinimumWidth(ButtonCalcola->sizeHint().width() + 16);
    ButtonOk = new QPushButton(QStringLiteral("OK"), this);
    ButtonOk->setObjectName(QStringLiteral("ButtonOk"));
    ButtonOk->setAutoDefault(false);
    ButtonOk->setMinimumWidth(ButtonCalcola->minimumWidth() / 2 + 16);
    setButtonResult(ButtonOk, ui::mrOk);
    // OK both ends the dialog with mrOk and serves as its cancel button; no other button closes
    // it.
    setCancelButton(ButtonOk);

    for (int campo = 0; campo < risposta_->fieldCount(); ++campo) {
        const db::Field* f = risposta_->fieldByNumber(campo);
        if (CampoNumerico(f->dataType()))
            EditCampi->addItem(f->fieldName(), campo);
    }
    EditCampi->setCurrentIndex(EditCampi->count() > 0 ? 0 : -1);
    // Without numeric fields the combo stays empty and calculating is disabled.
    ButtonCalcola->setEnabled(EditCampi->count() > 0);

    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch(1);
    pulsanti->addWidget(ButtonCalcola);
    pulsanti->addWidget(ButtonOk);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(Label1);
    layout->addWidget(EditCampi);
    layout->addStretch(1);
    layout->addLayout(pulsanti);

    ui::connect(ButtonCalcola, &QPushButton::clicked, this, &TSommaForm::ButtonCalcolaClick);
}

TSommaForm::~TSommaForm() = default;

void TSommaForm::ButtonCalcolaClick()
{
    // Guards an empty combo, where there is no field to add up.
    if (EditCampi->currentIndex() < 0)
        return;
    // By field number: two joined tables may give two columns one name.
    const double totale = SommaColonna(*risposta_, EditCampi->currentData().toInt());
    ui::messageBox(TestoSomma(totale), ui::MessageKind::Information);
}

void CalcoloSomma(QWidget* owner, const QFont& carattere, const QString& ditta, const QString& directoryBin,
                  const QString& directoryLavoro, db::DataSet& risposta)
{
    // A closed answer opens no dialog.
    if (!risposta.active())
        return;
    // The dialog lives on the stack only for ShowModal, so the answer it points to outlives it.
    TSommaForm dialogo(owner, ditta, directoryBin, directoryLavoro, &risposta);
    dialogo.setFont(carattere);
    dialogo.ShowModal();
}

} // namespace query

/*
 * Builds the destination choice for a print: two radio buttons in one group, preview or printer,
 * with the requested one checked. OK and Cancel are mapped to ui::mrOk and ui::mrCancel.
 * toPreview() reads the choice afterwards.
 */
#include "reportengine/print_options_dialog.h"

#include "ui/named_widgets.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace reportengine {

PrintOptionsDialog::PrintOptionsDialog(QWidget* owner, const QString& caption, const LanguageTexts& texts,
                                       bool toPreview)
    : ui::Form(owner)
{
    setObjectName(QStringLiteral("ReportPrintOptionsDialog"));
    // An empty caption falls back to the language text for the options caption.
    setCaption(caption.isEmpty() ? texts.text("options.caption", QStringLiteral("Opzioni di stampa")) : caption);
    setBorderStyle(ui::BorderStyle::Dialog);
    setPosition(ui::Position::OwnerCenter);
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(texts.text("options.destination", QStringLiteral("Destinazione")), this);
    group->setObjectName(QStringLiteral("GroupDestination"));
    auto* choices = new QVBoxLayout(group);
    // Both radio buttons have the group box as parent, so they are mutually exclusive and exactly
    // the one checked below starts selected.
    preview_ = new QRadioButton(texts.text("options.preview", QStringLiteral("&Anteprima a video")), group);
    preview_->setObjectName(QStringLiteral("RadioPreview"));
    printer_ = new QRadioButton(texts.text("options.printer", QStringLiteral("S&tampante")), group);
    printer_->setObjectName(QStringLiteral("RadioPrinter"));
    choices->addWidget(preview_);
    choices->addWidget(printer_);
    (toPreview ? preview_ : printer_)->setChecked(true);
    layout->addWidget(group);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton* ok = ui::namedButton(this, QStringLiteral("ButtonOk"), texts.text("button.ok", QStringLiteral("OK")), 24);
    QPushButton* cancel =
        ui::namedButton(this, QStringLiteral("ButtonCancel"), texts.text("button.cancel", QStringLiteral("Annulla")), 24);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    setButtonResult(ok, ui::mrOk);
    setButtonResult(cancel, ui::mrCancel);
    setDefaultButton(ok);
    setCancelButton(cancel);
}

bool PrintOptionsDialog::toPreview() const
{
    // Reads the radio button at call time, so it reflects the user's last choice once the dialog
    // has returned.
    return preview_->isChecked();
}

} // namespace reportengine

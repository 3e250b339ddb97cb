#pragma once
// Where a print goes: the preview (the default) or a printer.
//
// Controls: RadioPreview, RadioPrinter, ButtonOk, ButtonCancel.
#include "reportengine/language_file.h"
#include "ui/form.h"

class QRadioButton;

namespace reportengine {

class PrintOptionsDialog : public ui::Form {
    Q_OBJECT
public:
    PrintOptionsDialog(QWidget* owner, const QString& caption, const LanguageTexts& texts, bool toPreview);

    bool toPreview() const;

private:
    QRadioButton* preview_;
    QRadioButton* printer_;
};

} // namespace reportengine

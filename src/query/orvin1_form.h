#pragma once
// TOrvIn1Form: F10 in the condition grid on a field that is not a date,
// one value for the condition (condizioneValore). The caller clears the
// edit and sets TipoCampo before showing; OK accepts only a value of that
// type (a number in the program's own format on a number field).
#include "query/value_dialog.h"

class QLineEdit;

namespace query {

class TOrvIn1Form : public DialogoValore {
    Q_OBJECT
public:
    explicit TOrvIn1Form(QWidget* owner = nullptr);

    QLineEdit* Edit1;
};

} // namespace query

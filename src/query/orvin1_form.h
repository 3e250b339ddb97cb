#pragma once
// TOrvIn1Form: F10 in the condition grid on a field that is not a date,
// one value for the condition (condizioneValore). The caller clears the
// edit before showing; nothing typed is checked here.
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

#pragma once
// TOrvDataForm: F10 in the condition grid on a date or date-time field,
// one date for the condition (condizioneValore). The caller clears the edit
// before showing; OK accepts only a valid date (gg/mm/aaaa).
#include "query/value_dialog.h"

namespace environment { class TEditData; }

namespace query {

class TOrvDataForm : public DialogoValore {
    Q_OBJECT
public:
    explicit TOrvDataForm(QWidget* owner = nullptr);

    environment::TEditData* EditData1;
};

} // namespace query

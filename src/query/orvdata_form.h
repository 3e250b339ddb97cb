#pragma once
// TOrvDataForm: F10 in the condition grid on a date or date-time field,
// one date for the condition (condizioneValore). The caller clears the edit
// before showing; the text is handed back as typed, the caller checks it.
#include "ui/form.h"

class QFrame;
class QLabel;
class QPushButton;

namespace environment { class TEditData; }

namespace query {

class TOrvDataForm : public ui::Form {
    Q_OBJECT
public:
    explicit TOrvDataForm(QWidget* owner = nullptr);

    // 1 after OK, 2 after Cancel, 0 when closed any other way.
    int Scelta = 0;

    QFrame* Bevel1;
    QLabel* Label1;
    environment::TEditData* EditData1;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

protected:
    void formActivate() override;

private:
    void OKBtnClick();
    void CancelBtnClick();
};

} // namespace query

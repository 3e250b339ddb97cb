#pragma once
// TOrvIn1Form: F10 in the condition grid on a field that is not a date,
// one value for the condition (condizioneValore). The caller clears the
// edit before showing; nothing typed is checked here.
#include "ui/form.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace query {

class TOrvIn1Form : public ui::Form {
    Q_OBJECT
public:
    explicit TOrvIn1Form(QWidget* owner = nullptr);

    // 1 after OK, 2 after Cancel, 0 when closed any other way.
    int Scelta = 0;

    QFrame* Bevel1;
    QLabel* Label1;
    QLineEdit* Edit1;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

protected:
    void formActivate() override;

private:
    void OKBtnClick();
    void CancelBtnClick();
};

} // namespace query

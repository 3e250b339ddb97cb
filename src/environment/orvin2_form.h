#pragma once
#include "ui/form.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace environment {

// A small dialog asking for two values side by side. Scelta: 1 after OK,
// 2 after Cancel, 0 when closed any other way.
class TOrvIn2Form : public ui::Form {
    Q_OBJECT
public:
    explicit TOrvIn2Form(QWidget* owner = nullptr);

    QFrame* Bevel1;
    QLabel* Label1;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    int Scelta = 0;

protected:
    void formActivate() override;

private:
    void OKBtnClick();
    void CancelBtnClick();
};

} // namespace environment

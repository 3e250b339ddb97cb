#pragma once
// The warning shown before a grid's stored layout is deleted. Its answer is
// Scelta: 2 (Cancel) from creation, 1 once "OK" is pressed.
#include "ui/form.h"

class QLabel;
class QPushButton;

namespace grid {

class TAvKVXGrForm : public ui::Form {
    Q_OBJECT
public:
    explicit TAvKVXGrForm(QWidget* owner = nullptr);
    ~TAvKVXGrForm() override;

    int Scelta = 2;

    QWidget* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QWidget* Panel1 = nullptr;
    QPushButton* ButtonOk = nullptr;
    QPushButton* ButtonCancel = nullptr;

private:
    void ButtonOkClick();
    void ButtonCancelClick();
};

} // namespace grid

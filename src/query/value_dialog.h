#pragma once
// What the two one-value dialogs of the condition grid share: a framed
// question, one edit, OK and Cancel, and the choice they hand back. OK
// refuses an empty edit, and a text that is no value of the field's type,
// with an Italian message: the dialog stays open with what was typed.
#include "db/field.h"
#include "ui/form.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace query {

class DialogoValore : public ui::Form {
    Q_OBJECT
public:
    // 1 after OK, 2 after Cancel, 0 when closed any other way.
    int Scelta = 0;
    // The type of the field the value is for, set by the caller before
    // showing.
    db::FieldType TipoCampo = db::FieldType::Unknown;

    QFrame* Bevel1;
    QLabel* Label1;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

protected:
    // "Dialog", 317 x 148, centred, with the question `domanda`; `vuoto` is
    // the refusal of an empty edit.
    DialogoValore(QWidget* owner, const QString& nome, const QString& domanda, const QString& vuoto);
    // Places the derived dialog's edit under the question; it takes the
    // focus when the dialog opens and comes first in the tab order.
    void collocaEdit(QLineEdit* edit);

    void formActivate() override;

private:
    void OKBtnClick();
    void CancelBtnClick();

    QLineEdit* edit_ = nullptr;
    QString vuoto_;
};

} // namespace query

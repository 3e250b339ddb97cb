#pragma once
// TEditCondForm ("EDITAZIONE CONDIZIONE QUERY"): F9 in the condition grid,
// a memo to read and edit a long condition on several lines. The caller
// puts the condition into Memo1 and, after OK, takes the text back with its
// line breaks removed (togliACapo).
#include "ui/form.h"

class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace query {

class TEditCondForm : public ui::Form {
    Q_OBJECT
public:
    explicit TEditCondForm(QWidget* owner = nullptr);

    // The most characters the user can type or paste into the memo (a line
    // break counts one): as many as a condition holds.
    static constexpr int kMassimoCaratteri = 255;

    // 1 after OK; 2 once the dialog is shown, so Cancel, Escape and the
    // window's close box all give 2.
    int Scelta = 0;

    QPlainTextEdit* Memo1;
    QWidget* Panel1;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

protected:
    void formShow() override;

private:
    void OKBtnClick();
    void CancelBtnClick();
};

} // namespace query

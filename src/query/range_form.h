#pragma once
// TRangeForm ("Range Valori"): the start and end of a range for F6 in the
// condition grid. In the mode "Data" it asks for two dates, in the mode
// "Valore" for two values; the caller turns them into the condition
// (condizioneRange).
#include "db/field.h"
#include "ui/form.h"

#include <QString>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace environment { class TEditData; }

namespace query {

// Whether the two value texts make a range: true when either is empty, or
// when the start is not after the end. Two numbers (in the program's own
// format, "1.000" and "2.500,50") are compared as numbers, so 9 to 10 is a
// range; as soon as either side is not a number the texts are compared
// character by character.
bool ordineRangeValido(const QString& da, const QString& a);

class TRangeForm : public ui::Form {
    Q_OBJECT
public:
    explicit TRangeForm(QWidget* owner = nullptr);

    // Set by the caller before showing: "Data" or "Valore".
    QString Modo;
    // The type of the field, set by the caller before showing: on a number
    // field OK accepts only numbers.
    db::FieldType TipoCampo = db::FieldType::Unknown;
    // 1 after an accepted OK; 2 after Cancel or any other close; 0 before.
    // A refused OK keeps the dialog open with what the user typed.
    int Scelta = 0;

    QFrame* Bevel1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    environment::TEditData* EditData1;
    environment::TEditData* EditData2;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

protected:
    void formShow() override;
    void formActivate() override;
    void formClose(ui::CloseAction& action) override;

private:
    void OKBtnClick();
    void CancelBtnClick();
    void EditDataExit(environment::TEditData* edit);
    bool modoData() const;

    bool focusDato_ = false; // the first edit has had the focus since showing
};

} // namespace query

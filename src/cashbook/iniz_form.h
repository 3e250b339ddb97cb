#pragma once
// The user's initial settings of the cash journal: how its journal grid
// opens, stored per user in TABX.
#include "cashbook/module_window.h"
#include "db/query.h"

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace cashbook {

class TInizForm : public ModuleWindow {
    Q_OBJECT
public:
    TInizForm(QWidget* owner, CellaAmbiente* ambiente);
    ~TInizForm() override;

    QGroupBox* RadioGroupModoAperturaGriglia = nullptr;
    QRadioButton* Item0 = nullptr;
    QRadioButton* Item1 = nullptr;
    QPushButton* ButtonOk = nullptr;
    QPushButton* ButtonCancel = nullptr;
    db::Query QueryAux1;
    db::Query QueryAux2;

    // The selected item of the radio group.
    int ItemIndex() const;
    void setItemIndex(int index);

    QString ValoreTabX(const QString& nome, bool perUtente);
    bool SettaValoreTabX(const QString& nome, const QString& valore, bool perUtente);

    void ButtonOkClick();
    void ButtonCancelClick();

protected:
    void chiudiDati() override;

private:
    void Inizializzazione();
};

} // namespace cashbook

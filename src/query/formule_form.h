#pragma once
// TFormuleForm ("Inserisci Formule"): F7 in the condition grid. The user
// composes a formula from the definition's field names and, optionally,
// names its answer column; InserisciFormule writes it into the current
// definition row as the CALC condition the generator turns into a computed
// column.
#include "ui/form.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace query {

class TTabIntTmp;

class TFormuleForm : public ui::Form {
    Q_OBJECT
public:
    // Fills the drop-down with the names of the field rows (kinds 0 and 1)
    // of tabella in table order, reading the rows without moving the cursor,
    // and shows the current row's name. tabella must be open.
    TFormuleForm(QWidget* owner, TTabIntTmp& tabella);

    // 1 after OK with a formula; 2 otherwise (also an OK refused for an
    // empty formula, Cancel and the close box).
    int Scelta = 2;

    QComboBox* EditNomiCampi;
    QPushButton* ButtonAggiungiCampo;
    QLabel* LabelFormula;
    QLineEdit* EditFormula;
    QLabel* LabelNomeCampoRisposta;
    QLineEdit* EditNomeCampoRisposta;
    QFrame* PanelAiuto;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

protected:
    void formShow() override;

private:
    void ButtonAggiungiCampoClick();
    void OKBtnClick();
    void CancelBtnClick();
    void creaAiuto();
};

// Shows the formula dialog on tabella's current row. After OK: posts any
// pending edit of the table, puts the current row into edit state and sets
// its Condizione to the CALC condition; the row is left in edit state, to
// be posted when the cursor moves or the query runs. A structure row is
// refused by the table itself, silently. True when the condition was set.
bool InserisciFormule(QWidget* owner, TTabIntTmp& tabella);

} // namespace query

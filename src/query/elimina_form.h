#pragma once
// TEliminaForm ("Elimina tabella collegata"): the choice of the joined
// table "E&limina tabella " removes. It offers the left-joined tables of
// the query definition; nothing is changed here.
#include "ui/form.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace query {

class TTabIntTmp;

class TEliminaForm : public ui::Form {
    Q_OBJECT
public:
    // Lists the Nome of every kind-9 header of definizione in table order,
    // reading the rows without moving its cursor. definizione must be open.
    TEliminaForm(QWidget* owner, TTabIntTmp& definizione);

    // 1 after OK; 2 after Cancel or closing.
    int Scelta = 2;
    // The chosen header's Nome; empty when none was chosen.
    QString TabellaScelta() const;

    QLabel* Label1;
    QComboBox* ComboBox1;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

private:
    void OKBtnClick();
    void CancelBtnClick();
};

} // namespace query

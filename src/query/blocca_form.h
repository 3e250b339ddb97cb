#pragma once
// TBloccaQForm ("Blocca/Sblocca Query"): "&Blocca Query" of the
// advanced-processing menu. The user locks or unlocks the query, with or
// without a six-character key; OK writes the lock row (query_lock.h says
// how), a refused change writes nothing.
#include "query/query_lock.h"
#include "ui/form.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace query {

class TTabIntTmp;

class TBloccaQForm : public ui::Form {
    Q_OBJECT
public:
    // definizione must be open and outlive the dialog; bloccata is the
    // window's flag, read here and handed back in Bloccata.
    TBloccaQForm(QWidget* owner, const QString& ditta, TTabIntTmp& definizione, bool bloccata);

    // The window's flag after the dialog: changed only by a change OK wrote.
    bool Bloccata;
    // 1 after OK (whether or not a change was written); 2 after Cancel.
    int Scelta = 2;

    StatoBlocco StatoAttuale() const { return attuale_; }
    bool ChiaveAccettata() const { return chiaveAccettata_; }

    QCheckBox* CheckBoxBloccata;
    QCheckBox* CheckBoxChiave;
    QFrame* PanelChiave;
    QLabel* LabelChiave;
    QLineEdit* EditChiave;
    QPushButton* ButtonAccettaChiave;
    QPushButton* ButtonOk;
    QPushButton* ButtonAnnulla;

    void CheckBoxBloccataClick();
    void CheckBoxChiaveClick();
    void ButtonAccettaChiaveClick();
    void ButtonOkClick();
    void ButtonAnnullaClick();

private:
    TTabIntTmp& definizione_;
    StatoBlocco attuale_ = StatoBlocco::Nessuno;
    QString cifrata_;
    bool chiaveAccettata_ = false;
};

// "&Blocca Query": posts a pending edit of the definition; refuses a
// side-by-side definition (kQueryAffiancataBlocco) without showing the
// dialog; otherwise shows TBloccaQForm with the definition's display
// suspended and marked as the tool's own write, and leaves the cursor on
// the last row. bloccata is updated; true when the lock rows changed.
bool BloccaQuery(QWidget* owner, TTabIntTmp& definizione, const QString& ditta, bool& bloccata);

} // namespace query

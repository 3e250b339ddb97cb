#pragma once
// TTitStForm, the print dialog of the query answer: title, notes, report
// kind, orientation, lines per page, page numbering, whole memos and the
// report file, remembered per company in "c:\windows\trevkan.ini". OK writes
// the six settings and hands back the title, the notes and the numbering;
// Cancel writes nothing.
#include "ui/form.h"

#include <QFont>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui { class RadioGroup; }

namespace output {

// The report kinds of "Tipo report:".
enum TipoReport { kReportAvanzato = 0, kReportSemplice = 1, kReportVeloce = 2 };

class TTitStForm : public ui::Form {
    Q_OBJECT
public:
    // note and numeraPagine are written at OK; titolo is read now and
    // written at OK.
    TTitStForm(QWidget* owner, QString& note, const QString& ditta, bool& numeraPagine, QString& titolo);
    ~TTitStForm() override;

    QString Ditta;
    // Where "Sfoglia" starts; reports must lie in it.
    QString InitialDir;
    // The dialog's own font (Arial 8) and its font chooser's (Arial 10 to
    // begin with), which the report kinds set.
    QFont Carattere;
    QFont FontDialog1;

    QLabel* LabelTitolo = nullptr;
    QLineEdit* EditTitolo = nullptr;
    QLabel* LabelNoteDefault = nullptr;
    QLineEdit* EditNoteDefault = nullptr;
    ui::RadioGroup* RadioGroup1 = nullptr; // "Tipo report:"
    QCheckBox* CheckNumeraPagine = nullptr;
    QCheckBox* CheckStampaMemoEstesi = nullptr;
    ui::RadioGroup* RadioGroup2 = nullptr; // orientation
    QLabel* LabelNumeroRigheStQuery = nullptr;
    QLineEdit* EditNumeroRigheStQuery = nullptr;
    QLabel* LabelNomeReport = nullptr;
    QLineEdit* EditNomeReport = nullptr;
    QPushButton* ButtonSfoglia = nullptr;
    QPushButton* ButtonFontStampa = nullptr;
    QPushButton* ButtonEditReport = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    int TipoReport() const;
    void RadioGroup1Click();
    void ButtonSfogliaClick();
    void OKBtnClick();

protected:
    void formActivate() override;

private:
    void creaControlli();

    QString& note_;
    bool& numeraPagine_;
    QString& titolo_;
};

} // namespace output

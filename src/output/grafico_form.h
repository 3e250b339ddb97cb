#pragma once
// TGraficoForm ("Elaborazione grafici"), behind "&Grafico" of the query
// answer: the category field (X), the value field (Y) and further value
// fields, the chart type, orientation and order; "&Visualizza" writes the
// answer into the work table GRAFTMP.DB and shows the chart through the
// template engine.
#include "ui/form.h"
#include "worktables/work_table.h"

#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace db { class DataSet; }
namespace ui { class RadioGroup; }

namespace output {

class TGraficoForm : public ui::Form {
    Q_OBJECT
public:
    // risposta (open) must outlive the dialog.
    TGraficoForm(QWidget* owner, const QString& ditta, const QString& directoryBin, const QString& directoryLavoro,
                 db::DataSet* risposta);
    ~TGraficoForm() override;

    QString Ditta;
    QString DirectoryBin;
    QString DirectoryLavoro;
    worktables::WorkTable TabGrafTmp;

    QLabel* Label1 = nullptr;
    QComboBox* EditDescrizione1 = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* EditValore = nullptr;
    QPushButton* ButtonCampiValoriAggiuntivi = nullptr;
    QListWidget* ListBox1 = nullptr;
    QListWidget* ListBox2 = nullptr;
    QPushButton* ButtonTitolo = nullptr;
    QLineEdit* EditTitolo = nullptr;
    QPushButton* ButtonDescrAsseX = nullptr;
    QLineEdit* EditDescrAsseX = nullptr;
    QPushButton* ButtonDescrAsseY = nullptr;
    QLineEdit* EditDescrAsseY = nullptr;
    QPushButton* ButtonDescrAsseZ = nullptr;
    QLineEdit* EditDescrAsseZ = nullptr;
    ui::RadioGroup* RadioGroup1 = nullptr;
    ui::RadioGroup* RadioGroup2 = nullptr;
    ui::RadioGroup* RadioGroup3 = nullptr;
    ui::RadioGroup* RadioGroup4 = nullptr;
    QPushButton* ButtonVisualizza = nullptr;
    QPushButton* ButtonChiudi = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;

    void EditDescrizione1Change();
    void EditValoreChange();
    void ButtonCampiValoriAggiuntiviClick();
    void ButtonOKClick();
    void ButtonCancelClick();
    void ButtonVisualizzaClick();

protected:
    void formClose(ui::CloseAction& action) override;

private:
    void creaControlli();
    void vistaScelta(bool scelta);
    void gruppoXY();
    void rilasciaTabella();

    db::DataSet* risposta_;
    bool tabellaUsata_ = false;
};

// "&Grafico": the dialog on the shown answer, in the tool's font.
void MostraGrafico(QWidget* owner, const QFont& carattere, const QString& ditta, const QString& directoryBin,
                   const QString& directoryLavoro, db::DataSet& risposta);

} // namespace output

#pragma once
// TSommaForm ("Calcolo somma"), behind "So&mma" of the query answer: the
// total of one numeric column over every answer row, shown in a message
// with thousands separators and two decimals.
#include "ui/form.h"

#include <QString>

class QComboBox;
class QFont;
class QLabel;
class QPushButton;

namespace db { class DataSet; }

namespace query {

class TSommaForm : public ui::Form {
    Q_OBJECT
public:
    // risposta (open) must outlive the dialog.
    TSommaForm(QWidget* owner, const QString& ditta, const QString& directoryBin, const QString& directoryLavoro,
               db::DataSet* risposta);
    ~TSommaForm() override;

    QString Ditta;
    QString DirectoryBin;
    QString DirectoryLavoro;

    QLabel* Label1 = nullptr;
    QComboBox* EditCampi = nullptr; // the answer's numeric fields
    QPushButton* ButtonCalcola = nullptr;
    QPushButton* ButtonOk = nullptr;

    // Adds up the chosen field over every row (the current row kept) and
    // shows the total; a total of exactly 0 shows an empty message.
    void ButtonCalcolaClick();

private:
    db::DataSet* risposta_;
};

// "So&mma": the dialog on the shown answer, in the tool's font.
void CalcoloSomma(QWidget* owner, const QFont& carattere, const QString& ditta, const QString& directoryBin,
                  const QString& directoryLavoro, db::DataSet& risposta);

} // namespace query

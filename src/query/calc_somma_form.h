#pragma once
// TCalcSommaForm ("Inserimento somma"), behind the condition grid's menu
// item "Inserisci somma con raggruppamento corrente": a SUM of one numeric
// field of the main table under a title, written as a formula into that
// field's condition, so that the next run gives one sum per grouping line
// of the shown fields.
#include "ui/form.h"

#include <QString>

class QComboBox;
class QFont;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace db { class Database; }

namespace query {

class TTabIntTmp;

class TCalcSommaForm : public ui::Form {
    Q_OBJECT
public:
    // Lists the numeric fields of tabellaPrincipale, read on database.
    // Throws db::Error when the table cannot be read.
    TCalcSommaForm(QWidget* owner, const QString& tabellaPrincipale, db::Database* database);
    ~TCalcSommaForm() override;

    // 1 after "Ok" with a field and a title, 2 after "Annulla".
    int Scelta = 2;

    QLabel* Label1 = nullptr;
    QComboBox* ComboCampo = nullptr;   // "Campo Da Sommare"
    QToolButton* SpeedButton1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* EditSomma = nullptr;    // "Titolo Somma"
    QToolButton* SpeedButton2 = nullptr;
    QLabel* Label3 = nullptr;          // what the sum does
    QPushButton* ButtonOk = nullptr;
    QPushButton* ButtonCancel = nullptr;

    QString Campo() const;
    QString Titolo() const;

    void ButtonOkClick();
    void ButtonCancelClick();
};

extern const QString kCampoETitoloRichiesti;

// The menu item: the dialog on the main table and, after "Ok", the formula
// in the condition of the definition row named exactly as the field; a
// field without such a row changes nothing. True when a condition was
// written.
bool InserisciSommaRaggruppamento(QWidget* owner, const QFont& carattere, TTabIntTmp& definizione,
                                  db::Database& database, const QString& tabellaPrincipale);

} // namespace query

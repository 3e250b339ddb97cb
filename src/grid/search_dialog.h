#pragma once
// TRZEVAzazForm: the small dialog of a grid's field search. It only holds
// the controls and reports Enter and Escape; the grid does the searching.
#include "ui/form.h"

#include <QGroupBox>
#include <QStringList>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace environment { class TEditData; }

namespace grid {

// A titled group of radio buttons laid out in columns, chosen by index.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit RadioGroup(const QString& title, QWidget* parent = nullptr);

    // Replaces the items; the index is kept when it still names an item, else -1.
    void setItems(const QStringList& items, int columns);
    QStringList items() const;
    int columns() const { return columns_; }
    int itemIndex() const; // -1 when none is checked
    void setItemIndex(int index);

private:
    QGridLayout* layout_;
    QList<QRadioButton*> buttons_;
    int columns_ = 1;
};

class TRZEVAzazForm : public ui::Form {
    Q_OBJECT
public:
    explicit TRZEVAzazForm(QWidget* owner = nullptr);

    QLabel* Label1;
    QLineEdit* EditStringa;
    RadioGroup* EditTipoRicerca;
    QCheckBox* EditUpper;
    QPushButton* ButtonAggRete;
    RadioGroup* EditOrdinamento;
    QCheckBox* EditGenerica;
    QPushButton* ButtonEsegui;
    environment::TEditData* EditData1;
    environment::TEditData* EditData2;
    QLabel* Label2;

    // Whether Enter and Escape in EditStringa are reported (the date edits
    // always report them).
    bool tastiStringa = true;

signals:
    void invio();
    void esc();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace grid

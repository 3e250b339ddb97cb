/*
 * Builds the grid's field-search dialog and a reusable group of radio buttons. RadioGroup rebuilds
 * its buttons on each setItems, keeps the checked index when it still fits, and selects by index
 * by switching auto-exclusivity off for a moment. The form creates every control, places them all
 * on one grid layout, and filters key presses on the string and date edits. Enter and Escape there
 * become the invio and esc signals instead of reaching the edits.
 */
#include "grid/search_dialog.h"

#include "environment/edit_data.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace grid {

RadioGroup::RadioGroup(const QString& title, QWidget* parent)
    : QGroupBox(title, parent)
    , layout_(new QGridLayout(this))
{
}

void RadioGroup::setItems(const QStringList& items, int columns)
{
    // Read before the old buttons are deleted, because the index comes from their checked state.
    const int index = itemIndex();
    qDeleteAll(buttons_);
    buttons_.clear();
    // Fewer than one column is raised to one, so the division and modulo below never divide by
    // zero.
    columns_ = qMax(1, columns);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        // Buttons fill rows first: with 3 columns, item 4 goes to row 4 / 3 = 1, column 4 % 3 = 1.
        layout_->addWidget(button, i / columns_, i % columns_);
        buttons_ << button;
    }
    // An index past the new list, such as 2 after shrinking to two items, becomes -1, and -1 stays
    // -1; both leave every button unchecked.
    setItemIndex(index < buttons_.size() ? index : -1);
}

QStringList RadioGroup::items() const
{
    QStringList texts;
    for (const QRadioButton* button : buttons_)
        texts << button->text();
    return texts;
}

int RadioGroup::itemIndex() const
{
    for (int i = 0; i < buttons_.size(); ++i)
        if (buttons_[i]->isChecked())
            return i;
    return -1;
}

void RadioGroup::setItemIndex(int index)
{
    // Any index outside 0 to size - 1, such as -1, leaves every button unchecked.
    for (int i = 0; i < buttons_.size(); ++i) {
        // Radio buttons of one parent are exclusive: unchecking needs it off.
        buttons_[i]->setAutoExclusive(false);
        buttons_[i]->setChecked(i == index);
        buttons_[i]->setAutoExclusive(true);
    }
}

TRZEVAzazForm::TRZEVAzazForm(QWidget* owner)
    : ui::Form(owner)
{
    setObjectName(QStringLiteral("TRZEVAzazForm"));
    setBorderStyle(ui::BorderStyle::Dialog);

    Label1 = new QLabel(QStringLiteral("Stringa di ricerca"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    EditStringa = new QLineEdit(this);
    EditStringa->setObjectName(QStringLiteral("EditStringa"));
    EditData1 = new environment::TEditData(this);
    EditData1->setObjectName(QStringLiteral("EditData1"));
    // The date edits and Label2 start hidden; the layout below puts them in row 1 with
    // EditStringa.
    EditData1->hide();
    Label2 = new QLabel(QStringLiteral("e (facoltativo):"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->hide();
    EditData2 = new environment::TEditData(this);
    EditData2->setObjectName(QStringLiteral("EditData2"));
    EditData2->hide();
    ButtonAggRete = new QPushButton(QStringLiteral("&+"), this);
    ButtonAggRete->setObjectName(QStringLiteral("ButtonAggRete"));
    // Not auto-default, so a focused button does not become the dialog's default button for Enter.
    ButtonAggRete->setAutoDefault(false);

    EditTipoRicerca = new RadioGroup(QStringLiteral(" Tipo ricerca "), this);
    EditTipoRicerca->setObjectName(QStringLiteral("EditTipoRicerca"));
    EditTipoRicerca->setItems({QStringLiteral(">="), QStringLiteral("LIKE %%"), QStringLiteral("LIKE %")}, 3);
    // Items follow TipoRicerca: 0 is ">=" (kMaggioreUguale), 1 "LIKE %%" (kContiene), 2 "LIKE %"
    // (kIniziaCon).
    EditTipoRicerca->setItemIndex(0);
    EditUpper = new QCheckBox(QStringLiteral("Upper"), this);
    EditUpper->setObjectName(QStringLiteral("EditUpper"));
    EditUpper->setChecked(true);

    EditOrdinamento = new RadioGroup(QStringLiteral(" Tipo ordinamento "), this);
    EditOrdinamento->setObjectName(QStringLiteral("EditOrdinamento"));
    EditOrdinamento->setItems({QStringLiteral("No"), QStringLiteral("Cresc."), QStringLiteral("Decres.")}, 3);
    // The sort choice starts at 1, "Cresc.", which is kCrescente.
    EditOrdinamento->setItemIndex(1);
    EditGenerica = new QCheckBox(QStringLiteral("Generica"), this);
    EditGenerica->setObjectName(QStringLiteral("EditGenerica"));
    EditGenerica->setEnabled(false);
    ButtonEsegui = new QPushButton(QStringLiteral("Esegui"), this);
    ButtonEsegui->setObjectName(QStringLiteral("ButtonEsegui"));
    ButtonEsegui->setAutoDefault(false);
    ButtonEsegui->setEnabled(false);

    auto* layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0, 1, 3);
    // EditStringa spans columns 0 and 1 of row 1, the same cells as EditData1 and Label2;
    // EditData2 takes column 2 and the + button column 3.
    layout->addWidget(EditStringa, 1, 0, 1, 2);
    layout->addWidget(EditData1, 1, 0);
    layout->addWidget(Label2, 1, 1);
    layout->addWidget(EditData2, 1, 2);
    layout->addWidget(ButtonAggRete, 1, 3);
    layout->addWidget(EditTipoRicerca, 2, 0, 1, 3);
    layout->addWidget(EditUpper, 2, 3);
    layout->addWidget(EditOrdinamento, 3, 0, 1, 3);
    layout->addWidget(EditGenerica, 4, 0);
    layout->addWidget(ButtonEsegui, 4, 3);

    // The casts give the initializer list a single element type, so the filter can be installed on
    // all three edits in one loop.
    for (QWidget* edit : {static_cast<QWidget*>(EditStringa), static_cast<QWidget*>(EditData1),
                          static_cast<QWidget*>(EditData2)})
        edit->installEventFilter(this);
}

bool TRZEVAzazForm::eventFilter(QObject* watched, QEvent* event)
{
    // The date edits always count; EditStringa counts only while tastiStringa is true.
    const bool controllo = watched == EditData1 || watched == EditData2 || (watched == EditStringa && tastiStringa);
    if (controllo && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            emit invio();
            // Returning true consumes the key, so the edit never receives it.
            return true;
        }
        if (key == Qt::Key_Escape) {
            emit esc();
            return true;
        }
    }
    // Every other event, and any other key, goes to the base form's filter.
    return ui::Form::eventFilter(watched, event);
}

} // namespace grid

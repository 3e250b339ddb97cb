#include "ui/radio_group.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace ui {

RadioGroup::RadioGroup(const QString& title, const QStringList& items, int columns, QWidget* parent)
    : QGroupBox(title, parent)
    , buttons_(new QButtonGroup(this))
{
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setVerticalSpacing(2);
    const int colonne = columns > 0 ? columns : 1;
    // Items fill the first column top to bottom, then the next, as the
    // classic control lays them out.
    const int righe = (static_cast<int>(items.size()) + colonne - 1) / colonne;
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        button->setObjectName(QStringLiteral("Item") + QString::number(i));
        buttons_->addButton(button, i);
        layout->addWidget(button, righe > 0 ? i % righe : 0, righe > 0 ? i / righe : 0);
    }
    connect(buttons_, &QButtonGroup::idClicked, this, &RadioGroup::itemClicked);
}

int RadioGroup::itemIndex() const
{
    return buttons_->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    if (QAbstractButton* button = buttons_->button(index)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group keeps one button checked; letting go of exclusivity
    // for a moment is the way to clear it.
    buttons_->setExclusive(false);
    if (QAbstractButton* checked = buttons_->checkedButton())
        checked->setChecked(false);
    buttons_->setExclusive(true);
}

int RadioGroup::count() const
{
    return static_cast<int>(buttons_->buttons().size());
}

QString RadioGroup::itemText(int index) const
{
    QAbstractButton* button = buttons_->button(index);
    return button ? button->text() : QString();
}

} // namespace ui

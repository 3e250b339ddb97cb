#pragma once
// A titled group of radio buttons read and set by index, as the classic
// radio group control works: -1 means no choice. The buttons are named
// "Item0", "Item1", ... so tests and scripts reach them as
// "<group>/Item<n>".
#include <QGroupBox>
#include <QStringList>

class QButtonGroup;

namespace ui {

class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString& title, const QStringList& items, int columns = 1, QWidget* parent = nullptr);

    int itemIndex() const;
    // -1 (or an index out of range) clears the choice.
    void setItemIndex(int index);
    int count() const;
    QString itemText(int index) const;

signals:
    // The user picked an item (not emitted for setItemIndex).
    void itemClicked(int index);

private:
    QButtonGroup* buttons_;
};

} // namespace ui

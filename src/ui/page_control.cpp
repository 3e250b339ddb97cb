#include "ui/page_control.h"

#include <QScopedValueRollback>
#include <QTabBar>

namespace ui {

PageControl::PageControl(QWidget* parent)
    : QTabWidget(parent)
{
    // Connected after the widget's own handler of the bar, which shows the
    // page: undoing the change here shows the old page again at once.
    connect(tabBar(), &QTabBar::currentChanged, this, &PageControl::tabChanged);
}

void PageControl::showPage(QWidget* page)
{
    const QScopedValueRollback<bool> owner(byOwner_, true);
    setCurrentWidget(page);
    current_ = currentIndex();
}

void PageControl::tabChanged(int index)
{
    if (index == current_ || current_ < 0 || byOwner_ || !changing || changing()) {
        current_ = index;
        return;
    }
    tabBar()->setCurrentIndex(current_);
}

} // namespace ui

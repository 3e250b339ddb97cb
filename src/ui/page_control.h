#pragma once
// A page control whose pages change only when its owner says so. The owner
// answers `changing` (true lets the change happen); a change asked for by
// any other route (a click or the wheel on a tab, Ctrl+Tab, Ctrl+PageDown,
// the arrow keys on the tab bar) is undone before anything is shown, so no
// keyboard route the form did not plan for can reach a page.
#include <QTabWidget>
#include <functional>

namespace ui {

class PageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit PageControl(QWidget* parent = nullptr);

    // Asked before a change the user requests; without a handler every
    // change is allowed.
    std::function<bool()> changing;
    // The form's own way to a page: always allowed.
    void showPage(QWidget* page);

private:
    void tabChanged(int index);

    int current_ = -1;
    bool byOwner_ = false;
};

} // namespace ui

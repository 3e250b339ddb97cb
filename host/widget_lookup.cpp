/*
 * Finds the objects scripts name by slash-separated paths and reads what those objects show.
 * findControl starts from visibleWindows, narrows the matches level by level with findChildren,
 * and lets preferred pick among the last ones. The other functions read the modal state and a
 * control's text for checks and reports; none of them changes a widget.
 */
#include "widget_lookup.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>

#include <algorithm>

namespace host {

namespace {

bool visibleWidget(const QObject* object)
{
    return object->isWidgetType() && static_cast<const QWidget*>(object)->isVisible();
}

// Among objects of one name: a visible widget, else something that is no
// widget (an action), else a hidden widget.
QObject* preferred(const QList<QObject*>& found)
{
    // For matches [hidden edit, action, visible edit] the visible edit wins; for [hidden edit,
    // action] the action wins; for hidden widgets alone the first one found wins. found must not
    // be empty, since front() is read, and findControl never passes an empty list.
    const auto visible = std::find_if(found.begin(), found.end(), visibleWidget);
    if (visible != found.end())
        return *visible;
    const auto other = std::find_if(found.begin(), found.end(), [](const QObject* o) { return !o->isWidgetType(); });
    return other != found.end() ? *other : found.front();
}

} // namespace

QList<QWidget*> visibleWindows(const QString& name)
{
    QList<QWidget*> windows;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && top->objectName() == name)
            windows << top;
    }
    // stable_sort keeps the order of topLevelWidgets within each rank, so among plain windows of
    // one name the first one listed stays first.
    const auto rank = [](const QWidget* w) {
        if (w == QApplication::activeModalWidget())
            return 0;
        return w == QApplication::activeWindow() ? 1 : 2;
    };
    std::stable_sort(windows.begin(), windows.end(),
                     [&](const QWidget* a, const QWidget* b) { return rank(a) < rank(b); });
    return windows;
}

Lookup findControl(const QString& path)
{
    const QStringList names = path.split(QLatin1Char('/'));
    QList<QObject*> current;
    for (QWidget* window : visibleWindows(names.front()))
        current << window;
    if (current.isEmpty())
        return {nullptr, QStringLiteral("nessuna finestra visibile \"%1\"").arg(names.front())};
    for (qsizetype i = 1; i < names.size(); ++i) {
        QList<QObject*> below;
        for (QObject* parent : current)
            below << parent->findChildren<QObject*>(names[i]);
        if (below.isEmpty())
            return {nullptr, QStringLiteral("nessun \"%1\" dentro \"%2\"").arg(names[i], names[i - 1])};
        current = below;
    }
    return {preferred(current), QString()};
}

QMessageBox* visibleMessageBox()
{
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
        return box;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible())
            return box;
    }
    return nullptr;
}

QWidget* blockingModal(const QWidget* widget)
{
    QWidget* modal = QApplication::activeModalWidget();
    // Windows owned by the modal one (its menus, its own dialogs) still take input.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w == modal)
            return nullptr;
    }
    return modal;
}

QTabWidget* tabOwner(const QWidget* page)
{
    for (QWidget* w = page->parentWidget(); w; w = w->parentWidget()) {
        // indexOf(page) requires page to be a tab page itself, so a control nested inside a page
        // gets no tab widget.
        if (auto* tabs = qobject_cast<QTabWidget*>(w); tabs && tabs->indexOf(page) >= 0)
            return tabs;
    }
    return nullptr;
}

std::optional<QString> controlText(const QObject* control)
{
    if (const auto* action = qobject_cast<const QAction*>(control))
        return action->text();
    if (!control->isWidgetType())
        return std::nullopt;
    const auto* widget = static_cast<const QWidget*>(control);
    // Windows are checked before every control type, so a label or a dialog shown as a top-level
    // window gives its title.
    if (widget->isWindow())
        return widget->windowTitle();
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        return edit->text();
    if (const auto* edit = qobject_cast<const QTextEdit*>(widget))
        return edit->toPlainText();
    if (const auto* edit = qobject_cast<const QPlainTextEdit*>(widget))
        return edit->toPlainText();
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->currentText();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget))
        return spin->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(widget))
        return group->title();
    if (const QTabWidget* tabs = tabOwner(widget))
        return tabs->tabText(tabs->indexOf(const_cast<QWidget*>(widget)));
    return std::nullopt;
}

QString describeObject(const QObject* object)
{
    return QStringLiteral("%1 \"%2\"").arg(QLatin1String(object->metaObject()->className()), object->objectName());
}

} // namespace host

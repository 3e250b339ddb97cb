#pragma once
// Finding the windows and controls a script names, and reading them.
#include <QList>
#include <QString>
#include <optional>

class QMessageBox;
class QObject;
class QTabWidget;
class QWidget;

namespace host {

// A control found by its path, or why it is not there (yet).
struct Lookup {
    QObject* object = nullptr;
    QString missing;
};

// Visible top-level widgets with that objectName: the active modal widget
// first, then the active window, then the others.
QList<QWidget*> visibleWindows(const QString& name);

// path = Window/Name/Name...: the first name is a visible top-level widget,
// each further name is looked for anywhere below the previous one. The last
// name may be a QAction. Among several matches a visible widget wins.
Lookup findControl(const QString& path);

// The message box a user would be looking at: the active modal widget when
// it is one, else any visible message box.
QMessageBox* visibleMessageBox();

// The modal window that keeps input away from widget now, or null.
QWidget* blockingModal(const QWidget* widget);

// The tab widget that shows page as one of its tabs, or null.
QTabWidget* tabOwner(const QWidget* page);

// What the control shows as its text: a window's title, an edit's or a
// label's text, a button's caption, a tab's title. Nothing when the control
// has no text of its own.
std::optional<QString> controlText(const QObject* control);

// "ClassName \"objectName\"" for reports.
QString describeObject(const QObject* object);

} // namespace host

/*
 * Checks each parsed ScriptStep against the live widgets and returns a StepResult. A target that
 * is missing, hidden, disabled or blocked by a modal gives Waiting. A target that exists but
 * cannot match the step gives Failed. A match gives Done, sometimes with an action. Every check
 * runs now, while the input itself is left inside a lambda that holds the target through QPointer,
 * so the lambda does nothing if the target has been destroyed before it runs. evaluateStep indexes
 * args and dereferences name lookups without tests, relying on parseScript to have checked the
 * counts, the numbers and the names.
 */
#include "script_commands.h"

#include "simulated_input.h"
#include "widget_lookup.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTreeView>

namespace host {

namespace {

using Status = StepResult::Status;

StepResult waiting(const QString& why) { return {Status::Waiting, why, {}, -1}; }
StepResult failed(const QString& why) { return {Status::Failed, why, {}, -1}; }
StepResult acting(std::function<void()> action) { return {Status::Done, QString(), std::move(action), -1}; }
// A default StepResult; findObject uses it as the no-problem value next to a found object.
StepResult done() { return {}; }

QString quoted(const QString& text) { return quoteScriptText(text); }

// Why a user could not work widget now, or an empty text.
QString notReadyForInput(const QWidget* widget)
{
    if (!widget->isVisible())
        return QStringLiteral("%1 non è visibile").arg(describeObject(widget));
    if (!widget->isEnabled())
        return QStringLiteral("%1 non è abilitato").arg(describeObject(widget));
    if (const QWidget* modal = blockingModal(widget))
        return QStringLiteral("%1 è bloccato dalla finestra modale %2")
            .arg(describeObject(widget), describeObject(modal));
    return QString();
}

// The control at path, or the result that says why the step cannot go on.
// A step that gives input needs the control visible, enabled and reachable.
struct Found {
    QObject* object = nullptr;
    StepResult problem;
};

// A missing control gives Waiting, carrying the reason that findControl gives.
Found findObject(const QString& path)
{
    const Lookup lookup = findControl(path);
    if (!lookup.object)
        return {nullptr, waiting(lookup.missing)};
    return {lookup.object, done()};
}

// An object of the wrong type gives Failed rather than Waiting, since it already exists and will
// not change type. Readiness is checked only when forInput is true; expectCell and screenshot pass
// false.
template <typename Widget>
Found findWidget(const QString& path, bool forInput, const QString& what)
{
    Found found = findObject(path);
    if (!found.object)
        return found;
    auto* widget = qobject_cast<Widget*>(found.object);
    if (!widget)
        return {nullptr, failed(QStringLiteral("%1 non è %2").arg(describeObject(found.object), what))};
    if (forInput) {
        const QString why = notReadyForInput(widget);
        if (!why.isEmpty())
            return {nullptr, waiting(why)};
    }
    return found;
}

// Loads rows of a model that fetches lazily until row is there or none are left.
void fetchUpTo(QAbstractItemModel* model, int row)
{
    // Fetches only top-level rows, and stops as soon as row is below rowCount or the model has
    // nothing more to give.
    while (row >= model->rowCount() && model->canFetchMore(QModelIndex()))
        model->fetchMore(QModelIndex());
}

QString outsideGrid(const QAbstractItemModel* model, int row, int column)
{
    return QStringLiteral("la cella %1,%2 non c'è: la griglia ha %3 righe e %4 colonne")
        .arg(row).arg(column).arg(model->rowCount()).arg(model->columnCount());
}

// Only table and tree views have a header here; any other view gives null, and dblClickTitle then
// fails.
QHeaderView* titleHeader(QAbstractItemView* view)
{
    if (auto* table = qobject_cast<QTableView*>(view))
        return table->horizontalHeader();
    if (auto* tree = qobject_cast<QTreeView*>(view))
        return tree->header();
    return nullptr;
}

StepResult clickControl(const QString& path)
{
    const Found found = findObject(path);
    if (!found.object)
        return found.problem;
    // QAction is not a widget, so it is handled first; its only readiness check is that it is
    // enabled.
    if (auto* action = qobject_cast<QAction*>(found.object)) {
        if (!action->isEnabled())
            return waiting(QStringLiteral("%1 non è abilitata").arg(describeObject(action)));
        return acting([action = QPointer<QAction>(action)] {
            if (action)
                action->trigger();
        });
    }
    if (!found.object->isWidgetType())
        return failed(QStringLiteral("%1 non si può cliccare").arg(describeObject(found.object)));
    auto* widget = static_cast<QWidget*>(found.object);
    // A tab page is clicked by making it current. Readiness is checked on the tab widget, because
    // a page that is not current is hidden and would never count as visible.
    if (QTabWidget* tabs = tabOwner(widget)) {
        const QString why = notReadyForInput(tabs);
        if (!why.isEmpty())
            return waiting(why);
        if (!tabs->isTabEnabled(tabs->indexOf(widget)))
            return waiting(QStringLiteral("la scheda %1 non è abilitata").arg(describeObject(widget)));
        return acting([tabs = QPointer<QTabWidget>(tabs), page = QPointer<QWidget>(widget)] {
            if (tabs && page)
                tabs->setCurrentWidget(page);
        });
    }
    const QString why = notReadyForInput(widget);
    if (!why.isEmpty())
        return waiting(why);
    // A button is clicked through click(); any other widget gets a simulated click at the centre
    // of its rect.
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        return acting([button = QPointer<QAbstractButton>(button)] {
            if (button)
                button->click();
        });
    }
    return acting([widget = QPointer<QWidget>(widget)] {
        if (widget)
            clickAt(widget, widget->rect().center());
    });
}

StepResult typeInto(const QString& path, const QString& text)
{
    const Found found = findWidget<QWidget>(path, true, QStringLiteral("un controllo"));
    if (!found.object)
        return found.problem;
    return acting([widget = QPointer<QWidget>(static_cast<QWidget*>(found.object)), text] {
        if (widget)
            typeText(widget, text);
    });
}

// Writes the value through the widget's own setter instead of key events. QDateEdit and QTimeEdit
// take the QDateTimeEdit branch. QDoubleSpinBox does not derive from QSpinBox, so it ends at the
// final failure.
StepResult setText(const QString& path, const QString& text)
{
    const Found found = findWidget<QWidget>(path, true, QStringLiteral("un controllo"));
    if (!found.object)
        return found.problem;
    QObject* control = found.object;
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return acting([edit = QPointer<QLineEdit>(edit), text] { if (edit) edit->setText(text); });
    if (auto* edit = qobject_cast<QTextEdit*>(control))
        return acting([edit = QPointer<QTextEdit>(edit), text] { if (edit) edit->setPlainText(text); });
    if (auto* edit = qobject_cast<QPlainTextEdit*>(control))
        return acting([edit = QPointer<QPlainTextEdit>(edit), text] { if (edit) edit->setPlainText(text); });
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        if (combo->isEditable())
            return acting([combo = QPointer<QComboBox>(combo), text] { if (combo) combo->setEditText(text); });
        // A non-editable combo box needs an item whose text matches exactly, with case counting;
        // otherwise the failure lists every item.
        const int index = combo->findText(text);
        if (index < 0) {
            QStringList items;
            for (int i = 0; i < combo->count(); ++i)
                items << quoted(combo->itemText(i));
            return failed(QStringLiteral("%1 non ha la voce %2 (voci: %3)")
                              .arg(describeObject(combo), quoted(text), items.join(QLatin1String(", "))));
        }
        return acting([combo = QPointer<QComboBox>(combo), index] { if (combo) combo->setCurrentIndex(index); });
    }
    if (auto* edit = qobject_cast<QDateTimeEdit*>(control)) {
        // The text must follow the widget's displayFormat; text in any other layout fails.
        const QDateTime value = QDateTime::fromString(text, edit->displayFormat());
        if (!value.isValid())
            return failed(QStringLiteral("%1 non è una data nel formato %2").arg(quoted(text), edit->displayFormat()));
        return acting([edit = QPointer<QDateTimeEdit>(edit), value] { if (edit) edit->setDateTime(value); });
    }
    if (auto* spin = qobject_cast<QSpinBox*>(control)) {
        bool ok = false;
        const int value = text.toInt(&ok);
        if (!ok)
            return failed(QStringLiteral("%1 non è un numero intero").arg(quoted(text)));
        return acting([spin = QPointer<QSpinBox>(spin), value] { if (spin) spin->setValue(value); });
    }
    return failed(QStringLiteral("settext non sa scrivere in %1").arg(describeObject(control)));
}

StepResult pressKeyOn(const QString& path, const QString& name)
{
    const Found found = findWidget<QWidget>(path, true, QStringLiteral("un controllo"));
    if (!found.object)
        return found.problem;
    // The dereference holds because checkArguments already refused unknown key names.
    return acting([widget = QPointer<QWidget>(static_cast<QWidget*>(found.object)), key = *keyName(name)] {
        if (widget)
            pressKey(widget, key);
    });
}

StepResult dblClickCell(const QString& path, int row, int column, bool ctrl)
{
    const Found found = findWidget<QAbstractItemView>(path, true, QStringLiteral("una griglia"));
    if (!found.object)
        return found.problem;
    auto* view = static_cast<QAbstractItemView*>(found.object);
    QAbstractItemModel* model = view->model();
    if (!model)
        return failed(QStringLiteral("%1 non mostra dati").arg(describeObject(view)));
    // Lazy models are filled up to row first, so a row that is not loaded yet is not mistaken for
    // a cell outside the grid.
    fetchUpTo(model, row);
    const QModelIndex index = model->index(row, column);
    if (!index.isValid())
        return failed(outsideGrid(model, row, column));
    // The cell is scrolled into view before its rect is read, so the rect is in viewport
    // coordinates. A hidden row or column gives an empty rect, which fails. The point is fixed
    // now, not when the action runs.
    view->scrollTo(index);
    const QRect cell = view->visualRect(index);
    if (cell.isEmpty())
        return failed(QStringLiteral("la cella %1,%2 non è visibile").arg(row).arg(column));
    return acting([viewport = QPointer<QWidget>(view->viewport()), point = cell.center(), ctrl] {
        if (viewport)
            doubleClickAt(viewport, point, ctrl);
    });
}

StepResult dblClickTitle(const QString& path, int column, bool ctrl)
{
    const Found found = findWidget<QAbstractItemView>(path, true, QStringLiteral("una griglia"));
    if (!found.object)
        return found.problem;
    auto* view = static_cast<QAbstractItemView*>(found.object);
    QHeaderView* header = titleHeader(view);
    if (!header || !header->isVisible() || !view->model())
        return failed(QStringLiteral("%1 non ha titoli di colonna").arg(describeObject(view)));
    // Checks the column against the header, which covers a hidden column as well as one past the
    // end.
    if (column >= header->count() || header->isSectionHidden(column))
        return failed(QStringLiteral("la griglia non mostra la colonna %1 (colonne: %2)").arg(column).arg(header->count()));
    // A lambda, because scrolling moves the section and its position has to be read again.
    const auto centre = [&] { return header->sectionViewportPosition(column) + header->sectionSize(column) / 2; };
    // Example: a header viewport 400 wide and a section at 500 of size 100 give a centre of 550,
    // so the view scrolls to that column in the current row, or row 0. With no rows there is
    // nothing to scroll to, and an offscreen title fails below.
    if ((centre() < 0 || centre() >= header->viewport()->width()) && view->model()->rowCount() > 0) {
        const int row = view->currentIndex().isValid() ? view->currentIndex().row() : 0;
        view->scrollTo(view->model()->index(row, column));
    }
    const QPoint point(centre(), header->viewport()->height() / 2);
    if (point.x() < 0 || point.x() >= header->viewport()->width())
        return failed(QStringLiteral("il titolo della colonna %1 non è visibile").arg(column));
    return acting([viewport = QPointer<QWidget>(header->viewport()), point, ctrl] {
        if (viewport)
            doubleClickAt(viewport, point, ctrl);
    });
}

StepResult expectMessage(const QString& text, const QString& answer)
{
    // No message box yet gives Waiting; a box with other text gives Failed, since the text is
    // compared exactly.
    QMessageBox* box = visibleMessageBox();
    if (!box)
        return waiting(QStringLiteral("nessun messaggio visibile"));
    if (box->text() != text)
        return failed(QStringLiteral("messaggio atteso %1, visto %2").arg(quoted(text), quoted(box->text())));
    // The answer was checked when parsing. When the box lacks that button, the failure lists the
    // buttons it does offer, named through answerName.
    QAbstractButton* button = box->button(*messageAnswer(answer));
    if (!button) {
        QStringList offered;
        for (QAbstractButton* b : box->buttons())
            offered << answerName(box->standardButton(b));
        return failed(QStringLiteral("il messaggio non ha il pulsante %1 (pulsanti: %2)")
                          .arg(answer, offered.join(QLatin1String(", "))));
    }
    return acting([button = QPointer<QAbstractButton>(button)] {
        if (button)
            button->click();
    });
}

StepResult expectText(const QString& path, const QString& text)
{
    const Found found = findObject(path);
    if (!found.object)
        return found.problem;
    // Needs no visibility or enabled state. An object for which controlText gives nothing fails.
    const std::optional<QString> seen = controlText(found.object);
    if (!seen)
        return failed(QStringLiteral("%1 non ha un testo").arg(describeObject(found.object)));
    if (*seen != text)
        return failed(QStringLiteral("testo atteso %1, visto %2").arg(quoted(text), quoted(*seen)));
    return done();
}

StepResult expectCell(const QString& path, int row, int column, const QString& text)
{
    const Found found = findWidget<QAbstractItemView>(path, false, QStringLiteral("una griglia"));
    if (!found.object)
        return found.problem;
    QAbstractItemModel* model = static_cast<QAbstractItemView*>(found.object)->model();
    if (!model)
        return failed(QStringLiteral("%1 non mostra dati").arg(describeObject(found.object)));
    fetchUpTo(model, row);
    const QModelIndex index = model->index(row, column);
    if (!index.isValid())
        return failed(outsideGrid(model, row, column));
    // Compares the DisplayRole text exactly. Rows are fetched first, as in dblClickCell.
    const QString seen = index.data(Qt::DisplayRole).toString();
    if (seen != text)
        return failed(QStringLiteral("cella %1,%2: attesa %3, vista %4").arg(row).arg(column).arg(quoted(text), quoted(seen)));
    return done();
}

// The states of control, as expect-state names them; nothing for a state
// the control cannot have.
std::optional<bool> hasState(const QObject* control, ControlState state)
{
    const auto* action = qobject_cast<const QAction*>(control);
    const auto* widget = control->isWidgetType() ? static_cast<const QWidget*>(control) : nullptr;
    if (!action && !widget)
        return std::nullopt;
    switch (state) {
    case ControlState::Enabled:
    case ControlState::Disabled: {
        const bool enabled = action ? action->isEnabled() : widget->isEnabled();
        return enabled == (state == ControlState::Enabled);
    }
    case ControlState::Visible:
    case ControlState::Hidden: {
        const bool visible = action ? action->isVisible() : widget->isVisible();
        return visible == (state == ControlState::Visible);
    }
    case ControlState::Checked:
    case ControlState::Unchecked: {
        const auto* button = qobject_cast<const QAbstractButton*>(control);
        if (!(action && action->isCheckable()) && !(button && button->isCheckable()))
            return std::nullopt;
        const bool checked = action ? action->isChecked() : button->isChecked();
        return checked == (state == ControlState::Checked);
    }
    case ControlState::Focused: {
        if (!widget)
            return std::nullopt;
        const QWidget* focus = QApplication::focusWidget();
        return widget->hasFocus() || (focus && widget->isAncestorOf(focus));
    }
    }
    // Reached only by a value outside the enum.
    return std::nullopt;
}

// States that cannot apply count as not held. Example: a visible, enabled, unchecked check box
// without focus gives "enabled, visible, unchecked".
QString seenStates(const QObject* control)
{
    static const std::pair<ControlState, const char*> kWords[] = {
        {ControlState::Enabled, "enabled"}, {ControlState::Disabled, "disabled"},
        {ControlState::Visible, "visible"}, {ControlState::Hidden, "hidden"},
        {ControlState::Checked, "checked"}, {ControlState::Unchecked, "unchecked"},
        {ControlState::Focused, "focused"},
    };
    QStringList words;
    for (const auto& [state, word] : kWords) {
        if (hasState(control, state).value_or(false))
            words << QLatin1String(word);
    }
    return words.join(QLatin1String(", "));
}

StepResult expectState(const QString& path, const QString& word)
{
    const Found found = findObject(path);
    if (!found.object)
        return found.problem;
    // The word was checked when parsing. Both a state the control cannot have and a state that
    // does not hold give Failed, not Waiting.
    const std::optional<bool> matches = hasState(found.object, *controlState(word));
    if (!matches)
        return failed(QStringLiteral("%1 non può essere %2").arg(describeObject(found.object), word));
    if (!*matches)
        return failed(QStringLiteral("stato atteso %1, visto %2").arg(word, seenStates(found.object)));
    return done();
}

StepResult screenshot(const QString& path, const QString& file)
{
    const Found found = findWidget<QWidget>(path, false, QStringLiteral("un controllo"));
    if (!found.object)
        return found.problem;
    const QPixmap picture = static_cast<QWidget*>(found.object)->grab();
    // A relative file is resolved against the current directory. Missing folders are created, and
    // the image is always written as PNG, whatever the extension.
    const QFileInfo target(file);
    QDir().mkpath(target.absolutePath());
    if (!picture.save(target.absoluteFilePath(), "PNG"))
        return failed(QStringLiteral("impossibile salvare %1").arg(target.absoluteFilePath()));
    return done();
}

StepResult closeWindow(const QString& name)
{
    const QList<QWidget*> windows = visibleWindows(name);
    if (windows.isEmpty())
        return waiting(QStringLiteral("nessuna finestra visibile \"%1\"").arg(name));
    // When several windows match, only the first one is used. close() still leaves the window free
    // to refuse in its close event.
    QWidget* window = windows.front();
    if (const QWidget* modal = blockingModal(window))
        return waiting(QStringLiteral("%1 è bloccata dalla finestra modale %2").arg(describeObject(window), describeObject(modal)));
    return acting([window = QPointer<QWidget>(window)] {
        if (window)
            window->close();
    });
}

} // namespace

// Indexing and toInt are safe because parseScript checked the argument counts and numbers. The
// fourth field of a StepResult, -1 in the helpers, carries the number given to wait.
StepResult evaluateStep(const ScriptStep& step)
{
    const QStringList& a = step.args;
    switch (step.command) {
    case ScriptCommand::Click: return clickControl(a[0]);
    case ScriptCommand::Type: return typeInto(a[0], a[1]);
    case ScriptCommand::SetText: return setText(a[0], a[1]);
    case ScriptCommand::Key: return pressKeyOn(a[0], a[1]);
    case ScriptCommand::DblClick: return dblClickCell(a[0], a[1].toInt(), a[2].toInt(), step.ctrl);
    case ScriptCommand::DblTitle: return dblClickTitle(a[0], a[1].toInt(), step.ctrl);
    case ScriptCommand::ExpectMessage: return expectMessage(a[0], a[1]);
    case ScriptCommand::ExpectText: return expectText(a[0], a[1]);
    case ScriptCommand::ExpectCell: return expectCell(a[0], a[1].toInt(), a[2].toInt(), a[3]);
    case ScriptCommand::ExpectState: return expectState(a[0], a[1]);
    // Both window checks give Waiting rather than Failed, whichever way they do not match.
    case ScriptCommand::ExpectWindow:
        if (visibleWindows(a[0]).isEmpty())
            return waiting(QStringLiteral("nessuna finestra visibile \"%1\"").arg(a[0]));
        return done();
    case ScriptCommand::ExpectNoWindow:
        if (!visibleWindows(a[0]).isEmpty())
            return waiting(QStringLiteral("la finestra \"%1\" è ancora visibile").arg(a[0]));
        return done();
    case ScriptCommand::Screenshot: return screenshot(a[0], a[1]);
    case ScriptCommand::Wait: return {Status::Done, QString(), {}, a[0].toInt()};
    case ScriptCommand::Close: return closeWindow(a[0]);
    }
    // Reached only by a value outside the enum.
    return failed(QStringLiteral("comando sconosciuto"));
}

} // namespace host

/*
 * Shows the module's message boxes with Italian button labels and turns the button clicked into a
 * modal result. One table ties each button flag to its Qt standard button, its result, a record
 * name and a label, and every function here walks it in the same order: the first flag present
 * becomes the default button, and names come out in table order. Under a test script the script
 * answers and no box is shown.
 */
#include "ui/message_box.h"

#include "db/error.h"
#include "ui/nested_loop.h"
#include "ui/script_access.h"

#include <QPushButton>
#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <map>

namespace ui {

namespace {

struct ButtonInfo {
    MessageButton flag;
    QMessageBox::StandardButton standard;
    ModalResult result;
    const char* name;  // for records
    const char* label; // what the user reads
};

const ButtonInfo kButtons[] = {
    {ButtonOk, QMessageBox::Ok, mrOk, "Ok", "OK"},
    {ButtonCancel, QMessageBox::Cancel, mrCancel, "Cancel", "Annulla"},
    {ButtonYes, QMessageBox::Yes, mrYes, "Yes", "Sì"},
    {ButtonNo, QMessageBox::No, mrNo, "No", "No"},
    {ButtonAbort, QMessageBox::Abort, mrAbort, "Abort", "Interrompi"},
    {ButtonRetry, QMessageBox::Retry, mrRetry, "Retry", "Riprova"},
    {ButtonIgnore, QMessageBox::Ignore, mrIgnore, "Ignore", "Ignora"},
};

QMessageBox::Icon iconOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Error: return QMessageBox::Critical;
    case MessageKind::Warning: return QMessageBox::Warning;
    case MessageKind::Information: return QMessageBox::Information;
    case MessageKind::Confirmation: return QMessageBox::Question;
    case MessageKind::Plain: return QMessageBox::NoIcon;
    }
    return QMessageBox::NoIcon;
}

} // namespace

ModalResult messageBox(const QString& text, MessageKind kind, MessageButtons buttons, QWidget* parent)
{
    // Every box without its own title carries the same fixed caption.
    return titledMessageBox(QStringLiteral("Vrunda"), text, kind, buttons, parent);
}

ModalResult titledMessageBox(const QString& caption, const QString& text, MessageKind kind, MessageButtons buttons,
                             QWidget* parent)
{
    // No buttons at all means a single OK.
    if (buttons == 0)
        buttons = ButtonOk;
    if (testing::ScriptAccess::installed())
        return testing::ScriptAccess::answerMessage(text, kind, buttons);

    QString shown = text;
    // Windows line breaks become single newlines, so the plain text has one break per line.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QMessageBox box(iconOf(kind), caption, shown, QMessageBox::NoButton,
                    parent ? parent : QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    std::map<QAbstractButton*, ModalResult> results;
    for (const ButtonInfo& info : kButtons) {
        if (!(buttons & info.flag))
            continue;
        QAbstractButton* button = box.addButton(info.standard);
        button->setText(QString::fromUtf8(info.label));
        if (results.empty())
            box.setDefaultButton(info.standard);
        results[button] = info.result;
    }
    // exec waits in a nested loop tied to the window that opened the box, and stopIfClosed checks
    // that loop once it returns.
    NestedLoop loop(&box, NestedLoop::openerOf(box.parentWidget()));
    box.exec();
    loop.stopIfClosed();
    const auto found = results.find(box.clickedButton());
    // When no listed button was clicked, so clickedButton is not in the map, the result is Cancel.
    return found == results.end() ? mrCancel : found->second;
}

bool buttonsOffer(MessageButtons buttons, ModalResult result)
{
    // True when one of the offered buttons yields result; mrNone matches none, since no table
    // entry has it.
    for (const ButtonInfo& info : kButtons) {
        if ((buttons & info.flag) && info.result == result)
            return true;
    }
    return false;
}

QString exceptionText(const std::exception& error)
{
    // The engine's own text is for the log; the user reads the reason.
    if (const auto* database = dynamic_cast<const db::Error*>(&error))
        return db::userText(*database);
    return QString::fromUtf8(error.what());
}

void showException(const std::exception& error)
{
    showError(exceptionText(error));
}

void showError(const QString& text)
{
    messageBox(text, MessageKind::Error, ButtonOk);
}

QString kindName(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Error: return QStringLiteral("Error");
    case MessageKind::Warning: return QStringLiteral("Warning");
    case MessageKind::Information: return QStringLiteral("Information");
    case MessageKind::Confirmation: return QStringLiteral("Confirmation");
    case MessageKind::Plain: return QStringLiteral("Plain");
    }
    return QString();
}

QString buttonsText(MessageButtons b)
{
    QStringList names;
    for (const ButtonInfo& info : kButtons) {
        // Names are joined with '|' in table order, so Yes and No give "Yes|No" however the flags
        // were combined.
        if (b & info.flag)
            names << QString::fromLatin1(info.name);
    }
    return names.join(QLatin1Char('|'));
}

} // namespace ui

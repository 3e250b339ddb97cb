#pragma once
// The automation script language of vrunda-host: one command per line,
// arguments separated by blanks. An argument with blanks goes between double
// quotes, where \" \\ and \n stand for a quote, a backslash and a line break
// (any other backslash is kept as written). A line whose first non-blank
// character is # is a comment; blank lines are skipped.
#include <QKeyCombination>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace host {

enum class ScriptCommand {
    Click, Type, SetText, Key, DblClick, DblTitle,
    ExpectMessage, ExpectText, ExpectCell, ExpectState, ExpectWindow, ExpectNoWindow,
    Screenshot, Wait, Close,
};

// One command of a script. args holds the arguments after the command word,
// without the optional "ctrl" word of dblclick and dbltitle (ctrl says it
// was there). Numbers (row, column, milliseconds) and the names of states
// and answers have already been checked.
struct ScriptStep {
    int line = 0;
    QString source; // the line as written, for reports
    ScriptCommand command = ScriptCommand::Click;
    bool ctrl = false;
    QStringList args;
};

// Where a script stopped and why.
struct ScriptFailure {
    int line = 0;
    QString source;
    QString message;
};

struct ParsedScript {
    std::vector<ScriptStep> steps;
    std::optional<ScriptFailure> error; // the first line that is not a valid command
};

ParsedScript parseScript(const QString& text);

// Splits one line into its arguments. Returns nothing, with the reason in
// error, when a quoted argument is not closed.
std::optional<QStringList> splitScriptLine(const QString& line, QString* error);

// text written as a script argument would be: quoted, with escapes.
QString quoteScriptText(const QString& text);

enum class ControlState { Enabled, Disabled, Visible, Hidden, Checked, Unchecked, Focused };

// The words expect-state and expect-message take (case-insensitive).
std::optional<ControlState> controlState(const QString& word);
std::optional<QMessageBox::StandardButton> messageAnswer(const QString& word);
QString answerName(QMessageBox::StandardButton button);
// A key as the key command names it: F5, Enter, Escape, Tab, Down, PageUp,
// a single character, with Ctrl+ / Shift+ / Alt+ in front if wanted.
// Enter is the main keyboard's Enter (Qt's Return key).
std::optional<QKeyCombination> keyName(const QString& word);

// "riga N: <line>" and the reason on the next line.
QString describeFailure(const ScriptFailure& failure);

} // namespace host

/*
 * Turns automation script text into checked steps and maps the words the language uses to Qt
 * values. parseScript cuts the text into lines, drops blank and # lines, and splits each remaining
 * line with splitScriptLine. It finds the command word in kCommands, takes off a leading ctrl
 * where the command allows one, and checks the arguments with checkArguments. The first bad line
 * ends the parse: the steps gathered so far are dropped and only a ScriptFailure is kept.
 * controlState, messageAnswer and keyName check names while parsing and turn them into Qt values
 * later; quoteScriptText writes text back in the quoting that splitScriptLine reads.
 */
#include "script.h"

#include <QKeySequence>

#include <algorithm>
#include <array>

namespace host {

namespace {

// How checkArguments treats each position: Number must read as an int of zero or more, Path must
// be non-empty with no empty part between slashes, and Text may be anything.
enum class Arg { Text, Path, Number };

// The grammar of one command. The length of args is the exact argument count required, not
// counting the ctrl word that takesCtrl allows.
struct CommandInfo {
    const char* word;
    ScriptCommand command;
    bool takesCtrl;
    std::vector<Arg> args;
};

// find_if in parseScript takes the first entry whose word matches exactly and case-sensitively, so
// each word appears only once.
const std::array<CommandInfo, 15> kCommands = {{
    {"click", ScriptCommand::Click, false, {Arg::Path}},
    {"type", ScriptCommand::Type, false, {Arg::Path, Arg::Text}},
    {"settext", ScriptCommand::SetText, false, {Arg::Path, Arg::Text}},
    {"key", ScriptCommand::Key, false, {Arg::Path, Arg::Text}},
    {"dblclick", ScriptCommand::DblClick, true, {Arg::Path, Arg::Number, Arg::Number}},
    {"dbltitle", ScriptCommand::DblTitle, true, {Arg::Path, Arg::Number}},
    {"expect-message", ScriptCommand::ExpectMessage, false, {Arg::Text, Arg::Text}},
    {"expect-text", ScriptCommand::ExpectText, false, {Arg::Path, Arg::Text}},
    {"expect-cell", ScriptCommand::ExpectCell, false, {Arg::Path, Arg::Number, Arg::Number, Arg::Text}},
    {"expect-state", ScriptCommand::ExpectState, false, {Arg::Path, Arg::Text}},
    {"expect-window", ScriptCommand::ExpectWindow, false, {Arg::Path}},
    {"expect-no-window", ScriptCommand::ExpectNoWindow, false, {Arg::Path}},
    {"screenshot", ScriptCommand::Screenshot, false, {Arg::Path, Arg::Text}},
    {"wait", ScriptCommand::Wait, false, {Arg::Number}},
    {"close", ScriptCommand::Close, false, {Arg::Path}},
}};

struct StateName {
    const char* word;
    ControlState state;
};

const StateName kStates[] = {
    {"enabled", ControlState::Enabled}, {"disabled", ControlState::Disabled},
    {"visible", ControlState::Visible}, {"hidden", ControlState::Hidden},
    {"checked", ControlState::Checked}, {"unchecked", ControlState::Unchecked},
    {"focused", ControlState::Focused},
};

struct AnswerName {
    const char* word;
    QMessageBox::StandardButton button;
};

const AnswerName kAnswers[] = {
    {"Ok", QMessageBox::Ok}, {"Cancel", QMessageBox::Cancel}, {"Yes", QMessageBox::Yes},
    {"No", QMessageBox::No}, {"Abort", QMessageBox::Abort}, {"Retry", QMessageBox::Retry},
    {"Ignore", QMessageBox::Ignore},
};

// Only space and tab separate words; any other character, including other whitespace inside the
// line, becomes part of a word.
bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Why args do not fit the command, or an empty text.
QString checkArguments(const CommandInfo& info, const QStringList& args)
{
    // The count is checked first, so the later reads of args[1] always have a second argument to
    // look at. Example: "click a b" gives "click vuole 1 argomenti, ne ha 2".
    if (args.size() != qsizetype(info.args.size()))
        return QStringLiteral("%1 vuole %2 argomenti, ne ha %3")
            .arg(QLatin1String(info.word)).arg(info.args.size()).arg(args.size());
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        switch (info.args[std::size_t(i)]) {
        case Arg::Number: {
            bool ok = false;
            const int value = arg.toInt(&ok);
            // toInt fails on text such as "1.5", "abc" or a value beyond int, and negative values
            // are refused as well, so evaluateStep can call toInt without checking again.
            if (!ok || value < 0)
                return QStringLiteral("%1 non è un numero intero non negativo").arg(quoteScriptText(arg));
            break;
        }
        case Arg::Path:
            // Splitting on '/' gives an empty part for a leading, trailing or doubled slash:
            // "a//b" becomes ["a", "", "b"] and is refused, and so is "/a".
            if (arg.isEmpty() || arg.split(QLatin1Char('/')).contains(QString()))
                return QStringLiteral("percorso non valido: %1").arg(quoteScriptText(arg));
            break;
        case Arg::Text:
            break;
        }
    }
    // These three commands all take two arguments, so args[1] exists here. Checking the names now
    // lets evaluateStep dereference controlState, keyName and messageAnswer without a test.
    if (info.command == ScriptCommand::ExpectState && !controlState(args[1]))
        return QStringLiteral("stato sconosciuto %1 (enabled, disabled, visible, hidden, checked, unchecked, focused)")
            .arg(quoteScriptText(args[1]));
    if (info.command == ScriptCommand::Key && !keyName(args[1]))
        return QStringLiteral("tasto sconosciuto %1").arg(quoteScriptText(args[1]));
    if (info.command == ScriptCommand::ExpectMessage && !messageAnswer(args[1]))
        return QStringLiteral("risposta sconosciuta %1 (Ok, Cancel, Yes, No, Abort, Retry, Ignore)")
            .arg(quoteScriptText(args[1]));
    return QString();
}

} // namespace

// A character-by-character state machine. inWord is set by the first non-blank character of a
// word, a quote included, so "" gives an empty word. A quote may open in the middle of a word and
// close before its end: ab"c d"e gives the single word "abc de". Outside quotes a backslash is an
// ordinary character.
std::optional<QStringList> splitScriptLine(const QString& line, QString* error)
{
    QStringList words;
    QString word;
    bool inWord = false;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                quoted = false;
            } else if (c == QLatin1Char('\\') && i + 1 < line.size()) {
                const QChar next = line[i + 1];
                if (next == QLatin1Char('"') || next == QLatin1Char('\\')) {
                    word += next;
                    ++i;
                } else if (next == QLatin1Char('n')) {
                    word += QLatin1Char('\n');
                    ++i;
                } else {
                    word += c;
                }
            } else {
                word += c;
            }
        } else if (isBlank(c)) {
            if (inWord)
                words << word;
            word.clear();
            inWord = false;
        } else {
            inWord = true;
            if (c == QLatin1Char('"'))
                quoted = true;
            else
                word += c;
        }
    }
    // A quote still open at the end of the line means no words come back. error may be null when
    // the caller does not want the reason.
    if (quoted) {
        if (error)
            *error = QStringLiteral("virgolette non chiuse");
        return std::nullopt;
    }
    // The last word has no blank after it, so it is added here.
    if (inWord)
        words << word;
    return words;
}

// Line numbers count every line of the text, comments and blank lines included, because n indexes
// the full split. Only \r\n is turned into \n; a lone \r stays in the line.
ParsedScript parseScript(const QString& text)
{
    ParsedScript parsed;
    QString normalised = text;
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    const QStringList lines = normalised.split(QLatin1Char('\n'));
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString& line = lines[n];
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        const int number = int(n) + 1;
        // Clearing the steps means a failed parse never hands back part of a script; the caller
        // gets only the failure of the first bad line.
        auto fail = [&](const QString& message) {
            parsed.steps.clear();
            parsed.error = ScriptFailure{number, trimmed, message};
            return parsed;
        };
        QString error;
        const std::optional<QStringList> words = splitScriptLine(trimmed, &error);
        // A non-empty trimmed line starts with a non-blank character, so a line that splits
        // successfully always has at least one word and front() is valid.
        if (!words)
            return fail(error);
        const auto info = std::find_if(kCommands.begin(), kCommands.end(), [&](const CommandInfo& c) {
            return words->front() == QLatin1String(c.word);
        });
        if (info == kCommands.end())
            return fail(QStringLiteral("comando sconosciuto %1").arg(quoteScriptText(words->front())));
        ScriptStep step{number, trimmed, info->command, false, words->mid(1)};
        // Only a first argument of exactly "ctrl", in lower case, is taken as the modifier.
        // "dblclick ctrl grid 2 3" sets ctrl and leaves ["grid", "2", "3"].
        if (info->takesCtrl && !step.args.isEmpty() && step.args.front() == QLatin1String("ctrl")) {
            step.ctrl = true;
            step.args.removeFirst();
        }
        error = checkArguments(*info, step.args);
        if (!error.isEmpty())
            return fail(error);
        parsed.steps.push_back(std::move(step));
    }
    return parsed;
}

std::optional<ControlState> controlState(const QString& word)
{
    for (const StateName& s : kStates) {
        if (word.compare(QLatin1String(s.word), Qt::CaseInsensitive) == 0)
            return s.state;
    }
    return std::nullopt;
}

std::optional<QMessageBox::StandardButton> messageAnswer(const QString& word)
{
    for (const AnswerName& a : kAnswers) {
        if (word.compare(QLatin1String(a.word), Qt::CaseInsensitive) == 0)
            return a.button;
    }
    return std::nullopt;
}

QString answerName(QMessageBox::StandardButton button)
{
    for (const AnswerName& a : kAnswers) {
        if (a.button == button)
            return QLatin1String(a.word);
    }
    // A button missing from kAnswers is shown in hex. A custom button, whose standardButton is
    // NoButton, reads as "0x0".
    return QStringLiteral("0x%1").arg(unsigned(button), 0, 16);
}

std::optional<QKeyCombination> keyName(const QString& word)
{
    if (word.isEmpty())
        return std::nullopt;
    // Names people write that the portable key text spells otherwise.
    static const std::pair<const char*, const char*> kAliases[] = {
        {"enter", "Return"}, {"escape", "Esc"}, {"pageup", "PgUp"}, {"pagedown", "PgDown"},
        {"insert", "Ins"}, {"delete", "Del"},
    };
    QString text = word;
    if (word.size() > 1) {
        // The search starts at the second-to-last character, so a trailing '+' counts as the key
        // itself. In "Ctrl++" the '+' at index 4 is found and the key is "+". With "Ctrl+Enter",
        // plus is 4, the key is "Enter", and the text becomes "Ctrl+Return".
        const qsizetype plus = word.lastIndexOf(QLatin1Char('+'), word.size() - 2);
        const QString key = word.mid(plus + 1);
        for (const auto& [alias, portable] : kAliases) {
            if (key.compare(QLatin1String(alias), Qt::CaseInsensitive) == 0)
                text = word.left(plus + 1) + QLatin1String(portable);
        }
    }
    const QKeySequence sequence = QKeySequence::fromString(text, QKeySequence::PortableText);
    // A sequence with more than one chord, such as "Ctrl+A, Ctrl+B", is refused, and so is text
    // that QKeySequence could not read.
    if (sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown)
        return std::nullopt;
    return sequence[0];
}

QString quoteScriptText(const QString& text)
{
    QString quoted = text;
    // Backslashes are doubled first, so the backslashes that the next two replacements add are not
    // doubled again. For example, a"b becomes "a\"b".
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    quoted.replace(QLatin1Char('"'), QLatin1String("\\\""));
    quoted.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString describeFailure(const ScriptFailure& failure)
{
    // The two-argument arg fills both places in one pass, so a % sign in the source line is not
    // read as another placeholder.
    return QStringLiteral("riga %1: %2\n  %3").arg(failure.line).arg(failure.source, failure.message);
}

} // namespace host

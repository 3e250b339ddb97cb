/*
 * Checks the host's script reader: splitting one line into words with quotes and backslash
 * escapes, quoting text so that it splits back unchanged, parsing a whole script into numbered
 * steps, and turning key, answer and state words into Qt values. Each test calls the free
 * functions in host directly on literal text, with no window or event loop.
 */
#include "script.h"

#include <gtest/gtest.h>

namespace {

// Runs of spaces or tabs separate words. Quotes group a word and then disappear, and a quoted part
// joins any unquoted text touching it into one word, as pre"mid dle"post shows. Inside quotes, a
// backslash escapes a quote, a backslash or n, but leaves other letters alone: in "C:\dati\nuovo"
// the \d stays as backslash and d while \n becomes a line break. Outside quotes, a\b keeps its
// backslash.
TEST(ScriptLine, SplitsOnBlanksAndUnquotesWithEscapes)
{
    struct Case {
        const char* line;
        QStringList words;
    };
    const Case cases[] = {
        {"click  Form/Button", {"click", "Form/Button"}},
        {"type\tForm/Edit \"Rossi Mario\"", {"type", "Form/Edit", "Rossi Mario"}},
        {R"(x "a\"b\\c\nd")", {"x", "a\"b\\c\nd"}},
        {R"(x "" y)", {"x", "", "y"}},
        {R"(x pre"mid dle"post)", {"x", "premid dlepost"}},
        {R"(x "C:\dati\nuovo")", {"x", "C:\\dati\nuovo"}},
        {R"(x a\b)", {"x", "a\\b"}},
    };
    for (const Case& c : cases) {
        QString error;
        // The result tests false on failure, with the reason written through the error pointer, so
        // the assertion prints that reason next to the line.
        const auto words = host::splitScriptLine(QString::fromUtf8(c.line), &error);
        ASSERT_TRUE(words) << c.line << ": " << error.toStdString();
        EXPECT_EQ(*words, c.words) << c.line;
    }
    QString error;
    // The backslash escapes the last quote, so the quoted word never closes; the call fails and
    // leaves a non-empty reason.
    EXPECT_FALSE(host::splitScriptLine(R"(x "not closed\")", &error));
    EXPECT_FALSE(error.isEmpty());
}

// Each text goes through quoteScriptText and must split back into exactly one identical word: the
// null string, blanks, quotes, backslashes, a line break and non-ASCII letters. A null error
// pointer is accepted.
TEST(ScriptLine, QuotedTextReadsBackUnchanged)
{
    for (const QString& text : {QString(), QStringLiteral("a b"), QStringLiteral("say \"si\"\\no\nriga 2"),
                               QStringLiteral("perché´")}) {
        const auto words = host::splitScriptLine(host::quoteScriptText(text), nullptr);
        ASSERT_TRUE(words);
        EXPECT_EQ(*words, QStringList{text}) << text.toStdString();
    }
}

TEST(ScriptParse, SkipsCommentsAndKeepsLineNumbersAndCtrl)
{
    const host::ParsedScript parsed = host::parseScript(
        "# intestazione\r\n\r\n  click Form/Button  \n   # rientrato\ndblclick ctrl Form/Grid 2 3\ndbltitle Form/Grid 1\n");
    ASSERT_FALSE(parsed.error);
    ASSERT_EQ(parsed.steps.size(), 3u);
    EXPECT_EQ(parsed.steps[0].line, 3);
    EXPECT_EQ(parsed.steps[0].source, "click Form/Button");
    EXPECT_EQ(parsed.steps[1].line, 5);
    EXPECT_EQ(parsed.steps[1].command, host::ScriptCommand::DblClick);
    EXPECT_TRUE(parsed.steps[1].ctrl);
    EXPECT_EQ(parsed.steps[1].args, (QStringList{"Form/Grid", "2", "3"}));
    EXPECT_FALSE(parsed.steps[2].ctrl);
}

TEST(ScriptParse, RejectsTheFirstBadLineWithItsNumber)
{
    struct Case {
        const char* badLine;
        const char* reason;
    };
    const Case cases[] = {
        {"premi Form/Button", "premi"},
        {"click", "1 argomenti, ne ha 0"},
        {"click Form/Button extra", "ne ha 2"},
        {"type Form/Edit \"aperto", "virgolette"},
        {"dblclick Form/Grid uno 2", "\"uno\""},
        {"wait -5", "\"-5\""},
        {"click Form//Button", "percorso"},
        {"expect-state Form/Edit acceso", "acceso"},
        {"expect-message \"Ciao\" Forse", "Forse"},
        {"key Form/Edit Tastone", "Tastone"},
        {"click ctrl Form/Button", "ne ha 2"},
    };
    for (const Case& c : cases) {
        const QString text = QStringLiteral("# prova\nclick Form/Button\n\n%1\nclick Form/Other\n").arg(QString::fromUtf8(c.badLine));
        const host::ParsedScript parsed = host::parseScript(text);
        ASSERT_TRUE(parsed.error) << c.badLine;
        EXPECT_TRUE(parsed.steps.empty());
        EXPECT_EQ(parsed.error->line, 4) << c.badLine;
        EXPECT_EQ(parsed.error->source, QString::fromUtf8(c.badLine));
        EXPECT_TRUE(parsed.error->message.contains(QString::fromUtf8(c.reason)))
            << c.badLine << ": " << parsed.error->message.toStdString();
    }
}

// keyName ignores case (pagedown), takes Enter as the Return key, joins modifiers with +, and
// reads a lone + as the plus key. It refuses an empty name and two keys run together.
// messageAnswer matches yes in lower case and refuses Si.
TEST(ScriptWords, KeyNamesAnswersAndStates)
{
    struct KeyCase {
        const char* name;
        QKeyCombination key;
    };
    const KeyCase keys[] = {
        {"F5", Qt::Key_F5},
        {"Enter", Qt::Key_Return},
        {"Escape", Qt::Key_Escape},
        {"pagedown", Qt::Key_PageDown},
        {"Ctrl+Delete", Qt::ControlModifier | Qt::Key_Delete},
        {"Shift+Tab", Qt::ShiftModifier | Qt::Key_Tab},
        {"a", Qt::Key_A},
        {"+", Qt::Key_Plus},
    };
    for (const KeyCase& k : keys) {
        const auto key = host::keyName(QString::fromUtf8(k.name));
        ASSERT_TRUE(key) << k.name;
        EXPECT_EQ(*key, k.key) << k.name;
    }
    EXPECT_FALSE(host::keyName("F5F6"));
    EXPECT_FALSE(host::keyName(""));

    EXPECT_EQ(host::messageAnswer("yes"), QMessageBox::Yes);
    EXPECT_EQ(host::messageAnswer("Ignore"), QMessageBox::Ignore);
    EXPECT_FALSE(host::messageAnswer("Si"));
    EXPECT_EQ(host::controlState("Focused"), host::ControlState::Focused);
    EXPECT_FALSE(host::controlState("on"));
}

} // namespace

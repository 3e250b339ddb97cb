/*
 * Types characters and then keys into a TEditData, then checks the text, the refusal that avviso()
 * reports, that nothing is selected, and the caret. The table shows how the date is guided: a
 * slash after a two-digit day or month, and a single digit padded when its slash is typed. A
 * two-digit year below 50 goes into the 2000s. An impossible day, month or year part is refused as
 * it is typed. Editing keys leave the text alone.
 */
#include "environment/edit_data.h"

#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace {

// One table row: a test name and the input, then the expected text, the message (empty when
// nothing was refused) and the caret position.
struct Typing {
    const char* name;
    QString typed;               // characters, each pressed and released
    std::vector<Qt::Key> keys;   // then these keys, pressed and released
    QString text;
    QString avviso;              // what the field says it refused
    int cursor;
};

// Lets gtest print a row by its name instead of its raw bytes.
void PrintTo(const Typing& typing, std::ostream* os)
{
    *os << typing.name;
}

class EditDataTyping : public ::testing::TestWithParam<Typing> {};

TEST_P(EditDataTyping, GuidesTheDate)
{
    const Typing& typing = GetParam();
    environment::TEditData edit;
    QTest::keyClicks(&edit, typing.typed);
    // Keys without text, given none: Qt's test tool has no text for the cancel key.
    for (const Qt::Key key : typing.keys)
        QTest::sendKeyEvent(QTest::Click, &edit, key, QString(), Qt::NoModifier);

    EXPECT_EQ(edit.text(), typing.text);
    EXPECT_EQ(edit.avviso(), typing.avviso);
    EXPECT_TRUE(edit.selectedText().isEmpty()) << "a selection would be replaced by the next key";
    EXPECT_EQ(edit.cursorPosition(), typing.cursor);
}

// Any other key, such as Home, applies the rules and puts the caret at the end: in
// OtherKeysApplyTheRules, Home after a backspace on 31 gives 31/ with the caret at 3.
const Typing kTypings[] = {
    {"DayGetsItsSlash", "31", {}, "31/", "", 3},
    {"ImpossibleDayIsRefused", "32", {}, "32", "Giorno non valido: \"32\"", 2},
    {"ZeroDayIsRefused", "00", {}, "00", "Giorno non valido: \"00\"", 2},
    // Typed on without looking, an impossible date stays itself for the
    // store to refuse; it never turns into another, valid one.
    {"ImpossibleDateStaysAsTyped", "32/13/2026", {}, "32/13/2026", "", 10},
    {"ImpossibleMonthStaysAsTyped", "31/13/2026", {}, "31/13/2026", "", 10},
    {"SlashesTypedTooAreWrittenOnce", "01/03/2026", {}, "01/03/2026", "", 10},
    {"ShortPartsWithSlashes", "1/3/24", {}, "01/03/2024", "", 10},
    {"SingleDigitDayIsPadded", "3/", {}, "03/", "", 3},
    {"SingleDigitMonthIsPadded", "312/", {}, "31/02/", "", 6},
    {"TwoDigitMonthGetsItsSlash", "3112", {}, "31/12/", "", 6},
    {"ImpossibleMonthIsRefused", "3113", {}, "31/13", "Mese non valido: \"13\"", 5},
    {"YearBelowFiftyIsThisCentury", "311224", {}, "31/12/2024", "", 10},
    {"YearFromFiftyIsLastCentury", "311275", {}, "31/12/1975", "", 10},
    {"FourDigitYearIsLeftToType", "311220", {}, "31/12/20", "", 8},
    {"FourDigitYearTyped", "31122025", {}, "31/12/2025", "", 10},
    {"YearThatIsNoNumberIsRefused", "31122x", {}, "31/12/2x", "Anno non valido: \"2x\"", 8},
    {"BackspaceLeavesTheText", "31", {Qt::Key_Backspace}, "31", "", 2},
    {"LeftLeavesTextAndCaret", "31", {Qt::Key_Backspace, Qt::Key_Left}, "31", "", 1},
    {"RightLeavesTheText", "31", {Qt::Key_Backspace, Qt::Key_Left, Qt::Key_Right}, "31", "", 2},
    {"DeleteLeavesTheText", "31", {Qt::Key_Left, Qt::Key_Delete}, "31", "", 2},
    {"CancelLeavesTheText", "31", {Qt::Key_Backspace, Qt::Key_Cancel}, "31", "", 2},
    {"OtherKeysApplyTheRules", "31", {Qt::Key_Backspace, Qt::Key_Home}, "31/", "", 3},
    {"CaretGoesToTheEnd", "311", {Qt::Key_Home}, "31/1", "", 4},
};

// Each row becomes a test named after its name field, so the names must be unique and valid as
// identifiers.
INSTANTIATE_TEST_SUITE_P(Keys, EditDataTyping, ::testing::ValuesIn(kTypings),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

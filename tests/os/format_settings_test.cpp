/*
 * Checks the number and date conversions in os against module-wide format settings whose decimal
 * separator starts as a comma. The fixture calls setModuleFormats before and after every test, so
 * a separator changed by one test never reaches the next. DecimalSeparatorSwitch changes the
 * separator for one scope and puts back the previous one when that scope ends.
 */
#include "os/format_settings.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

class FormatSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { os::setModuleFormats(); }
    void TearDown() override { os::setModuleFormats(); }
};

// Values are rounded to 15 significant digits and written without trailing zeros or an exponent.
// So 0.1 + 0.2 prints as 0,3, 2/3 ends in ...667, and negative zero prints as 0.
TEST_F(FormatSettingsTest, FloatTextIsShortestWithComma)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},         {-0.0, "0"},           {1234.5, "1234,5"},
        {-12.3, "-12,3"}, {0.1 + 0.2, "0,3"},    {1.0 / 3, "0,333333333333333"},
        {2.0 / 3, "0,666666666666667"},          {123456789012345.0, "123456789012345"},
        {1e6, "1000000"}, {0.0001, "0,0001"},    {100.10, "100,1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(os::floatToText(c.value), QString(c.text)) << c.text;
}

// Surrounding blanks and an exponent are accepted, but only the current decimal separator. With a
// comma, both 1.5 and 1.234,56 fail. A failed call leaves the output untouched, which is why it
// still holds -99.
TEST_F(FormatSettingsTest, TextToFloatTakesOnlyTheDecimalSeparator)
{
    const struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"1234,56", true, 1234.56}, {" -3,5 ", true, -3.5}, {"7", true, 7},
        {"1,5E3", true, 1500},      {"1.234,56", false, 0}, {"1.5", false, 0},
        {"", false, 0},             {"abc", false, 0},      {"1,2,3", false, 0},
    };
    for (const auto& c : cases) {
        double value = -99;
        EXPECT_EQ(os::textToFloat(c.text, value), c.ok) << c.text;
        EXPECT_DOUBLE_EQ(value, c.ok ? c.value : -99) << c.text;
    }
    // With the separator switched to a dot, the roles swap for both reading and writing until the
    // switch goes out of scope.
    const os::DecimalSeparatorSwitch dot('.');
    double value = 0;
    EXPECT_TRUE(os::textToFloat("1.5", value));
    EXPECT_DOUBLE_EQ(value, 1.5);
    EXPECT_FALSE(os::textToFloat("1,5", value));
    EXPECT_EQ(os::floatToText(2.25), "2.25");
}

// Typed numbers use dots only as thousands groups of exactly three digits and the comma as the
// decimal mark, with an optional leading sign. sqlLiteral writes a dot-decimal literal that keeps
// the typed decimals (0007,10 gives 7.10) but drops leading zeros, a plus sign and the minus of a
// zero. Bad grouping, a second comma, exponents, inner blanks, trailing letters, lone signs or
// separators, and non-ASCII digits are all refused.
TEST_F(FormatSettingsTest, TypedNumbersAreReadInTheProgramsOwnFormatAndWrittenExactly)
{
    const struct {
        const char* text;
        const char* sql; // nullptr: refused
    } cases[] = {
        {"1.234,56", "1234.56"},
        {"1234,56", "1234.56"},
        {" -1.234.567,89 ", "-1234567.89"},
        {"9.999.999.999.999,99", "9999999999999.99"},
        {"+12", "12"},
        {",5", "0.5"},
        {"5,", "5"},
        {"0007,10", "7.10"},
        {"-0,00", "0.00"},
        {"1.000", "1000"},
        {"1.500,00", "1500.00"},
        {"1.5", nullptr},
        {"1.23", nullptr},
        {"1234.567", nullptr},
        {".123", nullptr},
        {"1..234", nullptr},
        {"1,2,3", nullptr},
        {"1,2.3", nullptr},
        {"", nullptr},
        {"   ", nullptr},
        {"-", nullptr},
        {",", nullptr},
        {"- 5", nullptr},
        {"1) OR (1=1", nullptr},
        {"1e3", nullptr},
        {"12abc", nullptr},
        {"\u0661\u0662", nullptr}, // digits of another script
    };
    for (const auto& c : cases) {
        os::TypedNumber number;
        const bool ok = os::parseTypedNumber(QString::fromUtf8(c.text), number);
        EXPECT_EQ(ok, c.sql != nullptr) << c.text;
        if (ok && c.sql)
            EXPECT_EQ(number.sqlLiteral(), QString(c.sql)) << c.text;
    }
    // The same parsed value gives the double, and the typed fraction makes isInteger false.
    os::TypedNumber number;
    ASSERT_TRUE(os::parseTypedNumber(QStringLiteral("-1.234,5"), number));
    EXPECT_DOUBLE_EQ(number.toDouble(), -1234.5);
    EXPECT_FALSE(number.isInteger());
}

// The switch is undone when an exception leaves its scope. Nested switches unwind in reverse, each
// restoring the separator that was active when it was built.
TEST_F(FormatSettingsTest, DecimalSeparatorSwitchRestoresOnEveryExit)
{
    try {
        const os::DecimalSeparatorSwitch dot('.');
        EXPECT_EQ(os::formatSettings().decimalSeparator, QChar('.'));
        throw std::runtime_error("interrotto");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(os::formatSettings().decimalSeparator, QChar(','));
    {
        const os::DecimalSeparatorSwitch outer('.');
        {
            const os::DecimalSeparatorSwitch inner(',');
            EXPECT_EQ(os::floatToText(0.5), "0,5");
        }
        EXPECT_EQ(os::floatToText(0.5), "0.5");
    }
    EXPECT_EQ(os::floatToText(0.5), "0,5");
}

// Day, month and year are separated by slashes, with one- or two-digit parts and blanks allowed
// around them. A missing year takes the current one. A two-digit year keeps the current century:
// in 2025, 24 gives 2000 + 24 = 2024. Impossible dates, five-digit years, other separators and
// empty text fail and leave the date at 1900-01-01. dateToText pads every part.
TEST_F(FormatSettingsTest, TextToDateReadsDayMonthYear)
{
    const int year = QDate::currentDate().year();
    const struct {
        const char* text;
        QDate expected; // invalid: rejected
    } cases[] = {
        {"05/03/2024", QDate(2024, 3, 5)},
        {"5/3/24", QDate(year / 100 * 100 + 24, 3, 5)},
        {" 31/12/1999 ", QDate(1999, 12, 31)},
        {"5/3", QDate(year, 3, 5)},
        {"29/02/2023", QDate()},
        {"32/13/2026", QDate()},
        {"31/12/9999", QDate(9999, 12, 31)},
        {"01/03/20245", QDate()}, // a year no archive keeps
        {"03-05-2024", QDate()},
        {"aa/03/2024", QDate()},
        {"5/-3/2024", QDate()},
        {"", QDate()},
    };
    for (const auto& c : cases) {
        QDate date(1900, 1, 1);
        EXPECT_EQ(os::textToDate(c.text, date), c.expected.isValid()) << c.text;
        EXPECT_EQ(date, c.expected.isValid() ? c.expected : QDate(1900, 1, 1)) << c.text;
    }
    EXPECT_EQ(os::dateToText(QDate(2024, 3, 5)), "05/03/2024");
}

} // namespace

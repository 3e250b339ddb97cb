/*
 * Checks number pictures, and how each field type of an in-memory data set turns text into its
 * value and back. It runs under the module's formats: comma for decimals and dot for thousands.
 * Each test first calls setModuleFormats, because the separators are process-wide settings that
 * one test changes for a while. FieldTest builds one row with a field of each type and leaves it
 * appended and unposted, so the setters are allowed.
 */
#include "db/error.h"
#include "db/memory_data.h"
#include "db/number_format.h"
#include "os/format_settings.h"

#include <gtest/gtest.h>

namespace {

TEST(NumberFormat, Pictures)
{
    os::setModuleFormats();
    struct Case { const char* format; double value; const char* expected; };
    // In these pictures, # drops a digit that is not needed and 0 forces one. A comma asks for
    // thousands grouping, sections after ';' serve negative and zero values, and quoted text is
    // copied as it stands. For example, -0.001 rounds to 0,00 and shows no sign, while 999.5 with
    // no decimals rounds up to 1.000.
    const Case cases[] = {
        {"#,##0.00", 1234567.891, "1.234.567,89"},
        {"#,##0.00", 0, "0,00"},
        {"#,##0.00", -0.001, "0,00"},
        {"#,##0.00", -1234.5, "-1.234,50"},
        {"#,##0", 999.5, "1.000"},
        {"0.00", 2.675, "2,68"},
        {"0.00", 1e15, "1000000000000000,00"},
        {"0.##", 3.1, "3,1"},
        {"0.##", 3, "3"},
        {"#.##", 0.5, ",5"},
        {"000", 7, "007"},
        {"0.00;(0.00)", -3, "(3,00)"},
        {"0.00;(0.00);'zero'", 0, "zero"},
        {"\"€ \"#,##0.00", 1500, "€ 1.500,00"},
        {"0.0 'kg'", 12.34, "12,3 kg"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(db::formatNumber(QString::fromUtf8(c.format), c.value), QString::fromUtf8(c.expected))
            << c.format << " " << c.value;
}

class FieldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        os::setModuleFormats();
        // S holds at most 4 characters; the other types are given no size.
        m.fieldDefs() = {{QStringLiteral("S"), db::FieldType::String, 4},
                         {QStringLiteral("I"), db::FieldType::Integer},
                         {QStringLiteral("F"), db::FieldType::Float},
                         {QStringLiteral("D"), db::FieldType::Date},
                         {QStringLiteral("DT"), db::FieldType::DateTime},
                         {QStringLiteral("B"), db::FieldType::Boolean},
                         {QStringLiteral("M"), db::FieldType::Memo}};
        m.open();
        m.append();
    }
    db::Field* f(const char* name) { return m.fieldByName(QLatin1String(name)); }

    db::MemoryData m;
};

TEST_F(FieldTest, TextConvertsToTheFieldType)
{
    f("S")->setAsString(QStringLiteral("abcdef"));
    EXPECT_EQ(f("S")->asString(), QStringLiteral("abcd")); // cut to the size
    f("S")->setAsString(QString());
    EXPECT_TRUE(f("S")->isNull());

    f("I")->setAsString(QStringLiteral(" 42 "));
    EXPECT_EQ(f("I")->asInteger(), 42);
    // A comma has no place in an integer, and 99999999999 is past the integer range, so both are
    // refused with db::Error.
    EXPECT_THROW(f("I")->setAsString(QStringLiteral("4,2")), db::Error);
    EXPECT_THROW(f("I")->setAsString(QStringLiteral("99999999999")), db::Error);
    EXPECT_EQ(f("I")->asInteger(), 42); // a refused value changes nothing

    f("F")->setAsString(QStringLiteral("-1,25"));
    EXPECT_EQ(f("F")->asFloat(), -1.25);
    EXPECT_EQ(f("F")->asString(), QStringLiteral("-1,25"));
    EXPECT_EQ(f("F")->asInteger(), -1);
    // Under the module formats the decimal separator is the comma, so a dot is refused.
    EXPECT_THROW(f("F")->setAsString(QStringLiteral("1.25")), db::Error);
    f("F")->setAsString(QString());
    EXPECT_TRUE(f("F")->isNull());
    // A null float reads as 0 but displays as empty text.
    EXPECT_EQ(f("F")->asFloat(), 0.0);
    EXPECT_EQ(f("F")->displayText(), QString());

    // Day and month without leading zeros and a two-digit year are accepted: 24 becomes 2024, and
    // asString writes the full form back.
    f("D")->setAsString(QStringLiteral("29/2/24"));
    EXPECT_EQ(f("D")->asDate(), QDate(2024, 2, 29));
    EXPECT_EQ(f("D")->asString(), QStringLiteral("29/02/2024"));
    EXPECT_THROW(f("D")->setAsString(QStringLiteral("30/02/2024")), db::Error);
    EXPECT_EQ(f("D")->asFloat(), 45351.0); // the classic serial date

    f("DT")->setAsString(QStringLiteral("01/03/2024 08:30"));
    EXPECT_EQ(f("DT")->asDateTime(), QDateTime(QDate(2024, 3, 1), QTime(8, 30)));
    EXPECT_EQ(f("DT")->asString(), QStringLiteral("01/03/2024 08:30:00"));
    // nn stands for minutes in this format, so the display drops the seconds that asString shows.
    f("DT")->setDisplayFormat(QStringLiteral("dd/mm/yyyy hh:nn"));
    EXPECT_EQ(f("DT")->displayText(), QStringLiteral("01/03/2024 08:30"));

    // A logical value shows in Italian, and what it shows reads back.
    f("B")->setAsString(QStringLiteral("true"));
    // The text true is accepted and stored as true, and the Italian words that asString writes can
    // be set back.
    EXPECT_TRUE(f("B")->asBoolean());
    EXPECT_EQ(f("B")->asString(), QStringLiteral("Sì"));
    f("B")->setAsString(QStringLiteral("No"));
    EXPECT_FALSE(f("B")->asBoolean());
    EXPECT_EQ(f("B")->asString(), QStringLiteral("No"));
    f("B")->setAsString(QStringLiteral("Sì"));
    EXPECT_TRUE(f("B")->asBoolean());

    // A memo keeps newlines and non-ASCII characters as given.
    f("M")->setValue(QStringLiteral("riga 1\nriga 2 è´"));
    EXPECT_EQ(f("M")->asString(), QStringLiteral("riga 1\nriga 2 è´"));
}

TEST_F(FieldTest, FormatsFollowTheProcessSettings)
{
    f("F")->setAsFloat(1234.5);
    f("F")->setDisplayFormat(QStringLiteral("#,##0.00"));
    f("F")->setEditFormat(QStringLiteral("0.00"));
    EXPECT_EQ(f("F")->displayText(), QStringLiteral("1.234,50"));
    EXPECT_EQ(f("F")->editText(), QStringLiteral("1234,50"));
    {
        // The switch makes '.' the decimal separator for this block. The thousands separator is
        // set by hand, and setModuleFormats after the block puts both back.
        os::DecimalSeparatorSwitch dot(QLatin1Char('.'));
        os::formatSettings().thousandSeparator = QLatin1Char(',');
        EXPECT_EQ(f("F")->displayText(), QStringLiteral("1,234.50"));
        // asString uses no grouping, only the current decimal separator.
        EXPECT_EQ(f("F")->asString(), QStringLiteral("1234.5"));
    }
    os::setModuleFormats();
    f("I")->setAsInteger(1234567);
    f("I")->setDisplayFormat(QStringLiteral("#,##0"));
    EXPECT_EQ(f("I")->displayText(), QStringLiteral("1.234.567"));
}

TEST_F(FieldTest, DisplayWidthDefaults)
{
    // A string's display width defaults to its size and a date's to 10, the length of dd/mm/yyyy.
    EXPECT_EQ(f("S")->displayWidth(), 4);
    EXPECT_EQ(f("D")->displayWidth(), 10);
    EXPECT_GT(f("F")->displayWidth(), 0);
    f("F")->setDisplayWidth(3);
    EXPECT_EQ(f("F")->displayWidth(), 3);
    // A label defaults to the field's name until one is set.
    EXPECT_EQ(f("S")->displayLabel(), QStringLiteral("S"));
    f("S")->setDisplayLabel(QStringLiteral("Sigla"));
    EXPECT_EQ(f("S")->displayLabel(), QStringLiteral("Sigla"));
}

} // namespace

// What a locate key matches, tested on a bare record: no data set, so each
// rule of comparison shows on its own.
#include "db/locate_key.h"

#include "os/format_settings.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <gtest/gtest.h>

namespace {

using db::FieldType;

// These are positions of the values in the record below; the cases name columns by them.
enum Column { Nome, Note, Citta, Via, Numero, Saldo, Importo, Quota, Data, Codice };

// One record is shared by every case. In it Citta and Saldo are null, Via is an empty string,
// Codice is a 64-bit 7 and Quota is a whole double.
const db::Record& record()
{
    static const db::Record r = {QStringLiteral("Rossi"), QStringLiteral("Nota lunga"), QVariant(), QString(""),
                                 42, QVariant(), 12.5, 3.0, QDate(2024, 3, 1), qlonglong(7)};
    return r;
}

class LocateKeyTest : public ::testing::Test {
protected:
    // Wanted values given as text, such as "12,5" or "01/03/2024", are read with the module's
    // formats.
    void SetUp() override { os::setModuleFormats(); }
};

TEST_F(LocateKeyTest, OnePart)
{
    constexpr int ci = db::LocateCaseInsensitive;
    constexpr int partial = db::LocatePartialKey;
    struct Case {
        const char* what;
        Column column;
        FieldType type;
        QVariant wanted;
        int options;
        bool matches;
    };
    // Text compares exactly unless case is ignored, and a partial key matches a prefix. Null and
    // empty text are equal. A null wanted value matches filled text only as a partial key, and a
    // null number only when null or empty text is wanted. Typed text is converted to the field's
    // type, and a date field compares only the date of a date and time.
    const Case cases[] = {
        {"same text", Nome, FieldType::String, QStringLiteral("Rossi"), 0, true},
        {"text in other case", Nome, FieldType::String, QStringLiteral("rossi"), 0, false},
        {"text in other case, ignoring case", Nome, FieldType::String, QStringLiteral("ROSSI"), ci, true},
        {"start of the text", Nome, FieldType::String, QStringLiteral("Ros"), 0, false},
        {"start of the text, partial", Nome, FieldType::String, QStringLiteral("Ros"), partial, true},
        {"start in other case, partial", Nome, FieldType::String, QStringLiteral("ros"), partial, false},
        {"start in other case, partial ignoring case", Nome, FieldType::String, QStringLiteral("ros"), partial | ci, true},
        {"longer than the text, partial", Nome, FieldType::String, QStringLiteral("Rossini"), partial, false},
        {"memo compares as text", Note, FieldType::Memo, QStringLiteral("NOTA"), partial | ci, true},
        {"null text, empty wanted", Citta, FieldType::String, QString(""), 0, true},
        {"null text, null wanted", Citta, FieldType::String, QVariant(), 0, true},
        {"empty text, null wanted", Via, FieldType::String, QVariant(), 0, true},
        {"text, null wanted", Nome, FieldType::String, QVariant(), 0, false},
        {"text, null wanted, partial", Nome, FieldType::String, QVariant(), partial, true},
        {"integer", Numero, FieldType::Integer, 42, 0, true},
        {"integer typed as text", Numero, FieldType::Integer, QStringLiteral("42"), 0, true},
        {"other integer", Numero, FieldType::Integer, 41, 0, false},
        {"integer, null wanted", Numero, FieldType::Integer, QVariant(), 0, false},
        {"null integer, null wanted", Saldo, FieldType::Integer, QVariant(), 0, true},
        {"null integer, empty text wanted", Saldo, FieldType::Integer, QString(""), 0, true},
        {"null integer, zero wanted", Saldo, FieldType::Integer, 0, 0, false},
        {"large integer, int wanted", Codice, FieldType::Largeint, 7, 0, true},
        {"double", Importo, FieldType::Float, 12.5, 0, true},
        {"double typed with the decimal comma", Importo, FieldType::Float, QStringLiteral("12,5"), 0, true},
        {"nearby double", Importo, FieldType::Float, 12.49, 0, false},
        {"whole double, integer wanted", Quota, FieldType::Float, 3, 0, true},
        {"date", Data, FieldType::Date, QDate(2024, 3, 1), 0, true},
        {"date typed as text", Data, FieldType::Date, QStringLiteral("01/03/2024"), 0, true},
        {"other date typed as text", Data, FieldType::Date, QStringLiteral("02/03/2024"), 0, false},
        {"date and time on a date field", Data, FieldType::Date, QDateTime(QDate(2024, 3, 1), QTime(10, 30)), 0, true},
    };
    for (const Case& c : cases) {
        // add must accept the value, so the case tests the match itself and not a refused value.
        db::LocateKey key(c.options);
        ASSERT_TRUE(key.add(c.column, c.type, c.wanted)) << c.what;
        EXPECT_EQ(key.matches(record()), c.matches) << c.what;
    }
}

TEST_F(LocateKeyTest, EveryPartMustMatch)
{
    // Options belong to the whole key, so ignoring case applies to every part.
    db::LocateKey both(db::LocateCaseInsensitive);
    both.add(Nome, FieldType::String, QStringLiteral("rossi"));
    both.add(Numero, FieldType::Integer, 42);
    EXPECT_TRUE(both.matches(record()));

    db::LocateKey second(db::LocateCaseInsensitive);
    second.add(Nome, FieldType::String, QStringLiteral("rossi"));
    second.add(Numero, FieldType::Integer, 43);
    // The name matches but 43 is not 42, so the whole key fails.
    EXPECT_FALSE(second.matches(record()));
}

// A value that cannot be stored in its field is in no record, even when the
// other parts match.
TEST_F(LocateKeyTest, ValueOfTheWrongKindMatchesNothing)
{
    struct Case {
        Column column;
        FieldType type;
        QVariant wanted;
    };
    // An integer field given letters, a float with words after it, and a date that does not exist.
    const Case cases[] = {
        {Numero, FieldType::Integer, QStringLiteral("abc")},
        {Importo, FieldType::Float, QStringLiteral("12,5 euro")},
        {Data, FieldType::Date, QStringLiteral("31/02/2024")},
    };
    for (const Case& c : cases) {
        db::LocateKey key;
        ASSERT_TRUE(key.add(Nome, FieldType::String, QStringLiteral("Rossi")));
        // add refuses the value by returning false. The key then matches no record, although its
        // first part alone would match.
        EXPECT_FALSE(key.add(c.column, c.type, c.wanted)) << c.wanted.toString().toStdString();
        EXPECT_FALSE(key.matches(record())) << c.wanted.toString().toStdString();
    }
}

} // namespace

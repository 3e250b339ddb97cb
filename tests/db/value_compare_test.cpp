// The order of stored values that sorts records in memory: by the field's
// type, never by how the value happens to print.
#include "db/value_compare.h"

#include <gtest/gtest.h>

namespace {

using db::FieldType;

// Reduces a comparison result to -1, 0 or 1, since only its sign is checked; for example,
// segno(-7) is 0 - 1 = -1.
int segno(int n)
{
    return (n > 0) - (n < 0);
}

TEST(ValueCompare, EachTypeInItsOwnOrderAndNullFirst)
{
    struct Caso {
        const char* perche;
        QVariant a;
        QVariant b;
        FieldType tipo;
        Qt::CaseSensitivity cs;
        int atteso; // -1, 0 or 1: a before, with or after b
    };
    // A QVariant made with a type but no value is null without being invalid. The cases expect it
    // to equal an invalid QVariant and to sort before any value.
    const QVariant nulloIntero{QMetaType::fromType<int>()};
    // Numbers compare as numbers, whereas text order would put 10 before 2. The two largeints
    // differ by one above 2^53, where both convert to the same double, so only an integer
    // comparison tells them apart. Text compares by code unit unless case is folded: 'Z' (90)
    // comes before 'a' (97), and 'é' (233) comes after 'f' (102). Bytes compare unsigned, so 0xff
    // comes after 0x01.
    const Caso casi[] = {
        {"two nulls", QVariant(), QVariant(), FieldType::Integer, Qt::CaseSensitive, 0},
        {"a typed null is null", nulloIntero, QVariant(), FieldType::Integer, Qt::CaseSensitive, 0},
        {"null before a value", QVariant(), -1000, FieldType::Integer, Qt::CaseSensitive, -1},
        {"typed null before a value", nulloIntero, 0, FieldType::Integer, Qt::CaseSensitive, -1},
        {"null before empty text", QVariant(), QString(QLatin1String("")), FieldType::String, Qt::CaseSensitive, -1},

        {"numbers, not their text", 2, 10, FieldType::Integer, Qt::CaseSensitive, -1},
        {"negative small integers", -1, 0, FieldType::Smallint, Qt::CaseSensitive, -1},
        {"large integers beyond a double's precision", qlonglong(9007199254740993LL), qlonglong(9007199254740992LL),
         FieldType::Largeint, Qt::CaseSensitive, 1},
        {"counters", qlonglong(7), qlonglong(7), FieldType::AutoInc, Qt::CaseSensitive, 0},
        {"floats, not their text", 2.5, 10.0, FieldType::Float, Qt::CaseSensitive, -1},
        {"floats close together", 0.1, 0.10000000000000002, FieldType::Float, Qt::CaseSensitive, -1},
        {"negative floats", -0.5, 0.25, FieldType::Float, Qt::CaseSensitive, -1},

        {"dates, not day first text", QDate(2024, 1, 31), QDate(2024, 2, 1), FieldType::Date, Qt::CaseSensitive, -1},
        {"dates across years", QDate(1999, 12, 31), QDate(2000, 1, 1), FieldType::Date, Qt::CaseSensitive, -1},
        {"times", QTime(9, 0), QTime(10, 0), FieldType::Time, Qt::CaseSensitive, -1},
        {"times to the millisecond", QTime(9, 0, 0, 2), QTime(9, 0, 0, 1), FieldType::Time, Qt::CaseSensitive, 1},
        {"date and time", QDateTime(QDate(2024, 3, 1), QTime(23, 59)), QDateTime(QDate(2024, 3, 2), QTime(0, 0)),
         FieldType::DateTime, Qt::CaseSensitive, -1},

        {"text by character code", QStringLiteral("Z"), QStringLiteral("a"), FieldType::String, Qt::CaseSensitive, -1},
        {"accented letters after plain ones", QStringLiteral("é"), QStringLiteral("f"), FieldType::String,
         Qt::CaseSensitive, 1},
        {"case folded when asked", QStringLiteral("abc"), QStringLiteral("ABC"), FieldType::String, Qt::CaseInsensitive, 0},
        {"case kept otherwise", QStringLiteral("abc"), QStringLiteral("ABC"), FieldType::String, Qt::CaseSensitive, 1},
        {"folded text still ordered", QStringLiteral("abc"), QStringLiteral("ABD"), FieldType::String,
         Qt::CaseInsensitive, -1},
        {"a prefix first", QStringLiteral("Ros"), QStringLiteral("Rosa"), FieldType::String, Qt::CaseSensitive, -1},
        {"memos like text", QStringLiteral("nota b"), QStringLiteral("NOTA A"), FieldType::Memo, Qt::CaseInsensitive, 1},

        {"false before true", false, true, FieldType::Boolean, Qt::CaseSensitive, -1},
        {"bytes unsigned", QByteArray("\x01", 1), QByteArray("\xff", 1), FieldType::Blob, Qt::CaseSensitive, -1},
        {"a shorter blob first", QByteArray("ab"), QByteArray("abc"), FieldType::Blob, Qt::CaseSensitive, -1},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.perche);
        // Every case also runs with a and b swapped. The sign must flip, and an equal pair must
        // stay 0.
        EXPECT_EQ(segno(db::compareValues(c.a, c.b, c.tipo, c.cs)), c.atteso);
        EXPECT_EQ(segno(db::compareValues(c.b, c.a, c.tipo, c.cs)), -c.atteso) << "the other way round";
    }
}

} // namespace

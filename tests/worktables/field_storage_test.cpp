/*
 * Tests how worktables maps field types to SQLite column declarations and values to and from
 * stored cells. declaredType writes a column type for a FieldDef, and readDeclaredType parses one
 * back in any case and spacing, refusing declarations such as INTEGER or REAL that name no field
 * type. The FieldStorageValues fixture keeps one in-memory connection, recreates a one-column
 * table T for each case, binds a value with bindValue, and reads it back with columnValue together
 * with the storage class SQLite kept, so the affinity of the declared type enters every check.
 * SetUp applies os::setModuleFormats before the cases that bind texts such as "12,50" and
 * "29/02/2024".
 */
#include "db/error.h"
#include "os/format_settings.h"
#include "worktables/field_storage.h"
#include "worktables/sqlite_handles.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using db::FieldDef;
using db::FieldType;

// Names the type for SCOPED_TRACE messages; "?" covers values outside the enumeration.
const char* typeName(FieldType type)
{
    switch (type) {
    case FieldType::Unknown: return "Unknown";
    case FieldType::Smallint: return "Smallint";
    case FieldType::Integer: return "Integer";
    case FieldType::Largeint: return "Largeint";
    case FieldType::AutoInc: return "AutoInc";
    case FieldType::Float: return "Float";
    case FieldType::Date: return "Date";
    case FieldType::Time: return "Time";
    case FieldType::DateTime: return "DateTime";
    case FieldType::String: return "String";
    case FieldType::Memo: return "Memo";
    case FieldType::Blob: return "Blob";
    case FieldType::Boolean: return "Boolean";
    }
    return "?";
}

TEST(FieldStorage, EveryTypeReadsBackFromItsDeclaredType)
{
    // Strings appear with sizes 1 and 136 so the size is seen to travel through the declaration;
    // the other types carry none.
    const FieldDef cases[] = {
        {QStringLiteral("A"), FieldType::Smallint},  {QStringLiteral("A"), FieldType::Integer},
        {QStringLiteral("A"), FieldType::Largeint},  {QStringLiteral("A"), FieldType::AutoInc},
        {QStringLiteral("A"), FieldType::Float},     {QStringLiteral("A"), FieldType::Date},
        {QStringLiteral("A"), FieldType::Time},      {QStringLiteral("A"), FieldType::DateTime},
        {QStringLiteral("A"), FieldType::String, 1}, {QStringLiteral("A"), FieldType::String, 136},
        {QStringLiteral("A"), FieldType::Memo},      {QStringLiteral("A"), FieldType::Blob},
        {QStringLiteral("A"), FieldType::Boolean},
    };
    for (const FieldDef& def : cases) {
        const QString declared = worktables::declaredType(def);
        SCOPED_TRACE(std::string(typeName(def.type)) + " as " + declared.toStdString());
        // Prefilled with Unknown and 99 so that the checks prove readDeclaredType sets both, the
        // size included, for types that have no size.
        FieldDef read;
        read.type = FieldType::Unknown;
        read.size = 99;
        ASSERT_TRUE(worktables::readDeclaredType(declared, read));
        EXPECT_EQ(read.type, def.type);
        EXPECT_EQ(read.size, def.size);
    }
    // Unknown has no declaration at all, so no column can be made for it.
    EXPECT_TRUE(worktables::declaredType({QStringLiteral("A"), FieldType::Unknown}).isEmpty());
}

TEST(FieldStorage, DeclaredTypesAreReadInAnyCaseAndSpacing)
{
    struct Case { const char* declared; FieldType type; int size; };
    // Case and spaces inside and around the declaration do not matter, and TIMESTAMP and INT each
    // name a field type of their own.
    const Case cases[] = {
        {"varchar ( 12 )", FieldType::String, 12},
        {" text ", FieldType::Memo, 0},
        {"Timestamp", FieldType::DateTime, 0},
        {"int", FieldType::Integer, 0},
    };
    for (const Case& c : cases) {
        FieldDef read;
        ASSERT_TRUE(worktables::readDeclaredType(QString::fromLatin1(c.declared), read)) << c.declared;
        EXPECT_EQ(read.type, c.type) << c.declared;
        EXPECT_EQ(read.size, c.size) << c.declared;
    }
}

TEST(FieldStorage, UnknownDeclaredTypesAreRefused)
{
    // Types other tools write but that do not say which field type they
    // hold: "INTEGER" in particular is not "INT".
    for (const char* declared : {"", "INTEGER", "NUMERIC", "REAL", "CHAR(10)", "VARCHAR", "VARCHAR(x)",
                                 "VARCHAR(-1)", "DATETIME", "BOOL", "TEXT(10)"}) {
        FieldDef read;
        EXPECT_FALSE(worktables::readDeclaredType(QString::fromLatin1(declared), read)) << declared;
    }
}

// One column of each declared type in a real SQLite table: what is bound
// goes through the column's affinity before it is read back.
class FieldStorageValues : public ::testing::Test {
protected:
    void SetUp() override
    {
        os::setModuleFormats();
        // The database lives only as long as connection_; kTable is passed with every call next to
        // the connection.
        connection_ = worktables::openConnection(QStringLiteral(":memory:"),
                                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, kTable);
    }

    void createColumn(const FieldDef& def)
    {
        // Dropping first gives each case a fresh one-column table with the declaration under test.
        worktables::execute(connection_.get(), QStringLiteral("DROP TABLE IF EXISTS T"), kTable);
        worktables::execute(connection_.get(), QStringLiteral("CREATE TABLE T (V %1)").arg(worktables::declaredType(def)),
                            kTable);
    }

    void store(const QVariant& value, FieldType type)
    {
        worktables::Statement insert(connection_.get(), QStringLiteral("INSERT INTO T (V) VALUES (?1)"), kTable);
        // The field type, not the variant's own type, decides how the value is converted before it
        // is bound.
        worktables::bindValue(insert.handle(), 1, value, type);
        insert.step();
    }

    // The value read back and the storage class SQLite kept it in.
    std::pair<QVariant, int> readBack(FieldType type)
    {
        worktables::Statement select(connection_.get(), QStringLiteral("SELECT V FROM T"), kTable);
        // Each case stores exactly one row, so the first step must find it.
        EXPECT_TRUE(select.step());
        return {worktables::columnValue(select.handle(), 0, type), sqlite3_column_type(select.handle(), 0)};
    }

    const QString kTable = QStringLiteral("C:\\LAVORO\\PROVA.DB");
    worktables::Connection connection_;
};

TEST_F(FieldStorageValues, ValuesReadBackAsTheyWereBoundInTheirStoredForm)
{
    const QDate date(2024, 2, 29);
    const QTime time(8, 15, 30, 250);
    struct Case {
        const char* what;
        FieldDef def;
        QVariant bound;
        QVariant expected;
        int storage; // SQLite's storage class for the value
    };
    // Each case gives the bound value, the value and variant type expected back, and the storage
    // class; "largeint" uses 2^53+1, which no double holds, so it proves the value is kept as an
    // integer.
    const Case cases[] = {
        {"smallint", {QStringLiteral("V"), FieldType::Smallint}, -32768, -32768, SQLITE_INTEGER},
        {"integer from text", {QStringLiteral("V"), FieldType::Integer}, QStringLiteral("2147483647"), 2147483647,
         SQLITE_INTEGER},
        {"largeint", {QStringLiteral("V"), FieldType::Largeint}, qlonglong(9007199254740993LL),
         qlonglong(9007199254740993LL), SQLITE_INTEGER},
        {"autoinc", {QStringLiteral("V"), FieldType::AutoInc}, 41, qlonglong(41), SQLITE_INTEGER},
        {"float", {QStringLiteral("V"), FieldType::Float}, 1234.5625, 1234.5625, SQLITE_FLOAT},
        {"float from text with the decimal comma", {QStringLiteral("V"), FieldType::Float}, QStringLiteral("12,50"),
         12.5, SQLITE_FLOAT},
        {"date", {QStringLiteral("V"), FieldType::Date}, date, date, SQLITE_TEXT},
        {"date from text", {QStringLiteral("V"), FieldType::Date}, QStringLiteral("29/02/2024"), date, SQLITE_TEXT},
        {"time with milliseconds", {QStringLiteral("V"), FieldType::Time}, time, time, SQLITE_TEXT},
        {"local timestamp", {QStringLiteral("V"), FieldType::DateTime}, QDateTime(date, time),
         QDateTime(date, time), SQLITE_TEXT},
        {"string", {QStringLiteral("V"), FieldType::String, 20}, QStringLiteral("Caffè ´s"),
         QStringLiteral("Caffè ´s"), SQLITE_TEXT},
        {"string holding a number", {QStringLiteral("V"), FieldType::String, 20}, QStringLiteral("007"),
         QStringLiteral("007"), SQLITE_TEXT},
        {"empty string stays text", {QStringLiteral("V"), FieldType::String, 20}, QString(""), QString(""),
         SQLITE_TEXT},
        {"memo holding a number", {QStringLiteral("V"), FieldType::Memo}, QStringLiteral("1.50"),
         QStringLiteral("1.50"), SQLITE_TEXT},
        {"memo over lines", {QStringLiteral("V"), FieldType::Memo}, QStringLiteral("riga 1\nriga 2"),
         QStringLiteral("riga 1\nriga 2"), SQLITE_TEXT},
        {"blob with a zero byte", {QStringLiteral("V"), FieldType::Blob}, QByteArray("a\0b\xff", 4),
         QByteArray("a\0b\xff", 4), SQLITE_BLOB},
        {"boolean true", {QStringLiteral("V"), FieldType::Boolean}, true, true, SQLITE_INTEGER},
        {"boolean false from text", {QStringLiteral("V"), FieldType::Boolean}, QStringLiteral("falso"), false,
         SQLITE_INTEGER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        createColumn(c.def);
        store(c.bound, c.def.type);
        const auto [value, storage] = readBack(c.def.type);
        EXPECT_EQ(value, c.expected) << value.toString().toStdString();
        // QVariant equality compares numbers across types, so this catches an int read back where
        // a qlonglong is expected, as for AutoInc.
        EXPECT_EQ(value.typeId(), c.expected.typeId()) << value.typeName();
        // Shows the form the value takes on disk: dates and times as text, booleans as integers,
        // an all-digit string still as text.
        EXPECT_EQ(storage, c.storage);
    }
}

TEST_F(FieldStorageValues, NullsAndBlankTextsOfNonTextTypesAreStoredAsNull)
{
    const FieldType types[] = {FieldType::Smallint, FieldType::Integer, FieldType::Largeint, FieldType::AutoInc,
                               FieldType::Float,    FieldType::Date,    FieldType::Time,     FieldType::DateTime,
                               FieldType::String,   FieldType::Memo,    FieldType::Blob,     FieldType::Boolean};
    for (const FieldType type : types) {
        std::vector<QVariant> nulls = {QVariant()};
        // Blank text means no value only for the non-text types; for String and Memo it is a real
        // value.
        if (type != FieldType::String && type != FieldType::Memo)
            nulls.push_back(QStringLiteral("  "));
        for (const QVariant& bound : nulls) {
            SCOPED_TRACE(std::string(typeName(type)) + " bound as '" + bound.toString().toStdString() + "'");
            // String needs a size in its declaration, so it gets 10.
            createColumn({QStringLiteral("V"), type, type == FieldType::String ? 10 : 0});
            store(bound, type);
            const auto [value, storage] = readBack(type);
            EXPECT_FALSE(value.isValid());
            EXPECT_EQ(storage, SQLITE_NULL);
        }
    }
}

TEST_F(FieldStorageValues, TimestampsInUtcOrWithAnOffsetKeepIt)
{
    const QDate date(2024, 3, 31);
    const QTime time(1, 30, 0, 5);
    const QDateTime cases[] = {
        QDateTime(date, time, Qt::UTC),
        QDateTime(date, time, Qt::OffsetFromUTC, 2 * 3600),
        QDateTime(date, time, Qt::OffsetFromUTC, -(5 * 3600 + 30 * 60)),
    };
    // Each case carries another time spec or offset, with a 5 ms part, so the stored text must
    // keep milliseconds and zone.
    for (const QDateTime& bound : cases) {
        SCOPED_TRACE(bound.toString(Qt::ISODateWithMs).toStdString());
        createColumn({QStringLiteral("V"), FieldType::DateTime});
        store(bound, FieldType::DateTime);
        const QDateTime read = readBack(FieldType::DateTime).first.toDateTime();
        // QDateTime equality compares the instant only, so the two checks after it prove that the
        // offset and the spec survive as well.
        EXPECT_EQ(read, bound);
        EXPECT_EQ(read.offsetFromUtc(), bound.offsetFromUtc());
        EXPECT_EQ(read.timeSpec(), bound.timeSpec());
    }
}

TEST_F(FieldStorageValues, StoredTextsKeepDatesAndTimesInOrder)
{
    createColumn({QStringLiteral("V"), FieldType::Date});
    // Sorted as the displayed "dd/MM/yyyy" text, these would come out wrong.
    for (const QDate& date : {QDate(2024, 10, 2), QDate(2024, 9, 30), QDate(2023, 12, 31)})
        store(date, FieldType::Date);
    // ORDER BY compares the stored texts, so the order seen is the order of the stored form.
    worktables::Statement sorted(connection_.get(), QStringLiteral("SELECT V FROM T ORDER BY V"), kTable);
    QList<QDate> order;
    while (sorted.step())
        order << worktables::columnValue(sorted.handle(), 0, FieldType::Date).toDate();
    EXPECT_EQ(order, (QList<QDate>{QDate(2023, 12, 31), QDate(2024, 9, 30), QDate(2024, 10, 2)}));
}

// A date is stored as its ISO text whether it is bound as a date or as a
// date and time, over the archive's whole range of years.
TEST_F(FieldStorageValues, DatesAreStoredAsIsoText)
{
    // Years 1 to 9999; Qt's ISO text pads years to four digits, so 987 is stored as "0987-11-30"
    // and sorts correctly.
    for (const QDate& date : {QDate(2024, 3, 1), QDate(1, 1, 1), QDate(987, 11, 30),
                              QDate(9999, 12, 31)}) {
        SCOPED_TRACE(date.toString(Qt::ISODate).toStdString());
        // A date and time bound to a Date column stores only its date part.
        for (const QVariant& bound : {QVariant(date), QVariant(date.startOfDay())}) {
            createColumn({QStringLiteral("V"), FieldType::Date});
            store(bound, FieldType::Date);
            worktables::Statement select(connection_.get(), QStringLiteral("SELECT V FROM T"), kTable);
            ASSERT_TRUE(select.step());
            // The raw cell text is read directly, around columnValue, to see the exact stored
            // form.
            EXPECT_EQ(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(select.handle(), 0))),
                      date.toString(Qt::ISODate));
            EXPECT_EQ(readBack(FieldType::Date).first.toDate(), date);
        }
    }
}

TEST_F(FieldStorageValues, TextThatIsNoDateOrTimeReadsAsNull)
{
    // A file written elsewhere may hold anything in a DATE column.
    for (const FieldType type : {FieldType::Date, FieldType::Time, FieldType::DateTime}) {
        SCOPED_TRACE(typeName(type));
        createColumn({QStringLiteral("V"), type});
        // Bound as a String so the text goes into the column as it is, with no conversion to
        // refuse it.
        store(QStringLiteral("domani"), FieldType::String);
        // Unreadable text comes back as no value rather than as an error.
        EXPECT_FALSE(readBack(type).first.isValid());
    }
}

TEST_F(FieldStorageValues, ValuesThatDoNotConvertAreRefused)
{
    struct Case { FieldType type; QVariant bound; };
    // Each value is outside what its type takes: 40000 exceeds the smallint range -32768..32767,
    // "1,5x" has trailing characters, 31 February does not exist, and "forse" is neither true nor
    // false.
    const Case cases[] = {
        {FieldType::Smallint, 40000},
        {FieldType::Integer, QStringLiteral("dodici")},
        {FieldType::Largeint, QStringLiteral("1,5x")},
        {FieldType::AutoInc, QStringLiteral("primo")},
        {FieldType::Float, QStringLiteral("molto")},
        {FieldType::Date, QStringLiteral("31/02/2024")},
        {FieldType::DateTime, QStringLiteral("ieri sera")},
        {FieldType::Boolean, QStringLiteral("forse")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(typeName(c.type)) + " from " + c.bound.toString().toStdString());
        createColumn({QStringLiteral("V"), c.type});
        worktables::Statement insert(connection_.get(), QStringLiteral("INSERT INTO T (V) VALUES (?1)"), kTable);
        // Refusal happens at bind time, before any step, so nothing is written.
        EXPECT_THROW(worktables::bindValue(insert.handle(), 1, c.bound, c.type), db::Error);
    }
}

} // namespace

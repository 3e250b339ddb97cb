/*
 * Tests for WorkTable, each run in its own temporary folder. A table is made with field
 * definitions and an optional primary index, filled row by row with append/post or in bulk with
 * appendRecords, then read back with first/next/eof and compared with what a fresh WorkTable sees
 * after reopening the same file. The tests check that every field type keeps its values, that rows
 * come in key or insertion order, that only one object can hold a file open, when a file may be
 * created, replaced or deleted, how batched lazy reading meets writes, and that a failed post or
 * append leaves the file unchanged.
 */
#include "db/error.h"
#include "os/format_settings.h"
#include "support/scoped_env.h"
#include "worktables/work_table.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using db::FieldDef;
using db::FieldType;
using worktables::WorkTable;

// Several tests pass records with only the first two of these four values, and those appends are
// expected to succeed; only Descrizione is given a size.
const std::vector<FieldDef> kRigheFields = {{QStringLiteral("NumeroPagina"), FieldType::Smallint},
                                            {QStringLiteral("NumeroRiga"), FieldType::Float},
                                            {QStringLiteral("TipoRiga"), FieldType::Smallint},
                                            {QStringLiteral("Descrizione"), FieldType::String, 136}};
// Index fields are named in order and joined by ';', so rows sort by NumeroPagina, then by
// NumeroRiga within a page.
const QString kRigheIndex = QStringLiteral("NumeroPagina;NumeroRiga");

// Reads batches of 2 rows, so that writes happen while the cursor is still
// part way through the file.
class SmallBatchTable : public WorkTable {
public:
    // batchSize_ is a protected WorkTable member; with 2, open() loads two rows at first, which
    // RowsWrittenWhileReadingAreNotReadTwice checks through recordCount() == 2.
    SmallBatchTable() { batchSize_ = 2; }
};

class WorkTableTest : public ::testing::Test {
protected:
    // Runs before each test; a failed ASSERT here stops the test before any file is touched.
    void SetUp() override
    {
        os::setModuleFormats();
        ASSERT_TRUE(dir_.isValid());
        // Tests may point folder_ elsewhere, but the next test starts again from dir_.
        folder_ = dir_.path();
    }

    // Sets location, fields and index, then createTable, and leaves the table closed, so callers
    // open() it themselves; the empty default index gives a table read in insertion order.
    void create(WorkTable& table, const QString& fileName, const std::vector<FieldDef>& fields,
                const QString& index = {})
    {
        table.setLocation(folder_, fileName);
        // fieldDefs() gives a reference the whole list can be assigned to.
        table.fieldDefs() = fields;
        table.setPrimaryIndex(index);
        table.createTable();
    }

    // Values go to fields by position; a shorter list leaves the later fields untouched by this
    // helper.
    static void add(WorkTable& table, const QVariantList& values)
    {
        table.append();
        for (int i = 0; i < values.size(); ++i)
            table.field(i)->setValue(values[i]);
        table.post();
    }

    // Turns the QVariantList rows used for expectations into db::Record values, the form
    // appendRecords takes.
    static std::vector<db::Record> records(const QList<QVariantList>& rows)
    {
        std::vector<db::Record> records;
        for (const QVariantList& row : rows)
            records.emplace_back(row.begin(), row.end());
        return records;
    }

    // Every row from the first, each as its values in field order.
    static QList<QVariantList> rows(WorkTable& table)
    {
        QList<QVariantList> rows;
        for (table.first(); !table.eof(); table.next()) {
            QVariantList row;
            for (int i = 0; i < table.fieldCount(); ++i)
                row << table.field(i)->value();
            rows << row;
        }
        return rows;
    }

    // Opens the file with a second WorkTable, so the caller must have closed its own table first:
    // an open table cannot be opened by another object.
    QList<QVariantList> reopened(const QString& fileName)
    {
        WorkTable table;
        table.setLocation(folder_, fileName);
        table.open();
        return rows(table);
    }

    QTemporaryDir dir_;
    QString folder_;
};

TEST_F(WorkTableTest, EveryFieldTypeAndItsValuesSurviveCreateAndOpen)
{
    // One field of each type, with two values that are posted and a third appended in bulk.
    const struct {
        FieldDef def;
        QVariant first;
        QVariant second;
        QVariant bulk; // appended in bulk, where an empty text is not made null
    } cases[] = {
        {{QStringLiteral("Piccolo"), FieldType::Smallint}, -32768, 12, {}},
        {{QStringLiteral("Intero"), FieldType::Integer}, 2147483647, -5, {}},
        {{QStringLiteral("Grande"), FieldType::Largeint}, qlonglong(9007199254740993LL), qlonglong(-1), {}},
        {{QStringLiteral("Progressivo"), FieldType::AutoInc}, qlonglong(7), qlonglong(8), {}},
        {{QStringLiteral("Importo \"lordo\""), FieldType::Float}, 1234.5678, -0.1, {}},
        {{QStringLiteral("Data"), FieldType::Date}, QDate(1999, 12, 31), QDate(2024, 2, 29), {}},
        {{QStringLiteral("Ora"), FieldType::Time}, QTime(23, 59, 59, 999), QTime(0, 0), {}},
        {{QStringLiteral("Registrata il"), FieldType::DateTime}, QDateTime(QDate(2024, 1, 15), QTime(8, 30, 15, 250)),
         QDateTime(QDate(1900, 1, 1), QTime(0, 0)), {}},
        {{QStringLiteral("Descrizione"), FieldType::String, 136}, QStringLiteral("Caffè \"espresso\" 'doppio'"),
         QStringLiteral(" "), QString(QLatin1String(""))},
        {{QStringLiteral("Order"), FieldType::String, 1}, QStringLiteral("X"), QStringLiteral("0"), {}},
        {{QStringLiteral("Note"), FieldType::Memo}, QStringLiteral("1.50"), QString(5000, QLatin1Char('m')), {}},
        {{QStringLiteral("Allegato"), FieldType::Blob}, QByteArray("\0\1\2\xff", 4), QByteArray("pdf"), {}},
        {{QStringLiteral("Chiuso"), FieldType::Boolean}, true, false, {}},
    };
    std::vector<FieldDef> defs;
    QVariantList first;
    QVariantList second;
    db::Record bulk;
    // Row values are collected column by column, so cases[i] becomes field i of every row.
    for (const auto& c : cases) {
        defs.push_back(c.def);
        first << c.first;
        second << c.second;
        bulk.push_back(c.bulk);
    }
    WorkTable writer;
    // Created as SUMPROG.DB and opened below as sumprog.db, so the file name is matched whatever
    // its case.
    create(writer, QStringLiteral("SUMPROG.DB"), defs);
    writer.open();
    add(writer, first);
    add(writer, second);
    // A null AutoInc value is numbered after the highest number in the file.
    writer.appendRecords({bulk});
    writer.close();

    WorkTable reader;
    reader.setLocation(folder_, QStringLiteral("sumprog.db"));
    reader.open();
    // The field count comes from the file itself, as the reader was given no definitions.
    ASSERT_EQ(reader.fieldCount(), static_cast<int>(std::size(cases)));
    const QList<QVariantList> read = rows(reader);
    ASSERT_EQ(read.size(), 3);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        const db::Field* f = reader.field(static_cast<int>(i));
        SCOPED_TRACE(c.def.name.toStdString());
        EXPECT_EQ(f->fieldName(), c.def.name);
        EXPECT_EQ(f->dataType(), c.def.type);
        EXPECT_EQ(f->size(), c.def.size);
        const QVariant& one = read[0][static_cast<int>(i)];
        const QVariant& two = read[1][static_cast<int>(i)];
        // Comparing type ids as well as values catches, for instance, a Largeint coming back as a
        // double: 9007199254740993 is 2^53 + 1, which a double cannot hold exactly.
        EXPECT_EQ(one.typeId(), c.first.typeId());
        EXPECT_EQ(one, c.first);
        EXPECT_EQ(two.typeId(), c.second.typeId());
        EXPECT_EQ(two, c.second);
        const QVariant& three = read[2][static_cast<int>(i)];
        // The second AutoInc value is 8, so the null one appended in bulk is expected back as 9;
        // every other field expects back its bulk value, a null or, for Descrizione, an empty but
        // non-null text.
        const QVariant bulkRead = c.def.type == FieldType::AutoInc ? QVariant(qlonglong(c.second.toLongLong() + 1)) : c.bulk;
        EXPECT_EQ(three.typeId(), bulkRead.typeId());
        EXPECT_EQ(three, bulkRead);
    }
}

TEST_F(WorkTableTest, RowsComeInPrimaryIndexOrderElseInInsertionOrder)
{
    test_support::ScopedEnv drive("VRUNDA_DRIVE_C", dir_.path().toLocal8Bit());
    const QString folder = QStringLiteral("C:\\LAVORO\\STAMPE\\TEXT\\RIGHET");
    ASSERT_TRUE(WorkTable::createFolder(folder));
    // Given in lower case, with backslashes and a trailing separator, and still resolved to the
    // folder made in upper case above.
    folder_ = QStringLiteral("c:\\lavoro\\stampe\\text\\righet\\");

    const QList<QVariantList> inserted = {{2, 1.5, 0, QStringLiteral("b")},
                                          {1, 10.0, 0, QStringLiteral("c")},
                                          {1, 2.0, 1, QStringLiteral("b")},
                                          {2, 0.5, 0, QStringLiteral("a")},
                                          {1, -1.0, 0, QStringLiteral("a")}};
    // Second case traced: TipoRiga 0 rows sort by descrizione, the two "a" rows by numeroriga
    // (-1.0 then 0.5, so 4 then 3), then "b" (0) and "c" (1); the one TipoRiga 1 row (2) comes
    // last; lower-case names still match the fields.
    const struct {
        const char* index;
        QList<int> order; // positions in inserted
    } cases[] = {
        {"NumeroPagina;NumeroRiga", {4, 2, 1, 3, 0}},
        {"TipoRiga;descrizione;numeroriga", {4, 3, 0, 1, 2}},
        {"", {0, 1, 2, 3, 4}},
    };
    // Each case deletes its file at the end, so the next case creates RIGHET.DB from nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        WorkTable table;
        create(table, QStringLiteral("RIGHET.DB"), kRigheFields, QLatin1String(c.index));
        EXPECT_EQ(table.nativeFilePath(), dir_.path() + QStringLiteral("/LAVORO/STAMPE/TEXT/RIGHET/RIGHET.DB"));
        table.open();
        // Two rows posted, the rest in bulk.
        add(table, inserted[0]);
        add(table, inserted[1]);
        table.appendRecords(records(inserted.mid(2)));
        QList<QVariantList> expected;
        for (int at : c.order)
            expected << inserted[at];
        EXPECT_EQ(rows(table), expected);
        table.close();
        // The order must hold both in the open table and in the file read again.
        EXPECT_EQ(reopened(QStringLiteral("RIGHET.DB")), expected);
        table.deleteTable();
    }
}

TEST_F(WorkTableTest, AnOpenTableIsForItsHolderAlone)
{
    WorkTable holder;
    create(holder, QStringLiteral("GRAFTMP.DB"),
           {{QStringLiteral("Descrizione1"), FieldType::String, 20}, {QStringLiteral("Valore"), FieldType::Float}});
    holder.open();
    add(holder, {QStringLiteral("gennaio"), 10.0});

    // Opening a file another object holds fails with a message containing "in uso", and the failed
    // object stays inactive.
    WorkTable other;
    other.setLocation(folder_, QStringLiteral("GRAFTMP.DB"));
    try {
        other.open();
        FAIL() << "opened a table held by another";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("in uso"))) << e.what();
    }
    EXPECT_FALSE(other.active());
    EXPECT_THROW(other.deleteTable(), db::Error);
    // The holder cannot delete its own table while it has it open.
    EXPECT_THROW(holder.deleteTable(), db::Error);
    EXPECT_TRUE(holder.exists());

    holder.close();
    other.open();
    EXPECT_EQ(rows(other), (QList<QVariantList>{{QStringLiteral("gennaio"), 10.0}}));
    // Once other holds the file, the former holder is the one refused.
    EXPECT_THROW(holder.open(), db::Error);
    other.close();

    holder.deleteTable();
    EXPECT_FALSE(holder.exists());
    // The listing includes hidden files, so deleting leaves nothing at all in the folder.
    EXPECT_TRUE(QDir(folder_).entryList(QDir::Files | QDir::Hidden).isEmpty());
    try {
        holder.open();
        FAIL() << "opened a deleted table";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("non esiste"))) << e.what();
    }
}

// Three rules: an existing file nobody holds is recreated empty with the new structure; a held
// file is left alone; a folder that does not exist is not made.
TEST_F(WorkTableTest, CreateReplacesAFreeFileAndRefusesAHeldOneOrAMissingFolder)
{
    WorkTable table;
    create(table, QStringLiteral("GRAFTMP.DB"), {{QStringLiteral("Valore"), FieldType::Float}});
    table.open();
    table.appendRecords({{1.5}});
    table.close();
    // A free file left from an earlier run is made again, empty.
    table.fieldDefs() = {{QStringLiteral("Descrizione1"), FieldType::String, 20}};
    table.createTable();
    table.open();
    EXPECT_EQ(table.fieldCount(), 1);
    EXPECT_EQ(table.field(0)->fieldName(), QStringLiteral("Descrizione1"));
    EXPECT_TRUE(table.isEmpty());
    // Open here (or elsewhere), it is never touched.
    WorkTable other;
    other.setLocation(folder_, QStringLiteral("GRAFTMP.DB"));
    other.fieldDefs() = {{QStringLiteral("Valore"), FieldType::Float}};
    // Refused while table has the file open, and table keeps its structure.
    EXPECT_THROW(other.createTable(), db::Error);
    EXPECT_EQ(table.field(0)->fieldName(), QStringLiteral("Descrizione1"));
    table.close();
    table.fieldDefs() = {{QStringLiteral("Valore"), FieldType::Float}};

    table.setLocation(folder_ + QStringLiteral("/manca"), QStringLiteral("GRAFTMP.DB"));
    EXPECT_THROW(table.createTable(), db::Error);
    // The failed create does not make the missing folder either.
    EXPECT_FALSE(QFileInfo::exists(folder_ + QStringLiteral("/manca")));

    // A structure refused half way leaves no file behind.
    table.setLocation(folder_, QStringLiteral("ALTRA.DB"));
    // An index naming a field that does not exist is refused.
    table.setPrimaryIndex(QStringLiteral("Valore;Assente"));
    EXPECT_THROW(table.createTable(), db::Error);
    table.setPrimaryIndex({});
    // "VALORE" differs from "Valore" only in case, and that is refused as a second field with the
    // same name; neither failure leaves ALTRA.DB behind.
    table.fieldDefs().push_back({QStringLiteral("VALORE"), FieldType::Integer});
    EXPECT_THROW(table.createTable(), db::Error);
    EXPECT_FALSE(table.exists());
}

TEST_F(WorkTableTest, EditAndDeleteReachTheRowTheyWereReadFrom)
{
    const std::vector<FieldDef> fields = {{QStringLiteral("Descrizione1"), FieldType::String, 20},
                                          {QStringLiteral("Valore"), FieldType::Float}};
    WorkTable table;
    create(table, QStringLiteral("GRAFTMP.DB"), fields);
    table.open();
    // Three identical rows, so edit and delete can only reach the right one by position: record
    // numbers start at 1, making 2 the middle row and 3 the last.
    table.appendRecords({{QStringLiteral("a"), 1.0}, {QStringLiteral("a"), 1.0}, {QStringLiteral("a"), 1.0}});
    table.setRecNo(2);
    table.edit();
    table.field(1)->setValue(2.0);
    table.post();
    table.setRecNo(3);
    table.deleteRecord();
    // A posted new row can be edited at once.
    add(table, {QStringLiteral("a"), 1.0});
    // After post the cursor stays on the new row, so edit() changes it.
    table.edit();
    table.field(0)->setValue(QStringLiteral("z"));
    table.post();
    table.close();
    EXPECT_EQ(reopened(QStringLiteral("GRAFTMP.DB")),
              (QList<QVariantList>{{QStringLiteral("a"), 1.0}, {QStringLiteral("a"), 2.0}, {QStringLiteral("z"), 1.0}}));
}

// The file holds rows 1 to 5 on page 1, but open() reads only two of them.
TEST_F(WorkTableTest, RowsWrittenWhileReadingAreNotReadTwice)
{
    SmallBatchTable table;
    create(table, QStringLiteral("RIGHET.DB"), kRigheFields, kRigheIndex);
    table.open();
    table.appendRecords({{1, 1.0}, {1, 2.0}, {1, 3.0}, {1, 4.0}, {1, 5.0}});
    table.close();

    table.open();
    ASSERT_EQ(table.recordCount(), 2);
    table.edit();
    table.field(1)->setValue(10.0); // moves the row past the ones not read yet
    // The first row, now keyed 10.0, belongs after rows the file has not yet delivered, and must
    // not come back when they are read.
    table.post();
    add(table, {1, 7.0});
    table.fetchAll();
    QList<double> read;
    for (table.first(); !table.eof(); table.next())
        read << table.field(1)->asFloat();
    // Rows already loaded keep their places (10, 2), the posted 7.0 follows them, then fetchAll
    // adds the unread 3, 4 and 5.
    EXPECT_EQ(read, (QList<double>{10, 2, 7, 3, 4, 5}));
}

TEST_F(WorkTableTest, DuplicateKeyIsRefusedAndNothingIsWritten)
{
    WorkTable table;
    create(table, QStringLiteral("RIGHET.DB"), kRigheFields, kRigheIndex);
    table.open();
    add(table, {1, 1.0, 0, QStringLiteral("prima")});
    add(table, {1, 2.0, 0, QStringLiteral("seconda")});

    table.append();
    table.field(0)->setValue(1);
    table.field(1)->setValue(2.0);
    table.field(3)->setValue(QStringLiteral("doppia"));
    // The new row repeats the key 1, 2.0 of "seconda".
    try {
        table.post();
        FAIL() << "posted a duplicate key";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Chiave duplicata"))) << e.what();
    }
    // After the refused post the row stays in Insert with its values, so the caller can change the
    // key or cancel.
    EXPECT_EQ(table.state(), db::DataSet::State::Insert);
    EXPECT_EQ(table.field(3)->asString(), QStringLiteral("doppia"));
    table.cancel();

    table.first();
    table.edit();
    table.field(1)->setValue(2.0);
    // Editing "prima" to NumeroRiga 2.0 collides with "seconda", and the row stays in Edit.
    EXPECT_THROW(table.post(), db::Error);
    EXPECT_EQ(table.state(), db::DataSet::State::Edit);
    table.cancel();

    // In bulk, one duplicate undoes the whole append.
    EXPECT_THROW(table.appendRecords({{2, 1.0}, {1, 1.0}, {3, 1.0}}), db::Error);
    const QList<QVariantList> expected = {{1, 1.0, 0, QStringLiteral("prima")}, {1, 2.0, 0, QStringLiteral("seconda")}};
    EXPECT_EQ(rows(table), expected);
    table.close();
    EXPECT_EQ(reopened(QStringLiteral("RIGHET.DB")), expected);
}

// A failure thousands of rows into an append, in the file or in what makes
// the rows, undoes the whole append.
TEST_F(WorkTableTest, ALargeAppendThatFailsPartWayChangesNothing)
{
    WorkTable table;
    create(table, QStringLiteral("RIGHET.DB"), kRigheFields, kRigheIndex);
    table.open();
    table.appendRecords({{1, 1.0, 0, QStringLiteral("prima")}});
    const QList<QVariantList> before = {{1, 1.0, 0, QStringLiteral("prima")}};

    // A duplicate key at row 3000 fails in the writer.
    int made = 0;
    try {
        // The maker fills one row per call and returns false to end the append, after 5000 rows
        // here; row 3000 gets NumeroRiga 1.0 on page 2, the same key as row 1.
        table.appendRecords([&](db::Record& record) {
            if (made == 5000)
                return false;
            ++made;
            record = {2, made == 3000 ? 1.0 : double(made), 0, QStringLiteral("riga")};
            return true;
        });
        FAIL() << "a duplicate key was appended";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Chiave duplicata"))) << e.what();
    }
    EXPECT_EQ(rows(table), QList<QVariantList>{} << before);

    // The maker fails at row 4000, with three thousand rows already written.
    made = 0;
    // The maker's own db::Error reaches the caller of appendRecords, and the 3000 rows already
    // made are discarded too.
    EXPECT_THROW(table.appendRecords([&](db::Record& record) {
        if (++made == 4000)
            throw db::Error(QStringLiteral("connessione persa"));
        record = {3, double(made), 0, QStringLiteral("riga")};
        return true;
    }),
                 db::Error);
    EXPECT_EQ(rows(table), QList<QVariantList>{} << before);
    table.close();
    EXPECT_EQ(reopened(QStringLiteral("RIGHET.DB")), QList<QVariantList>{} << before);
}

TEST_F(WorkTableTest, EmptyTableKeepsItOpenAndEmpty)
{
    WorkTable table;
    create(table, QStringLiteral("RIGHET.DB"), kRigheFields, kRigheIndex);
    // On a closed table both emptyTable and appendRecords are refused.
    EXPECT_THROW(table.emptyTable(), db::Error); // closed
    EXPECT_THROW(table.appendRecords({{1, 1.0}}), db::Error);
    table.open();
    table.appendRecords({{1, 1.0}, {1, 2.0}});
    table.last();
    table.edit();
    // A pending edit is in progress when the table is emptied.
    table.field(3)->setValue(QStringLiteral("in sospeso"));

    int resets = 0;
    QObject::connect(&table, &db::DataSet::dataReset, [&] { ++resets; });
    // Emptying drops the pending edit, returns to Browse, keeps the table open, and emits
    // dataReset exactly once.
    table.emptyTable();
    EXPECT_TRUE(table.active());
    EXPECT_EQ(table.state(), db::DataSet::State::Browse);
    EXPECT_TRUE(table.isEmpty());
    EXPECT_EQ(table.recordCount(), 0);
    EXPECT_EQ(resets, 1);

    // Still held while empty, and usable.
    WorkTable other;
    other.setLocation(folder_, QStringLiteral("RIGHET.DB"));
    // An empty table is still held, so another object still cannot open it.
    EXPECT_THROW(other.open(), db::Error);
    add(table, {3, 1.0, 0, QStringLiteral("dopo")});
    table.close();
    EXPECT_EQ(reopened(QStringLiteral("RIGHET.DB")), (QList<QVariantList>{{3, 1.0, 0, QStringLiteral("dopo")}}));
}

TEST_F(WorkTableTest, ManyAppendedRowsAreReadLazilyInKeyOrder)
{
    constexpr int kRows = 20000;
    const std::vector<FieldDef> fields = {{QStringLiteral("Id"), FieldType::Integer},
                                          {QStringLiteral("Conto"), FieldType::String, 10},
                                          {QStringLiteral("Data"), FieldType::Date},
                                          {QStringLiteral("Importo"), FieldType::Float},
                                          {QStringLiteral("Note"), FieldType::Memo}};
    WorkTable table;
    create(table, QStringLiteral("SUMPROG.DB"), fields, QStringLiteral("Id"));
    table.open();
    std::vector<db::Record> records;
    // Ids are made from 20000 down to 1, so the primary index order is the reverse of the append
    // order.
    for (int id = kRows; id >= 1; --id) {
        records.push_back({id, QStringLiteral("C%1").arg(id % 7), QDate(2024, 1, 1).addDays(id % 365), id / 100.0,
                           QStringLiteral("riga %1").arg(id)});
    }
    QElapsedTimer timer;
    timer.start();
    table.appendRecords(records);
    // The append time is only recorded in the test output; nothing checks it.
    RecordProperty("append_ms", static_cast<int>(timer.elapsed()));
    // After the append only part of the rows are loaded, and the cursor sits on the lowest key, id
    // 1.
    EXPECT_LT(table.recordCount(), kRows);
    EXPECT_EQ(table.field(0)->asInteger(), 1);
    table.close();

    table.open();
    EXPECT_GT(table.recordCount(), 0);
    EXPECT_LT(table.recordCount(), kRows);
    // Reopened, the table again holds only part of the file until reading goes further.
    EXPECT_FALSE(table.allFetched());
    int expected = 1;
    // Each next() past the loaded rows pulls in more; ids must run 1, 2, 3 … with the matching
    // memo.
    for (; !table.eof(); table.next(), ++expected) {
        if (table.field(0)->asInteger() != expected
            || table.field(4)->asString() != QStringLiteral("riga %1").arg(expected)) {
            // FAIL() ends the test at the first mismatch, naming the expected id and the id found.
            FAIL() << "row " << expected << " holds " << table.field(0)->asInteger();
        }
    }
    EXPECT_EQ(expected - 1, kRows);
    // Reaching eof loads every row, so the count is then the full 20000.
    EXPECT_EQ(table.recordCount(), kRows);
}

} // namespace

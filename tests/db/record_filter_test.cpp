/*
 * Tests record filtering on data sets. An onFilterRecord callback decides which records are
 * visible once setFiltered(true) is on, and refilter() runs it again after the callback's inputs
 * change. The MemoryData fixture checks navigation, locate, bookmarks, editing and sorting under a
 * filter. The Table and Query tests check that a filter set before open() applies from the first
 * fetch. visibleIds walks the current view, so its result follows the filter state and order in
 * force when it is called.
 */
#include "support/temp_database.h"

#include "db/error.h"
#include "db/memory_data.h"
#include "db/query.h"
#include "db/table.h"
#include "os/format_settings.h"

#include <gtest/gtest.h>

namespace {

using test_support::TempDatabase;

// Walks from first() until eof(), so it moves the current record; a test that checks position
// afterwards repositions first.
QList<int> visibleIds(db::DataSet& data)
{
    QList<int> ids;
    for (data.first(); !data.eof(); data.next())
        ids << data.fieldByName(QStringLiteral("Id"))->asInteger();
    return ids;
}

// Eight people; the filter keeps those of one city (exact case).
class MemoryFilter : public ::testing::Test {
protected:
    void SetUp() override
    {
        os::setModuleFormats();
        m.fieldDefs() = {{QStringLiteral("Id"), db::FieldType::AutoInc},
                         {QStringLiteral("Nome"), db::FieldType::String, 20},
                         {QStringLiteral("Citta"), db::FieldType::String, 20}};
        m.open();
        // Ids follow append order, 1 to 8. With city Roma the passing ids are 1, 3, 6 and 8,
        // because Elena's lowercase roma fails the exact comparison.
        const char* rows[][2] = {{"Anna", "Roma"},   {"Bruno", "Milano"}, {"Carla", "Roma"}, {"Dario", "Napoli"},
                                 {"Elena", "roma"},  {"Franco", "Roma"},  {"Gino", "Milano"}, {"Ilaria", "Roma"}};
        for (const auto& row : rows) {
            m.append();
            m.fieldByName(QStringLiteral("Nome"))->setAsString(QLatin1String(row[0]));
            m.fieldByName(QStringLiteral("Citta"))->setAsString(QLatin1String(row[1]));
            m.post();
        }
        // Reads city on every call, so assigning city and then calling refilter() changes which
        // records pass without a new callback.
        m.onFilterRecord = [this](db::DataSet& d) {
            return d.fieldByName(QStringLiteral("Citta"))->asString() == city;
        };
        // Counts dataReset emissions; turning the filter on is expected to emit exactly one.
        QObject::connect(&m, &db::DataSet::dataReset, [this] { ++resets; });
        m.first();
    }

    int id() const { return m.fieldByName(QStringLiteral("Id"))->asInteger(); }
    void go(int id) { ASSERT_TRUE(m.locate(QStringLiteral("Id"), {id})); }

    db::MemoryData m;
    QString city = QStringLiteral("Roma");
    int resets = 0;
};

TEST_F(MemoryFilter, NavigationSeesOnlyPassingRecords)
{
    m.setFiltered(true);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(m.recordCount(), 4);
    EXPECT_EQ(visibleIds(m), (QList<int>{1, 3, 6, 8}));
    // valueAt takes a visible row index counted from 0, so row 2 of ids 1, 3, 6, 8 is id 6,
    // Franco.
    EXPECT_EQ(m.valueAt(2, m.fieldByName(QStringLiteral("Nome"))->fieldNo()).toString(), QStringLiteral("Franco"));

    m.last();
    EXPECT_EQ(id(), 8);
    // recNo counts visible records from 1, so id 8 is number 4, and eof() is already true on the
    // last record after last().
    EXPECT_EQ(m.recNo(), 4);
    EXPECT_TRUE(m.eof());
    m.prior();
    EXPECT_EQ(id(), 6);
    // From recNo 3 only two steps back exist, so moveBy(-5) stops at the first record and returns
    // the distance actually moved, -2.
    EXPECT_EQ(m.moveBy(-5), -2);
    EXPECT_TRUE(m.bof());
    EXPECT_EQ(id(), 1);
    m.setRecNo(3);
    EXPECT_EQ(id(), 6);

    // Locate finds passing records only; a miss stays put.
    EXPECT_FALSE(m.locate(QStringLiteral("Nome"), {QStringLiteral("Bruno")}));
    // Elena exists but fails the filter, so locate skips her and the current record stays id 6.
    EXPECT_FALSE(m.locate(QStringLiteral("Nome"), {QStringLiteral("Elena")}));
    EXPECT_EQ(id(), 6);
    EXPECT_TRUE(m.locate(QStringLiteral("Nome"), {QStringLiteral("carla")}, db::LocateCaseInsensitive));
    EXPECT_EQ(m.recNo(), 2);

    // A filter nothing passes leaves an empty set.
    city = QStringLiteral("Torino");
    m.refilter();
    EXPECT_TRUE(m.isEmpty());
    EXPECT_TRUE(m.eof());
    EXPECT_TRUE(m.bof());
    // An empty view reports recNo 0 and is at both bof and eof.
    EXPECT_EQ(m.recNo(), 0);
    EXPECT_EQ(m.recordCount(), 0);

    city = QStringLiteral("Milano");
    m.refilter();
    EXPECT_EQ(visibleIds(m), (QList<int>{2, 7}));

    m.setFiltered(false);
    EXPECT_EQ(m.recordCount(), 8);
    EXPECT_EQ(visibleIds(m), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(MemoryFilter, CurrentRecordAndBookmarksAcrossFilterChanges)
{
    go(3);
    m.setFiltered(true);
    EXPECT_EQ(id(), 3); // still seen: stays current
    EXPECT_EQ(m.recNo(), 2);
    const db::Bookmark carla = m.bookmark();

    m.setFiltered(false);
    go(2);
    const db::Bookmark bruno = m.bookmark();
    m.setFiltered(true);
    // Bruno fails the filter, so the first passing record, id 1, becomes current. His bookmark is
    // invalid, and going to it throws until the filter is turned off.
    EXPECT_EQ(id(), 1); // filtered out: the first record becomes current
    EXPECT_FALSE(m.bookmarkValid(bruno));
    EXPECT_THROW(m.gotoBookmark(bruno), db::Error);
    m.gotoBookmark(carla);
    EXPECT_EQ(id(), 3);

    m.setFiltered(false);
    // Turning the filter off keeps the current record where it was.
    EXPECT_EQ(id(), 3);
    m.gotoBookmark(bruno);
    EXPECT_EQ(id(), 2);
}

TEST_F(MemoryFilter, EditingWhileFilteredChangesTheRightRecords)
{
    m.setFiltered(true);
    QList<int> removed;
    QObject::connect(&m, &db::DataSet::rowRemoved, [&](int row) { removed << row; });
    go(3);
    m.deleteRecord();
    // rowRemoved reports the visible row index: id 3 was row 1 of 1, 3, 6, 8, counting from 0. The
    // next record, id 6, becomes current at recNo 2.
    EXPECT_EQ(removed, QList<int>{1});
    EXPECT_EQ(id(), 6);
    EXPECT_EQ(m.recNo(), 2);

    // Inserted before the current visible record; seen until the filter
    // is applied again, even when it does not pass.
    m.insert();
    m.fieldByName(QStringLiteral("Nome"))->setAsString(QStringLiteral("Nuovo"));
    m.fieldByName(QStringLiteral("Citta"))->setAsString(QStringLiteral("Torino"));
    m.post();
    EXPECT_EQ(m.recNo(), 2);
    // The new record gets id 9 and sits before id 6 even though Torino fails the filter.
    EXPECT_EQ(visibleIds(m), (QList<int>{1, 9, 6, 8}));

    go(8);
    m.edit();
    m.fieldByName(QStringLiteral("Citta"))->setAsString(QStringLiteral("Bari"));
    m.post();
    // After the edit id 8 no longer passes, but it stays counted until refilter().
    EXPECT_EQ(m.recordCount(), 4);
    m.refilter();
    EXPECT_EQ(visibleIds(m), (QList<int>{1, 6}));

    m.setFiltered(false);
    // The unfiltered order keeps id 9 where it was inserted, before 6, and id 3 is gone.
    EXPECT_EQ(visibleIds(m), (QList<int>{1, 2, 4, 5, 9, 6, 7, 8}));
}

TEST_F(MemoryFilter, SortingKeepsTheFilter)
{
    m.setFiltered(true);
    go(6);
    m.sortOnFields(QStringLiteral("Nome"), true, true);
    // The expected order is descending by Nome (Ilaria, Franco, Carla, Anna), and the unfiltered
    // view below shows the filtered-out records were sorted as well.
    EXPECT_EQ(visibleIds(m), (QList<int>{8, 6, 3, 1}));
    m.setFiltered(false);
    EXPECT_EQ(visibleIds(m), (QList<int>{8, 7, 6, 5, 4, 3, 2, 1}));
}

TEST(TableFilter, FilterAppliesFromOpenAndHonoursLocate)
{
    TempDatabase t;
    t.exec(QStringLiteral("CREATE TABLE CLIENTI (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20), SALDO INTEGER)"));
    for (int i = 1; i <= 10; ++i)
        t.exec(QStringLiteral("INSERT INTO CLIENTI VALUES (%1, 'Cliente %1', %2)").arg(i).arg(i % 3 == 0 ? 100 : 0));
    db::Table table;
    table.setDatabase(&t.database);
    table.setTableName(QStringLiteral("CLIENTI"));
    // SALDO is 100 only for ids divisible by 3, so ids 3, 6 and 9 pass.
    table.onFilterRecord = [](db::DataSet& d) { return d.fieldByName(QStringLiteral("SALDO"))->asInteger() > 0; };
    table.setFiltered(true);
    table.open();
    EXPECT_EQ(table.fieldByName(QStringLiteral("ID"))->asInteger(), 3);
    EXPECT_EQ(visibleIds(table), (QList<int>{3, 6, 9}));
    EXPECT_EQ(table.recordCount(), 3);
    EXPECT_FALSE(table.locate(QStringLiteral("NOME"), {QStringLiteral("Cliente 5")}));
    EXPECT_TRUE(table.locate(QStringLiteral("NOME"), {QStringLiteral("Cliente 9")}));
    EXPECT_EQ(table.recNo(), 3);

    table.setFiltered(false);
    EXPECT_EQ(table.recordCount(), 10);
    EXPECT_EQ(table.fieldByName(QStringLiteral("ID"))->asInteger(), 9);
    // Dropping the filter keeps id 9 current, and id 9 is recNo 9 in the full table.
    EXPECT_EQ(table.recNo(), 9);
}

TEST(QueryFilter, FetchesOnlyUntilEnoughRecordsPass)
{
    TempDatabase t;
    db::Query q;
    q.setDatabase(&t.database);
    q.sql() = test_support::numbersSql(100000);
    int tested = 0;
    // Counts every row the filter is asked about. Since the first passing value, 999, is the
    // 1000th row tested, the values start at 0.
    q.onFilterRecord = [&](db::DataSet& d) {
        ++tested;
        return d.field(0)->asInteger() % 1000 == 999;
    };
    q.setFiltered(true);
    QList<QPair<int, int>> fetched;
    QObject::connect(&q, &db::DataSet::rowsFetched, [&](int first, int count) { fetched << qMakePair(first, count); });

    q.open();
    EXPECT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field(0)->asInteger(), 999);
    EXPECT_EQ(tested, 1000); // read up to the first passing row, no further

    // fetchMore(2) reads on until two more rows pass, 1999 and 2999, so 3000 rows have been
    // tested.
    EXPECT_EQ(q.fetchMore(2), 2);
    EXPECT_EQ(tested, 3000);
    EXPECT_TRUE(q.locate(QStringLiteral("N"), {5999}));
    // locate fetches as it searches: 5999 is the sixth passing row and is reached after 6000
    // tests.
    EXPECT_EQ(q.recNo(), 6);
    EXPECT_EQ(tested, 6000);
    // The first recorded rowsFetched emission is fetchMore's, starting at visible index 1 with 2
    // rows, so opening is expected not to emit it.
    EXPECT_EQ(fetched.first(), qMakePair(1, 2));

    q.last();
    // last() fetches everything: 100 passing values, 999 to 99999, out of 100000 rows tested.
    EXPECT_EQ(q.recordCount(), 100);
    EXPECT_EQ(q.field(0)->asInteger(), 99999);
    EXPECT_EQ(tested, 100000);
}

} // namespace

/*
 * Drives the in-memory data set through its record life cycle. The tests cover numbering of
 * AutoInc fields and refusal before a write, and locate with its options. They also cover the
 * edit, insert, cancel and delete states with their cursor moves, and the order of events and row
 * signals. Bookmarks, field order, sorting and handlers chained on open are tested last. The
 * fixture opens four fields, with Id as AutoInc. add appends, fills and posts one record, leaving
 * the cursor on it, and recNo counts from 1.
 */
#include "db/error.h"
#include "db/memory_data.h"
#include "os/format_settings.h"

#include <gtest/gtest.h>

namespace {

class MemoryDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        os::setModuleFormats();
        m.fieldDefs() = {{QStringLiteral("Id"), db::FieldType::AutoInc},
                         {QStringLiteral("Nome"), db::FieldType::String, 10},
                         {QStringLiteral("Citta"), db::FieldType::String, 20},
                         {QStringLiteral("Importo"), db::FieldType::Float}};
        m.open();
    }

    void add(const QString& nome, const QString& citta, double importo = 0)
    {
        m.append();
        m.fieldByName(QStringLiteral("Nome"))->setAsString(nome);
        m.fieldByName(QStringLiteral("Citta"))->setAsString(citta);
        m.fieldByName(QStringLiteral("Importo"))->setAsFloat(importo);
        m.post();
    }

    QString nome() const { return m.fieldByName(QStringLiteral("Nome"))->asString(); }

    db::MemoryData m;
};

TEST_F(MemoryDataTest, AutoIncNumbersPostedRecords)
{
    add(QStringLiteral("a"), {});
    add(QStringLiteral("b"), {});
    m.append();
    // An Id set by hand is kept, and the counter goes on after it, so the next automatic Id is 11.
    m.fieldByName(QStringLiteral("Id"))->setAsInteger(10);
    m.post();
    add(QStringLiteral("c"), {});
    QList<qint64> ids;
    for (m.first(); !m.eof(); m.next())
        ids << m.fieldByName(QStringLiteral("Id"))->asLargeInt();
    EXPECT_EQ(ids, (QList<qint64>{1, 2, 10, 11}));

    // Closing and reopening empties the data and starts numbering again at 1.
    m.close();
    m.open();
    EXPECT_TRUE(m.isEmpty());
    add(QStringLiteral("d"), {});
    EXPECT_EQ(m.fieldByName(QStringLiteral("Id"))->asLargeInt(), 1);
}

TEST_F(MemoryDataTest, BeforeWriteRefusesWithErrorOrDropsQuietly)
{
    int cancels = 0;
    m.afterCancel = [&](db::DataSet&) { ++cancels; };
    // The handler can refuse a record in two ways. Throwing keeps the record in insert state for
    // correction, while setting refused drops a new record quietly.
    m.onBeforeWrite = [](db::MemoryData& data, bool inserting, bool& refused) {
        const QString nome = data.fieldByName(QStringLiteral("Nome"))->asString();
        if (nome == QLatin1String("errore"))
            throw db::Error(QStringLiteral("rifiutato"));
        refused = inserting && nome == QLatin1String("scarta");
    };
    add(QStringLiteral("primo"), {});

    m.append();
    m.fieldByName(QStringLiteral("Nome"))->setAsString(QStringLiteral("errore"));
    EXPECT_THROW(m.post(), db::Error);
    // After the throw the record is still being inserted, with its values kept.
    EXPECT_EQ(m.state(), db::DataSet::State::Insert);
    EXPECT_EQ(nome(), QStringLiteral("errore"));
    m.fieldByName(QStringLiteral("Nome"))->setAsString(QStringLiteral("scarta"));
    m.post();
    EXPECT_EQ(m.state(), db::DataSet::State::Browse);
    // The dropped record leaves only the first one, with the cursor back on it. afterCancel is not
    // called.
    EXPECT_EQ(m.recordCount(), 1);
    EXPECT_EQ(nome(), QStringLiteral("primo"));
    EXPECT_EQ(cancels, 0);

    add(QStringLiteral("secondo"), {});
    EXPECT_EQ(m.fieldByName(QStringLiteral("Id"))->asInteger(), 2); // a refused record takes no number
}

TEST_F(MemoryDataTest, LocateOptions)
{
    add(QStringLiteral("Rossi"), QStringLiteral("Forlì"), 12);
    add(QStringLiteral("Bianchi"), QStringLiteral("ROMA"), 7.5);
    add(QStringLiteral("rossi"), QStringLiteral("Roma"), 3);
    add(QStringLiteral("Verdi"), {}, 0);

    // A recNo of 0 means the locate is expected to fail.
    struct Case { const char* fields; QVariantList values; int options; int recNo; };
    // Names in a field list are split on ';' and spaces around them are ignored. A null value
    // finds Verdi's empty Citta, and "7,5" is read with the decimal comma. "abc" cannot be a
    // number, so it finds nothing.
    const Case cases[] = {
        {"Nome", {QStringLiteral("rossi")}, 0, 3},
        {"Nome", {QStringLiteral("ROSSI")}, db::LocateCaseInsensitive, 1},
        {"Nome", {QStringLiteral("Ross")}, 0, 0},
        {"Nome", {QStringLiteral("Ross")}, db::LocatePartialKey, 1},
        {"Nome", {QStringLiteral("bia")}, db::LocatePartialKey | db::LocateCaseInsensitive, 2},
        {"Nome;Citta", {QStringLiteral("Rossi"), QStringLiteral("roma")}, db::LocateCaseInsensitive, 3},
        {"Citta", {QStringLiteral("FORLÌ")}, db::LocateCaseInsensitive, 1},
        {"Citta", {QVariant()}, 0, 4},
        {"Importo", {QStringLiteral("7,5")}, 0, 2},
        {"Importo", {3}, 0, 3},
        {"Importo", {QStringLiteral("abc")}, 0, 0},
        {" Id ; Nome ", {4, QStringLiteral("Verdi")}, 0, 4},
    };
    for (const Case& c : cases) {
        // Each case starts on record 2, and a failed locate must leave the cursor there.
        m.setRecNo(2);
        const bool found = m.locate(QLatin1String(c.fields), c.values, c.options);
        EXPECT_EQ(found, c.recNo != 0) << c.fields << " " << c.values.value(0).toString().toStdString();
        EXPECT_EQ(m.recNo(), found ? c.recNo : 2) << c.fields;
    }
    // A count of values that differs from the count of fields, or an unknown field, throws instead
    // of returning false.
    EXPECT_THROW(m.locate(QStringLiteral("Nome;Citta"), {QStringLiteral("x")}), db::Error);
    EXPECT_THROW(m.locate(QStringLiteral("Manca"), {1}), db::Error);
}

TEST_F(MemoryDataTest, EditingLifecycle)
{
    add(QStringLiteral("a"), {});
    add(QStringLiteral("b"), {});
    add(QStringLiteral("c"), {});

    // An appended row left untouched disappears when the cursor moves on.
    m.append();
    // The new row counts while the cursor is on it: 3 posted rows plus 1.
    EXPECT_EQ(m.recordCount(), 4);
    m.first();
    EXPECT_EQ(m.recordCount(), 3);
    EXPECT_EQ(m.state(), db::DataSet::State::Browse);

    // An edited row is posted when the cursor moves on.
    m.edit();
    m.fieldByName(QStringLiteral("Nome"))->setAsString(QStringLiteral("a2"));
    // Moving with next posts the edit, so first finds a2 stored.
    m.next();
    m.first();
    EXPECT_EQ(nome(), QStringLiteral("a2"));

    // Cancel restores; insert goes before the current row.
    m.edit();
    m.fieldByName(QStringLiteral("Nome"))->setAsString(QStringLiteral("zzz"));
    m.cancel();
    EXPECT_EQ(nome(), QStringLiteral("a2"));
    m.setRecNo(2);
    // insert puts the new row at the current position. It becomes record 2 and the old second row
    // moves to 3.
    m.insert();
    m.fieldByName(QStringLiteral("Nome"))->setAsString(QStringLiteral("nuovo"));
    m.post();
    EXPECT_EQ(m.recNo(), 2);
    m.next();
    EXPECT_EQ(nome(), QStringLiteral("b"));
    m.setRecNo(2);
    m.insert();
    // Cancelling an insert removes the new row, and the cursor returns to the row that held
    // position 2.
    m.cancel();
    EXPECT_EQ(nome(), QStringLiteral("nuovo"));

    // Deleting the last row moves to the new last one.
    m.last();
    m.deleteRecord();
    EXPECT_EQ(nome(), QStringLiteral("b"));
    EXPECT_FALSE(m.eof());
    m.first();
    // Deleting from the front empties the set. After that bof holds and a further delete throws.
    while (!m.eof())
        m.deleteRecord();
    EXPECT_TRUE(m.isEmpty());
    EXPECT_TRUE(m.bof());
    EXPECT_THROW(m.deleteRecord(), db::Error);

    // Setting a field needs edit or insert state; edit on empty data inserts.
    EXPECT_THROW(m.fieldByName(QStringLiteral("Nome"))->setAsString(QStringLiteral("x")), db::Error);
    // edit on an empty set starts an insert instead.
    m.edit();
    EXPECT_EQ(m.state(), db::DataSet::State::Insert);
}

TEST_F(MemoryDataTest, EventsAndSignals)
{
    QStringList events;
    // record builds a handler that logs its own event name. name is captured by value because the
    // maker returns before any handler runs.
    const auto record = [&](const char* name) { return [&events, name](db::DataSet&) { events << name; }; };
    m.beforeInsert = record("beforeInsert");
    // onNewRecord runs between beforeInsert and afterInsert and may fill default values.
    m.onNewRecord = [&](db::DataSet& d) {
        events << "onNewRecord";
        d.fieldByName(QStringLiteral("Citta"))->setAsString(QStringLiteral("Roma"));
    };
    m.afterInsert = record("afterInsert");
    m.beforePost = record("beforePost");
    m.afterPost = record("afterPost");
    m.afterScroll = record("afterScroll");

    QStringList emitted;
    QObject::connect(&m, &db::DataSet::rowInserted, [&](int row) { emitted << QStringLiteral("inserted %1").arg(row); });
    QObject::connect(&m, &db::DataSet::rowChanged, [&](int row) { emitted << QStringLiteral("changed %1").arg(row); });
    QObject::connect(&m, &db::DataSet::rowRemoved, [&](int row) { emitted << QStringLiteral("removed %1").arg(row); });
    QObject::connect(&m, &db::DataSet::controlsEnabled, [&]() { emitted << QStringLiteral("enabled"); });

    m.append();
    EXPECT_EQ(m.fieldByName(QStringLiteral("Citta"))->asString(), QStringLiteral("Roma"));
    m.fieldByName(QStringLiteral("Nome"))->setAsString(QStringLiteral("a"));
    m.post();
    EXPECT_EQ(events, (QStringList{"beforeInsert", "onNewRecord", "afterInsert", "afterScroll", "beforePost",
                                   "afterPost"}));
    // Rows in signals are counted from 0, unlike recNo.
    EXPECT_EQ(emitted, (QStringList{"inserted 0", "changed 0", "changed 0", "changed 0"}));

    emitted.clear();
    // Disabling is counted, so two disables need two enables. No row signals come in between, and
    // controlsEnabled is emitted once, at the last enable.
    m.disableControls();
    m.disableControls();
    add(QStringLiteral("b"), {});
    m.deleteRecord();
    m.enableControls();
    EXPECT_TRUE(emitted.isEmpty());
    m.enableControls();
    EXPECT_EQ(emitted, QStringList{"enabled"});

    // A failing onNewRecord leaves no half-made record behind.
    m.onNewRecord = [](db::DataSet&) { throw db::Error(QStringLiteral("no")); };
    EXPECT_THROW(m.append(), db::Error);
    // The failed append leaves the state and the count as they were before it.
    EXPECT_EQ(m.state(), db::DataSet::State::Browse);
    EXPECT_EQ(m.recordCount(), 1);
}

TEST_F(MemoryDataTest, BookmarksFieldOrderAndReadOnly)
{
    add(QStringLiteral("a"), {});
    add(QStringLiteral("b"), {});
    m.first();
    const db::Bookmark mark = m.bookmark();
    m.last();
    m.gotoBookmark(mark);
    EXPECT_EQ(nome(), QStringLiteral("a"));
    // 7 is not a bookmark taken from this set, so going to it throws.
    EXPECT_THROW(m.gotoBookmark(7), db::Error);

    // Field names are found regardless of case.
    db::Field* importo = m.fieldByName(QStringLiteral("importo"));
    // setIndex moves the field to the front of the field list, and the others shift back by one.
    importo->setIndex(0);
    EXPECT_EQ(m.fieldNames(), (QStringList{"Importo", "Id", "Nome", "Citta"}));
    EXPECT_EQ(m.field(0), importo);
    EXPECT_EQ(importo->fieldNo(), 3); // its place in the record does not move
    // There are four fields, so index 4 is out of range.
    EXPECT_THROW(m.field(4), db::Error);

    // Reopening on the same definitions keeps the fields and their settings.
    importo->setDisplayFormat(QStringLiteral("0.00"));
    m.close();
    m.open();
    // The same field object returns after reopening, still first and still with its format.
    EXPECT_EQ(m.fieldByName(QStringLiteral("Importo")), importo);
    EXPECT_EQ(m.field(0), importo);

    m.append();
    m.fieldByName(QStringLiteral("Id"))->setReadOnly(true);
    // A read-only field refuses a value. cancel then drops the appended row.
    EXPECT_THROW(m.fieldByName(QStringLiteral("Id"))->setAsInteger(5), db::Error);
    m.cancel();
}

TEST_F(MemoryDataTest, SortOnFieldsKeepsTheCurrentRecord)
{
    add(QStringLiteral("bianchi"), QStringLiteral("Roma"), 3);
    add(QStringLiteral("Rossi"), QStringLiteral("Milano"), 1);
    add(QStringLiteral("Verdi"), QStringLiteral("roma"), 2);
    add(QStringLiteral("rossi"), QStringLiteral("Napoli"), 2);
    add({}, QStringLiteral("Roma"), 5);
    add(QStringLiteral("Abate"), QStringLiteral("Milano"), 7);
    int resets = 0;
    QObject::connect(&m, &db::DataSet::dataReset, [&] { ++resets; });

    struct Case { const char* fields; bool caseInsensitive; bool descending; QList<int> ids; };
    const Case cases[] = {
        {"Nome", true, false, {5, 6, 1, 2, 4, 3}}, // null first; equal keys keep their order
        {"Nome", false, false, {5, 6, 2, 3, 1, 4}},
        {"Nome", true, true, {3, 2, 4, 1, 6, 5}},
        {"Citta;Importo", true, false, {2, 6, 4, 3, 1, 5}},
        {" Citta ; Importo ;", true, true, {5, 1, 3, 4, 6, 2}},
    };
    // Each sortOnFields emits dataReset once, and each case sorts twice (by Id, then by its own
    // fields), so two resets are counted per case.
    int expectedResets = 0;
    for (const Case& c : cases) {
        // Start each case from the order of the ids.
        m.sortOnFields(QStringLiteral("Id"));
        // The cursor is put on Id 4 before sorting, so the test can check that it follows its
        // record. In the first case 4 is at index 4 of {5, 6, 1, 2, 4, 3}, so recNo becomes 5.
        ASSERT_TRUE(m.locate(QStringLiteral("Id"), {4}));
        // Case-sensitive order puts capitals before lower case, so bianchi and rossi fall after
        // Verdi. Descending order still keeps Rossi (2) before rossi (4), as they are equal keys.
        m.sortOnFields(QLatin1String(c.fields), c.caseInsensitive, c.descending);
        expectedResets += 2;
        EXPECT_EQ(m.fieldByName(QStringLiteral("Id"))->asInteger(), 4) << c.fields;
        EXPECT_EQ(m.recNo(), c.ids.indexOf(4) + 1) << c.fields;
        QList<int> ids;
        for (m.first(); !m.eof(); m.next())
            ids << m.fieldByName(QStringLiteral("Id"))->asInteger();
        EXPECT_EQ(ids, c.ids) << c.fields << (c.caseInsensitive ? " ci" : " cs") << (c.descending ? " desc" : "");
    }
    EXPECT_EQ(resets, expectedResets);
    // Sorting on an unknown field throws.
    EXPECT_THROW(m.sortOnFields(QStringLiteral("Manca")), db::Error);
}

TEST_F(MemoryDataTest, OpenHandlersTakenOverCallThePreviousFirstAndAreGivenBack)
{
    m.close();
    QStringList calls;
    m.afterOpen = [&](db::DataSet&) { calls << QStringLiteral("host"); };

    // A component takes the handler over and calls the one it found first.
    const db::DataSet::Handler previous = m.afterOpen;
    m.afterOpen = [&calls, previous](db::DataSet& d) {
        if (previous)
            previous(d);
        calls << QStringLiteral("component");
    };
    m.open();
    EXPECT_EQ(calls, (QStringList{"host", "component"}));

    // Giving the handler back from inside it (a rebinding while the data set
    // opens) must not pull the running handler from under itself.
    m.close();
    calls.clear();
    const QString last = QStringLiteral("component, given back");
    m.afterOpen = [&calls, previous, last](db::DataSet& d) {
        previous(d);
        // This assignment replaces the very handler that is running, yet the expected calls show
        // it still reaches its last line and uses its captures.
        d.afterOpen = previous;
        calls << last;
    };
    m.open();
    m.close();
    m.open();
    // The second open calls only the host handler that was given back.
    EXPECT_EQ(calls, (QStringList{"host", "component, given back", "host"}));
}

} // namespace

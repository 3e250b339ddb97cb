/*
 * Exercises db::Table against a real temporary database. The fixture builds MOVIMENTI with a
 * primary key and three secondary indexes, stores its rows out of key order, and points a Table at
 * it through a lower-case name. The tests check several behaviours: how the open order is chosen
 * from the primary key, a field list or an index name; how index definitions are read back; how
 * post and delete reach the stored rows, with and without a primary key; how tables are created
 * and emptied; and how a reorder behaves when only a first batch of rows has been fetched. The ids
 * helper walks a data set from first to eof to capture its order.
 */
#include "support/temp_database.h"

#include "db/error.h"
#include "db/query.h"
#include "db/table.h"
#include "os/format_settings.h"

#include <gtest/gtest.h>

namespace {

using test_support::TempDatabase;

class TableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Sets the formats that typed text is read with; the post test types "12,34" with a comma
        // and expects 12.34 to be stored.
        os::setModuleFormats();
        t.exec(QStringLiteral("CREATE TABLE MOVIMENTI (ID INTEGER NOT NULL, CONTO VARCHAR(10), DATA DATE,"
                              " DESCRIZIONE VARCHAR(40), IMPORTO NUMERIC(15,2),"
                              " CONSTRAINT PK_MOVIMENTI PRIMARY KEY (ID))"));
        // The three secondary indexes are unique, composite and descending, so each kind is
        // covered by the order tests and by the index definition test.
        t.exec(QStringLiteral("CREATE UNIQUE INDEX MOV_DESCRIZIONE ON MOVIMENTI (DESCRIZIONE)"));
        t.exec(QStringLiteral("CREATE INDEX MOV_CONTO_DATA ON MOVIMENTI (CONTO, DATA)"));
        t.exec(QStringLiteral("CREATE DESCENDING INDEX MOV_IMPORTO ON MOVIMENTI (IMPORTO)"));
        // Stored out of key order, so no order comes about by chance.
        t.exec(QStringLiteral("INSERT INTO MOVIMENTI VALUES (3, 'B', '2024-01-05', 'affitto', 500)"));
        t.exec(QStringLiteral("INSERT INTO MOVIMENTI VALUES (1, 'A', '2024-03-01', 'cancelleria', 20.5)"));
        t.exec(QStringLiteral("INSERT INTO MOVIMENTI VALUES (5, 'A', '2024-01-10', 'luce', 80)"));
        t.exec(QStringLiteral("INSERT INTO MOVIMENTI VALUES (2, 'B', '2024-02-01', 'telefono', 45)"));
        t.exec(QStringLiteral("INSERT INTO MOVIMENTI VALUES (4, 'A', '2024-02-15', 'acqua', 30)"));
        // The table was created without quotes, so its stored name is upper case; the lower-case
        // name given here must still find it when the table opens and when its indexes are read.
        table.setDatabase(&t.database);
        table.setTableName(QStringLiteral("movimenti"));
    }

    // Moves the current record to the end, so a test that checks the current record must do so
    // before calling this.
    static QList<int> ids(db::DataSet& data)
    {
        QList<int> ids;
        for (data.first(); !data.eof(); data.next())
            ids << data.fieldByName(QStringLiteral("ID"))->asInteger();
        return ids;
    }

    int id() const { return table.fieldByName(QStringLiteral("ID"))->asInteger(); }

    TempDatabase t;
    db::Table table;
};

TEST_F(TableTest, OrderComesFromPrimaryKeyIndexFieldNamesOrIndexName)
{
    table.open();
    EXPECT_EQ(ids(table), (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(table.fieldByName(QStringLiteral("descrizione"))->origin(), QStringLiteral("MOVIMENTI.DESCRIZIONE"));

    int resets = 0;
    int reopenings = 0;
    QObject::connect(&table, &db::DataSet::dataReset, [&] { ++resets; });
    table.afterOpen = [&](db::DataSet&) { ++reopenings; };

    // A new order on the open table keeps the current record.
    ASSERT_TRUE(table.locate(QStringLiteral("ID"), {2}));
    // The field list is matched regardless of case and of the space after the semicolon. By CONTO
    // then DATA, the order is A: 5 (Jan 10), 4 (Feb 15), 1 (Mar 1), then B: 3 (Jan 5), 2 (Feb 1).
    // Record 2 is therefore fifth, hence recNo 5. The reorder fires dataReset once and does not
    // reopen, so afterOpen never runs.
    table.setIndexFieldNames(QStringLiteral("conto; Data"));
    EXPECT_TRUE(table.active());
    EXPECT_EQ(id(), 2);
    EXPECT_EQ(table.recNo(), 5);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(reopenings, 0);
    EXPECT_EQ(ids(table), (QList<int>{5, 4, 1, 3, 2}));

    // By IMPORTO descending: 500 (3), 80 (5), 45 (2), 30 (4), 20.5 (1). Choosing an index name
    // clears the field list that ordered the table before.
    table.setIndexName(QStringLiteral("mov_importo")); // a descending index
    EXPECT_TRUE(table.indexFieldNames().isEmpty());
    EXPECT_EQ(ids(table), (QList<int>{3, 5, 2, 4, 1}));

    // Unknown names leave the order and the open table as they were.
    EXPECT_THROW(table.setIndexFieldNames(QStringLiteral("CONTO;MANCA")), db::Error);
    EXPECT_THROW(table.setIndexName(QStringLiteral("NESSUNO")), db::Error);
    EXPECT_EQ(table.indexName(), QStringLiteral("mov_importo"));
    EXPECT_TRUE(table.active());
    EXPECT_EQ(ids(table), (QList<int>{3, 5, 2, 4, 1}));

    // Set on a closed table, an order applies at the next open; with none
    // the primary key orders again.
    table.close();
    // By DESCRIZIONE ascending: acqua (4), affitto (3), cancelleria (1), luce (5), telefono (2).
    table.setIndexFieldNames(QStringLiteral("DESCRIZIONE"));
    table.open();
    EXPECT_EQ(ids(table), (QList<int>{4, 3, 1, 5, 2}));
    // Clearing the field list on the open table reorders it by the primary key at once, without a
    // close and reopen.
    table.setIndexFieldNames(QString());
    EXPECT_EQ(ids(table), (QList<int>{1, 2, 3, 4, 5}));
}

TEST_F(TableTest, IndexDefinitionsListThePrimaryKeyFirstThenByName)
{
    table.updateIndexDefs(); // the table need not be open
    struct Expected {
        const char* name;
        const char* fields;
        bool unique;
        bool descending;
        bool primary;
    };
    // The primary key comes first, then the other indexes by name. Fields are upper case and
    // joined by semicolons; uniqueness and direction come from the index itself.
    const Expected expected[] = {
        {"PK_MOVIMENTI", "ID", true, false, true},
        {"MOV_CONTO_DATA", "CONTO;DATA", false, false, false},
        {"MOV_DESCRIZIONE", "DESCRIZIONE", true, false, false},
        {"MOV_IMPORTO", "IMPORTO", false, true, false},
    };
    ASSERT_EQ(table.indexDefs().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const db::IndexDef& def = table.indexDefs()[i];
        EXPECT_EQ(def.name, QLatin1String(expected[i].name));
        EXPECT_EQ(def.fields, QLatin1String(expected[i].fields)) << expected[i].name;
        EXPECT_EQ(def.unique, expected[i].unique) << expected[i].name;
        EXPECT_EQ(def.descending, expected[i].descending) << expected[i].name;
        EXPECT_EQ(def.primary, expected[i].primary) << expected[i].name;
    }

    // This name matches no table: exists is false, and both reading the index definitions and
    // opening throw, leaving the table closed.
    db::Table missing;
    missing.setDatabase(&t.database);
    missing.setTableName(QStringLiteral("MANCANTE"));
    EXPECT_FALSE(missing.exists());
    EXPECT_THROW(missing.updateIndexDefs(), db::Error);
    EXPECT_THROW(missing.open(), db::Error);
    EXPECT_FALSE(missing.active());
}

TEST_F(TableTest, PostAndDeleteWriteThroughBoundStatements)
{
    table.open();
    table.append();
    table.fieldByName(QStringLiteral("ID"))->setAsInteger(6);
    table.fieldByName(QStringLiteral("CONTO"))->setAsString(QStringLiteral("C"));
    table.fieldByName(QStringLiteral("DESCRIZIONE"))->setAsString(QStringLiteral("Cassa dell'ufficio"));
    // Read with a comma as the decimal separator under the module formats, so the stored value is
    // 12.34.
    table.fieldByName(QStringLiteral("IMPORTO"))->setAsString(QStringLiteral("12,34"));
    table.post();
    EXPECT_EQ(t.stored(QStringLiteral("SELECT DESCRIZIONE FROM MOVIMENTI WHERE ID = 6")).toString(),
              QStringLiteral("Cassa dell'ufficio"));
    EXPECT_DOUBLE_EQ(t.stored(QStringLiteral("SELECT IMPORTO FROM MOVIMENTI WHERE ID = 6")).toDouble(), 12.34);

    // A quote in a value cannot end a literal, and the key may change.
    ASSERT_TRUE(table.locate(QStringLiteral("ID"), {1}));
    table.edit();
    // The key changes from 1 to 10. The update must find the row by the key it had before the
    // edit: afterwards no row 1 remains, and row 10 holds the new text.
    table.fieldByName(QStringLiteral("ID"))->setAsInteger(10);
    table.fieldByName(QStringLiteral("DESCRIZIONE"))->setAsString(QStringLiteral("x' WHERE 1=1 --"));
    table.post();
    EXPECT_EQ(t.stored(QStringLiteral("SELECT DESCRIZIONE FROM MOVIMENTI WHERE ID = 10")).toString(),
              QStringLiteral("x' WHERE 1=1 --"));
    // Counting the untouched 'luce' row shows that the text after the quote did not widen the
    // update to other rows.
    EXPECT_EQ(t.stored(QStringLiteral("SELECT COUNT(*) FROM MOVIMENTI WHERE DESCRIZIONE = 'luce'")).toInt(), 1);
    EXPECT_FALSE(t.stored(QStringLiteral("SELECT 1 FROM MOVIMENTI WHERE ID = 1")).isValid());

    ASSERT_TRUE(table.locate(QStringLiteral("ID"), {2}));
    table.deleteRecord();
    // After the delete the record that followed, ID 3, becomes current, and six stored rows drop
    // to five.
    EXPECT_EQ(id(), 3);
    EXPECT_EQ(t.stored(QStringLiteral("SELECT COUNT(*) FROM MOVIMENTI")).toInt(), 5);
    EXPECT_FALSE(t.stored(QStringLiteral("SELECT 1 FROM MOVIMENTI WHERE ID = 2")).isValid());

    // A row gone from under the table: the write is refused, not lost.
    db::Query other;
    other.setDatabase(&t.database);
    // A second query deletes row 3 in the default transaction, while the table still holds that
    // row in its cache.
    other.sql() << QStringLiteral("DELETE FROM MOVIMENTI WHERE ID = 3");
    other.execSQL();
    table.edit();
    table.fieldByName(QStringLiteral("CONTO"))->setAsString(QStringLiteral("Z"));
    EXPECT_THROW(table.post(), db::Error);
    // The refused post leaves the record in Edit with the typed change, so it can still be
    // cancelled. A delete of the vanished row also throws and keeps the cached record current.
    EXPECT_EQ(table.state(), db::DataSet::State::Edit);
    table.cancel();
    EXPECT_THROW(table.deleteRecord(), db::Error);
    EXPECT_EQ(id(), 3);
}

TEST_F(TableTest, WithoutPrimaryKeyOneRowIsWrittenAndStoredValuesAreReadBack)
{
    // "Note" and "Testo" are quoted, so they keep their mixed case. NOTA is a text blob, CREATA
    // has a default, and DOPPIO is computed from N. The two 'uguale' rows differ only in NOTA.
    t.exec(QStringLiteral("CREATE TABLE \"Note\" (\"Testo\" VARCHAR(20), N INTEGER, NOTA BLOB SUB_TYPE TEXT,"
                          " CREATA VARCHAR(10) DEFAULT 'oggi', DOPPIO COMPUTED BY (N * 2))"));
    t.exec(QStringLiteral("INSERT INTO \"Note\" (\"Testo\", N, NOTA) VALUES ('uguale', 1, 'a')"));
    t.exec(QStringLiteral("INSERT INTO \"Note\" (\"Testo\", N, NOTA) VALUES ('uguale', 1, 'b')"));
    t.exec(QStringLiteral("INSERT INTO \"Note\" (\"Testo\", N) VALUES ('vuota', NULL)"));
    db::Table note;
    note.setDatabase(&t.database);
    note.setTableName(QStringLiteral("note")); // created between quotes as "Note"
    note.open();
    EXPECT_EQ(note.recordCount(), 3);
    // The origin shows the mixed-case names as stored, without quotes.
    EXPECT_EQ(note.fieldByName(QStringLiteral("Testo"))->origin(), QStringLiteral("Note.Testo"));

    // Two rows hold the same comparable values: one of them goes.
    ASSERT_TRUE(note.locate(QStringLiteral("Testo"), {QStringLiteral("uguale")}));
    // With no primary key, the row to delete is matched by the values of its fields. Exactly one
    // of the two matching 'uguale' rows must be removed.
    note.deleteRecord();
    EXPECT_EQ(t.stored(QStringLiteral("SELECT COUNT(*) FROM \"Note\" WHERE \"Testo\" = 'uguale'")).toInt(), 1);

    // A null original value is matched with IS NULL; computed values come back.
    ASSERT_TRUE(note.locate(QStringLiteral("Testo"), {QStringLiteral("vuota")}));
    note.edit();
    note.fieldByName(QStringLiteral("N"))->setAsInteger(7);
    note.post();
    // After the post the computed column is read back from the database: 7 * 2 = 14.
    EXPECT_EQ(note.fieldByName(QStringLiteral("DOPPIO"))->asInteger(), 14);
    EXPECT_EQ(t.stored(QStringLiteral("SELECT N FROM \"Note\" WHERE \"Testo\" = 'vuota'")).toInt(), 7);

    // Fields left empty take the column default, shown after the post.
    note.append();
    note.fieldByName(QStringLiteral("Testo"))->setAsString(QStringLiteral("nuova"));
    note.post();
    EXPECT_EQ(note.fieldByName(QStringLiteral("CREATA"))->asString(), QStringLiteral("oggi"));
    EXPECT_EQ(t.stored(QStringLiteral("SELECT CREATA FROM \"Note\" WHERE \"Testo\" = 'nuova'")).toString(),
              QStringLiteral("oggi"));
}

TEST_F(TableTest, CreatesFromDefinitionsAndEmptiesOpenOrClosed)
{
    db::Table support;
    support.setDatabase(&t.database);
    support.setTableName(QStringLiteral("Appoggio"));
    EXPECT_FALSE(support.exists());
    // Each field gives a name and a type, and Testo also a size of 30. The checks below read the
    // first index back as the primary key on Id and the second as descending.
    support.createTable({{QStringLiteral("Id"), db::FieldType::AutoInc},
                         {QStringLiteral("Testo"), db::FieldType::String, 30, true},
                         {QStringLiteral("Valore"), db::FieldType::Float},
                         {QStringLiteral("Quando"), db::FieldType::DateTime},
                         {QStringLiteral("Nota"), db::FieldType::Memo}},
                        {{QStringLiteral("PK_APPOGGIO"), QStringLiteral("Id"), true, false, true},
                         {QStringLiteral("APP_TESTO"), QStringLiteral("Testo"), false, true, false}});
    EXPECT_TRUE(support.exists());

    support.open();
    // The AutoInc field reads back as Integer once the table is opened; the other fields keep
    // their declared types.
    const QList<db::FieldType> types{db::FieldType::Integer, db::FieldType::String, db::FieldType::Float,
                                     db::FieldType::DateTime, db::FieldType::Memo};
    ASSERT_EQ(support.fieldCount(), types.size());
    for (int i = 0; i < types.size(); ++i)
        EXPECT_EQ(support.field(i)->dataType(), types[i]) << support.field(i)->fieldName().toStdString();
    // The mixed-case names are stored in upper case: the field is found as TESTO, the primary key
    // lists ID, and the count query below uses APPOGGIO unquoted.
    EXPECT_EQ(support.fieldByName(QStringLiteral("TESTO"))->size(), 30);
    for (const char* text : {"uno", "due", "tre"}) {
        support.append();
        support.fieldByName(QStringLiteral("Testo"))->setAsString(QLatin1String(text));
        support.post();
    }
    // No Id was set on any of the three appended rows, so the last one has received 3.
    EXPECT_EQ(support.fieldByName(QStringLiteral("Id"))->asInteger(), 3); // numbered by the identity column
    ASSERT_EQ(support.indexDefs().size(), 2u);
    EXPECT_TRUE(support.indexDefs()[0].primary);
    EXPECT_EQ(support.indexDefs()[0].fields, QStringLiteral("ID"));
    EXPECT_TRUE(support.indexDefs()[1].descending);

    // Emptying an open table deletes every stored row and leaves the table open with no records.
    support.emptyTable();
    EXPECT_TRUE(support.active());
    EXPECT_TRUE(support.isEmpty());
    EXPECT_EQ(support.recordCount(), 0);
    EXPECT_EQ(t.stored(QStringLiteral("SELECT COUNT(*) FROM APPOGGIO")).toInt(), 0);

    ASSERT_FALSE(table.active());
    // On a closed table the rows are deleted without opening it.
    table.emptyTable();
    EXPECT_FALSE(table.active());
    EXPECT_EQ(t.stored(QStringLiteral("SELECT COUNT(*) FROM MOVIMENTI")).toInt(), 0);
}

TEST(TableLarge, OpensAndReordersReadingOneBatch)
{
    TempDatabase t;
    t.exec(QStringLiteral("CREATE TABLE GRANDE (ID INTEGER NOT NULL PRIMARY KEY, V VARCHAR(10))"));
    // The table holds 250000 rows, so opening it reads only a first batch, which the checks below
    // show to be 200 records.
    t.exec(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN"
                          "  WHILE (I < 250000) DO BEGIN INSERT INTO GRANDE VALUES (:I, 'v'); I = I + 1; END END"));
    t.exec(QStringLiteral("CREATE DESCENDING INDEX GRANDE_DISCENDENTE ON GRANDE (ID)"));
    db::Table table;
    table.setDatabase(&t.database);
    table.setTableName(QStringLiteral("Grande"));
    table.open();
    EXPECT_EQ(table.recordCount(), 200);
    EXPECT_FALSE(table.allFetched());

    // The current record is found again among the rows read so far...
    EXPECT_EQ(table.moveBy(149), 149);
    // moveBy(149) from the first record lands on index 149, so recNo is 150 and ID is 149. The
    // reorder by the primary key finds that ID again inside the 200 rows already fetched.
    table.setIndexFieldNames(QStringLiteral("id"));
    EXPECT_EQ(table.recNo(), 150);
    EXPECT_EQ(table.fieldByName(QStringLiteral("ID"))->asInteger(), 149);
    EXPECT_EQ(table.recordCount(), 200);

    // ...and not looked for further: far away in the new order, the first
    // record becomes current.
    table.setIndexName(QStringLiteral("GRANDE_DISCENDENTE"));
    EXPECT_EQ(table.recordCount(), 200);
    EXPECT_EQ(table.recNo(), 1);
    EXPECT_EQ(table.fieldByName(QStringLiteral("ID"))->asInteger(), 249999);
}

} // namespace

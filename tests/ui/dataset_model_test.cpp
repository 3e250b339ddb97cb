/*
 * Checks ui::DataSetModel, the item model a DBGrid shows, against two kinds of data set. One is a
 * server query of a million generated rows, which the model must fetch in batches as the grid
 * scrolls or the record moves. The other is a five-record in-memory data set, whose inserts,
 * deletes, edits, disabled-controls batches and close/open the model must mirror with matching row
 * signals. Each fixture holds a Script, so any error box fails the test. The memory fixture
 * records the model's signals as short strings in events, and the test compares them as one joined
 * sequence.
 */
#include "db/memory_data.h"
#include "db/query.h"
#include "os/format_settings.h"
#include "support/temp_database.h"
#include "ui/data_source.h"
#include "ui/dataset_model.h"
#include "ui/db_grid.h"
#include "ui/testing.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

// Runs the events already queued once, so what the grid or data set left on the event loop (scroll
// reactions, repaints) is done before the next check.
void settle()
{
    QApplication::processEvents();
}

// A grid on a query of rows the server makes as they are fetched.
class DataSetModelLazy : public ::testing::Test {
protected:
    // The grid is given its source and size and shown before query.open(), and the tests then
    // expect only part of the result to have been fetched.
    void show(const QStringList& sql, const QSize& size)
    {
        query.setDatabase(&t.database);
        query.sql() = sql;
        grid.setDataSource(&source);
        grid.resize(size);
        grid.show();
        query.open();
        settle();
    }

    const ui::testing::Script noMessages; // an error box fails the test instead of waiting
    // Declared before query, source and grid. Members are destroyed in reverse order, so the grid
    // goes first and the database last.
    test_support::TempDatabase t;
    db::Query query;
    ui::DataSource source{&query};
    ui::DBGrid grid;
};

TEST_F(DataSetModelLazy, MillionRowQueryShowsItsFirstScreenAndFetchesAsTheGridScrolls)
{
    // 0 .. 999999 with a text beside each, produced by the server row by
    // row: recursion is limited to 1024 levels, so thousands are crossed
    // with units.
    show({QStringLiteral("WITH RECURSIVE R(N) AS (SELECT 0 FROM RDB$DATABASE UNION ALL"),
          QStringLiteral("  SELECT N + 1 FROM R WHERE N < 999)"),
          QStringLiteral("SELECT A.N * 1000 + B.N AS N, 'riga ' || (A.N * 1000 + B.N) AS T"),
          QStringLiteral("FROM R A CROSS JOIN R B")},
         QSize(500, 400));

    // Whatever the first fetch brought. The checks only bound it, below 1000 of the million, and
    // fix no batch size.
    const int firstScreen = query.recordCount();
    EXPECT_LT(firstScreen, 1000);
    EXPECT_FALSE(query.allFetched());
    ui::DataSetModel& model = *grid.dataModel();
    // The model counts fetched records, not the whole result, so its rows equal recordCount.
    ASSERT_EQ(model.rowCount(), firstScreen);
    ASSERT_EQ(model.columnCount(), 2);
    const QModelIndex top = model.index(0, 1);
    // The query stands on its first record after opening, so its field's display text is what row
    // 0 must show.
    EXPECT_EQ(model.data(top).toString(), query.field(1)->displayText());
    EXPECT_TRUE(grid.viewport()->rect().intersects(grid.visualRect(top)));
    EXPECT_EQ(grid.currentIndex().row(), 0);

    // Reaching the bottom of what was fetched brings one more batch, not the rest.
    grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
    // The count must lie strictly between firstScreen and 2 * firstScreen + 1. With a first screen
    // of 20 rows that is 21 to 40: it grows by at most the size of the first batch.
    settle();
    EXPECT_GT(query.recordCount(), firstScreen);
    EXPECT_LT(query.recordCount(), 2 * firstScreen + 1);
    EXPECT_EQ(model.rowCount(), query.recordCount());
    const int last = model.rowCount() - 1;
    // The last model row must equal the last fetched value read through valueAt, so model rows and
    // records stay aligned.
    EXPECT_EQ(model.data(model.index(last, 0)).toString(), query.field(0)->displayTextFor(query.valueAt(last, 0)));

    // Moving the data set far ahead fetches as far as needed and the grid follows.
    query.setRecNo(5000);
    // Record numbers are one-based, so record 5000 is grid row 4999. The bounds 5000 to 5999 mean
    // fetching stopped within a thousand rows past the record asked for.
    settle();
    EXPECT_EQ(model.rowCount(), query.recordCount());
    EXPECT_GE(query.recordCount(), 5000);
    EXPECT_LT(query.recordCount(), 6000);
    EXPECT_EQ(grid.currentIndex().row(), 4999);
    EXPECT_TRUE(grid.viewport()->rect().intersects(grid.visualRect(grid.currentIndex())));
}

TEST_F(DataSetModelLazy, CtrlEndAsksForTheLastRecordAndFetchesEverything)
{
    show(test_support::numbersSql(3000), QSize(300, 300));
    // Precondition: the first fetch stopped short of 3000, so only Ctrl+End can have loaded the
    // rest.
    ASSERT_LT(query.recordCount(), 3000);

    QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
    QApplication::sendEvent(&grid, &end);
    // Let Ctrl go again, or the tests after this one find it held: the
    // application takes the modifiers from key presses only, so a plain key
    // goes to a widget of its own.
    QWidget elsewhere;
    QKeyEvent plain(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier);
    QApplication::sendEvent(&elsewhere, &plain);
    ASSERT_FALSE(QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier));
    EXPECT_TRUE(query.allFetched());
    // The last of 3000 records, one-based, is grid row 2999.
    EXPECT_EQ(query.recNo(), 3000);
    EXPECT_EQ(grid.dataModel()->rowCount(), 3000);
    EXPECT_EQ(grid.currentIndex().row(), 2999);
    EXPECT_EQ(grid.currentIndex().data().toString(), QStringLiteral("2999"));
}

class DataSetModelTest : public ::testing::Test {
protected:
    // Formats are set before any display text is read. Five records n0 to n4 are added with
    // Importo i * 1000.5. The signal recorders are connected only after setDataSet, so events
    // holds nothing from the setup.
    void SetUp() override
    {
        // The expected "3.001,50" below depends on the formats set here.
        os::setModuleFormats();
        data.fieldDefs() = {{QStringLiteral("Id"), db::FieldType::AutoInc},
                            {QStringLiteral("Nome"), db::FieldType::String, 10},
                            {QStringLiteral("Importo"), db::FieldType::Float}};
        data.open();
        for (int i = 0; i < 5; ++i)
            add(QStringLiteral("n%1").arg(i), i * 1000.5);
        model.setDataSet(&data);
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, [this](const QModelIndex&, int first, int last) {
            events << QStringLiteral("ins %1-%2").arg(first).arg(last);
        });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [this](const QModelIndex&, int first, int last) {
            events << QStringLiteral("del %1-%2").arg(first).arg(last);
        });
        QObject::connect(&model, &QAbstractItemModel::dataChanged, [this](const QModelIndex& a, const QModelIndex& b) {
            events << QStringLiteral("chg %1-%2").arg(a.row()).arg(b.row());
        });
        QObject::connect(&model, &QAbstractItemModel::modelReset, [this] { events << QStringLiteral("reset"); });
    }

    // Appends one record at the end and posts it; Id is left to the AutoInc field.
    void add(const QString& nome, double importo)
    {
        data.append();
        data.fieldByName(QStringLiteral("Nome"))->setAsString(nome);
        data.fieldByName(QStringLiteral("Importo"))->setAsFloat(importo);
        data.post();
    }

    // The display text the model gives for a cell, by model row and column.
    QString text(int row, int column) const { return model.data(model.index(row, column)).toString(); }

    const ui::testing::Script noMessages;
    db::MemoryData data;
    ui::DataSetModel model;
    QStringList events;
};

TEST_F(DataSetModelTest, FollowsInsertsDeletesEditsAndControls)
{
    ASSERT_EQ(model.rowCount(), 5);
    // Inserting at record 3 puts the new record at model row 2 and moves n2 to row 3.
    data.setRecNo(3);
    data.insert(); // before the third record
    data.fieldByName(QStringLiteral("Nome"))->setAsString(QStringLiteral("nuovo"));
    data.post();
    EXPECT_EQ(model.rowCount(), 6);
    EXPECT_EQ(text(2, 1), QStringLiteral("nuovo"));
    EXPECT_EQ(text(3, 1), QStringLiteral("n2"));

    data.setRecNo(5);
    // After the insert the rows are n0 n1 nuovo n2 n3 n4, so record 5 is n3. Deleting it leaves n4
    // at row 4.
    data.deleteRecord();
    EXPECT_EQ(model.rowCount(), 5);
    EXPECT_EQ(text(4, 1), QStringLiteral("n4"));
    events.removeDuplicates(); // the row shows each field as it is set, then once posted
    // One insert at row 2, then changes to row 2 only, then one delete at row 4, with no reset.
    EXPECT_EQ(events.join(' '), QStringLiteral("ins 2-2 chg 2-2 del 4-4"));

    // Changes made while controls are disabled show in one reset.
    events.clear();
    // While controls are disabled the model keeps its old five rows. Then enableControls sends a
    // single reset and no row signals, after which x and y are rows 5 and 6.
    data.disableControls();
    add(QStringLiteral("x"), 1);
    add(QStringLiteral("y"), 2);
    EXPECT_EQ(model.rowCount(), 5);
    data.enableControls();
    EXPECT_EQ(events.join(' '), QStringLiteral("reset"));
    EXPECT_EQ(model.rowCount(), 7);
    EXPECT_EQ(text(6, 1), QStringLiteral("y"));

    // Closing empties rows and columns. Reopening brings the three field definitions back as
    // columns, but no records.
    data.close();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
    data.open();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 3);
}

TEST_F(DataSetModelTest, ShowsDisplayTextAlignedWithTitlesAndColoursThatFollowTheField)
{
    data.fieldByName(QStringLiteral("Importo"))->setDisplayFormat(QStringLiteral("#,##0.00"));
    // Row 3 holds 3 * 1000.5 = 3001.5, shown with the format as "3.001,50". Its Id is 4 because
    // AutoInc numbered the five records from 1.
    EXPECT_EQ(text(3, 2), QStringLiteral("3.001,50"));
    EXPECT_EQ(text(3, 0), QStringLiteral("4"));
    const auto alignment = [&](int column) {
        // Only the horizontal bits are compared, so any vertical alignment the model adds does not
        // matter.
        return model.data(model.index(0, column), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask;
    };
    // The AutoInc and Float columns align right, the String column left.
    EXPECT_EQ(alignment(0), Qt::AlignRight);
    EXPECT_EQ(alignment(1), Qt::AlignLeft);
    EXPECT_EQ(alignment(2), Qt::AlignRight);

    db::Field* nome = data.fieldByName(QStringLiteral("Nome"));
    nome->setDisplayLabel(QStringLiteral("Nominativo"));
    // With no title set on the model, the header shows the field's display label.
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nominativo"));
    // A title and background set on the model for a field override the label, and the background
    // shows only in that field's column.
    model.setTitle(nome, QStringLiteral("Cliente"));
    model.setBackground(nome, Qt::yellow);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Cliente"));
    EXPECT_EQ(model.data(model.index(4, 1), Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
    EXPECT_FALSE(model.data(model.index(4, 0), Qt::BackgroundRole).isValid());

    data.moveField(nome, 0);
    // The model is told of the move by fieldsReordered. Title and colour are kept by field, so
    // they follow Nome to column 0.
    model.fieldsReordered();
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Cliente"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Id"));
    EXPECT_EQ(text(0, 0), QStringLiteral("n0"));
    EXPECT_EQ(model.data(model.index(4, 0), Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
}

TEST_F(DataSetModelTest, EditsOnlyWhenAllowedAndLeavesTheRecordToBePosted)
{
    const QModelIndex cell = model.index(3, 1);
    // The model starts read-only: no editable flag, and setData is refused without touching the
    // value.
    EXPECT_FALSE(model.flags(cell) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(cell, QStringLiteral("no")));
    EXPECT_EQ(text(3, 1), QStringLiteral("n3"));

    model.setReadOnly(false);
    // With the model writable, a read-only field still gives a cell that cannot be edited.
    data.fieldByName(QStringLiteral("Id"))->setReadOnly(true);
    EXPECT_FALSE(model.flags(model.index(3, 0)) & Qt::ItemIsEditable);
    ASSERT_TRUE(model.flags(cell) & Qt::ItemIsEditable);
    ASSERT_TRUE(model.setData(cell, QStringLiteral("cambiato")));
    // setData moved the data set to the cell's record (row 3, record 4) and left it in Edit, not
    // posted.
    EXPECT_EQ(data.recNo(), 4);
    EXPECT_EQ(data.state(), db::DataSet::State::Edit);
    EXPECT_EQ(text(3, 1), QStringLiteral("cambiato"));
    // Moving to another record posts the edit, and the data set goes back to Browse.
    data.first(); // moving away posts
    EXPECT_EQ(data.state(), db::DataSet::State::Browse);
    EXPECT_EQ(data.valueAt(3, 1).toString(), QStringLiteral("cambiato"));
}

} // namespace

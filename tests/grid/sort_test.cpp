/*
 * Drives sorting of the journal grid as a user does, by double clicking column titles, and checks
 * three results together: the order stored per field in STOASP1, the ORDER BY lines added to the
 * query's SQL, and the rows the query returns. The Sort fixture shows a wide grid and sets Ctrl
 * through the test override before each title click, clearing it on teardown. Its helpers read the
 * stored order, filter the SQL for ORDER BY lines and walk the query for IDs. Other tests cover
 * refusal on non-indexed columns, data-row clicks, in-memory data and the archive probes behind
 * the ORDER BY.
 */
#include "db/memory_data.h"
#include "grid/order_by.h"
#include "grid_fixture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

namespace {

using ui::GridCoord;

// A double click on a cell (row 0: a title), delivered to the widget under
// it as a user's would be.
void doubleClick(grid::TZEVAzaz& grid, GridCoord cell)
{
    // The title's centre is mapped from grid coordinates to the child widget found there, so the
    // events land on the widget a real click would reach; a null child stops the test at once.
    const QPoint point = grid.cellRect(cell).center();
    QWidget* target = grid.childAt(point);
    ASSERT_NE(target, nullptr);
    const QPointF local = target->mapFrom(&grid, point);
    const auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        QMouseEvent event(type, local, grid.mapToGlobal(local), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    };
    // Press, release, double click, release is the sequence Qt delivers for a real double click,
    // so handlers that react to the press before the double click still see one.
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
}

class Sort : public GridTest {
protected:
    void SetUp() override
    {
        GridTest::SetUp();
        // TabellaPiccola is on for every test here; only NonIndexedColumnOfALargeTableIsRefused
        // turns it off, and that makes sorting depend on CampiIndicizzati.
        grid->TabellaPiccola = true;
        grid->resize(3000, 300);  // every title on screen
        grid->show();
    }
    void TearDown() override
    {
        // Without this, the Ctrl override set by title() would outlive the test and change the
        // next test's clicks.
        ui::testing::clearCtrlOverride();
        GridTest::TearDown();
    }

    // Double click on the title of column `colonna`, with or without Ctrl.
    void title(int colonna, bool ctrl = false)
    {
        // The title row is grid row 0 and column n sits at grid x n + 1, so title(2) clicks
        // GridCoord{3, 0}; pending events are processed so the re-sort is done before the test
        // checks.
        ui::testing::setCtrlPressed(ctrl);
        doubleClick(*grid, GridCoord{colonna + 1, 0});
        QApplication::processEvents();
    }

    QVariant stored(const char* campo)
    {
        // An invalid QVariant means no row is stored for that field, which the tests read as the
        // field not being part of the order.
        return host.archive().value(
            QStringLiteral("SELECT Ordinamento FROM STOASP1 WHERE NomeCampo='%1'").arg(QLatin1String(campo)));
    }

    QStringList orderLines() const
    {
        QStringList lines;
        // Keeps the ORDER BY line and the continuation lines that start with a comma, one for each
        // further key.
        for (const QString& line : query.sql())
            if (line.startsWith(QLatin1String("ORDER BY")) || line.startsWith(QLatin1Char(',')))
                lines << line;
        return lines;
    }

    QList<int> ids()
    {
        QList<int> values;
        // Moves the query's cursor, reading field 0 of every row from the first row to the end.
        for (query.first(); !query.eof(); query.next())
            values << query.field(0)->asInteger();
        return values;
    }
};

TEST_F(Sort, OneKeyAscendingThenDescending)
{
    host.archive().execute(QStringLiteral(
        "INSERT INTO VRUNPNOTA (ID, CONTO, DATA, DESCRIZIONE) VALUES (3, 'CASSA', '2024-02-01', 'Terzo')"));
    openJournal();
    // With nothing stored, the query is ordered by the table's primary key.
    EXPECT_EQ(orderLines(), QStringList{QStringLiteral("ORDER BY VRUNPNOTA.ID")}) << "nothing stored: the primary key";

    // title(2) is DATA. A plain click on an unsorted column stores 1 for it (ascending) and leaves
    // ID unstored; the inserted ID 3 has the earliest date, hence 3, 1, 2.
    title(2);
    EXPECT_EQ(stored("DATA").toInt(), 1);
    EXPECT_FALSE(stored("ID").isValid());
    EXPECT_EQ(orderLines(), QStringList{QStringLiteral("ORDER BY VRUNPNOTA.DATA")});
    EXPECT_EQ(ids(), (QList<int>{3, 1, 2}));
    EXPECT_EQ(grid->selectedIndex(), 2);
    EXPECT_EQ(grid->column(2)->titleColor(), grid::kColoreOrdinamentoDefault);

    // A second plain click on the same column turns it to 2 (descending), and the rows come back
    // reversed.
    title(2);
    EXPECT_EQ(stored("DATA").toInt(), 2);
    EXPECT_EQ(orderLines(), QStringList{QStringLiteral("ORDER BY VRUNPNOTA.DATA DESC")});
    EXPECT_EQ(ids(), (QList<int>{2, 1, 3}));
}

TEST_F(Sort, CtrlBuildsAKeyListAndAPlainClickReturnsToOneKey)
{
    openJournal();
    // A plain click on CONTO and then Ctrl on DATA switch to Multiplo. The keys are stored as 10
    // and 20 by position, the first title keeps the default sort colour and the second gets
    // kColoreSecondaChiave.
    title(1);
    title(2, true);
    EXPECT_EQ(grid->ordinamento().modo, grid::ModoOrdinamento::Multiplo);
    EXPECT_EQ(stored("CONTO").toInt(), 10);
    EXPECT_EQ(stored("DATA").toInt(), 20);
    EXPECT_EQ(orderLines(), (QStringList{QStringLiteral("ORDER BY VRUNPNOTA.CONTO"), QStringLiteral(",VRUNPNOTA.DATA")}));
    EXPECT_EQ(grid->column(1)->titleColor(), grid::kColoreOrdinamentoDefault);
    EXPECT_EQ(grid->column(2)->titleColor(), grid::kColoreSecondaChiave);

    // Ctrl on a column already in the list flips only its direction, stored as the negated value,
    // and leaves its position unchanged.
    title(2, true);
    EXPECT_EQ(stored("DATA").toInt(), -20);
    EXPECT_EQ(stored("CONTO").toInt(), 10);
    EXPECT_EQ(orderLines(), (QStringList{QStringLiteral("ORDER BY VRUNPNOTA.CONTO"), QStringLiteral(",VRUNPNOTA.DATA DESC")}));
    EXPECT_EQ(ids(), (QList<int>{2, 1}));

    // A third key is stored as 30 and coloured with kColoreAltreChiavi.
    title(3, true);
    EXPECT_EQ(stored("DESCRIZIONE").toInt(), 30);
    EXPECT_EQ(grid->column(3)->titleColor(), grid::kColoreAltreChiavi);

    // A plain click leaves the key list: the mode returns to Singolo on ID, the other stored keys
    // are removed and the earlier titles lose their colour.
    title(0);
    EXPECT_EQ(grid->ordinamento().modo, grid::ModoOrdinamento::Singolo);
    EXPECT_EQ(stored("ID").toInt(), 1);
    EXPECT_FALSE(stored("CONTO").isValid());
    EXPECT_FALSE(stored("DATA").isValid());
    EXPECT_EQ(orderLines(), QStringList{QStringLiteral("ORDER BY VRUNPNOTA.ID")});
    EXPECT_EQ(grid->column(2)->titleColor(), ui::clBtnFace) << "titles are reset before the new sort";
}

TEST_F(Sort, NonIndexedColumnOfALargeTableIsRefused)
{
    // On a large table with only ID indexed, a click on DESCRIZIONE must show
    // kMessaggioNonIndicizzato, which the script consumes. The SQL stays untouched, yet the sort
    // state still records the key.
    grid->TabellaPiccola = false;
    grid->CampiIndicizzati = QStringLiteral("ID");
    openJournal();
    const QStringList before = query.sql();
    script.expectMessage(grid::kMessaggioNonIndicizzato);
    title(3);
    EXPECT_EQ(query.sql(), before) << "not re-sorted";
    EXPECT_EQ(grid->ordinamento().singola.campo, QStringLiteral("DESCRIZIONE")) << "the key stays in the state";
    EXPECT_EQ(script.pending(), 0);

    title(0);
    EXPECT_EQ(orderLines(), QStringList{QStringLiteral("ORDER BY VRUNPNOTA.ID")}) << "an indexed column sorts";
}

TEST_F(Sort, DataRowDoubleClickIsTheHostsAndDoesNotSort)
{
    openJournal();
    int hostClicks = 0;
    QList<GridCoord> cells;
    // A double click on a data row (grid row 2) reaches the host's OnDblClick handler and the
    // cellDoubleClicked signal once each, and leaves the SQL and the sort state unchanged.
    grid->OnDblClick = [&] { ++hostClicks; };
    QObject::connect(grid.get(), &ui::DBGrid::cellDoubleClicked, [&](GridCoord c) { cells << c; });
    const QStringList before = query.sql();
    doubleClick(*grid, GridCoord{3, 2});
    EXPECT_EQ(hostClicks, 1);
    EXPECT_EQ(cells, QList<GridCoord>{(GridCoord{3, 2})});
    EXPECT_EQ(query.sql(), before);
    EXPECT_TRUE(grid->ordinamento().singola.campo.isEmpty());
}

TEST_F(Sort, WithoutOrderByTheQueryIsNeverExtended)
{
    // With OrderBy off, the grid still stores the order but never adds ORDER BY lines.
    grid->OrderBy = false;
    openJournal();
    EXPECT_TRUE(orderLines().isEmpty());
    title(2);
    EXPECT_EQ(stored("DATA").toInt(), 1) << "the order is still stored";
    EXPECT_TRUE(orderLines().isEmpty());
}

TEST_F(Sort, MemoryDataIsSortedInMemoryBothWays)
{
    // A MemoryData source has no SQL, so the grid sorts its rows in memory: ascending on the first
    // title click and descending on the second.
    db::MemoryData memory;
    memory.fieldDefs() = {{QStringLiteral("NOME"), db::FieldType::String, 10}};
    memory.open();
    for (const char* nome : {"beta", "Alfa", "gamma"}) {
        memory.append();
        memory.field(0)->setAsString(QLatin1String(nome));
        memory.post();
    }
    ui::DataSource memorySource(&memory);
    grid::TZEVAzaz other;
    other.setDataSource(&memorySource);
    other.setSorgenteDati(&memory);
    other.resize(400, 200);
    other.show();
    ui::testing::setCtrlPressed(false);
    auto nomi = [&] {
        QStringList values;
        for (memory.first(); !memory.eof(); memory.next())
            values << memory.field(0)->asString();
        return values.join(QLatin1Char(' '));
    };
    doubleClick(other, GridCoord{1, 0});
    EXPECT_EQ(nomi(), QStringLiteral("Alfa beta gamma"));
    doubleClick(other, GridCoord{1, 0});
    EXPECT_EQ(nomi(), QStringLiteral("gamma beta Alfa"));
}

TEST_F(Sort, AMainTableNameWithAnApostropheIsQuotedInTheKeyProbe)
{
    // The primary key is looked up by the table's name as a value.
    grid->TabellaPrincipale = QStringLiteral("VRUN'PNOTA");
    // No table has this name, so no key is found; the query still opens, only without ORDER BY.
    openJournal();
    ASSERT_TRUE(query.active());
    EXPECT_TRUE(orderLines().isEmpty()) << "no such table, no key to order by";
}

// The Ctrl state comes from the input the application received, so a key
// pressed by an automation counts as one pressed by the user.
TEST_F(Sort, CtrlHeldOnTheKeyboardBuildsAKeyList)
{
    openJournal();
    title(1);
    ui::testing::clearCtrlOverride();
    // The override is cleared, so the grid must read Ctrl from the key press itself, and after the
    // release ctrlPressed is false again. Grid x 3 is DATA, which joins CONTO as the second key.
    QTest::keyPress(grid.get(), Qt::Key_Control, Qt::ControlModifier);
    doubleClick(*grid, GridCoord{3, 0});
    QTest::keyRelease(grid.get(), Qt::Key_Control, Qt::NoModifier);
    EXPECT_EQ(grid->ordinamento().modo, grid::ModoOrdinamento::Multiplo);
    EXPECT_EQ(orderLines(), (QStringList{QStringLiteral("ORDER BY VRUNPNOTA.CONTO"), QStringLiteral(",VRUNPNOTA.DATA")}));
    EXPECT_FALSE(ui::ctrlPressed());
}

// The two probes the ORDER BY needs, straight on the archive.
TEST_F(Sort, ProbesOfOriginsAndPrimaryKeys)
{
    const struct {
        const char* tabella;
        QStringList chiave;
    } chiavi[] = {
        {"VRUNPNOTA", {QStringLiteral("VRUNPNOTA.ID")}},
        {"STOASP1", {QStringLiteral("STOASP1.CODICESITUAZIONE"), QStringLiteral("STOASP1.CODICEUTENTE"),
                     QStringLiteral("STOASP1.CODICEPROGETTO"), QStringLiteral("STOASP1.POSIZIONE")}}, // in key order
        {"NESSUNA", {}},                      // no such table
        {"VRUN'PNOTA", {}},                   // a quote stays inside the literal
    };
    // chiavePrimaria returns the key columns qualified by table, in key order, and an empty list
    // for a table that does not exist, including a name that contains a quote.
    for (const auto& c : chiavi)
        EXPECT_EQ(grid::chiavePrimaria(database, QString::fromUtf8(c.tabella)), c.chiave) << c.tabella;

    // originiColonne gives each selected column its TABLE.COLUMN origin, and an empty string for a
    // computed expression such as ID + 1.
    EXPECT_EQ(grid::originiColonne(database, {QStringLiteral("SELECT ID, DESCRIZIONE, ID + 1 AS DOPO FROM VRUNPNOTA")}),
              (QStringList{QStringLiteral("VRUNPNOTA.ID"), QStringLiteral("VRUNPNOTA.DESCRIZIONE"), QString()}));
}

} // namespace

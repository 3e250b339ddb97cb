/*
 * Drives ui::DBGrid over a 60-record in-memory data set shown through a DataSource. The tests
 * check that columns follow field order and settings in both directions, and that the current row
 * and column follow the data set and back. They also cover mouse coordinates, clicks and double
 * clicks, context menus, colours, fonts, source switching and posting on a row change, plus
 * conversion of Windows colour values. GridCoord counts the indicator column as column 0 and the
 * title row as row 0, so data cells start at {1, 1}. Helpers send synthetic mouse events to the
 * child under a point and read painted pixels from a grabbed widget.
 */
#include "db/error.h"
#include "db/memory_data.h"
#include "os/format_settings.h"
#include "ui/data_source.h"
#include "ui/dataset_model.h"
#include "ui/db_grid.h"
#include "ui/grid_headers.h"
#include "ui/testing.h"
#include "ui/windows_color.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPalette>
#include <gtest/gtest.h>

namespace {

using ui::GridCoord;

// Runs the queued events once, so repaints and grid updates happen before pixels or geometry are
// checked.
void settle()
{
    QApplication::processEvents();
}

// A mouse click (or double click) at a point in the grid's own coordinates,
// delivered to the widget under it as a user's click would be.
void click(ui::DBGrid& grid, const QPoint& point, bool doubleClick = false)
{
    // childAt picks the viewport, a header or the indicator under the point, so the event reaches
    // the widget a real click would reach. A point on no child fails the test and returns from
    // click.
    QWidget* target = grid.childAt(point);
    ASSERT_NE(target, nullptr);
    // The event carries the point in the target's own coordinates, and the global point is mapped
    // from the grid.
    const QPointF local = target->mapFrom(&grid, point);
    const QPointF global = grid.mapToGlobal(point);
    const auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        QMouseEvent event(type, local, global, Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    // A double click is sent as Qt delivers one: press and release, then double-click and a second
    // release.
    if (doubleClick) {
        send(QEvent::MouseButtonDblClick, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
    }
}

QColor pixel(QWidget* widget, const QPoint& point)
{
    // grab renders in device pixels, so the logical point is scaled by the device pixel ratio. At
    // a ratio of 2, point (10, 5) reads pixel (20, 10).
    return widget->grab().toImage().pixelColor(point * widget->devicePixelRatioF());
}

class GridTest : public ::testing::Test {
protected:
    // Sixty records C0 to C59 with Importo i * 1.5 and Data left unset. data.first() runs before
    // the grid is attached, so the grid opens on row 0.
    void SetUp() override
    {
        os::setModuleFormats();
        data.fieldDefs() = {{QStringLiteral("Codice"), db::FieldType::String, 8},
                            {QStringLiteral("Descrizione"), db::FieldType::String, 30},
                            {QStringLiteral("Importo"), db::FieldType::Float},
                            {QStringLiteral("Data"), db::FieldType::Date}};
        data.open();
        for (int i = 0; i < 60; ++i) {
            data.append();
            data.field(0)->setAsString(QStringLiteral("C%1").arg(i));
            data.field(1)->setAsString(QStringLiteral("voce %1").arg(i));
            data.field(2)->setAsFloat(i * 1.5);
            data.post();
        }
        data.first();
        source.setDataSet(&data);
        grid.setDataSource(&source);
        grid.resize(800, 400);
        grid.show();
        settle();
    }

    // The field names of the grid's columns in column order, to compare with the data set's field
    // order.
    QStringList columnNames()
    {
        QStringList names;
        for (int i = 0; i < grid.columnCount(); ++i)
            names << grid.column(i)->fieldName();
        return names;
    }

    QHeaderView& titles() { return *grid.horizontalHeader(); }

    const ui::testing::Script noMessages; // an error box fails the test instead of waiting
    // Declared before source and grid, so the grid is destroyed first and the data set last.
    db::MemoryData data;
    ui::DataSource source;
    ui::DBGrid grid;
};

TEST_F(GridTest, ColumnsFollowTheFieldOrderBothWays)
{
    EXPECT_EQ(columnNames().join(' '), QStringLiteral("Codice Descrizione Importo Data"));
    // A width and a hidden flag are set before the move, to see them travel with their fields.
    grid.column(0)->setWidth(33);
    grid.column(1)->setVisible(false);

    // A field moved on the data set takes its column, with its settings.
    data.moveField(data.fieldByName(QStringLiteral("Codice")), 3);
    EXPECT_EQ(columnNames().join(' '), QStringLiteral("Descrizione Importo Data Codice"));
    EXPECT_EQ(grid.column(3)->width(), 33);
    // The header section's size follows the column's width.
    EXPECT_EQ(titles().sectionSize(3), 33);
    EXPECT_EQ(grid.dataModel()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Codice"));
    EXPECT_EQ(grid.model()->index(0, 3).data().toString(), QStringLiteral("C0"));
    // The hidden column keeps its place and stays hidden where its field went.
    EXPECT_EQ(grid.column(0)->fieldName(), QStringLiteral("Descrizione"));
    // Descrizione now stands at index 0 and is still hidden, while Codice at 3 is visible.
    EXPECT_TRUE(titles().isSectionHidden(0));
    EXPECT_FALSE(titles().isSectionHidden(3));
    EXPECT_EQ(grid.columnCount(), 4);

    // A column moved in the grid moves its field.
    grid.column(2)->setIndex(0);
    // Column 2 (Data) moved to index 0 moves its field: Descrizione Importo Data Codice becomes
    // Data Descrizione Importo Codice, and the hidden Descrizione sits at 1.
    EXPECT_EQ(data.fieldNames().join(' '), QStringLiteral("Data Descrizione Importo Codice"));
    EXPECT_EQ(columnNames().join(' '), QStringLiteral("Data Descrizione Importo Codice"));
    EXPECT_TRUE(titles().isSectionHidden(1));

    // So does a title dragged by the user; sections stay in field order.
    titles().moveSection(3, 0);
    // Dragging section 3 (Codice) to visual 0 reorders the fields. The grid then puts the logical
    // sections back in order, so each visualIndex(i) equals i.
    EXPECT_EQ(data.fieldNames().join(' '), QStringLiteral("Codice Data Descrizione Importo"));
    EXPECT_EQ(columnNames().join(' '), QStringLiteral("Codice Data Descrizione Importo"));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(titles().visualIndex(i), i);
    // Codice takes its width of 33 to index 0, and the hidden Descrizione is now at 2.
    EXPECT_EQ(titles().sectionSize(0), 33);
    EXPECT_TRUE(titles().isSectionHidden(2));
}

TEST_F(GridTest, ColumnSettingsShowAtOnceAndReopeningRestoresTheDefaults)
{
    const QFontMetrics metrics = grid.fontMetrics();
    const db::Field& descrizione = *data.field(1);
    // The default width of a String of size 30 is 30 average character widths plus 4 pixels. With
    // an average of 7 pixels that is 214.
    EXPECT_EQ(grid.column(1)->width(), 30 * metrics.averageCharWidth() + 4);
    EXPECT_EQ(grid.defaultColumnWidth(descrizione), grid.column(1)->width());
    EXPECT_EQ(titles().sectionSize(1), grid.column(1)->width());
    EXPECT_EQ(grid.column(1)->title(), QStringLiteral("Descrizione"));

    grid.column(1)->setWidth(120);
    grid.column(1)->setTitle(QStringLiteral("Voce"));
    grid.column(2)->setVisible(false);
    EXPECT_EQ(titles().sectionSize(1), 120);
    EXPECT_EQ(grid.dataModel()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Voce"));
    EXPECT_TRUE(titles().isSectionHidden(2));
    EXPECT_EQ(grid.column(2)->width(), grid.defaultColumnWidth(*data.field(2))); // hiding keeps the width

    // The user resizing a title is the column's width.
    titles().resizeSection(0, 77);
    // A user resizing a section writes its size back into the column's width.
    EXPECT_EQ(grid.column(0)->width(), 77);
    // Dimezza larghezza colonna, as the module does it.
    grid.column(0)->setWidth(grid.column(0)->width() / 2);
    // 77 / 2 is 38 in integer division, and the section follows the new width.
    EXPECT_EQ(titles().sectionSize(0), 38);

    data.close();
    // With the data set closed there are no columns, and column(0) gives nullptr instead of a
    // column.
    EXPECT_EQ(grid.columnCount(), 0);
    EXPECT_EQ(grid.column(0), nullptr);
    data.open();
    ASSERT_EQ(grid.columnCount(), 4);
    // Reopening rebuilds the columns: width, title and visibility set before the close are back to
    // their defaults.
    EXPECT_EQ(grid.column(1)->width(), grid.defaultColumnWidth(descrizione));
    EXPECT_EQ(grid.column(1)->title(), QStringLiteral("Descrizione"));
    EXPECT_EQ(grid.dataModel()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Descrizione"));
    EXPECT_FALSE(titles().isSectionHidden(2));
}

TEST(WindowsColor, ConvertsValuesAndSystemColours)
{
    const QPalette palette = QGuiApplication::palette();
    struct Case {
        qint64 value;
        QColor expected;
    };
    // Plain colours, colours given as raw values, system colours and clDefault, each with the
    // QColor it must give.
    const Case cases[] = {
        {ui::clYellow, QColor(255, 255, 0)},
        {ui::clRed, QColor(255, 0, 0)},
        {ui::clBlack, QColor(0, 0, 0)},
        {0x00B4B4F3, QColor(0xF3, 0xB4, 0xB4)},
        {0x0077A4FF, QColor(0xFF, 0xA4, 0x77)},
        {ui::clWindow, palette.color(QPalette::Base)},
        {-2147483643, palette.color(QPalette::Base)}, // clWindow read from a 32-bit column
        {ui::clBtnFace, palette.color(QPalette::Button)},
        {ui::clBackground, palette.color(QPalette::Highlight)},
        {ui::clDefault, QColor()},
    };
    for (const Case& c : cases) {
        // Values are BGR: 0x00B4B4F3 gives red F3, green B4 and blue B4, so the low byte is red.
        // System colours give roles of the running application's palette, and clDefault an invalid
        // QColor.
        EXPECT_EQ(ui::colorFromWindows(c.value), c.expected) << std::hex << c.value;
        // windowsFromColor is checked only for values that are not system colours and give a valid
        // colour, and it must return the very value it was given.
        if (!ui::isSystemColor(c.value) && c.expected.isValid())
            EXPECT_EQ(ui::windowsFromColor(c.expected), c.value) << std::hex << c.value;
    }
}

TEST_F(GridTest, TitleAndColumnColoursArePaintedAndKeepTheirValues)
{
    // Titles 1 and 2 get colours. Column 0 gets red, and column 3 gets the 32-bit form of
    // clWindow.
    grid.setTitleColor(1, ui::clYellow);
    grid.setTitleColor(2, 0x00B4B4F3);
    grid.column(0)->setColor(ui::clRed);
    grid.column(3)->setColor(-2147483643);
    settle();

    // Inside a title, right of its caption.
    const auto titleAt = [&](int column) {
        // sectionViewportPosition is the section's left edge in the header viewport; adding its
        // size minus 5 lands just inside its right edge.
        const int x = titles().sectionViewportPosition(column) + titles().sectionSize(column) - 5;
        return pixel(titles().viewport(), QPoint(x, titles().height() / 2));
    };
    EXPECT_EQ(titleAt(1), QColor(255, 255, 0));
    EXPECT_EQ(titleAt(2), QColor(0xF3, 0xB4, 0xB4));
    // A title given no colour paints the palette's Button colour.
    EXPECT_EQ(titleAt(0), grid.palette().color(QPalette::Button));
    // Cells of a coloured column, in a row that is not the current one.
    const QRect cell = grid.visualRect(grid.model()->index(3, 0));
    // Model row 3 is not the current row (row 0 is), so the pixel shows the column's colour and
    // not a current-row look.
    EXPECT_EQ(pixel(grid.viewport(), QPoint(cell.right() - 3, cell.center().y())), QColor(255, 0, 0));

    EXPECT_EQ(grid.column(1)->titleColor(), ui::clYellow);
    EXPECT_EQ(grid.column(3)->color(), -2147483643); // what was given, for saving
    // colorAssigned is true only for a column that was given a colour. One never given one reports
    // clWindow.
    EXPECT_TRUE(grid.column(3)->colorAssigned());
    EXPECT_FALSE(grid.column(1)->colorAssigned());
    EXPECT_EQ(grid.column(1)->color(), ui::clWindow);

    // Every title goes back to the colour passed, and column 0 goes back to the palette's Base
    // colour.
    grid.resetTitleColors(ui::clBtnFace);
    grid.column(0)->resetColor();
    settle();
    EXPECT_EQ(titleAt(1), grid.palette().color(QPalette::Button));
    EXPECT_EQ(grid.column(2)->titleColor(), ui::clBtnFace);
    EXPECT_EQ(pixel(grid.viewport(), QPoint(cell.right() - 3, cell.center().y())), grid.palette().color(QPalette::Base));
}

TEST_F(GridTest, CurrentRowFollowsTheDataSetBothWays)
{
    // After data.first() the grid's current cell is the first row and first column.
    EXPECT_EQ(grid.currentIndex(), grid.model()->index(0, 0));
    // Record 40 is model row 39. The grid scrolls it into view, and the indicator marks it too.
    data.setRecNo(40);
    EXPECT_EQ(grid.currentIndex().row(), 39);
    EXPECT_TRUE(grid.viewport()->rect().intersects(grid.visualRect(grid.currentIndex())));
    // The cast relies on the grid's vertical header being its GridIndicator.
    auto* indicator = static_cast<ui::GridIndicator*>(grid.verticalHeader());
    EXPECT_EQ(indicator->currentRow(), 39);

    // A click on a cell moves the data set and chooses the column.
    data.first();
    settle();
    // GridCoord{3, 5} is the third field column (Importo, model column 2) of the fifth data row
    // (model row 4, record 5, C4).
    const QRect cell = grid.cellRect(GridCoord{3, 5});
    click(grid, cell.center());
    EXPECT_EQ(data.recNo(), 5);
    EXPECT_EQ(grid.selectedIndex(), 2);
    EXPECT_EQ(data.fieldByName(QStringLiteral("Codice"))->asString(), QStringLiteral("C4"));
    EXPECT_EQ(indicator->currentRow(), 4);

    // The Down key moves the data set from record 5 to 6.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(&grid, &down);
    EXPECT_EQ(data.recNo(), 6);

    // A click on the indicator moves to its row and keeps the column.
    click(grid, grid.cellRect(GridCoord{0, 9}).center());
    // The indicator at grid row 9 is record 9, model row 8. The column stays 2 from the earlier
    // cell click.
    EXPECT_EQ(data.recNo(), 9);
    EXPECT_EQ(grid.currentIndex(), grid.model()->index(8, 2));
    // Back on record 6 for the rest of the test.
    click(grid, grid.cellRect(GridCoord{0, 6}).center());

    // setSelectedIndex takes a model column (1, Descrizione) and keeps the row: record 6, model
    // row 5.
    grid.setSelectedIndex(1);
    EXPECT_EQ(grid.currentIndex(), grid.model()->index(5, 1));
    EXPECT_EQ(grid.selectedField(), data.field(1));
    EXPECT_EQ(data.recNo(), 6);

    // The current column stays on its field when fields move.
    data.moveField(data.field(1), 3);
    // After syncColumns the selected column follows Descrizione from index 1 to 3.
    grid.syncColumns();
    EXPECT_EQ(grid.selectedIndex(), 3);
    EXPECT_EQ(grid.currentIndex(), grid.model()->index(5, 3));

    // The indicator marks the current row: the pixel at its centre is the text colour.
    const QRect mark = grid.cellRect(GridCoord{0, 6});
    // Grid row 6 is the current record, so its indicator centre shows the ButtonText mark. Row 7
    // shows plain Button.
    EXPECT_EQ(pixel(&grid, mark.center()), grid.palette().color(QPalette::ButtonText));
    const QRect other = grid.cellRect(GridCoord{0, 7});
    EXPECT_EQ(pixel(&grid, other.center()), grid.palette().color(QPalette::Button));
}

TEST_F(GridTest, MouseCoordCountsTheIndicatorColumnAndTheTitleRow)
{
    // The corner {0, 0}, title cells in row 0, indicator cells in column 0 and data cells, each of
    // which must map back to itself.
    const GridCoord cells[] = {{0, 0}, {1, 0}, {4, 0}, {0, 1}, {0, 9}, {1, 1}, {3, 7}, {4, 2}};
    // Both the centre and the top-left corner must give the cell back, so a cell's top-left pixel
    // belongs to it.
    for (const GridCoord& c : cells) {
        const QRect rect = grid.cellRect(c);
        ASSERT_FALSE(rect.isEmpty()) << c.col << "," << c.row;
        EXPECT_EQ(grid.MouseCoord(rect.center()), c) << c.col << "," << c.row;
        EXPECT_EQ(grid.MouseCoord(rect.topLeft()), c) << c.col << "," << c.row;
    }
    // From the geometry itself: the first data cell starts right of the
    // indicator and below the titles.
    const QPoint firstCell = grid.viewport()->geometry().topLeft() + QPoint(1, 1);
    // One pixel inside the viewport's top-left is the first data cell. Two pixels left falls in
    // the indicator, and two pixels up falls in the titles.
    EXPECT_EQ(grid.MouseCoord(firstCell), (GridCoord{1, 1}));
    EXPECT_EQ(grid.MouseCoord(firstCell - QPoint(2, 0)), (GridCoord{0, 1}));
    EXPECT_EQ(grid.MouseCoord(firstCell - QPoint(0, 2)), (GridCoord{1, 0}));
    // Right of the last column: no column.
    const QRect last = grid.cellRect(GridCoord{4, 1});
    // A point past the last column's right edge gives column -1, with the row still found.
    EXPECT_EQ(grid.MouseCoord(last.right() + 5, last.center().y()), (GridCoord{-1, 1}));

    // Below the last row: no row.
    data.close();
    // Reopened empty with one record added, so there is blank space below the only row.
    data.open();
    data.append();
    data.field(0)->setAsString(QStringLiteral("solo"));
    data.post();
    settle();
    const QRect only = grid.cellRect(GridCoord{2, 1});
    // Below the last row gives row -1 with the column kept, and a row that does not exist has an
    // empty rect.
    EXPECT_EQ(grid.MouseCoord(only.center().x(), only.bottom() + 10), (GridCoord{2, -1}));
    EXPECT_TRUE(grid.cellRect(GridCoord{2, 2}).isEmpty());
}

// A grid that reads the cell of a double click the way the module's grid does.
class SortingGrid : public ui::DBGrid {
public:
    // Title cells this grid kept for itself.
    QList<GridCoord> titleCells;

protected:
    void dblClick() override
    {
        // The cell comes from lastMouseDown. A title double click (row 0) is kept here and not
        // passed on; any other cell goes to DBGrid::dblClick, which the test expects to emit
        // cellDoubleClicked.
        const GridCoord cell = MouseCoord(lastMouseDown());
        if (cell.row == 0)
            titleCells << cell;
        else
            DBGrid::dblClick();
    }
};

TEST_F(GridTest, ClicksAndDoubleClicksReportClassicCells)
{
    QList<GridCoord> titleClicks, titleDoubles, cellDoubles;
    QObject::connect(&grid, &ui::DBGrid::titleClicked, [&](GridCoord c) { titleClicks << c; });
    QObject::connect(&grid, &ui::DBGrid::titleDoubleClicked, [&](GridCoord c) { titleDoubles << c; });
    QObject::connect(&grid, &ui::DBGrid::cellDoubleClicked, [&](GridCoord c) { cellDoubles << c; });

    const QPoint title = grid.cellRect(GridCoord{3, 0}).center();
    click(grid, title);
    // lastMouseDown holds the press point in the grid's own coordinates, the same point click was
    // given.
    EXPECT_EQ(grid.lastMouseDown(), title);
    EXPECT_EQ(titleClicks, QList<GridCoord>{(GridCoord{3, 0})});
    // A title click selects nothing and does not move the data set.
    EXPECT_EQ(grid.currentIndex(), grid.model()->index(0, 0));
    // A title click leaves the data set on record 1, where data.first() put it.
    EXPECT_EQ(data.recNo(), 1);

    click(grid, title, true);
    EXPECT_EQ(titleDoubles, QList<GridCoord>{(GridCoord{3, 0})});
    EXPECT_EQ(grid.column(2)->width(), grid.defaultColumnWidth(*data.field(2))); // no resize to contents

    const QPoint cell = grid.cellRect(GridCoord{2, 4}).center();
    click(grid, cell, true);
    EXPECT_EQ(grid.lastMouseDown(), cell);
    EXPECT_EQ(cellDoubles, QList<GridCoord>{(GridCoord{2, 4})});
    // A double click on {2, 4} moves to record 4 and reports the cell in grid coordinates. The
    // title double-click count stays 1.
    EXPECT_EQ(data.recNo(), 4);
    EXPECT_EQ(titleDoubles.size(), 1);

    SortingGrid sorting;
    // A second grid on the same source, so both grids show the same 60 records.
    sorting.setDataSource(&source);
    sorting.resize(600, 300);
    sorting.show();
    settle();
    QList<GridCoord> hostDoubles;
    QObject::connect(&sorting, &ui::DBGrid::cellDoubleClicked, [&](GridCoord c) { hostDoubles << c; });
    click(sorting, sorting.cellRect(GridCoord{4, 0}).center(), true);
    click(sorting, sorting.cellRect(GridCoord{1, 2}).center(), true);
    EXPECT_EQ(sorting.titleCells, QList<GridCoord>{(GridCoord{4, 0})});
    // The title double click stayed in SortingGrid, and only the data cell reached
    // cellDoubleClicked.
    EXPECT_EQ(hostDoubles, QList<GridCoord>{(GridCoord{1, 2})});
}

TEST_F(GridTest, RightClickShowsThePopupMenuOnCellsAndTitles)
{
    QMenu menu;
    menu.addAction(QStringLiteral("Ricerca su campo Corrente"));
    int popups = 0;
    QObject::connect(&menu, &QMenu::aboutToShow, [&] { ++popups; });

    const QPoint cell = grid.cellRect(GridCoord{2, 3}).center();
    // Without a popup menu, a context event on a cell shows nothing.
    QContextMenuEvent noMenu(QContextMenuEvent::Mouse, grid.viewport()->mapFrom(&grid, cell), grid.mapToGlobal(cell));
    QApplication::sendEvent(grid.viewport(), &noMenu);
    EXPECT_EQ(popups, 0);

    grid.setPopupMenu(&menu);
    EXPECT_EQ(grid.popupMenu(), &menu);
    QContextMenuEvent onCell(QContextMenuEvent::Mouse, grid.viewport()->mapFrom(&grid, cell), grid.mapToGlobal(cell));
    QApplication::sendEvent(grid.viewport(), &onCell);
    EXPECT_EQ(popups, 1);
    EXPECT_TRUE(menu.isVisible());
    menu.hide();

    const QPoint title = grid.cellRect(GridCoord{1, 0}).center();
    QWidget* header = titles().viewport();
    // The title's point is mapped into the header viewport's own coordinates. The same menu opens
    // there, counted by aboutToShow.
    QContextMenuEvent onTitle(QContextMenuEvent::Mouse, header->mapFrom(&grid, title), grid.mapToGlobal(title));
    QApplication::sendEvent(header, &onTitle);
    EXPECT_EQ(popups, 2);
    menu.hide();
}

TEST_F(GridTest, FontSetsRowsTitlesAndDefaultWidths)
{
    // A width set on purpose before the font change, which must survive it.
    grid.column(0)->setWidth(50);
    const int rowHeight = grid.rowHeight(0);
    const int width = grid.column(1)->width();
    QFont big = grid.font();
    big.setPointSize(big.pointSize() * 2);
    grid.setFont(big);
    settle();
    EXPECT_GT(grid.rowHeight(0), rowHeight);
    // The row height is the new font's line height plus 4.
    EXPECT_EQ(grid.rowHeight(0), QFontMetrics(big).height() + 4);
    EXPECT_EQ(titles().font(), big);
    EXPECT_GT(grid.column(1)->width(), width);
    // A column still at its default width gets the new font's default width, and its section
    // follows.
    EXPECT_EQ(grid.column(1)->width(), grid.defaultColumnWidth(*data.field(1)));
    EXPECT_EQ(titles().sectionSize(1), grid.column(1)->width());
    EXPECT_EQ(grid.column(0)->width(), 50); // set on purpose
}

TEST_F(GridTest, SourceSwitchAndDataSetLifetime)
{
    // A disabled source hands the grid no data set, so it has no columns and no rows.
    source.setEnabled(false);
    EXPECT_EQ(grid.dataSet(), nullptr);
    EXPECT_EQ(grid.columnCount(), 0);
    EXPECT_EQ(grid.model()->rowCount(), 0);
    source.setEnabled(true);
    EXPECT_EQ(grid.dataSet(), &data);
    EXPECT_EQ(grid.model()->rowCount(), 60);

    {
        db::MemoryData other;
        other.fieldDefs() = {{QStringLiteral("X"), db::FieldType::Integer}};
        // One Integer field, opened with no records.
        other.open();
        // Switching the source rebuilds the grid for the other data set: one column, no rows.
        source.setDataSet(&other);
        EXPECT_EQ(grid.columnCount(), 1);
        EXPECT_EQ(grid.model()->rowCount(), 0);
    }
    // The data set went away: the grid shows nothing and keeps working.
    EXPECT_EQ(source.dataSet(), nullptr);
    EXPECT_EQ(grid.columnCount(), 0);
    source.setDataSet(&data);
    EXPECT_EQ(grid.columnCount(), 4);
    // After reattaching, record 10 is model row 9 as before.
    data.setRecNo(10);
    EXPECT_EQ(grid.currentIndex().row(), 9);
}

TEST_F(GridTest, ReadOnlyUnlessAskedAndAnEditIsPostedWhenTheRowChanges)
{
    const QModelIndex cell = grid.model()->index(2, 1);
    // The grid starts read-only, and so do its model's cells.
    EXPECT_TRUE(grid.readOnly());
    EXPECT_FALSE(grid.model()->flags(cell) & Qt::ItemIsEditable);

    grid.setReadOnly(false);
    grid.setCurrentIndex(cell);
    // The edit puts record 3 in Edit without posting it.
    ASSERT_TRUE(grid.model()->setData(cell, QStringLiteral("cambiata")));
    EXPECT_EQ(data.state(), db::DataSet::State::Edit);
    // Changing row posts the edit. Record 8 is model row 7.
    grid.setCurrentIndex(grid.model()->index(7, 1));
    EXPECT_EQ(data.state(), db::DataSet::State::Browse);
    EXPECT_EQ(data.recNo(), 8);
    EXPECT_EQ(data.valueAt(2, 1).toString(), QStringLiteral("cambiata"));

    // A record that fails to post keeps the data set, and the grid, on it.
    data.onBeforeWrite = [](db::MemoryData&, bool, bool&) { throw db::Error(QStringLiteral("Valore non ammesso")); };
    // Record 5 (model row 4) enters Edit with the value that will be refused.
    ASSERT_TRUE(grid.model()->setData(grid.model()->index(4, 1), QStringLiteral("rifiutata")));
    // This script expects one error box with the error's text. pending() of 0 below means the box
    // was shown.
    ui::testing::Script script;
    script.expectMessage(QStringLiteral("Valore non ammesso"), ui::MessageKind::Error);
    // The row change tries to post and fails, so the data set stays in Edit on record 5 and the
    // grid stays on cell (4, 1).
    grid.setCurrentIndex(grid.model()->index(9, 1));
    EXPECT_EQ(script.pending(), 0);
    EXPECT_EQ(data.state(), db::DataSet::State::Edit);
    EXPECT_EQ(data.recNo(), 5);
    EXPECT_EQ(grid.currentIndex(), grid.model()->index(4, 1));
}

} // namespace

#pragma once
#include "ui/grid_column.h"
#include "ui/windows_color.h"

#include <QMetaObject>
#include <QPoint>
#include <QPointer>
#include <QTableView>
#include <memory>
#include <vector>

class QMenu;

namespace db { class DataSet; class Field; }

namespace ui {

// The widest a text column starts, in average characters.
constexpr int kMaxTextColumnCharacters = 40;

class DataSource;
class DataSetModel;
class GridIndicator;
class GridTitleHeader;

// A cell in the classic grid coordinates: the indicator column is column 0
// and the title row is row 0, so data column c and data row r are the cell
// {c + 1, r + 1}. -1 means no column or no row.
struct GridCoord {
    int col = -1;
    int row = -1;
    friend bool operator==(const GridCoord&, const GridCoord&) = default;
};

// A data-aware grid: shows the data set of a data source, one column per
// field in field order, rows fetched lazily as the user scrolls.
//
// The grid's current row is the data set's current record, both ways:
// clicking or moving in the grid moves the data set, and navigating the
// data set moves the grid. Moving a column moves its field; moving a field
// moves its column (the grid picks that up when the data set reopens,
// resets its rows or has its controls enabled again, when a column is asked
// for, or when syncColumns() is called). Columns are rebuilt with default
// settings each time the data set opens.
//
// Read-only by default. A double click anywhere (cells, titles, indicator)
// runs dblClick(), which derived grids override; the base emits
// titleDoubleClicked or cellDoubleClicked with the cell under the last mouse
// press. Errors thrown there reach the standard error display.
class DBGrid : public QTableView {
    Q_OBJECT
public:
    explicit DBGrid(QWidget* parent = nullptr);
    ~DBGrid() override;

    DataSource* dataSource() const;
    void setDataSource(DataSource* source);
    // The data set shown (null without an enabled source).
    db::DataSet* dataSet() const;
    DataSetModel* dataModel() const { return model_; }

    // --- columns ---------------------------------------------------------------
    int columnCount() const;
    // Column i (position i); null outside the columns. Asking for a column
    // first picks up a field order changed on the data set.
    GridColumn* column(int i);
    // The column of a field, by name (case-insensitive); null when none.
    GridColumn* findColumn(const QString& fieldName);
    // Moves a column (and its field) to another position.
    void moveColumn(int from, int to);
    // Follows a change of the data set's field order made behind the grid.
    void syncColumns();
    // The default width of a field's column in the current font: its display
    // width in average characters, and never narrower than its title.
    int defaultColumnWidth(const db::Field& field) const;

    void setTitleColor(int column, WinColor color);
    void resetTitleColors(WinColor color = clBtnFace);

    // The current column, 0-based over the columns (kept while the grid is
    // empty or closed).
    int selectedIndex() const { return selectedIndex_; }
    void setSelectedIndex(int index);
    db::Field* selectedField() const;

    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly);

    // --- mouse ------------------------------------------------------------------
    // The cell at a point in the grid's own coordinates.
    GridCoord MouseCoord(int x, int y) const;
    GridCoord MouseCoord(const QPoint& point) const { return MouseCoord(point.x(), point.y()); }
    // Where a cell lies in the grid's own coordinates; empty when it is not
    // on screen.
    QRect cellRect(const GridCoord& cell) const;
    // The last mouse press on the grid (cells, titles or indicator), in the
    // grid's own coordinates.
    QPoint lastMouseDown() const { return lastMouseDown_; }

    // Writes what an open cell editor holds into the data set and closes
    // the editor, so that a change the program makes to the record next is
    // not overwritten later by the editor's older text.
    void commitEditor();

    // The context menu shown on a right click; not owned.
    QMenu* popupMenu() const;
    void setPopupMenu(QMenu* menu);

signals:
    void titleClicked(ui::GridCoord cell);
    void titleDoubleClicked(ui::GridCoord cell);
    void cellDoubleClicked(ui::GridCoord cell);
    // Columns were rebuilt or reordered.
    void columnsChanged();
    void selectedIndexChanged(int index);

protected:
    // A double click on the grid; the base reports it by signal.
    virtual void dblClick();

    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class GridColumn;
    enum class Aspect { Width, Title, TitleColor, Color, Visible };

    void bind();
    void moveFieldTo(db::Field* field, int index);
    void rebuildColumns();
    void applyColumn(const GridColumn& column, Aspect aspect);
    void applySections();
    void followDataSet(int row);
    void showCurrent();
    void sectionResized(int logicalIndex, int oldSize, int newSize);
    void sectionMoved(int logicalIndex, int oldVisualIndex, int newVisualIndex);
    void popupAt(const QPoint& globalPos);
    void runDblClick();
    bool columnsInFieldOrder() const;
    void updateRowHeight();

    QPointer<DataSource> dataSource_;
    QPointer<db::DataSet> dataSet_;
    std::vector<QMetaObject::Connection> dataSetConnections_;
    DataSetModel* model_;
    GridTitleHeader* titles_;
    GridIndicator* indicator_;
    std::vector<std::unique_ptr<GridColumn>> columns_;
    int selectedIndex_ = 0;
    bool readOnly_ = true;
    bool following_ = false;  // moving the view to the data set's record
    bool applying_ = false;   // setting header sections from the columns
    QPoint lastMouseDown_;
    QPointer<QMenu> popupMenu_;
};

} // namespace ui

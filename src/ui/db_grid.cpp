/*
 * A table view over a data source's data set, backed by a DataSetModel, with GridColumn objects
 * holding each column's width, title, colours and visibility. bind follows the source to its shown
 * data set. rebuildColumns makes one column per field with default widths, while syncColumns
 * reorders the existing columns to the data set's field order and keeps their settings. Header
 * sections never move: moving one moves the field, and the columns follow. The current cell and
 * the data set's record follow each other through followDataSet and currentChanged, with
 * following_ stopping the echo.
 */
#include "ui/db_grid.h"

#include "db/dataset.h"
#include "db/field.h"
#include "ui/data_source.h"
#include "ui/dataset_model.h"
#include "ui/grid_headers.h"
#include "ui/guard.h"
#include "ui/message_box.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <algorithm>
#include <exception>

namespace ui {

DBGrid::DBGrid(QWidget* parent)
    : QTableView(parent)
    , model_(new DataSetModel(this))
    , titles_(new GridTitleHeader(this))
    , indicator_(new GridIndicator(this))
{
    setHorizontalHeader(titles_);
    setVerticalHeader(indicator_);
    setModel(model_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Editing stays off until setReadOnly(false).
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);

    titles_->setSectionsMovable(true);
    titles_->setSectionsClickable(true);
    indicator_->setSectionsClickable(true);
    // A minimum of 1 lets a column's stored width go down to a single pixel.
    titles_->setMinimumSectionSize(1);
    connect(titles_, &QHeaderView::sectionResized, this, &DBGrid::sectionResized);
    connect(titles_, &QHeaderView::sectionMoved, this, &DBGrid::sectionMoved);
    connect(titles_, &QHeaderView::sectionClicked, this, [this](int logicalIndex) {
        // Grid coordinates count the indicator as column 0 and the title row as row 0, so logical
        // section 2 is column 3.
        emit titleClicked(GridCoord{logicalIndex + 1, 0});
    });
    // Pressing the indicator of a row makes it current in the current column.
    connect(indicator_, &QHeaderView::sectionPressed, this, [this](int row) {
        // With no columns a press does nothing; otherwise the selected column is clamped to the
        // columns there are.
        if (columnCount() > 0)
            setCurrentIndex(model_->index(row, std::clamp(selectedIndex_, 0, columnCount() - 1)));
    });
    for (QHeaderView* header : {static_cast<QHeaderView*>(titles_), static_cast<QHeaderView*>(indicator_)}) {
        // The filter records mouse-down positions on both headers and takes their double clicks;
        // see eventFilter.
        header->viewport()->installEventFilter(this);
        header->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(header, &QWidget::customContextMenuRequested, this, [this, header](const QPoint& pos) {
            popupAt(header->viewport()->mapToGlobal(pos));
        });
    }
    updateRowHeight();
}

DBGrid::~DBGrid()
{
    // The headers and the model outlive the columns while the view's base
    // destructor runs: nothing of theirs may reach the grid any more.
    for (const auto& c : dataSetConnections_)
        disconnect(c);
    disconnect(titles_, nullptr, this, nullptr);
    disconnect(indicator_, nullptr, this, nullptr);
    if (dataSource_)
        disconnect(dataSource_, nullptr, this, nullptr);
}

// --- binding --------------------------------------------------------------------

void DBGrid::setDataSource(DataSource* source)
{
    if (source == dataSource_)
        return;
    if (dataSource_)
        disconnect(dataSource_, nullptr, this, nullptr);
    dataSource_ = source;
    if (source) {
        // Any change of the source's data set or switch rebinds.
        connect(source, &DataSource::dataSetChanged, this, &DBGrid::bind);
        connect(source, &QObject::destroyed, this, &DBGrid::bind);
    }
    bind();
}

DataSource* DBGrid::dataSource() const
{
    return dataSource_;
}

db::DataSet* DBGrid::dataSet() const
{
    return dataSet_;
}

void DBGrid::bind()
{
    db::DataSet* dataSet = dataSource_ ? dataSource_->shownDataSet() : nullptr;
    // Same rule as DataSetModel::setDataSet: a null that still has connections means the data set
    // went away, and the stale connections are cleared.
    if (dataSet == dataSet_ && (dataSet || dataSetConnections_.empty()))
        return;
    for (const auto& c : dataSetConnections_)
        disconnect(c);
    dataSetConnections_.clear();
    dataSet_ = dataSet;
    // The model hears the data set first, so the grid's handlers below see
    // the model already up to date.
    model_->setDataSet(dataSet);
    if (dataSet) {
        // Opening or closing starts the columns afresh, with default widths and no looks.
        const auto rebuild = [this] {
            rebuildColumns();
            showCurrent();
        };
        // A re-enable or a reset keeps the column settings when the fields are the same, only
        // reordering them.
        const auto resync = [this] {
            syncColumns();
            showCurrent();
        };
        dataSetConnections_ = {
            connect(dataSet, &db::DataSet::opened, this, rebuild),
            connect(dataSet, &db::DataSet::closed, this, rebuild),
            connect(dataSet, &db::DataSet::controlsEnabled, this, resync),
            connect(dataSet, &db::DataSet::dataReset, this, resync),
            connect(dataSet, &db::DataSet::currentRowChanged, this, &DBGrid::followDataSet),
        };
    }
    rebuildColumns();
    showCurrent();
}

// --- columns --------------------------------------------------------------------

int DBGrid::columnCount() const
{
    return static_cast<int>(columns_.size());
}

GridColumn* DBGrid::column(int i)
{
    // Syncing first makes an index refer to the data set's present field order.
    syncColumns();
    return i >= 0 && i < columnCount() ? columns_[static_cast<size_t>(i)].get() : nullptr;
}

GridColumn* DBGrid::findColumn(const QString& fieldName)
{
    syncColumns();
    for (const auto& c : columns_) {
        // Returns the first column whose field name matches, ignoring case.
        if (c->fieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return c.get();
    }
    return nullptr;
}

void DBGrid::moveColumn(int from, int to)
{
    // Moves the field, not the section; the columns then follow the data set.
    if (GridColumn* c = column(from))
        moveFieldTo(c->field(), to);
}

void DBGrid::moveFieldTo(db::Field* field, int index)
{
    if (!dataSet_)
        return;
    dataSet_->moveField(field, index);
    syncColumns();
}

int DBGrid::defaultColumnWidth(const db::Field& field) const
{
    const QFontMetrics metrics = fontMetrics();
    // Digits are wider than the average character: dates and numbers are
    // measured as digits so they are not cut.
    const db::FieldType type = field.dataType();
    const bool text = type == db::FieldType::String || type == db::FieldType::Memo || type == db::FieldType::Blob;
    // A long text column (a 255-character description) would push every
    // column after it off screen: it starts at a reading width, and the
    // user widens it if needed (the layout keeps what the user sets).
    const int shown = text ? std::min(field.displayWidth(), kMaxTextColumnCharacters) : field.displayWidth();
    // A numeric field of display width 6 with a 7-pixel average character gives 42, raised to the
    // advance of "000000" if that is wider. A 60-pixel label would then make it 68.
    int characters = shown * metrics.averageCharWidth();
    if (!text)
        characters = std::max(characters, metrics.horizontalAdvance(QString(field.displayWidth(), QLatin1Char('0'))));
    // The padding is 4 pixels for the contents and 8 for the label, so a column is never narrower
    // than its title.
    return std::max(characters + 4, metrics.horizontalAdvance(field.displayLabel()) + 8);
}

bool DBGrid::columnsInFieldOrder() const
{
    // An inactive data set has zero fields, which only an empty column list matches.
    const int fields = dataSet_ && dataSet_->active() ? dataSet_->fieldCount() : 0;
    if (fields != columnCount())
        return false;
    for (int i = 0; i < fields; ++i) {
        if (columns_[static_cast<size_t>(i)]->field_ != dataSet_->field(i))
            return false;
    }
    return true;
}

void DBGrid::rebuildColumns()
{
    // Settings and looks of earlier columns are dropped.
    columns_.clear();
    model_->clearLooks();
    if (dataSet_ && dataSet_->active()) {
        for (int i = 0; i < dataSet_->fieldCount(); ++i) {
            db::Field* field = dataSet_->field(i);
            columns_.push_back(std::unique_ptr<GridColumn>(new GridColumn(*this, field, i, defaultColumnWidth(*field))));
        }
    }
    applySections();
    emit columnsChanged();
}

void DBGrid::syncColumns()
{
    if (columnsInFieldOrder())
        return;
    const int fields = dataSet_ && dataSet_->active() ? dataSet_->fieldCount() : 0;
    // A different count cannot be a reorder.
    if (fields != columnCount()) {
        rebuildColumns();
        return;
    }
    // The same fields in another order: the columns follow them with their
    // settings, and the current column stays on its field.
    const GridColumn* selected = selectedIndex_ < columnCount() ? columns_[static_cast<size_t>(selectedIndex_)].get()
                                                                : nullptr;
    std::vector<std::unique_ptr<GridColumn>> ordered;
    for (int i = 0; i < fields; ++i) {
        const db::Field* field = dataSet_->field(i);
        const auto it = std::find_if(columns_.begin(), columns_.end(),
                                     [field](const auto& c) { return c && c->field_ == field; });
        // A field with no column means a different set of fields, so the columns are rebuilt.
        if (it == columns_.end()) {
            rebuildColumns();
            return;
        }
        (*it)->index_ = i;
        ordered.push_back(std::move(*it));
    }
    columns_ = std::move(ordered);
    if (selected)
        selectedIndex_ = selected->index_;
    // The model refreshes in place before the sections are applied at their new positions.
    model_->fieldsReordered();
    applySections();
    showCurrent();
    emit columnsChanged();
}

void DBGrid::applyColumn(const GridColumn& column, Aspect aspect)
{
    // While applying_ is set, sectionResized and sectionMoved ignore the header signals these
    // calls raise; it is restored on leaving.
    const QScopedValueRollback guard(applying_, true);
    switch (aspect) {
    case Aspect::Width:
        titles_->resizeSection(column.index_, column.width_);
        break;
    case Aspect::Title:
        model_->setTitle(column.field_, column.title_);
        break;
    case Aspect::TitleColor:
        model_->setTitleBackground(column.field_, colorFromWindows(column.titleColor_));
        break;
    case Aspect::Color:
        // Without an assigned colour the model gets an invalid colour, which means the default.
        model_->setBackground(column.field_, column.colorAssigned() ? colorFromWindows(column.color()) : QColor());
        break;
    case Aspect::Visible:
        titles_->setSectionHidden(column.index_, !column.visible_);
        break;
    }
}

void DBGrid::applySections()
{
    for (const auto& c : columns_) {
        // Applies every aspect of every column, in this order.
        for (Aspect aspect : {Aspect::Visible, Aspect::Width, Aspect::Title, Aspect::TitleColor, Aspect::Color})
            applyColumn(*c, aspect);
    }
}

void DBGrid::setTitleColor(int column, WinColor color)
{
    if (GridColumn* c = this->column(column))
        c->setTitleColor(color);
}

void DBGrid::resetTitleColors(WinColor color)
{
    // Syncing first ensures the colour reaches each present field's column.
    syncColumns();
    for (const auto& c : columns_)
        c->setTitleColor(color);
}

void DBGrid::sectionResized(int logicalIndex, int, int newSize)
{
    // Hiding a section reports a size of 0; the column keeps its width.
    if (applying_ || logicalIndex < 0 || logicalIndex >= columnCount() || titles_->isSectionHidden(logicalIndex))
        return;
    GridColumn& c = *columns_[static_cast<size_t>(logicalIndex)];
    c.width_ = newSize;
    // Marked as assigned, so a font change keeps the width the user set.
    c.widthAssigned_ = true;
}

void DBGrid::sectionMoved(int logicalIndex, int oldVisualIndex, int newVisualIndex)
{
    if (applying_ || logicalIndex < 0 || logicalIndex >= columnCount())
        return;
    // Sections stay in the order of the model's columns; the field moves
    // instead, and the columns follow it.
    {
        const QScopedValueRollback guard(applying_, true);
        // The section goes back to where it was while applying_ is set, so this move is not
        // handled again.
        titles_->moveSection(newVisualIndex, oldVisualIndex);
    }
    // Dragging the first column to visual place 2 moves its field to index 2, and syncColumns
    // reorders the columns to match.
    moveFieldTo(columns_[static_cast<size_t>(logicalIndex)]->field_, newVisualIndex);
}

// --- current record and column ---------------------------------------------------

void DBGrid::setSelectedIndex(int index)
{
    // While there are no columns, any non-negative index is kept for when columns come.
    if (index < 0 || (columnCount() > 0 && index >= columnCount()) || index == selectedIndex_)
        return;
    selectedIndex_ = index;
    const QModelIndex current = currentIndex();
    // The cell moves only when there is a current row.
    if (current.isValid())
        setCurrentIndex(model_->index(current.row(), index));
    emit selectedIndexChanged(index);
}

db::Field* DBGrid::selectedField() const
{
    return selectedIndex_ < columnCount() ? columns_[static_cast<size_t>(selectedIndex_)]->field_ : nullptr;
}

void DBGrid::followDataSet(int row)
{
    // The indicator shows the row even when no cell can be current.
    indicator_->setCurrentRow(row);
    // following_ keeps currentChanged from moving the data set back.
    const QScopedValueRollback guard(following_, true);
    if (row < 0 || row >= model_->rowCount() || columnCount() == 0) {
        // A row outside the fetched rows, or no columns at all, leaves no current cell.
        if (currentIndex().isValid())
            selectionModel()->clear();
        return;
    }
    // The current cell is never in a hidden column: the keys that move
    // between rows would not move from there.
    int column = std::clamp(selectedIndex_, 0, columnCount() - 1);
    // If column 2 is hidden and column 0 visible, c = 0 sets column to 0, which is visible, and
    // the loop stops. The loop ends on the first visible column, or on the last column if all are
    // hidden.
    for (int c = 0; isColumnHidden(column) && c < columnCount(); ++c)
        column = c;
    const QModelIndex target = model_->index(row, column);
    // Skips setting a cell that is already current.
    if (target != currentIndex())
        setCurrentIndex(target);
}

void DBGrid::showCurrent()
{
    // A missing or closed data set passes -1, which clears the current cell.
    followDataSet(dataSet_ && dataSet_->active() ? dataSet_->currentRow() : -1);
}

void DBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // Any current cell, whoever set it, updates the selected column and tells listeners.
    if (current.isValid() && current.column() != selectedIndex_) {
        selectedIndex_ = current.column();
        emit selectedIndexChanged(selectedIndex_);
    }
    // Changes made by followDataSet, and rows the data set already has current, do not move the
    // data set.
    if (following_ || !current.isValid() || !dataSet_ || !dataSet_->active()
        || current.row() == dataSet_->currentRow())
        return;
    guarded([&] {
        const QScopedValueRollback guard(following_, true);
        // Record numbers are 1-based.
        dataSet_->setRecNo(current.row() + 1);
    });
    // A move the data set refused (a record that failed to post) puts the
    // grid back on the data set's record.
    if (dataSet_)
        followDataSet(dataSet_->currentRow());
}

QModelIndex DBGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    // The view moves among the fetched rows (reaching the last one on screen
    // fetches more); Ctrl+End asks for the very last record, so everything
    // is fetched.
    if (cursorAction == MoveEnd && (modifiers & Qt::ControlModifier) && dataSet_ && dataSet_->active()) {
        guarded([&] {
            // last() runs before the base class moves, so the fetched rows already include the
            // last record.
            dataSet_->last();
        });
    }
    return QTableView::moveCursor(cursorAction, modifiers);
}

void DBGrid::setReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    model_->setReadOnly(readOnly);
    // An editable grid opens an editor on double click, on the edit key, or on any typed key.
    setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                             : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                   | QAbstractItemView::AnyKeyPressed);
}

// --- mouse ------------------------------------------------------------------------

GridCoord DBGrid::MouseCoord(int x, int y) const
{
    const QRect cells = viewport()->geometry();
    GridCoord coord;
    // Coordinates are in the grid widget itself. The indicator is column 0 and cell columns count
    // from 1, so a point over column 3 gives 4 and a point past the last column gives -1. A point
    // outside both areas keeps GridCoord's default.
    if (!indicator_->isHidden() && x >= indicator_->x() && x < indicator_->x() + indicator_->width()) {
        coord.col = 0;
    } else if (x >= cells.left() && x <= cells.right()) {
        const int c = columnAt(x - cells.left());
        coord.col = c < 0 ? -1 : c + 1;
    }
    // Rows work the same way: the title row is 0 and cell rows count from 1.
    if (!titles_->isHidden() && y >= titles_->y() && y < titles_->y() + titles_->height()) {
        coord.row = 0;
    } else if (y >= cells.top() && y <= cells.bottom()) {
        const int r = rowAt(y - cells.top());
        coord.row = r < 0 ? -1 : r + 1;
    }
    return coord;
}

QRect DBGrid::cellRect(const GridCoord& cell) const
{
    const QRect cells = viewport()->geometry();
    int left = 0, width = 0, top = 0, height = 0;
    if (cell.col == 0) {
        left = indicator_->x();
        width = indicator_->isHidden() ? 0 : indicator_->width();
    } else if (cell.col > 0 && cell.col <= columnCount() && !isColumnHidden(cell.col - 1)) {
        // Viewport positions are offset by the viewport's place, so the result is in grid
        // coordinates.
        left = cells.left() + columnViewportPosition(cell.col - 1);
        width = columnWidth(cell.col - 1);
    }
    if (cell.row == 0) {
        top = titles_->y();
        height = titles_->isHidden() ? 0 : titles_->height();
    } else if (cell.row > 0 && cell.row <= model_->rowCount()) {
        top = cells.top() + rowViewportPosition(cell.row - 1);
        height = rowHeight(cell.row - 1);
    }
    const QRect rect(left, top, width, height);
    // Hidden columns, unknown cells and cells wholly outside the grid give an empty rectangle.
    return rect.isEmpty() || !rect.intersects(this->rect()) ? QRect() : rect;
}

void DBGrid::mousePressEvent(QMouseEvent* event)
{
    // Stored in grid coordinates for MouseCoord in dblClick.
    lastMouseDown_ = viewport()->mapTo(this, event->position().toPoint());
    QTableView::mousePressEvent(event);
}

void DBGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    lastMouseDown_ = viewport()->mapTo(this, event->position().toPoint());
    QTableView::mouseDoubleClickEvent(event);
    runDblClick();
}

bool DBGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == titles_->viewport() || watched == indicator_->viewport()) {
        const auto type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // Mapped into the same grid coordinates that MouseCoord reads.
            lastMouseDown_ = static_cast<QWidget*>(watched)->mapTo(this, mouse->position().toPoint());
        }
        // A double click on a title is the grid's (sorting), not a header's
        // resize-to-contents.
        if (type == QEvent::MouseButtonDblClick) {
            runDblClick();
            return true;
        }
    }
    return QTableView::eventFilter(watched, event);
}

void DBGrid::runDblClick()
{
    // Exceptions from the double-click handlers are caught by guarded.
    guarded([&] {
        dblClick();
    });
}

void DBGrid::dblClick()
{
    const GridCoord cell = MouseCoord(lastMouseDown_);
    // Row 0 is the title row; any other row, including -1 below the rows, counts as a cell double
    // click.
    if (cell.row == 0)
        emit titleDoubleClicked(cell);
    else
        emit cellDoubleClicked(cell);
}

void DBGrid::contextMenuEvent(QContextMenuEvent* event)
{
    if (!popupMenu_) {
        // Without a popup menu, the view's default handling runs.
        QTableView::contextMenuEvent(event);
        return;
    }
    popupAt(event->globalPos());
    event->accept();
}

QMenu* DBGrid::popupMenu() const
{
    return popupMenu_;
}

void DBGrid::setPopupMenu(QMenu* menu)
{
    popupMenu_ = menu;
}

void DBGrid::popupAt(const QPoint& globalPos)
{
    if (popupMenu_)
        popupMenu_->popup(globalPos);
}

// --- font -------------------------------------------------------------------------

void DBGrid::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    switch (event->type()) {
    case QEvent::FontChange:
        // Row height and default widths follow the font, while widths the user set stay.
        updateRowHeight();
        for (const auto& c : columns_) {
            if (!c->widthAssigned_)
                c->width_ = defaultColumnWidth(*c->field_);
        }
        applySections();
        break;
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
        applySections(); // system colours resolve anew
        break;
    default:
        break;
    }
}

void DBGrid::updateRowHeight()
{
    // Rows are the font's height plus 4 pixels, so a 12-pixel font gives 16.
    const int height = fontMetrics().height() + 4;
    // The minimum is only ever lowered here, so it never sits above the new default.
    indicator_->setMinimumSectionSize(std::min(height, indicator_->minimumSectionSize()));
    indicator_->setDefaultSectionSize(height);
}

void DBGrid::commitEditor()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    if (QWidget* editor = indexWidget(currentIndex())) {
        // commitData sends the editor's text through the model's setData before the editor closes.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

} // namespace ui

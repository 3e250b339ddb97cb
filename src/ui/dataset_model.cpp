/*
 * Adapts a db::DataSet to a Qt table. setDataSet connects the data set's signals to slots that
 * keep rows_ and columns_ in step: they insert rows for appended batches and single inserts,
 * remove rows for deletes, and reset the whole model when the counts cannot be matched. data and
 * headerData read values, and per-field titles and colours from looks_. setData writes through the
 * data set after making the row current and putting it in edit state, and fetchMore pulls the next
 * batch on demand.
 */
#include "ui/dataset_model.h"

#include "db/dataset.h"
#include "db/field.h"
#include "ui/guard.h"
#include "ui/message_box.h"

#include <exception>

namespace ui {

namespace {

// Numeric field types, which data() aligns right.
bool isNumber(db::FieldType type)
{
    switch (type) {
    case db::FieldType::Smallint: case db::FieldType::Integer: case db::FieldType::Largeint:
    case db::FieldType::AutoInc: case db::FieldType::Float:
        return true;
    default:
        return false;
    }
}

} // namespace

DataSetModel::DataSetModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

DataSetModel::~DataSetModel()
{
    for (const auto& c : connections_)
        disconnect(c);
}

void DataSetModel::setDataSet(db::DataSet* dataSet)
{
    // A null argument still goes on while connections remain. That happens when the watched data
    // set was destroyed and dataSet_ already reads null: the vector is then cleared and the model
    // reset to empty.
    if (dataSet == dataSet_ && (dataSet || connections_.empty()))
        return;
    for (const auto& c : connections_)
        disconnect(c);
    connections_.clear();
    dataSet_ = dataSet;
    // Looks are keyed by the previous data set's field pointers, so they cannot carry over.
    looks_.clear();
    if (dataSet) {
        connections_ = {
            connect(dataSet, &db::DataSet::opened, this, &DataSetModel::resetAll),
            connect(dataSet, &db::DataSet::closed, this, &DataSetModel::resetAll),
            connect(dataSet, &db::DataSet::controlsEnabled, this, &DataSetModel::resetAll),
            connect(dataSet, &db::DataSet::dataReset, this, &DataSetModel::resetAll),
            connect(dataSet, &db::DataSet::fieldLookChanged, this, &DataSetModel::textsChanged),
            connect(dataSet, &db::DataSet::rowsFetched, this, &DataSetModel::rowsFetched),
            connect(dataSet, &db::DataSet::rowChanged, this, &DataSetModel::rowChanged),
            connect(dataSet, &db::DataSet::rowInserted, this, &DataSetModel::rowInserted),
            connect(dataSet, &db::DataSet::rowRemoved, this, &DataSetModel::rowRemoved),
        };
    }
    resetAll();
}

db::Field* DataSetModel::fieldAt(int column) const
{
    // columns_ changes only on resets and can differ from the data set's present field count, so
    // both bounds are checked.
    if (!dataSet_ || column < 0 || column >= columns_ || column >= dataSet_->fieldCount())
        return nullptr;
    return dataSet_->field(column);
}

void DataSetModel::setTitle(const db::Field* field, const QString& title)
{
    // operator[] creates a default Look the first time a field is seen.
    Look& look = looks_[field];
    look.title = title;
    look.hasTitle = true;
    columnChanged(field);
}

void DataSetModel::setBackground(const db::Field* field, const QColor& color)
{
    looks_[field].background = color;
    columnChanged(field);
}

void DataSetModel::setTitleBackground(const db::Field* field, const QColor& color)
{
    looks_[field].titleBackground = color;
    columnChanged(field);
}

void DataSetModel::clearLooks()
{
    looks_.clear();
    if (columns_ > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columns_ - 1);
    if (rows_ > 0 && columns_ > 0)
        emit dataChanged(index(0, 0), index(rows_ - 1, columns_ - 1), {Qt::BackgroundRole});
}

void DataSetModel::fieldsReordered()
{
    if (columns_ == 0)
        return;
    emit headerDataChanged(Qt::Horizontal, 0, columns_ - 1);
    // The counts are unchanged, so every header and cell is refreshed in place instead of
    // resetting.
    if (rows_ > 0)
        emit dataChanged(index(0, 0), index(rows_ - 1, columns_ - 1));
}

void DataSetModel::columnChanged(const db::Field* field)
{
    for (int c = 0; c < columns_; ++c) {
        // Goes by fieldAt, so a field not among the present columns changes nothing; only the
        // first column showing it is refreshed.
        if (fieldAt(c) != field)
            continue;
        emit headerDataChanged(Qt::Horizontal, c, c);
        if (rows_ > 0)
            emit dataChanged(index(0, c), index(rows_ - 1, c), {Qt::BackgroundRole});
        return;
    }
}

const DataSetModel::Look* DataSetModel::lookOf(const db::Field* field) const
{
    const auto it = looks_.constFind(field);
    // The pointer points into looks_ and stays valid only until looks_ changes.
    return it == looks_.constEnd() ? nullptr : &it.value();
}

void DataSetModel::resetAll()
{
    beginResetModel();
    // A missing or closed data set gives a 0 x 0 model.
    const bool active = dataSet_ && dataSet_->active();
    rows_ = active ? dataSet_->recordCount() : 0;
    columns_ = active ? dataSet_->fieldCount() : 0;
    endResetModel();
}

void DataSetModel::textsChanged()
{
    if (rows_ > 0 && columns_ > 0)
        emit dataChanged(index(0, 0), index(rows_ - 1, columns_ - 1), {Qt::DisplayRole, Qt::EditRole});
}

void DataSetModel::rowsFetched(int firstRow, int count)
{
    if (count <= 0)
        return;
    // A batch that does not start right after the last known row means the model is out of step,
    // so it resets. If rows_ is 50 and a batch of 25 starts at 50, rows 50 to 74 are inserted and
    // rows_ becomes 75.
    if (firstRow != rows_) {
        resetAll();
        return;
    }
    beginInsertRows(QModelIndex(), firstRow, firstRow + count - 1);
    rows_ += count;
    endInsertRows();
}

void DataSetModel::rowChanged(int row)
{
    if (row >= 0 && row < rows_ && columns_ > 0)
        emit dataChanged(index(row, 0), index(row, columns_ - 1));
}

void DataSetModel::rowInserted(int row)
{
    // A row equal to rows_ is an append; anything outside 0..rows_ resets.
    if (row < 0 || row > rows_) {
        resetAll();
        return;
    }
    beginInsertRows(QModelIndex(), row, row);
    ++rows_;
    endInsertRows();
}

void DataSetModel::rowRemoved(int row)
{
    // A row the model does not know resets instead of removing.
    if (row < 0 || row >= rows_) {
        resetAll();
        return;
    }
    beginRemoveRows(QModelIndex(), row, row);
    --rows_;
    endRemoveRows();
}

int DataSetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

int DataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columns_;
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    const db::Field* field = index.isValid() ? fieldAt(index.column()) : nullptr;
    if (!field || index.row() >= rows_)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        try {
            // The record being edited shows its edit text in an editor.
            if (role == Qt::EditRole && index.row() == dataSet_->currentRow())
                return field->editText();
            // Other rows read the fetched value at the field's fieldNo and format it with
            // displayTextFor.
            return field->displayTextFor(dataSet_->valueAt(index.row(), field->fieldNo()));
        } catch (const std::exception&) {
            return QVariant(); // a value that does not convert shows as empty
        }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignVCenter
                                   | (isNumber(field->dataType()) ? Qt::AlignRight : Qt::AlignLeft));
    case Qt::BackgroundRole:
        // An invalid colour means no look was set, so the view uses its default.
        if (const Look* look = lookOf(field); look && look->background.isValid())
            return look->background;
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QVariant();
    const db::Field* field = fieldAt(section);
    if (!field)
        return QVariant();
    const Look* look = lookOf(field);
    switch (role) {
    case Qt::DisplayRole:
        // A title set through setTitle wins, even an empty one; otherwise the field's label shows.
        return look && look->hasTitle ? look->title : field->displayLabel();
    case Qt::BackgroundRole:
        if (look && look->titleBackground.isValid())
            return look->titleBackground;
        return QVariant();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignVCenter | Qt::AlignLeft);
    default:
        return QVariant();
    }
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    const db::Field* field = index.isValid() ? fieldAt(index.column()) : nullptr;
    // Editable needs a known column, a model that is not read-only, a modifiable data set and a
    // writable field.
    if (field && !readOnly_ && dataSet_->canModify() && !field->readOnly())
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Going through flags() makes writes obey the same editability rules as the view.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable) || index.row() >= rows_)
        return false;
    db::Field* field = fieldAt(index.column());
    try {
        if (dataSet_->currentRow() != index.row())
            dataSet_->setRecNo(index.row() + 1);
        // The data set refused the move and another row is current, so the edit is dropped.
        if (dataSet_->currentRow() != index.row())
            return false;
        // A refused edit (a record locked elsewhere) has told the user already.
        if (!dataSet_->edit())
            return false;
        field->setAsString(value.toString());
    } catch (const std::exception& error) {
        // Editors commit from event handlers: the error is shown, not thrown.
        showException(error);
        return false;
    }
    return true;
}

bool DataSetModel::canFetchMore(const QModelIndex& parent) const
{
    // Nothing more is fetched once every row is in, or while the data set is closed or its
    // controls are disabled.
    return !parent.isValid() && dataSet_ && dataSet_->active() && !dataSet_->allFetched()
        && !dataSet_->controlsDisabled();
}

void DataSetModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    // Called by the view while it scrolls: a lost connection is told, and
    // the rows already fetched stay on screen.
    guarded([&] { dataSet_->fetchMore(); });
}

} // namespace ui

#pragma once
#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QMetaObject>
#include <QPointer>
#include <vector>

namespace db { class DataSet; class Field; }

namespace ui {

// A table model over a data set. Column i shows the data set's field at
// position i (db::DataSet::field(i)); rows are the records fetched so far.
// Lazy: canFetchMore/fetchMore ask the data set for one more batch, so a
// view fetches as the user scrolls and never reads a whole answer to show
// its first screen.
//
// The model follows the data set's signals. While the data set's controls
// are disabled it hears nothing and keeps its last row count; re-enabling
// the controls resets it, as does a reset of the data set's rows (filter,
// sort). After moving fields on the data set, call
// fieldsReordered().
//
// Titles and colours of columns are kept per field, so they follow a field
// when it moves. Display comes from Field::displayTextFor on values of the
// fetched rows: painting never touches the database.
class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetModel(QObject* parent = nullptr);
    ~DataSetModel() override;

    db::DataSet* dataSet() const { return dataSet_; }
    void setDataSet(db::DataSet* dataSet);
    // The field shown in column; null outside the columns.
    db::Field* fieldAt(int column) const;

    // Read-only by default. Otherwise a cell of a modifiable data set and a
    // writable field can be edited: the record becomes current and goes into
    // edit state, and stays there until the data set posts it (moving to
    // another record does).
    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }

    // The title shown for a field's column (default: its display label).
    void setTitle(const db::Field* field, const QString& title);
    // Background of a field's cells, and of its title; an invalid colour is
    // the default.
    void setBackground(const db::Field* field, const QColor& color);
    void setTitleBackground(const db::Field* field, const QColor& color);
    void clearLooks();

    // The data set's field order changed: columns show their new fields.
    void fieldsReordered();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    struct Look {
        QString title;
        bool hasTitle = false;
        QColor background;
        QColor titleBackground;
    };

    void resetAll();
    void rowsFetched(int firstRow, int count);
    void textsChanged();
    void rowChanged(int row);
    void rowInserted(int row);
    void rowRemoved(int row);
    const Look* lookOf(const db::Field* field) const;
    void columnChanged(const db::Field* field);

    QPointer<db::DataSet> dataSet_;
    std::vector<QMetaObject::Connection> connections_;
    int rows_ = 0;
    int columns_ = 0;
    bool readOnly_ = true;
    QHash<const db::Field*, Look> looks_;
};

} // namespace ui

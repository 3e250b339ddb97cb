#pragma once
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <vector>

namespace db { class DataSet; }

namespace ui {

class DataSource;

// A single-line edit showing one field of a data source's current record.
// Read-only: it follows the record as the data set moves, opens, closes and
// changes, and shows the field's display text (empty when the data set is
// closed or empty).
class DBEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DBEdit(QWidget* parent = nullptr);
    ~DBEdit() override;

    DataSource* dataSource() const { return source_; }
    void setDataSource(DataSource* source);
    const QString& dataField() const { return field_; }
    void setDataField(const QString& field);

    // Shows the current record's value again.
    void refresh();

private:
    void bind();

    QPointer<DataSource> source_;
    QPointer<db::DataSet> dataSet_;
    QString field_;
    std::vector<QMetaObject::Connection> connections_;
};

} // namespace ui

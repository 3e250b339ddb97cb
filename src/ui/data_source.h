#pragma once
#include <QObject>
#include "db/dataset.h"

#include <QPointer>

namespace db { class DataSet; }

namespace ui {

// What a data-aware control points at: a data set and a switch. Forms own
// their data sources; grids name one. Controls show the data set only while
// the source is enabled, and follow it when the source is pointed at
// another data set. The source does not own the data set, and lets go of it
// when the data set is destroyed.
class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(QObject* parent = nullptr);
    explicit DataSource(db::DataSet* dataSet, QObject* parent = nullptr);

    db::DataSet* dataSet() const { return dataSet_; }
    void setDataSet(db::DataSet* dataSet);
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // The data set controls show: null while disabled.
    db::DataSet* shownDataSet() const { return enabled_ ? dataSet_.data() : nullptr; }

signals:
    // The data set or the switch changed (also when the data set is destroyed).
    void dataSetChanged();

private:
    QPointer<db::DataSet> dataSet_;
    bool enabled_ = true;
};

} // namespace ui

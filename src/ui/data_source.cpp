/*
 * Holds a watched data set and an enabled switch, and emits dataSetChanged on every change of
 * either, including the data set's destruction, so bound controls rebind.
 */
#include "ui/data_source.h"

#include "db/dataset.h"

namespace ui {

DataSource::DataSource(QObject* parent)
    : QObject(parent)
{
}

DataSource::DataSource(db::DataSet* dataSet, QObject* parent)
    : QObject(parent)
{
    setDataSet(dataSet);
}

void DataSource::setDataSet(db::DataSet* dataSet)
{
    if (dataSet == dataSet_)
        return;
    // Only the destroyed hook on the old data set is dropped.
    if (dataSet_)
        disconnect(dataSet_, &QObject::destroyed, this, nullptr);
    dataSet_ = dataSet;
    if (dataSet)
        connect(dataSet, &QObject::destroyed, this, [this] { emit dataSetChanged(); });
    emit dataSetChanged();
}

void DataSource::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    emit dataSetChanged();
}

} // namespace ui

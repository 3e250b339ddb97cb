/*
 * Shows one field of the data source's current record as read-only text. setDataSource follows the
 * source's dataSetChanged into bind, which rewires the data set's signals. Each of those signals,
 * and setDataField, ends in refresh, which shows the field's display text or clears the line.
 */
#include "ui/db_edit.h"

#include "db/dataset.h"
#include "ui/data_source.h"

namespace ui {

DBEdit::DBEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setReadOnly(true);
}

DBEdit::~DBEdit()
{
    for (const auto& c : connections_)
        disconnect(c);
}

void DBEdit::setDataSource(DataSource* source)
{
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    if (source_)
        connect(source_, &DataSource::dataSetChanged, this, &DBEdit::bind);
    bind();
}

void DBEdit::setDataField(const QString& field)
{
    field_ = field;
    refresh();
}

void DBEdit::bind()
{
    for (const auto& c : connections_)
        disconnect(c);
    connections_.clear();
    // shownDataSet is null while the source is disabled, so a disabled source shows an empty line.
    dataSet_ = source_ ? source_->shownDataSet() : nullptr;
    if (dataSet_) {
        auto show = [this] { refresh(); };
        connections_ = {
            connect(dataSet_, &db::DataSet::opened, this, show),
            connect(dataSet_, &db::DataSet::closed, this, show),
            connect(dataSet_, &db::DataSet::currentRowChanged, this, show),
            connect(dataSet_, &db::DataSet::rowChanged, this, show),
            connect(dataSet_, &db::DataSet::rowRemoved, this, show),
            connect(dataSet_, &db::DataSet::controlsEnabled, this, show),
            connect(dataSet_, &db::DataSet::dataReset, this, show),
            connect(dataSet_, &db::DataSet::fieldLookChanged, this, show),
        };
    }
    refresh();
}

void DBEdit::refresh()
{
    QString text;
    if (dataSet_ && dataSet_->active() && !dataSet_->isEmpty() && !field_.isEmpty())
        if (db::Field* field = dataSet_->findField(field_))
            text = field->displayText();
    setText(text);
    // Keeps the start of long text in view.
    setCursorPosition(0);
}

} // namespace ui

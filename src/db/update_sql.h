#pragma once
#include <QStringList>

namespace db {

// The statements a query runs to write a posted or deleted record. They take
// ":Name" parameters bound from the record's field values (":OLD_Name" from
// the values before the edit) through the API, never spliced into the text.
class UpdateSQL {
public:
    QStringList& modifySQL() { return modify_; }
    QStringList& insertSQL() { return insert_; }
    QStringList& deleteSQL() { return delete_; }
    const QStringList& modifySQL() const { return modify_; }
    const QStringList& insertSQL() const { return insert_; }
    const QStringList& deleteSQL() const { return delete_; }

private:
    QStringList modify_;
    QStringList insert_;
    QStringList delete_;
};

} // namespace db

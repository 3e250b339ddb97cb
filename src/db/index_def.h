#pragma once
#include <QString>

namespace db {

// One index of a database table.
struct IndexDef {
    QString name;
    QString fields;          // field names in segment order, joined with ";"
    bool unique = false;
    bool descending = false; // every segment descending
    bool primary = false;    // the index of the primary key
};

} // namespace db

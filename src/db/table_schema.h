#pragma once
// What the system tables say about a database table, and the creation of one.
#include "db/field.h"
#include "db/index_def.h"

#include <QStringList>
#include <vector>

namespace db {

class Database;

// A name as Firebird stores it: a regular identifier (a letter, then
// letters, digits, "_" and "$") upper-cased, a name written between double
// quotes without them, anything else as given.
QString storedName(const QString& name);

struct TableSchema {
    QString name;                  // as stored; empty when the table does not exist
    QStringList columns;           // in position order
    QStringList computed;          // COMPUTED BY columns: read, never written
    std::vector<IndexDef> indexes; // the primary key's first, then by name

    // The stored column a name given in any letter case stands for; throws
    // Error when the table has none.
    QString column(const QString& name) const;
    const IndexDef* primaryIndex() const;
    const IndexDef* findIndex(const QString& name) const; // any letter case
};

// The stored name of a table given in any letter case: its stored form is
// looked for first, then the name exactly as given, then the one table whose
// name differs only in case; empty when absent.
// Metadata is read in a read-committed transaction of its own, so a table
// committed after the caller's snapshot began is seen.
QString findTable(Database& database, const QString& name);
TableSchema readTableSchema(Database& database, const QString& name);

// CREATE TABLE with the fields and the primary index among indexes, then
// CREATE INDEX for each other one, each committed in a transaction of its
// own. An AutoInc field becomes an identity column; primary key fields are
// NOT NULL. Throws Error.
// sqlTypes, when given, holds one SQL type per field that the column keeps
// exactly as a source column declares it ("NUMERIC(15,2)"); an empty entry
// makes the type from the field's kind and size.
void createTableSchema(Database& database, const QString& name, const std::vector<FieldDef>& fields,
                       const std::vector<IndexDef>& indexes, const QStringList& sqlTypes = {});

} // namespace db

#pragma once
// How a work table file stores its fields: the one place that maps each
// db::FieldType to a declared SQL type and each stored value form to a
// SQLite value and back.
//
//   Smallint  SMALLINT    integer
//   Integer   INT         integer ("INTEGER" would make a one-field primary
//                         key the row identity, which changes when the key
//                         is edited)
//   Largeint  BIGINT      integer
//   AutoInc   AUTOINC     integer
//   Float     DOUBLE      real
//   Date      DATE        text yyyy-MM-dd
//   Time      TIME        text HH:mm:ss.zzz
//   DateTime  TIMESTAMP   text yyyy-MM-ddTHH:mm:ss.zzz (a local time; one
//                         in UTC or with an offset keeps it as a suffix)
//   String    VARCHAR(n)  text, n the length in characters
//   Memo      TEXT        text (a declared type with text affinity, so that
//                         a memo holding "1.50" is not turned into a number)
//   Blob      BLOB        blob
//   Boolean   BOOLEAN     integer 0 or 1
//
// ISO text keeps dates and times in order when a key sorts them.
#include "db/field.h"

#include <QString>
#include <QVariant>

struct sqlite3_stmt;

namespace worktables {

QString declaredType(const db::FieldDef& def);
// Sets def.type and def.size from a declared type; false when it is not one
// of the above.
bool readDeclaredType(const QString& declared, db::FieldDef& def);

// Binds value (any form db::convertValue accepts) as a value of type;
// throws db::Error when it does not convert.
void bindValue(sqlite3_stmt* statement, int index, const QVariant& value, db::FieldType type);
// The value of a result column in the stored form of type; null for NULL.
QVariant columnValue(sqlite3_stmt* statement, int column, db::FieldType type);

} // namespace worktables

#pragma once
// ":Name" parameters of an SQL text, replaced by the "?" markers Firebird
// binds. Quoted literals, quoted identifiers and comments are left alone, and
// so are the local variables of procedural code (the body of EXECUTE BLOCK,
// CREATE PROCEDURE, CREATE TRIGGER ...), which use the same colon syntax.
#include <QString>
#include <QStringList>

namespace db {

struct ParameterizedSql {
    QString text;       // with "?" in place of each parameter
    QStringList names;  // one per marker, in order, as written
};

ParameterizedSql parameterizeSql(const QString& sql);

} // namespace db

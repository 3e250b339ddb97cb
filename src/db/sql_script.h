#pragma once
#include <QString>
#include <QStringList>

namespace db {

class Database;

// Splits a script into statements at ";" that end a line (outside quotes),
// dropping "--" comment lines and blank statements.
QStringList splitScript(const QString& script);
// Runs each statement of the script in its own transaction on a connected
// database, committing after each. Throws Error naming the statement.
void executeScript(Database& database, const QString& script);

} // namespace db

#pragma once
// Making a host folder ready: the user database, a company archive, a user
// and the parameter that points the module at the archive.
#include <QString>

namespace host {

struct SetupOptions {
    bool demo = false;           // fill the archive with accounts and a year of movements
    int user = 1;
    QString userName = QStringLiteral("Amministratore");
    QString company = QStringLiteral("Ditta Demo");
    // The archive as the module will be told: a local path, or
    // "server:path" for a Firebird server.
    QString archive;             // empty: <host folder>/dati/archivio.fdb
};

// The text of a schema file ("user" or "archive") built into the program.
QString schemaText(const QString& name);

// Creates a database in UTF8 with 4 KiB pages and runs the schema on it.
// Throws db::Error.
void createFromSchema(const QString& databaseName, const QString& schema);

// Prepares the host folder. Existing databases are kept (nothing is
// overwritten); missing ones are created. Returns a report line per step.
// Throws db::Error.
QStringList initHostFolder(const QString& hostFolder, const SetupOptions& options);

// Adds a window-log row for a window about to open; returns its identifier.
int addWindowLogRow(const QString& hostFolder);

} // namespace host

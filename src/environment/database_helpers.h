#pragma once
// Opening (or creating) the databases the module works on, following the
// site file dati.ini that lies next to each database.
#include <QDeadlineTimer>
#include <QString>
#include <chrono>
#include <functional>

class QObject;

namespace db { class Database; class Query; class UpdateSQL; }

namespace environment {

inline const QString kDefaultDatabaseFile = QStringLiteral("archivio.fdb");
inline const QString kDefaultUser = QStringLiteral("SYSDBA");
inline const QString kDefaultPassword = QStringLiteral("kelpbrine");
// How long opening one database may take in all, whatever it tries: a
// server that takes the connection and never answers ends the attempts.
inline constexpr std::chrono::seconds kOpeningTime{30};

// Opens the database file `fileName` (empty: archivio.fdb) of `folder`
// (with a trailing separator), creating it when it cannot be opened, and
// asks for the server when nothing else works. Every failure has been shown
// to the user when it returns false, except a server that did not answer
// before `deadline`: then nothing more is tried or asked.
bool ApriDatabase(db::Database& database, const QString& folder, const QString& fileName,
                  const QString& user, const QString& password, QObject* owner,
                  QDeadlineTimer deadline = QDeadlineTimer(kOpeningTime));

// Connects to `fullPath` (prefixed by "server:" when a server is given, the
// path's drive letter replaced by `driveLetter` when one is given), else
// creates the database there. False, with no message, when both fail, or
// when the connection took until `deadline` (no creation is tried then).
bool ConnettiOCreaDatabase(db::Database& database, const QString& fullPath, const QString& server,
                           const QString& driveLetter, const QString& user, const QString& password,
                           QDeadlineTimer deadline = QDeadlineTimer(kOpeningTime));

// Turns the share folder "\\server\share\rest" into the name a server
// understands. Returns true ("stop") when nothing should be tried.
bool PercorsoDaCondivisione(const QString& shareFolder, const QString& serverFolder,
                            QString& path, bool& named);

// Reads the server and its drive letter from folder + "dati.ini", asking the
// user (and writing the answer there) when the server is not recorded.
void ChiediServer(QString& server, QString& driveLetter, const QString& folder, QObject* owner);

// Fills the modify ("UPDATE") or insert ("INSERT") statement of `update`
// with every field of the query's statement, as ":Field" parameters.
void CreaSQLAggiornamento(db::Query& query, const QString& table, const QString& kind,
                          db::UpdateSQL& update);

namespace testing {
// Replaces the real connect/create of ConnettiOCreaDatabase: called with the
// database name about to be tried and whether it is a creation; its result
// stands for success. An empty function restores the real behaviour.
using ConnectHook = std::function<bool(const QString& databaseName, bool create)>;
void setConnectHook(ConnectHook hook);
} // namespace testing

} // namespace environment

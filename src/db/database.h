#pragma once
#include "db/fb_ref.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace Firebird { class IAttachment; }

namespace db {

class Transaction;

// How long opening a database on a server waits for the server to answer.
constexpr int kConnectTimeoutSeconds = 30;

// A Firebird database connection. A local path (a Windows-style path is
// mapped through os::NativePath) uses the embedded engine; "server:path"
// goes to a Firebird server; a Windows network name "\\server\rest" is
// handed to the server as "server:/rest" with "/" separators, because the
// named-pipe protocol does not exist here. Connections use lc_ctype=UTF8.
// Opening gives up after kConnectTimeoutSeconds when a server does not
// answer.
class Database {
public:
    Database();
    ~Database(); // disconnects; active transactions are rolled back
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& databaseName() const { return name_; }
    void setDatabaseName(const QString& name) { name_ = name; }

    // Connection lines "user_name=...", "password=...", "lc_ctype=...",
    // "sql_role_name=..."; for createDatabase the creation lines
    // USER "name", PASSWORD "pw", PAGE_SIZE n, DEFAULT CHARACTER SET cs.
    QStringList& params() { return params_; }
    const QStringList& params() const { return params_; }

    bool loginPrompt() const { return loginPrompt_; } // kept for the callers; never prompts
    void setLoginPrompt(bool prompt) { loginPrompt_ = prompt; }
    int sqlDialect() const { return dialect_; }
    void setSqlDialect(int dialect) { dialect_ = dialect; }

    // Seconds opening waits for a server's answer (kConnectTimeoutSeconds).
    int connectTimeout() const { return connectTimeout_; }
    void setConnectTimeout(int seconds) { connectTimeout_ = seconds; }

    bool connected() const { return static_cast<bool>(attachment_); }
    void open();   // throws Error
    void close();  // rolls back and ends every transaction, closes their data sets
    void setConnected(bool connected) { connected ? open() : close(); }
    // Creates the database from the creation lines in params() and leaves it
    // connected. Throws Error.
    void createDatabase();

    Transaction* defaultTransaction() const { return defaultTransaction_; }
    void setDefaultTransaction(Transaction* transaction) { defaultTransaction_ = transaction; }

    // The name as given to the Firebird client (see the class comment).
    static QString clientName(const QString& name);

    // The connection, owned by the database: valid while connected(); a
    // holder that must outlive close() takes a reference of its own
    // (addRef), as a prepared statement does.
    Firebird::IAttachment* attachment() const { return attachment_.get(); }

private:
    friend class Transaction;
    void attachTransaction(Transaction* t);
    void detachTransaction(Transaction* t);

    QString name_;
    QStringList params_;
    bool loginPrompt_ = false;
    int connectTimeout_ = kConnectTimeoutSeconds;
    int dialect_ = 3;
    FbRef<Firebird::IAttachment> attachment_;
    // Neither is owned: transactions attach and detach themselves.
    Transaction* defaultTransaction_ = nullptr;
    std::vector<Transaction*> transactions_;
};

} // namespace db

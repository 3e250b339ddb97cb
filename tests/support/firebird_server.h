#pragma once
#include "support/test_database.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace test_support {

// A private Firebird 3 SuperServer on 127.0.0.1 for client/server tests.
// It runs from a temporary root folder with its own configuration, lock
// folder and security database (SYSDBA's password is kPassword), on a free
// port, so the machine's own Firebird setup and service are never touched.
// Started by the constructor, stopped by the destructor.
//
// Databases are named for it as databaseName(path), e.g.
// "127.0.0.1/40123:/tmp/x/archivio.fdb".
class FirebirdServer {
public:
    FirebirdServer();
    ~FirebirdServer();
    FirebirdServer(const FirebirdServer&) = delete;
    FirebirdServer& operator=(const FirebirdServer&) = delete;

    // False when it could not be started; error() says why.
    bool running() const { return process_.state() == QProcess::Running; }
    const QString& error() const { return error_; }

    quint16 port() const { return port_; }
    // "127.0.0.1/<port>", the server part of a database name.
    QString host() const;
    QString databaseName(const QString& path) const { return host() + QLatin1Char(':') + path; }
    // A folder for the server's databases, removed with the server.
    QString dataFolder() const { return root_.path() + QStringLiteral("/data/"); }

private:
    bool prepareRoot();
    bool createSecurityDatabase();
    bool start();
    void stop();

    QTemporaryDir root_;
    QProcess process_;
    quint16 port_ = 0;
    QString error_;
};

} // namespace test_support

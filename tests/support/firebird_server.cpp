/*
 * Builds a private Firebird server inside a temporary root folder. The constructor first links the
 * installed engine's shared files into the root and writes databases.conf. It then creates the
 * security database by running isql-fb with the embedded engine, and calls start() up to
 * kStartAttempts times. Each start() takes a fresh loopback port, rewrites firebird.conf for it,
 * launches the server with FIREBIRD, FIREBIRD_LOCK and FIREBIRD_MSG pointing into the root, and
 * polls until a TCP connection succeeds. error_ keeps the reason for the latest failure, and
 * stop() ends the process, including from the destructor.
 */
#include "support/firebird_server.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QProcessEnvironment>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace test_support {

namespace {

// Where the Debian packages put the engine's plugins, character sets and
// messages; the private root links to them.
const QString kInstallRoot = QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0");
const QString kServerProgram = QStringLiteral("/usr/sbin/firebird");
const QString kIsqlProgram = QStringLiteral("/usr/bin/isql-fb");
// Each attempt takes a new port, so a port grabbed by another program between probing and binding
// costs only one attempt.
constexpr int kStartAttempts = 3;
// How long start() keeps polling for accepted connections before it gives up and stops the
// process.
constexpr int kReadySeconds = 20;

// Port 0 lets the system pick an unused port. The probe releases it when it goes out of scope, so
// the port is only known to be free at that moment. Returns 0 when listening fails, which start()
// reports as an error.
quint16 freeLoopbackPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

// True only when every byte was written. The check compares UTF-8 byte counts, not characters: "è"
// is one character but two bytes.
bool writeText(const QString& path, const QString& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(text.toUtf8()) == text.toUtf8().size();
}

} // namespace

FirebirdServer::FirebirdServer()
{
    if (!root_.isValid()) {
        error_ = QStringLiteral("cannot create the server's root folder: %1").arg(root_.errorString());
        return;
    }
    // createSecurityDatabase needs the links and folders that prepareRoot makes, so the order
    // matters. Either failure leaves error_ set and the server not running.
    if (!prepareRoot() || !createSecurityDatabase())
        return;
    // running() is checked before each attempt, so start() is not called again after the first
    // success. After three failures error_ holds the last reason.
    for (int attempt = 0; attempt < kStartAttempts && !running(); ++attempt)
        start();
}

FirebirdServer::~FirebirdServer()
{
    stop();
}

QString FirebirdServer::host() const
{
    return QStringLiteral("127.0.0.1/%1").arg(port_);
}

bool FirebirdServer::prepareRoot()
{
    const QDir root(root_.path());
    // lock receives the engine's lock files through FIREBIRD_LOCK; data is the folder dataFolder()
    // hands out.
    for (const QString& folder : {QStringLiteral("lock"), QStringLiteral("data")}) {
        if (!root.mkpath(folder)) {
            error_ = QStringLiteral("cannot create %1").arg(root.filePath(folder));
            return false;
        }
    }
    for (const QString& shared : {QStringLiteral("plugins.conf"), QStringLiteral("plugins"), QStringLiteral("intl"),
                                  QStringLiteral("firebird.msg"), QStringLiteral("fbtrace.conf")}) {
        // Symbolic links let the engine find plugins, character sets and messages under the
        // private root without copying them.
        if (!QFile::link(kInstallRoot + QLatin1Char('/') + shared, root.filePath(shared))) {
            error_ = QStringLiteral("cannot link %1 into the server's root").arg(shared);
            return false;
        }
    }
    // Aliases are not used by the tests; only the security database is named.
    if (!writeText(root.filePath(QStringLiteral("databases.conf")),
                   QStringLiteral("security.db = %1\n").arg(root.filePath(QStringLiteral("security3.fdb"))))) {
        error_ = QStringLiteral("cannot write databases.conf");
        return false;
    }
    return true;
}

// The security database is created by the embedded engine of isql-fb
// running with the private root, so the user is added to this database and
// not to the machine's.
bool FirebirdServer::createSecurityDatabase()
{
    const QDir root(root_.path());
    const QString security = root.filePath(QStringLiteral("security3.fdb"));
    const QString script = root.filePath(QStringLiteral("security.sql"));
    // This firebird.conf serves only the isql run below; start() overwrites it with the full
    // server configuration. %2 appears twice, so the same account both creates the database and
    // receives the Srp password.
    if (!writeText(root.filePath(QStringLiteral("firebird.conf")),
                   QStringLiteral("SecurityDatabase = %1\nUserManager = Srp\n").arg(security))
        || !writeText(script, QStringLiteral("CREATE DATABASE '%1' USER '%2';\n"
                                             "CREATE OR ALTER USER %2 PASSWORD '%3' USING PLUGIN Srp;\n"
                                             "COMMIT;\n")
                                  .arg(security, QLatin1String(kUser), QLatin1String(kPassword)))) {
        error_ = QStringLiteral("cannot write the security database script");
        return false;
    }

    QProcess isql;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // FIREBIRD makes the embedded engine read firebird.conf and databases.conf from the private
    // root. FIREBIRD_LOCK keeps its lock files out of the machine's lock folder.
    environment.insert(QStringLiteral("FIREBIRD"), root_.path());
    environment.insert(QStringLiteral("FIREBIRD_LOCK"), root.filePath(QStringLiteral("lock")));
    isql.setProcessEnvironment(environment);
    isql.setProcessChannelMode(QProcess::MergedChannels);
    // -q suppresses the banner, -b makes isql stop at the first error with a nonzero exit code,
    // and -i reads the script.
    isql.start(kIsqlProgram, {QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("-i"), script});
    // A timeout, a crash or a nonzero exit code all count as failure; the merged output goes into
    // error_.
    if (!isql.waitForFinished(60000) || isql.exitStatus() != QProcess::NormalExit || isql.exitCode() != 0) {
        error_ = QStringLiteral("creating the security database failed: %1 %2")
                     .arg(isql.errorString(), QString::fromLocal8Bit(isql.readAll()));
        return false;
    }
    return true;
}

bool FirebirdServer::start()
{
    // A fresh port on every call, so a retry after losing the port race tries a different one.
    port_ = freeLoopbackPort();
    if (port_ == 0) {
        error_ = QStringLiteral("no free port on 127.0.0.1");
        return false;
    }
    const QDir root(root_.path());
    const QString config = QStringLiteral(
        "RemoteBindAddress = 127.0.0.1\n"
        "RemoteServicePort = %1\n"
        "SecurityDatabase = %2\n"
        "ServerMode = Super\n"
        "AuthServer = Srp\n"
        "UserManager = Srp\n"
        "WireCrypt = Enabled\n")
        .arg(port_)
        .arg(root.filePath(QStringLiteral("security3.fdb")));
    if (!writeText(root.filePath(QStringLiteral("firebird.conf")), config)) {
        error_ = QStringLiteral("cannot write firebird.conf");
        return false;
    }

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FIREBIRD"), root_.path());
    environment.insert(QStringLiteral("FIREBIRD_LOCK"), root.filePath(QStringLiteral("lock")));
    // firebird.msg is linked at the root, so the messages are found there.
    environment.insert(QStringLiteral("FIREBIRD_MSG"), root_.path());
    process_.setProcessEnvironment(environment);
    process_.setWorkingDirectory(root_.path());
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start(kServerProgram, {});
    // waitForStarted only shows that the program launched, not that it listens, hence the polling
    // below.
    if (!process_.waitForStarted(10000)) {
        error_ = QStringLiteral("cannot start %1: %2").arg(kServerProgram, process_.errorString());
        return false;
    }

    // Ready once it accepts connections; a server that lost the port to
    // another program exits, and the caller tries again with a new one.
    const QDeadlineTimer deadline(kReadySeconds * 1000);
    while (!deadline.hasExpired()) {
        // Checked before each connect, so a server that has exited is reported at once with its
        // output rather than after the whole deadline.
        if (process_.state() != QProcess::Running) {
            error_ = QStringLiteral("the server stopped while starting: %1")
                         .arg(QString::fromLocal8Bit(process_.readAll()));
            return false;
        }
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port_);
        // A refused connect returns quickly, so a round then takes about 100 ms; a hanging connect
        // can take up to 600 ms.
        if (socket.waitForConnected(500))
            return true;
        QThread::msleep(100);
    }
    error_ = QStringLiteral("the server did not accept connections within %1 s").arg(kReadySeconds);
    // Stopping here leaves the process not running, so running() reports false and the
    // constructor's next attempt starts cleanly.
    stop();
    return false;
}

// Now and then the server leaves a SIGTERM unanswered with its listener still
// polling; its databases are throw-away, so it is killed after a short wait.
void FirebirdServer::stop()
{
    // Returns at once when the server never started or has already exited, so the destructor can
    // always call this.
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    // Three seconds for a clean exit, then a kill and up to five more seconds to reap the process.
    if (!process_.waitForFinished(3000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

} // namespace test_support

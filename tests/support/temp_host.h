#pragma once
#include "support/scoped_env.h"
#include "support/test_database.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QTemporaryDir>
#include <optional>

namespace test_support {

// A throw-away host folder: the folder the module takes for the host
// program's (VRUNDA_HOST_DIR points at it while the object lives), with a
// drive root for "C:\" (VRUNDA_DRIVE_C) inside it. Builds the files and
// databases a host would have made: Grafica/ bitmaps, dati.ini files, the
// user database and company archives from host/schema, users and their
// parameters. Everything is removed with the object.
//
// Paths given to the helpers are relative to the host folder, with "/".
// The database helpers throw db::Error, the file helpers std::runtime_error.
class TempHost {
public:
    TempHost();
    ~TempHost();
    TempHost(const TempHost&) = delete;
    TempHost& operator=(const TempHost&) = delete;

    // The host folder, ending with "/".
    const QString& path() const { return path_; }
    QString filePath(const QString& relative) const { return path_ + relative; }
    // The folder that stands for drive C:.
    const QString& driveC() const { return driveC_; }

    // Writes a file, creating its folders; returns its full path.
    QString writeFile(const QString& relative, const QByteArray& contents);
    // Grafica/BEXILOD.ICO, Grafica/Verde.bmp and Grafica/Rosso.bmp as real
    // images (green and red squares).
    void writeGrafica();
    // dati.ini in the folder with the given keys of section [CONFIG];
    // returns its full path.
    QString writeDatiIni(const QString& folder, const QList<QPair<QString, QString>>& config);

    // user/user.fdb from host/schema/user.sql; returns its full path.
    QString createUserDatabase();
    QString userDatabasePath() const { return filePath(QStringLiteral("user/user.fdb")); }
    // A company archive from host/schema/archive.sql; returns its full path.
    QString createArchive(const QString& relative = QStringLiteral("dati/archivio.fdb"));

    // Rows of the user database (created first when missing). An empty
    // password is stored as NULL, as the host does for a user without one.
    void addUser(int code, const QString& name, const QString& password, const QString& company);
    // A TABTREVKAN row numbered after the user's last one, as the host does.
    void setParameter(int user, const QString& company, const QString& name, const QString& value);
    // A window-log row with no handle yet.
    void addWindowLogRow(int windowId);

    // Connections for arranging and checking data.
    TestConnection userDatabase() const { return TestConnection(userDatabasePath()); }
    TestConnection archive(const QString& relative = QStringLiteral("dati/archivio.fdb")) const
    {
        return TestConnection(filePath(relative));
    }

private:
    void ensureUserDatabase();

    QTemporaryDir dir_;
    QString path_;
    QString driveC_;
    std::optional<ScopedEnv> hostEnv_;
    std::optional<ScopedEnv> driveEnv_;
};

} // namespace test_support

/*
 * Builds a disposable host folder: a temporary folder with drive_c/ inside, with VRUNDA_HOST_DIR
 * and VRUNDA_DRIVE_C pointed at them through ScopedEnv. The destructor restores those variables
 * before the folder itself is removed. File helpers create parent folders and throw
 * std::runtime_error on failure. Database helpers build user/user.fdb or archives from the
 * host/schema scripts and fill the user database through short-lived TestConnection objects,
 * creating it first when missing.
 */
#include "support/temp_host.h"

#include "db/sql_text.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <stdexcept>

namespace test_support {

namespace {

// mkpath also succeeds when the folder already exists, so repeated writes into one folder are
// fine.
void makeParentFolder(const QString& filePath)
{
    const QString folder = QFileInfo(filePath).absolutePath();
    if (!QDir().mkpath(folder))
        throw std::runtime_error(QStringLiteral("cannot create folder %1").arg(folder).toStdString());
}

void saveSquare(const QString& path, const QColor& colour, const char* format)
{
    makeParentFolder(path);
    // A 16x16 solid square. The format is passed explicitly instead of being taken from the file
    // suffix.
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(colour);
    if (!image.save(path, format))
        throw std::runtime_error(QStringLiteral("cannot write image %1").arg(path).toStdString());
}

} // namespace

TempHost::TempHost()
{
    if (!dir_.isValid())
        throw std::runtime_error(
            QStringLiteral("cannot create a temporary host folder: %1").arg(dir_.errorString()).toStdString());
    // path_ ends with "/" so filePath() can simply append a relative path, e.g.
    // "Grafica/Verde.bmp".
    path_ = dir_.path() + QLatin1Char('/');
    driveC_ = path_ + QStringLiteral("drive_c/");
    QDir().mkpath(driveC_);
    // Set only after the folders exist, so the variables never name a missing folder. The
    // optionals let the destructor choose the order in which they are restored.
    hostEnv_.emplace("VRUNDA_HOST_DIR", path_.toUtf8());
    driveEnv_.emplace("VRUNDA_DRIVE_C", driveC_.toUtf8());
}

// The variables are put back before the folder goes, so nothing can reach a
// removed folder through them.
TempHost::~TempHost()
{
    driveEnv_.reset();
    hostEnv_.reset();
}

QString TempHost::writeFile(const QString& relative, const QByteArray& contents)
{
    const QString full = filePath(relative);
    makeParentFolder(full);
    QFile file(full);
    // A short write counts as a failure, just like a failed open.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(contents) != contents.size())
        throw std::runtime_error(QStringLiteral("cannot write %1").arg(full).toStdString());
    return full;
}

void TempHost::writeGrafica()
{
    saveSquare(filePath(QStringLiteral("Grafica/Verde.bmp")), Qt::green, "BMP");
    saveSquare(filePath(QStringLiteral("Grafica/Rosso.bmp")), Qt::red, "BMP");
    saveSquare(filePath(QStringLiteral("Grafica/BEXILOD.ICO")), Qt::darkCyan, "ICO");
}

QString TempHost::writeDatiIni(const QString& folder, const QList<QPair<QString, QString>>& config)
{
    // Lines end with CR LF. For example, {{"Ditta","01"}} gives "[CONFIG]\r\nDitta=01\r\n".
    QByteArray text = "[CONFIG]\r\n";
    for (const auto& [key, value] : config)
        text += (key + QLatin1Char('=') + value).toUtf8() + "\r\n";
    QString relative = folder;
    // Adds the separator only when it is missing. "dati" and "dati/" both give "dati/dati.ini",
    // and an empty folder gives "dati.ini" at the host root.
    if (!relative.isEmpty() && !relative.endsWith(QLatin1Char('/')))
        relative += QLatin1Char('/');
    return writeFile(relative + QStringLiteral("dati.ini"), text);
}

QString TempHost::createUserDatabase()
{
    const QString file = userDatabasePath();
    makeParentFolder(file);
    createDatabase(file, schemaScript(QStringLiteral("user")));
    return file;
}

QString TempHost::createArchive(const QString& relative)
{
    const QString file = filePath(relative);
    makeParentFolder(file);
    createDatabase(file, schemaScript(QStringLiteral("archive")));
    return file;
}

void TempHost::ensureUserDatabase()
{
    // Lets the row helpers work on a host that has no user database yet; an existing one is left
    // untouched.
    if (!QFileInfo::exists(userDatabasePath()))
        createUserDatabase();
}

void TempHost::addUser(int code, const QString& name, const QString& password, const QString& company)
{
    ensureUserDatabase();
    // Text values are quoted with db::sqlQuoted, and an empty password becomes the literal NULL
    // rather than ''.
    userDatabase().execute(
        QStringLiteral("INSERT INTO UTENTI (CODICE, NOMEUTENTE, PWDUTENTE, DITTA) VALUES (%1, %2, %3, %4)")
            .arg(code)
            .arg(db::sqlQuoted(name), password.isEmpty() ? QStringLiteral("NULL") : db::sqlQuoted(password),
                 db::sqlQuoted(company)));
}

void TempHost::setParameter(int user, const QString& company, const QString& name, const QString& value)
{
    ensureUserDatabase();
    // One connection serves the lookup, the numbering and the write, and each of its calls commits
    // on its own.
    TestConnection connection = userDatabase();
    const QString stored = value.isEmpty() ? QStringLiteral("NULL") : db::sqlQuoted(value);
    const QString key = QStringLiteral("UTENTE = %1 AND INTESTAZIONE = %2 AND PARAMETRO = %3")
                            .arg(user)
                            .arg(db::sqlQuoted(company), db::sqlQuoted(name));
    // Updates in place when a row for this user, company and parameter exists, so a second call
    // changes the value instead of adding a duplicate.
    if (connection.value(QStringLiteral("SELECT COUNT(*) FROM TABTREVKAN WHERE ") + key).toInt() > 0) {
        connection.execute(QStringLiteral("UPDATE TABTREVKAN SET VALORE = %1 WHERE %2").arg(stored, key));
        return;
    }
    // PROGRESSIVO counts per user: with rows 1 and 2 for user 5 the new row gets 3, and with none
    // COALESCE gives 0 + 1 = 1.
    const int next = connection
                         .value(QStringLiteral("SELECT COALESCE(MAX(PROGRESSIVO), 0) + 1 FROM TABTREVKAN "
                                               "WHERE UTENTE = %1")
                                    .arg(user))
                         .toInt();
    connection.execute(QStringLiteral("INSERT INTO TABTREVKAN (UTENTE, INTESTAZIONE, PARAMETRO, VALORE, PROGRESSIVO) "
                                      "VALUES (%1, %2, %3, %4, %5)")
                           .arg(user)
                           .arg(db::sqlQuoted(company), db::sqlQuoted(name), stored)
                           .arg(next));
}

void TempHost::addWindowLogRow(int windowId)
{
    ensureUserDatabase();
    // Only IDFINESTRA is given; every other column takes what the schema provides.
    userDatabase().execute(QStringLiteral("INSERT INTO DELVOLOGFUNZ (IDFINESTRA) VALUES (%1)").arg(windowId));
}

} // namespace test_support

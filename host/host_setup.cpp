/*
 * Prepares a host folder in a fixed order: the user database, then the archive, then the user row
 * and the 'Archivio' parameter that points at the archive, and last the optional demo data. Each
 * step first checks whether its object exists and acts only when it is missing, appending a report
 * line for every object it creates. The small helpers connect, scalar and execute each open or run
 * one statement, and scalar and execute give every statement its own transaction through
 * commitOrRollBack.
 */
#include "host_setup.h"

#include "db/database.h"
#include "db/error.h"
#include "db/own_transaction.h"
#include "db/query.h"
#include "db/sql_script.h"
#include "db/sql_text.h"
#include "db/transaction.h"
#include "demo_data.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace host {

namespace {

// Credentials used both to attach in connect and to create databases in createFromSchema.
const QString kUser = QStringLiteral("SYSDBA");
const QString kPassword = QStringLiteral("kelpbrine");

void connect(db::Database& database, const QString& name)
{
    database.setDatabaseName(name);
    database.params() = {QStringLiteral("user_name=") + kUser, QStringLiteral("password=") + kPassword};
    database.open();
}

// Returns the first column of the first row, or a null QVariant when the answer is empty; callers'
// toInt() then reads 0.
QVariant scalar(db::Database& database, const QString& sql)
{
    db::Transaction transaction(&database);
    return db::commitOrRollBack(transaction, [&](db::Transaction& t) {
        db::Query query;
        query.setDatabase(&database);
        query.setTransaction(&t);
        query.sql() = {sql};
        query.open();
        return query.isEmpty() ? QVariant() : query.field(0)->value();
    });
}

void execute(db::Database& database, const QString& sql)
{
    db::Transaction transaction(&database);
    db::commitOrRollBack(transaction, [&](db::Transaction& t) {
        db::Query query;
        query.setDatabase(&database);
        query.setTransaction(&t);
        query.sql() = {sql};
        query.execSQL();
    });
}

// A name with no colon, or one at index 0 or 1, counts as local: "C:/dati/a.fdb" has its colon at
// 1, while "server:/dati/a.fdb" has it at 6 and counts as a server archive.
bool isLocal(const QString& name)
{
    const int colon = name.indexOf(QLatin1Char(':'));
    return colon <= 1;
}

// Indexes the archive schema gained after archives were made from it. The
// host owns the archive's metadata, so it adds them to an archive it finds
// already there; the module, connected as whichever user runs it, may lack
// the rights to, and would meet other users' open journals on the table.
const char* const kIndiciAggiunti[] = {"VRUNPNOTA_CONTO_DATA_DESC"};

// The schema's own statement for an index, so it is written in one place.
QString indexStatement(const QString& name)
{
    // The optional DESCENDING and the word boundary after the name keep it from matching a longer
    // index name that merely starts with it; the capture stops before the semicolon.
    const QRegularExpression statement(QStringLiteral("CREATE\\s+(?:DESCENDING\\s+)?INDEX\\s+%1\\b[^;]*").arg(name));
    return statement.match(schemaText(QStringLiteral("archive"))).captured(0);
}

// RDB$INDICES is queried for each listed name, and only names it lacks are created.
void addMissingIndexes(const QString& archive, QStringList& report)
{
    db::Database database;
    connect(database, archive);
    for (const char* indice : kIndiciAggiunti) {
        const QString name = QString::fromLatin1(indice);
        if (scalar(database, QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = '%1'").arg(name)).toInt() > 0)
            continue;
        execute(database, indexStatement(name));
        report << QStringLiteral("Aggiunto l'indice %1 all'archivio %2").arg(name, archive);
    }
}

} // namespace

QString schemaText(const QString& name)
{
    // Schemas are read from the program's Qt resources, not from the disk.
    QFile file(QStringLiteral(":/schema/%1.sql").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        throw db::Error(QStringLiteral("Schema %1 non trovato").arg(name));
    return QString::fromUtf8(file.readAll());
}

void createFromSchema(const QString& databaseName, const QString& schema)
{
    db::Database database;
    database.setDatabaseName(databaseName);
    database.params() = {QStringLiteral("USER \"%1\"").arg(kUser), QStringLiteral("PASSWORD \"%1\"").arg(kPassword),
                         QStringLiteral("PAGE_SIZE 4096"), QStringLiteral("DEFAULT CHARACTER SET UTF8")};
    database.createDatabase();
    db::executeScript(database, schema);
}

QStringList initHostFolder(const QString& hostFolder, const SetupOptions& options)
{
    QStringList report;
    // The path is made absolute and given a trailing slash, so the names below are built by
    // appending.
    const QString folder = QDir(hostFolder).absolutePath() + QLatin1Char('/');
    QDir().mkpath(folder + QStringLiteral("user"));

    const QString userDatabase = folder + QStringLiteral("user/user.fdb");
    // An existing user database is used as it is, with no schema check.
    if (!QFileInfo::exists(userDatabase)) {
        createFromSchema(userDatabase, schemaText(QStringLiteral("user")));
        report << QStringLiteral("Creato il database utenti %1").arg(userDatabase);
    }

    QString archive = options.archive;
    if (archive.isEmpty()) {
        QDir().mkpath(folder + QStringLiteral("dati"));
        archive = folder + QStringLiteral("dati/archivio.fdb");
    }
    bool archiveCreated = false;
    // A server archive's existence cannot be tested with QFileInfo, so its creation is always
    // attempted and a failure is ignored; a local archive is created only when the file is
    // missing, and a failure there is rethrown.
    if (!isLocal(archive) || !QFileInfo::exists(archive)) {
        try {
            createFromSchema(archive, schemaText(QStringLiteral("archive")));
            archiveCreated = true;
            report << QStringLiteral("Creato l'archivio %1").arg(archive);
        } catch (const db::Error&) {
            // A server archive that already exists is kept as it is.
            if (isLocal(archive))
                throw;
        }
    }

    // A just-created archive already has every index from the schema, so only older archives are
    // checked.
    if (!archiveCreated)
        addMissingIndexes(archive, report);

    db::Database users;
    connect(users, userDatabase);
    const QString code = QString::number(options.user);
    if (scalar(users, QStringLiteral("SELECT COUNT(*) FROM UTENTI WHERE CODICE=") + code).toInt() == 0) {
        execute(users, QStringLiteral("INSERT INTO UTENTI (CODICE, NOMEUTENTE, PWDUTENTE, DITTA, PROFILOSICUREZZA) VALUES (")
                           + code + QStringLiteral(", ") + db::sqlQuoted(options.userName) + QStringLiteral(", NULL, ")
                           + db::sqlQuoted(options.company) + QStringLiteral(", 0)"));
        report << QStringLiteral("Creato l'utente %1 %2 della ditta %3").arg(code, options.userName, options.company);
    }
    // The company is read back from the table rather than taken from options, so for an existing
    // user the parameter key uses the company already stored.
    const QString company = scalar(users, QStringLiteral("SELECT DITTA FROM UTENTI WHERE CODICE=") + code).toString();
    const QString key = QStringLiteral("UTENTE=%1 AND INTESTAZIONE=%2 AND PARAMETRO='Archivio'")
                            .arg(code, db::sqlQuoted(company));
    if (scalar(users, QStringLiteral("SELECT COUNT(*) FROM TABTREVKAN WHERE ") + key).toInt() == 0) {
        // PROGRESSIVO is numbered per user: one more than the user's highest, or 1 when the user
        // has no rows.
        const int next = scalar(users, QStringLiteral("SELECT COALESCE(MAX(PROGRESSIVO),0)+1 FROM TABTREVKAN WHERE UTENTE=") + code).toInt();
        execute(users, QStringLiteral("INSERT INTO TABTREVKAN (UTENTE, INTESTAZIONE, PARAMETRO, VALORE, PROGRESSIVO) VALUES (%1, %2, 'Archivio', %3, %4)")
                           .arg(code, db::sqlQuoted(company), db::sqlQuoted(archive))
                           .arg(next));
        report << QStringLiteral("Parametro Archivio = %1").arg(archive);
    }
    users.close();

    if (options.demo) {
        db::Database database;
        connect(database, archive);
        // Demo data goes only into a new archive or one with no accounts, so repeating init with
        // --demo adds no duplicates.
        if (archiveCreated || scalar(database, QStringLiteral("SELECT COUNT(*) FROM VRUNCONTI")).toInt() == 0) {
            const int movements = fillDemoData(database, QDate::currentDate().year());
            report << QStringLiteral("Dati dimostrativi: %1 movimenti").arg(movements);
        }
    }
    return report;
}

int addWindowLogRow(const QString& hostFolder)
{
    db::Database users;
    connect(users, QDir(hostFolder).absolutePath() + QStringLiteral("/user/user.fdb"));
    // The new identifier is one more than the highest logged, 1 on an empty table.
    const int id = scalar(users, QStringLiteral("SELECT COALESCE(MAX(IDFINESTRA),0)+1 FROM DELVOLOGFUNZ")).toInt();
    execute(users, QStringLiteral("INSERT INTO DELVOLOGFUNZ (IDFINESTRA) VALUES (%1)").arg(id));
    return id;
}

} // namespace host

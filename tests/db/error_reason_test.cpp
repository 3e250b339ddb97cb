// The engine's common failures, each raised for real, reach the user as an
// Italian reason and never in the engine's own words.
#include "support/firebird_server.h"
#include "support/temp_database.h"

#include "db/error.h"
#include "db/field.h"
#include "db/query.h"
#include "db/transaction.h"

#include <QTemporaryDir>
#include <cerrno>
#include <ibase.h>
#include <functional>
#include <gtest/gtest.h>

namespace {

using test_support::TempDatabase;

// Words of the engine's messages that a user must never read.
const char* const kEngineWords[] = {"error", "Dynamic SQL", "SQL", "exception", "overflow", "truncation",
                                    "violation", "unknown", "unsuccessful", "metadata", "permission for",
                                    "conflict", "deadlock", "shutdown", "connection", "lock", "failed",
                                    "exists", "expected", "actual", "Table", "Column", "access"};

// Each word is searched case-sensitively, so only the listed spelling counts. Every word found is
// reported as its own failure.
void expectItalianOnly(const QString& text)
{
    for (const char* word : kEngineWords)
        EXPECT_FALSE(text.contains(QLatin1String(word), Qt::CaseSensitive)) << word << " in: " << text.toStdString();
}

// The error `action` throws; fails the test when it throws none.
db::Error raised(const std::function<void()>& action)
{
    try {
        action();
    } catch (const db::Error& error) {
        return error;
    }
    // This is reached only when action returns normally. An empty error is returned so the caller
    // can go on and report its own mismatches.
    ADD_FAILURE() << "no error";
    return db::Error(QString());
}

// Runs sql on the given database and transaction. The transaction is started only when none is
// active, so the statements of one case share it.
void run(db::Database& database, db::Transaction& transaction, const QString& sql)
{
    db::Query query;
    query.setDatabase(&database);
    query.setTransaction(&transaction);
    query.sql() << sql;
    if (!transaction.inTransaction())
        transaction.startTransaction();
    query.execSQL();
}

class EngineFailures : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets a fresh archive with the single row ID 1, which the update and
        // duplicate-key cases rely on.
        t.exec(QStringLiteral("CREATE TABLE MOVIMENTI (ID INTEGER NOT NULL PRIMARY KEY, DESCRIZIONE VARCHAR(10),"
                              " IMPORTO NUMERIC(15,2))"));
        t.exec(QStringLiteral("INSERT INTO MOVIMENTI VALUES (1, 'uno', 1)"));
    }

    // Sends statements through run, on the fixture's database and its own transaction.
    void exec(const QString& sql) { run(t.database, *t.transaction, sql); }

    // A second connection to the same archive, as `user`.
    std::unique_ptr<db::Database> other(const QString& user = QLatin1String(test_support::kUser))
    {
        // The second Database opens the same file under the given login. The caller owns it and
        // must keep it alive while its transactions exist.
        auto database = std::make_unique<db::Database>();
        database->setDatabaseName(t.path);
        database->params() = test_support::loginParams(user);
        database->open();
        return database;
    }

    TempDatabase t;
};

TEST_F(EngineFailures, EachIsToldInItalian)
{
    struct Case {
        const char* what;
        std::function<void()> action;
        const char* reason; // the start of what the user reads
    };
    // These are declared outside the cases so an action's second connection lives until its error
    // has been read. They are reset after each case.
    std::unique_ptr<db::Database> altro;
    std::unique_ptr<db::Transaction> altraTransazione;
    const Case cases[] = {
        {"text too long", [&] { exec(QStringLiteral("UPDATE MOVIMENTI SET DESCRIZIONE='troppo lunga' WHERE ID=1")); },
         "Il testo è troppo lungo per il campo (al massimo 10 caratteri, ne sono stati scritti 12)."},
        {"number out of range", [&] { exec(QStringLiteral("UPDATE MOVIMENTI SET IMPORTO=1e20 WHERE ID=1")); },
         "Il numero è fuori dall'intervallo ammesso dal campo."},
        {"duplicate key", [&] { exec(QStringLiteral("INSERT INTO MOVIMENTI VALUES (1, 'due', 2)")); },
         "Esiste già una riga con la stessa chiave nella tabella MOVIMENTI."},
        {"missing table", [&] { exec(QStringLiteral("DELETE FROM NESSUNA")); },
         "La tabella NESSUNA non esiste nell'archivio."},
        {"missing field", [&] { exec(QStringLiteral("UPDATE MOVIMENTI SET NESSUNO=1")); },
         "Il campo NESSUNO non esiste nell'archivio."},
        {"existing table", [&] { exec(QStringLiteral("CREATE TABLE MOVIMENTI (X INTEGER)")); },
         "La tabella MOVIMENTI esiste già nell'archivio."},
        {"value of another type", [&] { exec(QStringLiteral("UPDATE MOVIMENTI SET IMPORTO='12,5' WHERE ID=1")); },
         "Il valore \"12,5\" non è del tipo del campo a cui è destinato (numero, data o testo)."},
        {"division by zero", [&] { exec(QStringLiteral("UPDATE MOVIMENTI SET IMPORTO=IMPORTO/0 WHERE ID=1")); },
         "Il calcolo divide per zero."},
        {"syntax", [&] { exec(QStringLiteral("UPDATE MOVIMENTI SET IMPORTO=(1 WHERE ID=1")); },
         "L'istruzione inviata all'archivio non è scritta correttamente."},
        {"no permission",
         [&] {
             // A second connection under another user, for which the delete is expected to be
             // refused.
             altro = other(QStringLiteral("ESTRANEO"));
             altraTransazione = std::make_unique<db::Transaction>(altro.get());
             run(*altro, *altraTransazione, QStringLiteral("DELETE FROM MOVIMENTI"));
         },
         "L'utente non ha il permesso di accedere a MOVIMENTI."},
        {"lock conflict",
         [&] {
             altro = other();
             altraTransazione = std::make_unique<db::Transaction>(altro.get());
             // Concurrency with nowait makes a conflicting update fail at once instead of waiting
             // for the other transaction.
             altraTransazione->params() = {QStringLiteral("isc_tpb_concurrency"), QStringLiteral("isc_tpb_nowait")};
             run(*altro, *altraTransazione, QStringLiteral("UPDATE MOVIMENTI SET IMPORTO=2 WHERE ID=1"));
             // The params are set before exec starts the fixture's transaction. This works because
             // the loop's rollback left none active, and run starts one only then. The second
             // update then meets the first one's uncommitted change on row 1.
             t.transaction->params() = {QStringLiteral("isc_tpb_concurrency"), QStringLiteral("isc_tpb_nowait")};
             exec(QStringLiteral("UPDATE MOVIMENTI SET IMPORTO=3 WHERE ID=1"));
         },
         "I dati sono in uso da parte di un altro utente o di un'altra sessione di lavoro."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case begins with no fixture transaction active, so the next statement starts a new
        // one with the current params.
        if (t.transaction->inTransaction())
            t.transaction->rollback();
        const db::Error error = raised(c.action);
        const QString text = db::userText(error);
        // The reason must equal the expected Italian text exactly. The engine's own message is
        // printed only to explain a mismatch.
        EXPECT_EQ(text, QString::fromUtf8(c.reason)) << "engine: " << error.message().toStdString();
        expectItalianOnly(text);
        // The transaction is reset before its database, so it never outlives the connection it
        // belongs to.
        altraTransazione.reset();
        altro.reset();
    }
}

// Another session ends this one's attachment, as an administrator or a
// server going down does: the next statement finds the connection gone.
void expectLostConnection(db::Database& victim, db::Database& administrator)
{
    db::Transaction transaction(&victim);
    db::Query id;
    id.setDatabase(&victim);
    id.setTransaction(&transaction);
    id.sql() << QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE");
    // The victim's attachment id is read and committed first. The later open then starts a new
    // transaction on the attachment that has been ended by then.
    transaction.startTransaction();
    id.open();
    const QString attachment = id.field(0)->asString();
    id.close();
    transaction.commit();

    db::Transaction kill(&administrator);
    // Deleting the victim's row from MON$ATTACHMENTS ends that attachment. The administrator
    // commits so the deletion takes effect.
    run(administrator, kill, QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID=") + attachment);
    kill.commit();

    // The failure is expected at the victim's first use after the kill, whether it comes at
    // starting the transaction or at opening the query.
    const db::Error error = raised([&] {
        transaction.startTransaction();
        id.open();
    });
    const QString text = db::userText(error);
    EXPECT_EQ(text, QStringLiteral("La connessione all'archivio si è interrotta.")) << error.message().toStdString();
    expectItalianOnly(text);
}

// Here the victim is a second embedded attachment, and the fixture's own connection ends it.
TEST_F(EngineFailures, LostEmbeddedConnection)
{
    auto victim = other();
    expectLostConnection(*victim, t.database);
}

TEST(ServerFailures, LostConnection)
{
    test_support::FirebirdServer server;
    // The same check over a server connection. The test stops with the server's error if the
    // server did not start.
    ASSERT_TRUE(server.running()) << server.error().toStdString();
    const QString name = server.databaseName(server.dataFolder() + QStringLiteral("perdita.fdb"));
    test_support::createDatabase(name, QString());
    db::Database victim;
    db::Database administrator;
    test_support::openDatabase(victim, name);
    test_support::openDatabase(administrator, name);
    expectLostConnection(victim, administrator);
}

// A full disk cannot be made here for real: the status the engine gives for
// a write that found no space (its codes and the system's error number).
TEST(ErrorReason, FullDisk)
{
    // The error is built from a message, two codes and a status vector. The vector holds the I/O
    // error with its operation and file, then the write error carrying ENOSPC as the system error
    // number.
    const db::Error full(QStringLiteral("I/O error during \"write\" operation for file \"/x.fdb\"\n"
                                        "-Error while trying to write to file\n-No space left on device"),
                         -902, isc_io_error,
                         {{isc_io_error, {QStringLiteral("write"), QStringLiteral("/x.fdb")}, {}},
                          {isc_io_write_err, {}, {}, ENOSPC}});
    const QString text = db::userText(full);
    EXPECT_EQ(text, QStringLiteral("Il disco dell'archivio è pieno: liberare spazio e riprovare."));
    expectItalianOnly(text);
}

// The data layer's own errors are already written for the user.
TEST(ErrorReason, OwnErrorsAreShownAsTheyAre)
{
    // Built from text alone, the error carries no engine status, so userText must give the text
    // back unchanged.
    const db::Error own(QStringLiteral("La transazione non è attiva"));
    EXPECT_FALSE(own.fromEngine());
    EXPECT_EQ(db::userText(own), QStringLiteral("La transazione non è attiva"));
}

} // namespace

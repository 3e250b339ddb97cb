/*
 * Tests the environment's record-editing helpers and its loading of external libraries against a
 * real archive. RecordEditing binds a db::Table to the environment's database and transaction, and
 * uses a QPushButton whose "Tag" property and icon colour show pending changes: 1 and red after an
 * uncommitted post or edit, 0 and green once changes are committed or dropped. A second connection
 * to the archive, opened on first use, reads committed data the way another session would. Each
 * test queues the message boxes it expects on script, with the answer to give, before calling the
 * env helper. Libraries copies built test plugins into the host folder, loads each one itself, and
 * reads the plugin's exported variables to see how the environment called it.
 */
#include "environment_fixture.h"

#include "db/error.h"
#include "db/table.h"
#include "os/library.h"
#include "support/other_session.h"

#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <optional>

using ui::MessageKind;

namespace {

// The same name is used in the SQL below and passed to the env helpers that take a table name.
const QString kTabella = QStringLiteral("PROVA");
const QString kCancellare = QStringLiteral("Conferma la cacellazione del record?");
const QString kGiaCancellato =
    QStringLiteral("Questo record è già stato cancellato da un altro utente in un'altra sessione di lavoro");
const QString kCancellazioneImpossibile =
    QStringLiteral("Impossibile cancellare questo record, altri utenti stanno lavorando su questo record.");
const QString kRecordBloccato = QStringLiteral(
    "Attenzione: altri utenti stanno lavorando su questo record. Provare ad aggiornare la griglia. Nel caso "
    "in cui questo messaggio riapparisse, provare ad editare il record in un secondo momento.");
const QString kAnnullare = QStringLiteral("Conferma l'annullamento delle modifiche apportate?");
const QString kSalvare = QStringLiteral("Salvare le modifiche apportate?");
const QString kSalvarePrimaDiAggiornare = QStringLiteral(
    "Attenzione: sono state fatte delle modifiche che non sono state ancora salvate. Prima di aggiornare "
    "la griglia si desidera salvare gli aggiornamenti?");
const QString kAzzerare = QStringLiteral("Confermare l'azzeramento della tabella?");

} // namespace

// A small table edited in place through the protocol, as a form would:
// a db::Table in the archive's transaction, a save button, and the lock
// write as the table's before-edit handler.
class RecordEditing : public EnvironmentTest {
protected:
    void SetUp() override
    {
        EnvironmentTest::SetUp();
        host.writeGrafica();
        // The table and generator are created through the separate connection, and newSnapshot
        // runs before the table is bound to the environment's transaction.
        archivio().execute(QStringLiteral("CREATE TABLE PROVA (ID INTEGER NOT NULL, NOME VARCHAR(30),"
                                          " CONSTRAINT PK_PROVA PRIMARY KEY (ID))"));
        archivio().execute(QStringLiteral("CREATE GENERATOR GEN_PROVA"));
        newSnapshot();
        tabella.setDatabase(&env->IBDatabase1);
        tabella.setTransaction(&env->IBTransaction1);
        tabella.setTableName(kTabella);
        // Every edit on tabella runs the environment's lock write with the save button. A refused
        // lock cancels the edit, as EditOfARecordHeldElsewhereIsCancelled shows, and a granted
        // lock turns the button to tag 1 and red.
        tabella.beforeEdit = [this](db::DataSet& dataSet) {
            env->EventoBeforeEditDataSet(&dataSet, &salva, kTabella);
        };
        // Puts the button in the saved state (tag 0) that every test starts from.
        env->SegnaSalvato(&salva);
    }

    void TearDown() override
    {
        // The table points at env's database and transaction, so it is closed before the base
        // class tears the fixture down.
        tabella.close();
        EnvironmentTest::TearDown();
    }

    // The connection is opened on first use and reused afterwards. A test that never reads the
    // archive opens none.
    test_support::TestConnection& archivio()
    {
        if (!connection_)
            connection_.emplace(host.archive());
        return *connection_;
    }

    void addRows(std::initializer_list<int> ids)
    {
        // Each row gets the name "riga <id>", so id 3 becomes 'riga 3'. Rows go in through the
        // separate connection, not through tabella.
        for (const int id : ids)
            archivio().execute(QStringLiteral("INSERT INTO PROVA VALUES (%1, 'riga %1')").arg(id));
    }

    // The committed keys, as another session sees them.
    QList<int> storedKeys()
    {
        QList<int> keys;
        // Ordered by ID, so tests can compare the whole list, for example {1, 7, 8}.
        for (const QVariantList& row : archivio().rows(QStringLiteral("SELECT ID FROM PROVA ORDER BY ID")))
            keys << row.first().toInt();
        return keys;
    }

    QString storedName(int id)
    {
        return archivio().value(QStringLiteral("SELECT NOME FROM PROVA WHERE ID=%1").arg(id)).toString();
    }

    void goTo(int id)
    {
        // The table is opened only when needed, so rows added before the first goTo are part of
        // the first read.
        if (!tabella.active())
            tabella.open();
        // An ASSERT inside a void helper returns only from the helper. The calling test goes on,
        // with the failure recorded.
        ASSERT_TRUE(tabella.locate(QStringLiteral("ID"), {id}));
    }

    // Changes the name of a record and posts it, uncommitted.
    void rename(int id, const QString& name)
    {
        goTo(id);
        ASSERT_TRUE(tabella.edit());
        tabella.fieldByName(QStringLiteral("NOME"))->setValue(name);
        // The post is not committed, so the change stays pending and the button shows tag 1.
        tabella.post();
    }

    // 0 means saved and 1 means changes are pending, as the tests check.
    int tag() const { return salva.property("Tag").toInt(); }
    // Samples the centre pixel (4,4) of an 8x8 render of the button icon, so the colour check does
    // not depend on the icon's own size.
    QColor glyph() const { return salva.icon().pixmap(QSize(8, 8)).toImage().pixelColor(4, 4); }

    db::Table tabella;
    QPushButton salva;
    // Starts at kNoBookmark and is handed to each env helper along with valido.
    db::Bookmark bookmark = db::kNoBookmark;
    bool valido = false;

private:
    std::optional<test_support::TestConnection> connection_;
};

TEST_F(RecordEditing, NewKeysAreCommittedFromTheCommittedState)
{
    tabella.open();
    env->NuovoIntSuMax(&tabella, bookmark, kTabella, &salva, valido);
    // With no committed rows, the max-based key starts at 1.
    EXPECT_EQ(storedKeys(), QList<int>{1}) << "an empty table starts at 1";
    EXPECT_EQ(tabella.field(0)->asInteger(), 1) << "the new record is current";
    EXPECT_EQ(tag(), 0);
    EXPECT_EQ(glyph(), QColor(Qt::green));

    // Row 7 is committed by the separate connection. The next key is still 8, so the max is taken
    // from committed rows and not from tabella's older view, which holds only 1.
    addRows({7}); // by another session, after our snapshot began
    env->NuovoIntSuMax(&tabella, bookmark, kTabella, &salva, valido);
    EXPECT_EQ(storedKeys(), (QList<int>{1, 7, 8}));

    // One past the highest key 8 gives 9.
    env->NuovoIntSuLast(&tabella, bookmark, &salva, valido);
    EXPECT_EQ(storedKeys(), (QList<int>{1, 7, 8, 9}));

    // With the generator set to 20 the key is 21. It comes from the generator's next value, not
    // from max+1, which would be 10.
    archivio().execute(QStringLiteral("SET GENERATOR GEN_PROVA TO 20"));
    env->NuovoIntSuGenSQL(&tabella, bookmark, QStringLiteral("GEN_PROVA"), kTabella, &salva, valido);
    EXPECT_EQ(storedKeys(), (QList<int>{1, 7, 8, 9, 21}));
    EXPECT_EQ(tabella.field(0)->asInteger(), 1) << "back on the first record";
}

TEST_F(RecordEditing, GeneratorKeyStaysUncommittedUntilSaved)
{
    tabella.open();
    archivio().execute(QStringLiteral("SET GENERATOR GEN_PROVA TO 4"));
    // The key comes from the generator (4 becomes 5) and the record is posted but not committed.
    // Nothing is stored yet and the button goes to tag 1, red.
    env->NuovoIntSuGeneratore(&tabella, bookmark, QStringLiteral("GEN_PROVA"), &salva, valido);
    EXPECT_EQ(tabella.field(0)->asInteger(), 5);
    EXPECT_EQ(tabella.state(), db::DataSet::State::Browse) << "posted";
    EXPECT_TRUE(storedKeys().isEmpty());
    EXPECT_EQ(tag(), 1);
    EXPECT_EQ(glyph(), QColor(Qt::red));

    // Committing the transaction stores key 5 and returns the button to tag 0.
    env->ChiudiTransazione(&tabella, bookmark, &salva, valido);
    EXPECT_EQ(storedKeys(), QList<int>{5});
    EXPECT_EQ(tag(), 0);
}

TEST_F(RecordEditing, RefreshReturnsToTheBookmarkAndSeesOtherSessions)
{
    addRows({1, 2, 3});
    goTo(3);
    bookmark = tabella.bookmark();
    archivio().execute(QStringLiteral("UPDATE PROVA SET NOME='cambiato' WHERE ID=3"));

    // With true, the refresh returns to the bookmarked record 3 and re-reads the name that the
    // other connection changed.
    env->AggiornaTabella(&tabella, bookmark, true);
    EXPECT_EQ(tabella.field(0)->asInteger(), 3);
    EXPECT_EQ(tabella.fieldByName(QStringLiteral("NOME"))->asString(), QStringLiteral("cambiato"));

    env->AggiornaTabella(&tabella, bookmark, false);
    EXPECT_EQ(tabella.field(0)->asInteger(), 1) << "no valid bookmark: the first record";
}

TEST_F(RecordEditing, DeleteAsksAndCommits)
{
    addRows({1, 2, 3});
    goTo(2);
    // Answering No to the confirmation deletes nothing and the helper returns false.
    script.expectMessage(kCancellare, MessageKind::Confirmation, ui::mrNo);
    EXPECT_FALSE(env->Elimina(&tabella, bookmark, &salva, valido));
    EXPECT_EQ(storedKeys(), (QList<int>{1, 2, 3}));

    script.expectMessage(kCancellare, MessageKind::Confirmation, ui::mrYes);
    // Answering Yes deletes row 2 and commits it. The table stays open with the remaining 2
    // records.
    EXPECT_TRUE(env->Elimina(&tabella, bookmark, &salva, valido));
    EXPECT_EQ(storedKeys(), (QList<int>{1, 3}));
    EXPECT_TRUE(tabella.active());
    EXPECT_EQ(tabella.recordCount(), 2);
}

TEST_F(RecordEditing, DeleteOfARecordGoneMeanwhileWarnsAndDeletesNothing)
{
    addRows({1, 2, 3});
    goTo(2);
    // The row disappears from the archive while tabella still shows it as current.
    archivio().execute(QStringLiteral("DELETE FROM PROVA WHERE ID=2"));

    // After the Yes comes a warning, the helper returns false, and only the other session's delete
    // is seen.
    script.expectMessage(kCancellare, MessageKind::Confirmation, ui::mrYes)
        .expectMessage(kGiaCancellato, MessageKind::Warning);
    EXPECT_FALSE(env->Elimina(&tabella, bookmark, &salva, valido));
    EXPECT_EQ(storedKeys(), (QList<int>{1, 3}));
}

TEST_F(RecordEditing, DeleteOfALockedRecordWarns)
{
    addRows({1, 2});
    goTo(2);
    test_support::OtherSession other(archivePath);
    // The uncommitted update made in the other session is what makes row 2 locked for the delete
    // below.
    other.execute(QStringLiteral("UPDATE PROVA SET NOME='altrove' WHERE ID=2"));

    script.expectMessage(kCancellare, MessageKind::Confirmation, ui::mrYes)
        .expectMessage(kCancellazioneImpossibile, MessageKind::Warning);
    EXPECT_FALSE(env->Elimina(&tabella, bookmark, &salva, valido));
}

TEST_F(RecordEditing, DeleteInAnEmptyTableSaysSo)
{
    addRows({1});
    tabella.open();
    // The rows are gone after the open. The helper reports the empty table with an information
    // message and asks no confirmation.
    archivio().execute(QStringLiteral("DELETE FROM PROVA"));
    script.expectMessage(QStringLiteral("La tabella è vuota"), MessageKind::Information);
    EXPECT_FALSE(env->Elimina(&tabella, bookmark, &salva, valido));
}

TEST_F(RecordEditing, EditOfARecordHeldElsewhereIsCancelled)
{
    addRows({1, 2});
    test_support::OtherSession other(archivePath);
    // The other session's update holds row 2, so the before-edit lock write on it fails.
    other.execute(QStringLiteral("UPDATE PROVA SET NOME='altrove' WHERE ID=2"));

    goTo(2);
    // The failed lock shows this warning, cancels the edit back to Browse, and leaves the button
    // at tag 0.
    script.expectMessage(kRecordBloccato, MessageKind::Warning);
    EXPECT_FALSE(tabella.edit());
    EXPECT_EQ(tabella.state(), db::DataSet::State::Browse);
    EXPECT_EQ(tag(), 0);

    goTo(1);
    EXPECT_TRUE(tabella.edit());
    EXPECT_EQ(tag(), 1);
    EXPECT_EQ(glyph(), QColor(Qt::red));
    // While record 1 is in edit here, its lock makes the other session's update fail.
    EXPECT_THROW(other.execute(QStringLiteral("UPDATE PROVA SET NOME='altrove' WHERE ID=1")), db::Error)
        << "the edit holds the record's lock";
}

TEST_F(RecordEditing, UndoDropsPendingChangesOnlyWhenConfirmed)
{
    addRows({1});
    tabella.open();
    env->Annulla(&tabella, bookmark, &salva, valido); // nothing pending: no question

    // rename posts without committing, so the Annulla calls below have pending changes to ask
    // about.
    rename(1, QStringLiteral("nuovo"));
    script.expectMessage(kAnnullare, MessageKind::Confirmation, ui::mrNo);
    // Answering No keeps the posted name and the tag 1.
    env->Annulla(&tabella, bookmark, &salva, valido);
    EXPECT_EQ(tag(), 1);
    EXPECT_EQ(tabella.fieldByName(QStringLiteral("NOME"))->asString(), QStringLiteral("nuovo"));

    script.expectMessage(kAnnullare, MessageKind::Confirmation, ui::mrYes);
    // Answering Yes drops the change: the table shows the old name again and the button returns to
    // green, tag 0.
    env->Annulla(&tabella, bookmark, &salva, valido);
    EXPECT_EQ(tag(), 0);
    EXPECT_EQ(glyph(), QColor(Qt::green));
    EXPECT_EQ(tabella.fieldByName(QStringLiteral("NOME"))->asString(), QStringLiteral("riga 1"));
    newSnapshot();
    // The archive still holds the old name, so the dropped post never reached it.
    EXPECT_EQ(storedName(1), QStringLiteral("riga 1"));
}

TEST_F(RecordEditing, ClosingKeepsOrDropsChangesAsAnswered)
{
    addRows({1});
    rename(1, QStringLiteral("tenuto"));
    // Answering Yes commits the pending rename when closing.
    script.expectMessage(kSalvare, MessageKind::Confirmation, ui::mrYes);
    env->Chiudi(&tabella, &salva);
    newSnapshot();
    EXPECT_EQ(storedName(1), QStringLiteral("tenuto"));

    rename(1, QStringLiteral("scartato"));
    // Answering No drops the second rename, and the archive keeps the earlier committed name.
    script.expectMessage(kSalvare, MessageKind::Confirmation, ui::mrNo);
    env->Chiudi(&tabella, &salva);
    newSnapshot();
    EXPECT_EQ(storedName(1), QStringLiteral("tenuto"));
}

TEST_F(RecordEditing, RefreshButtonSavesOrDropsAsAnswered)
{
    addRows({1});
    goTo(1);
    // The edit is left unposted, so the table is still in edit when the refresh button helper
    // runs.
    ASSERT_TRUE(tabella.edit());
    tabella.fieldByName(QStringLiteral("NOME"))->setValue(QStringLiteral("salvato"));
    script.expectMessage(kSalvarePrimaDiAggiornare, MessageKind::Confirmation, ui::mrYes);
    env->AggiornamentoDaPulsante(&tabella, bookmark, &salva, valido);
    // Yes posts and commits before the refresh, so the separate connection sees the new name.
    EXPECT_EQ(storedName(1), QStringLiteral("salvato"));
    EXPECT_EQ(tag(), 0);

    goTo(1);
    ASSERT_TRUE(tabella.edit());
    tabella.fieldByName(QStringLiteral("NOME"))->setValue(QStringLiteral("perso"));
    script.expectMessage(kSalvarePrimaDiAggiornare, MessageKind::Confirmation, ui::mrNo);
    env->AggiornamentoDaPulsante(&tabella, bookmark, &salva, valido);
    // No drops the unposted edit: both the archive and the re-read table keep "salvato".
    EXPECT_EQ(storedName(1), QStringLiteral("salvato"));
    EXPECT_EQ(tabella.fieldByName(QStringLiteral("NOME"))->asString(), QStringLiteral("salvato"));
    EXPECT_EQ(tag(), 0);

    addRows({2});
    // Nothing is pending, so there is no question, but the table is still read again and picks up
    // row 2.
    env->AggiornamentoDaPulsante(&tabella, bookmark, &salva, valido); // nothing pending: no question
    EXPECT_EQ(tabella.recordCount(), 2) << "read again";
}

TEST_F(RecordEditing, ClearingEmptiesTheTableWhenConfirmed)
{
    addRows({1, 2});
    tabella.open();
    // Answering No keeps both rows.
    script.expectMessage(kAzzerare, MessageKind::Confirmation, ui::mrNo);
    env->Azzera(&tabella, bookmark, kTabella, &salva, valido);
    EXPECT_EQ(storedKeys(), (QList<int>{1, 2}));

    script.expectMessage(kAzzerare, MessageKind::Confirmation, ui::mrYes);
    // Answering Yes empties the table in the archive, and the dataset stays active but empty.
    env->Azzera(&tabella, bookmark, kTabella, &salva, valido);
    EXPECT_TRUE(storedKeys().isEmpty());
    EXPECT_TRUE(tabella.active());
    EXPECT_TRUE(tabella.isEmpty());
    tabella.close();

    addRows({3});
    // A query dataset bound only to the database, with the table to clear named separately.
    db::Query query;
    query.setDatabase(&env->IBDatabase1);
    query.setSql({QStringLiteral("SELECT * FROM PROVA")});
    query.open();
    script.expectMessage(kAzzerare, MessageKind::Confirmation, ui::mrYes)
        .expectMessage(QStringLiteral("Impossibile azzerare la tabella!"), MessageKind::Plain);
    env->Azzera(&query, bookmark, QStringLiteral("ASSENTE"), &salva, valido);
    EXPECT_EQ(storedKeys(), QList<int>{3});

    script.expectMessage(kAzzerare, MessageKind::Confirmation, ui::mrYes);
    // With the right table name the query's table is emptied and the query's dataset shows no
    // rows.
    env->Azzera(&query, bookmark, kTabella, &salva, valido);
    EXPECT_TRUE(storedKeys().isEmpty());
    EXPECT_TRUE(query.isEmpty());
    query.close();
}

// The libraries the environment loads by name are copied into the host
// folder; the test keeps its own handle on a library so that what the
// library recorded can still be read after the environment unloads it.
class Libraries : public EnvironmentTest {
protected:
    void install(const QString& variant, const QString& file)
    {
        ASSERT_TRUE(QFile::copy(QStringLiteral(VRUNDA_ENV_PLUGIN_DIR) + variant + QLatin1Char('/') + file,
                                host.filePath(file)));
    }

    // Returns a reference into the loaded library's memory, so a read made after a later call sees
    // the value that call left there.
    template <typename T>
    T& recorded(const os::Library& library, const char* name)
    {
        // If the symbol is missing, a failure is recorded and this default value, one per T, is
        // returned, so the expectation still runs without dereferencing null.
        static T missing{};
        void* address = library.symbol(name);
        if (!address) {
            ADD_FAILURE() << "the test library has no " << name;
            return missing;
        }
        return *static_cast<T*>(address);
    }
};

TEST_F(Libraries, FunctionIsCalledWithTheInteger)
{
    // The file is installed under the platform's library name, and both the test and the
    // environment load it as VrundaFunzX.dll.
    install(QStringLiteral("complete"), QStringLiteral("libVrundaFunzX.so"));
    os::Library held;
    ASSERT_TRUE(held.load(QStringLiteral("VrundaFunzX.dll")));

    // Registra stores 508 and counts one call.
    env->AvviaFunzXDll(QStringLiteral("VrundaFunzX.dll"), QStringLiteral("Registra"), 508);
    EXPECT_EQ(recorded<qint32>(held, "funzxUltimoValore"), 508);
    EXPECT_EQ(recorded<int>(held, "funzxChiamate"), 1);

    // An unknown function and an unknown library each leave the count unchanged and need no queued
    // message.
    env->AvviaFunzXDll(QStringLiteral("VrundaFunzX.dll"), QStringLiteral("Assente"), 1);
    env->AvviaFunzXDll(QStringLiteral("Nessuna.dll"), QStringLiteral("Registra"), 1);
    EXPECT_EQ(recorded<int>(held, "funzxChiamate"), 1) << "nothing called, nothing shown";
}

TEST_F(Libraries, PrintHandsTheDataSetAndTheEnvironmentToDovrel)
{
    install(QStringLiteral("complete"), QStringLiteral("libDovrel.so"));
    os::Library held;
    ASSERT_TRUE(held.load(QStringLiteral("Dovrel")));
    // Creates the TitoloStampa setting first. LanciaStampaConDll writes the title only into a
    // setting that already exists, as the NomeReport check below shows.
    env->Inserisci(QStringLiteral("TRK"), QStringLiteral("TitoloStampa"), QString(), QString(), QString(),
                   QString(), QString(), QString(), QStringLiteral("1"));

    db::Query query;
    query.setDatabase(&env->IBDatabase1);
    query.setSql({QStringLiteral("SELECT * FROM VRUNCONTI")});
    // With a query the entry point ShowDovrel11FormD is called. The dataset and the environment
    // are passed as the same pointers the test holds.
    env->LanciaStampaConDll(QStringLiteral("Conti"), QStringLiteral("conti.lst"), &query);
    EXPECT_STREQ(recorded<const char*>(held, "dovrelChiamata"), "ShowDovrel11FormD");
    EXPECT_EQ(recorded<void*>(held, "dovrelDataSet"), &query);
    EXPECT_EQ(recorded<void*>(held, "dovrelAmbiente"), env.get());
    EXPECT_EQ(env->GetV(QStringLiteral("TitoloStampa")), QStringLiteral("Conti"));
    EXPECT_TRUE(env->GetV(QStringLiteral("NomeReport")).isEmpty()) << "no such setting: none is made";

    db::Table table;
    table.setDatabase(&env->IBDatabase1);
    table.setTableName(QStringLiteral("VRUNCONTI"));
    // With a table the entry point is ShowDovrel11MemFormD.
    env->LanciaStampaConDll(QStringLiteral("Tabella"), QString(), &table);
    EXPECT_STREQ(recorded<const char*>(held, "dovrelChiamata"), "ShowDovrel11MemFormD");
    EXPECT_EQ(recorded<void*>(held, "dovrelDataSet"), &table);
}

TEST_F(Libraries, PrintIsSilentWithoutTheLibraryAndReportsAMissingEntryPoint)
{
    db::Table table;
    table.setDatabase(&env->IBDatabase1);
    table.setTableName(QStringLiteral("VRUNCONTI"));
    // Without the library installed, printing shows nothing at all.
    env->LanciaStampaConDll(QString(), QString(), &table);
    EXPECT_TRUE(script.messages().empty());

    // The "incompleto" build lacks an entry point that the environment looks up, and an error
    // message is expected.
    install(QStringLiteral("incompleto"), QStringLiteral("libDovrel.so"));
    script.expectMessage(QStringLiteral("Errore nell'accesso alla DLL Dovrel delle stampe"), MessageKind::Error);
    env->LanciaStampaConDll(QString(), QString(), &table);
}

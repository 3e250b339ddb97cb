/*
 * Tests the environment's settings in two places. The in-memory table MemTabX is read and written
 * by setting name through GetV/SetV for text and GetM/SetM for memo, and gets new rows from
 * Inserisci. The TABX table in the archive is written either by name, per user or shared, or by a
 * key of project, situation and name; its rows can be merged into memory or loaded one at a time.
 * Across the TABX paths checked here, an apostrophe is stored as an acute accent and an empty
 * value as NULL. Write failures either only return false or are reported with an error message.
 */
#include "environment_fixture.h"

#include <QDate>

using Settings = EnvironmentTest;

TEST_F(Settings, InMemorySettingsByName)
{
    EXPECT_TRUE(env->GetV(QStringLiteral("Mai")).isEmpty());
    // SetV on a name that does not exist returns false and adds no row.
    const int rows = env->MemTabX.recordCount();
    EXPECT_FALSE(env->SetV(QStringLiteral("Mai"), QStringLiteral("x")));
    EXPECT_EQ(env->MemTabX.recordCount(), rows);

    // The fixture's Archivio setting holds the archive path.
    EXPECT_EQ(env->GetV(QStringLiteral("Archivio")), archivePath);
    env->Inserisci(QStringLiteral("TRK"), QStringLiteral("Archivio"), QString(), QStringLiteral("secondo"),
                   QString(), QString(), QString(), QString(), QString());
    EXPECT_EQ(env->GetV(QStringLiteral("Archivio")), archivePath) << "the first row with the name wins";
    EXPECT_TRUE(env->GetV(QStringLiteral("archivio")).isEmpty()) << "names are case-sensitive";

    // Argument positions three to eight are number, text, date, memo, level 1 and level 2, as the
    // field checks below show. The date is day first, so "05/03/2024" becomes 5 March 2024, and an
    // empty level stays NULL.
    env->Inserisci(QStringLiteral("TRK"), QStringLiteral("Note"), QStringLiteral("42"), QString(),
                   QStringLiteral("05/03/2024"), QStringLiteral("lungo"), QStringLiteral("1"), QString(), QString());
    // Text and memo of a setting are written separately, and each read returns only its own field.
    EXPECT_TRUE(env->SetV(QStringLiteral("Note"), QStringLiteral("breve")));
    EXPECT_TRUE(env->SetM(QStringLiteral("Note"), QStringLiteral("molto lungo")));
    EXPECT_EQ(env->GetV(QStringLiteral("Note")), QStringLiteral("breve"));
    EXPECT_EQ(env->GetM(QStringLiteral("Note")), QStringLiteral("molto lungo"));
    ASSERT_TRUE(env->MemTabX.locate(QStringLiteral("Nome"), {QStringLiteral("Note")}));
    EXPECT_EQ(env->MemTabX.fieldByName(QStringLiteral("Numero"))->asLargeInt(), 42);
    EXPECT_EQ(env->MemTabX.fieldByName(QStringLiteral("Data"))->asDate(), QDate(2024, 3, 5));
    EXPECT_TRUE(env->MemTabX.fieldByName(QStringLiteral("Livello2"))->isNull());
}

TEST_F(Settings, TabxByNameInsertsThenUpdatesTheSameRow)
{
    auto archive = host.archive();
    // The first write by name with true (per user) inserts one row for user 1, with no project.
    EXPECT_TRUE(env->SettaValoreTabX(QStringLiteral("ModoAperturaGrigliaVrunda"), QStringLiteral("1"), true));
    auto rows = archive.rows(QStringLiteral("SELECT CODICE, TESTO, UTENTE, CODPROGETTO FROM TABX"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0].toLongLong(), 1) << "CODICE from CODICETABXCOUNTER";
    EXPECT_EQ(rows[0][1].toString(), QStringLiteral("1"));
    EXPECT_EQ(rows[0][2].toLongLong(), 1);
    EXPECT_FALSE(rows[0][3].isValid());

    // A second write to the same name updates that row: there is still one row, with CODICE 1.
    EXPECT_TRUE(env->SettaValoreTabX(QStringLiteral("ModoAperturaGrigliaVrunda"), QStringLiteral("0"), true));
    rows = archive.rows(QStringLiteral("SELECT CODICE, TESTO FROM TABX"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0].toLongLong(), 1);
    EXPECT_EQ(env->ValoreTabX(QStringLiteral("ModoAperturaGrigliaVrunda"), true), QStringLiteral("0"));

    // Shared settings have no user; a quote becomes the acute accent.
    EXPECT_TRUE(env->SettaValoreTabX(QStringLiteral("Condiviso"), QStringLiteral("l'acqua"), false));
    // A shared setting has a NULL UTENTE.
    EXPECT_FALSE(archive.value(QStringLiteral("SELECT UTENTE FROM TABX WHERE NOME='Condiviso'")).isValid());
    EXPECT_EQ(env->ValoreTabX(QStringLiteral("Condiviso"), false), QStringLiteral("l\u00B4acqua"));
    EXPECT_TRUE(env->SettaValoreMTabX(QStringLiteral("Condiviso"), QStringLiteral("d'uso"), false));
    EXPECT_EQ(env->ValoreMTabX(QStringLiteral("Condiviso"), false), QStringLiteral("d\u00B4uso"));

    // An empty value is stored as NULL on insert.
    EXPECT_TRUE(env->SettaValoreTabX(QStringLiteral("Vuoto"), QString(), true));
    EXPECT_FALSE(archive.value(QStringLiteral("SELECT TESTO FROM TABX WHERE NOME='Vuoto'")).isValid());
    // The row exists with a NULL TESTO.
    EXPECT_EQ(archive.value(QStringLiteral("SELECT COUNT(*) FROM TABX WHERE NOME='Vuoto'")).toLongLong(), 1);
}

TEST_F(Settings, TabxWriteFailureIsOnlyAResult)
{
    host.archive().execute(QStringLiteral("DROP TABLE TABX"));
    // Without TABX the write returns false. The test queues no message for it.
    EXPECT_FALSE(env->SettaValoreTabX(QStringLiteral("X"), QStringLiteral("1"), true));
}

TEST_F(Settings, TabxByProjectSituationAndName)
{
    auto archive = host.archive();
    // Any empty key part reads nothing and writes nothing.
    EXPECT_FALSE(env->VerificaEsistenzaInTabX(QStringLiteral("508"), QString(), QStringLiteral("Opz")));
    EXPECT_FALSE(env->AggiungiParametroInTabX(QString(), QStringLiteral("1"), QStringLiteral("Opz"), QString(),
                                              QString(), QString(), QString(), QString(), QString()));
    // The update finds no row to change and returns false.
    EXPECT_FALSE(env->ScriviParametroInTabX(QStringLiteral("508"), QStringLiteral("1"), QStringLiteral("Opz"),
                                            QStringLiteral("1"), QString(), QString(), QString()))
        << "nothing to update yet";

    // The arguments are project, situation, name, number, text, date, memo, level 1 and level 2.
    // TIPO is set to TBX, UTENTE is the current user 1, and CODICE comes out as 1.
    EXPECT_TRUE(env->AggiungiParametroInTabX(QStringLiteral("508"), QStringLiteral("1"), QStringLiteral("Opz"),
                                             QStringLiteral("12"), QStringLiteral("l'a"), QStringLiteral("05/03/2024"),
                                             QStringLiteral("m'b"), QStringLiteral("2"), QString()));
    EXPECT_TRUE(env->VerificaEsistenzaInTabX(QStringLiteral("508"), QStringLiteral("1"), QStringLiteral("Opz")));
    auto rows = archive.rows(QStringLiteral(
        "SELECT CODICE, CODPROGETTO, CODSITUAZIONE, TIPO, NOME, NUMERO, TESTO, DATA, MEMO, LIVELLO1, LIVELLO2, UTENTE FROM TABX"));
    ASSERT_EQ(rows.size(), 1);
    const QVariantList expected = {1, QStringLiteral("508"), QStringLiteral("1"), QStringLiteral("TBX"),
                                   QStringLiteral("Opz"), 12, QStringLiteral("l\u00B4a"), QDate(2024, 3, 5),
                                   QStringLiteral("m\u00B4b"), 2, QVariant(), 1};
    // Values are compared as strings, so numbers and dates match whatever variant type the driver
    // returns. An invalid expected value means the column must be NULL.
    for (int i = 0; i < expected.size(); ++i) {
        if (expected[i].isValid())
            EXPECT_EQ(rows[0][i].toString(), expected[i].toString()) << "column " << i;
        else
            EXPECT_FALSE(rows[0][i].isValid()) << "column " << i;
    }

    // Adding again writes nothing and still says yes.
    EXPECT_TRUE(env->AggiungiParametroInTabX(QStringLiteral("508"), QStringLiteral("1"), QStringLiteral("Opz"),
                                             QStringLiteral("99"), QString(), QString(), QString(), QString(), QString()));
    // The first NUMERO, 12, is still there.
    EXPECT_EQ(archive.value(QStringLiteral("SELECT NUMERO FROM TABX")).toLongLong(), 12);

    // The arguments are project, situation, name, number, text, date and memo. Each empty one is
    // written as NULL, which clears the 12, the date and the memo.
    EXPECT_TRUE(env->ScriviParametroInTabX(QStringLiteral("508"), QStringLiteral("1"), QStringLiteral("Opz"),
                                           QString(), QStringLiteral("nuovo"), QString(), QString()));
    rows = archive.rows(QStringLiteral("SELECT NUMERO, TESTO, DATA, MEMO, LIVELLO1 FROM TABX"));
    EXPECT_FALSE(rows[0][0].isValid());
    EXPECT_EQ(rows[0][1].toString(), QStringLiteral("nuovo"));
    EXPECT_FALSE(rows[0][2].isValid());
    EXPECT_FALSE(rows[0][3].isValid());
    EXPECT_EQ(rows[0][4].toInt(), 2) << "levels are not written by an update";

    // Another user's row with the same key is not this user's.
    env->SetUserPerNum(2);
    // Under user 2 the same key no longer matches, so rows are checked per user.
    EXPECT_FALSE(env->VerificaEsistenzaInTabX(QStringLiteral("508"), QStringLiteral("1"), QStringLiteral("Opz")));
}

TEST_F(Settings, TabxKeyedWriteErrorsAreReported)
{
    EXPECT_TRUE(env->AggiungiParametroInTabX(QStringLiteral("508"), QStringLiteral("1"), QStringLiteral("Opz"),
                                             QString(), QString(), QString(), QString(), QString(), QString()));
    // "non numero" can't go into NUMERO: the update fails, shows this message and returns false.
    script.expectMessage(QStringLiteral("Errore interno di UPDATE: impossibile settare il parametro Opz"),
                         ui::MessageKind::Error);
    EXPECT_FALSE(env->ScriviParametroInTabX(QStringLiteral("508"), QStringLiteral("1"), QStringLiteral("Opz"),
                                            QStringLiteral("non numero"), QString(), QString(), QString()));
    // 31/02/2024 is not a date: the insert fails, shows this message and returns false.
    script.expectMessage(QStringLiteral("Errore interno di INSERT: impossibile aggiungere il parametro Altro"),
                         ui::MessageKind::Error);
    EXPECT_FALSE(env->AggiungiParametroInTabX(QStringLiteral("508"), QStringLiteral("1"), QStringLiteral("Altro"),
                                              QString(), QString(), QStringLiteral("31/02/2024"), QString(), QString(),
                                              QString()));
    // Both queued messages were shown, and the failed insert added no row.
    EXPECT_EQ(script.pending(), 0);
    EXPECT_EQ(host.archive().value(QStringLiteral("SELECT COUNT(*) FROM TABX")).toLongLong(), 1);
}

TEST_F(Settings, TabxRowsMergeIntoMemory)
{
    auto archive = host.archive();
    // Two in-memory settings, each with number 1 and text "prima", are set up for the merge to
    // change.
    env->Inserisci(QStringLiteral("TBX"), QStringLiteral("Vecchio"), QStringLiteral("1"), QStringLiteral("prima"),
                   QString(), QString(), QString(), QString(), QString());
    env->Inserisci(QStringLiteral("TBX"), QStringLiteral("Svuotato"), QStringLiteral("1"), QStringLiteral("prima"),
                   QString(), QString(), QString(), QString(), QString());
    archive.execute(QStringLiteral("INSERT INTO TABX (CODICE, TIPO, NOME, TESTO, UTENTE) VALUES (1, 'TBX', 'Vecchio', 'dopo', 1)"));
    archive.execute(QStringLiteral("INSERT INTO TABX (CODICE, TIPO, NOME, UTENTE) VALUES (2, 'TBX', 'Svuotato', 1)"));
    archive.execute(QStringLiteral("INSERT INTO TABX (CODICE, TIPO, NOME, TESTO, UTENTE) VALUES (3, 'TBX', 'Nuovo', 'n', 1)"));
    // A row belonging to user 2, which the merge for user 1 must skip.
    archive.execute(QStringLiteral("INSERT INTO TABX (CODICE, TIPO, NOME, TESTO, UTENTE) VALUES (4, 'TBX', 'Altrui', 'a', 2)"));
    // Taken after the inserts, so that the environment's read includes them.
    newSnapshot();
    env->AggiornaParametriTabX();

    EXPECT_EQ(env->GetV(QStringLiteral("Vecchio")), QStringLiteral("dopo"));
    ASSERT_TRUE(env->MemTabX.locate(QStringLiteral("Nome"), {QStringLiteral("Vecchio")}));
    // TABX has a NULL NUMERO for Vecchio, and the old number 1 is kept while the text becomes
    // "dopo".
    EXPECT_EQ(env->MemTabX.fieldByName(QStringLiteral("Numero"))->asLargeInt(), 1) << "empty values keep the old one";
    ASSERT_TRUE(env->MemTabX.locate(QStringLiteral("Nome"), {QStringLiteral("Svuotato")}));
    // Every value of Svuotato is NULL in TABX, and the merge clears every value in memory.
    EXPECT_TRUE(env->MemTabX.fieldByName(QStringLiteral("Numero"))->isNull()) << "all empty clears all";
    EXPECT_TRUE(env->GetV(QStringLiteral("Svuotato")).isEmpty());
    EXPECT_EQ(env->GetV(QStringLiteral("Nuovo")), QStringLiteral("n"));
    EXPECT_TRUE(env->GetV(QStringLiteral("Altrui")).isEmpty());

    // Loading one keyed row into an existing setting.
    archive.execute(QStringLiteral("INSERT INTO TABX VALUES (5, '508', '2', 'TBX', 'Nuovo', NULL, 'da tabx', NULL, 'memo', NULL, NULL, 1)"));
    newSnapshot();
    // Loading the keyed row copies its text and memo into the existing Nuovo setting.
    EXPECT_TRUE(env->CaricaParametroDaTabX(QStringLiteral("508"), QStringLiteral("2"), QStringLiteral("Nuovo")));
    EXPECT_EQ(env->GetV(QStringLiteral("Nuovo")), QStringLiteral("da tabx"));
    EXPECT_EQ(env->GetM(QStringLiteral("Nuovo")), QStringLiteral("memo"));
    // No row has situation 3, so the load returns false.
    EXPECT_FALSE(env->CaricaParametroDaTabX(QStringLiteral("508"), QStringLiteral("3"), QStringLiteral("Nuovo")));
}

/*
 * Tests the per-user parameter store in the user database. Each ScriviParametroTrevkan writes a
 * TABTREVKAN row (section, parameter, value, progressive number) and rewrites the user's TREVKAN
 * text in UTENTI as an INI-style image of every row. CaricaParametro and SettaParametro read and
 * write parameters under the current company's section. IniScriptForm stores form scripts in
 * TABSCRIPT, once, unless a rewrite is forced. Failed writes are reported with INSERT or UPDATE
 * error messages.
 */
#include "environment_fixture.h"
#include "os/ini_file.h"

#include <QDate>

using ParameterStore = EnvironmentTest;

TEST_F(ParameterStore, ProgressiveNumbersNullValuesAndTheImage)
{
    auto users = host.userDatabase();
    // Three writes across sections Alfa and Beta get progressive numbers 1, 2 and 3, counted per
    // user and not per section.
    env->ScriviParametroTrevkan(QStringLiteral("Alfa"), QStringLiteral("Archivio"), QStringLiteral("C:\\dati\\a.fdb"));
    env->ScriviParametroTrevkan(QStringLiteral("Beta"), QStringLiteral("TempDir"), QString());
    env->ScriviParametroTrevkan(QStringLiteral("Alfa"), QStringLiteral("Export"), QStringLiteral("l'x"));

    const auto rows = users.rows(QStringLiteral(
        "SELECT INTESTAZIONE, PARAMETRO, VALORE, PROGRESSIVO FROM TABTREVKAN WHERE UTENTE=1 ORDER BY PROGRESSIVO"));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0][3].toInt(), 1);
    EXPECT_EQ(rows[1][3].toInt(), 2) << "numbered per user, whatever the section";
    EXPECT_FALSE(rows[1][2].isValid()) << "an empty value is NULL";
    EXPECT_EQ(rows[2][2].toString(), QStringLiteral("l'x")) << "the parameter store keeps quotes";

    // Rows are grouped under section headers: Alfa's two keys sit together although Beta's was
    // written between them. A NULL value is written as an empty "TempDir=".
    EXPECT_EQ(users.value(QStringLiteral("SELECT TREVKAN FROM UTENTI WHERE CODICE=1")).toString(),
              QStringLiteral("[Alfa]\nArchivio=C:\\dati\\a.fdb\nExport=l'x\n[Beta]\nTempDir=\n"));

    // Updating keeps the number and rewrites the image.
    env->ScriviParametroTrevkan(QStringLiteral("Alfa"), QStringLiteral("Archivio"), QString());
    EXPECT_EQ(users.value(QStringLiteral("SELECT PROGRESSIVO FROM TABTREVKAN WHERE PARAMETRO='Archivio'")).toInt(), 1);
    EXPECT_FALSE(users.value(QStringLiteral("SELECT VALORE FROM TABTREVKAN WHERE PARAMETRO='Archivio'")).isValid());
    EXPECT_EQ(users.value(QStringLiteral("SELECT TREVKAN FROM UTENTI WHERE CODICE=1")).toString(),
              QStringLiteral("[Alfa]\nArchivio=\nExport=l'x\n[Beta]\nTempDir=\n"));

    // The current company's parameters are what CaricaParametro reads.
    EXPECT_EQ(env->CaricaParametro(QStringLiteral("Export")), QStringLiteral("l'x"));
    EXPECT_TRUE(env->CaricaParametro(QStringLiteral("TempDir")).isEmpty()) << "TempDir belongs to Beta";
    // Written under Alfa, the current company, as a new row with the next progressive number, 4.
    env->SettaParametro(QStringLiteral("TempDir"), QStringLiteral("/tmp/vr"));
    EXPECT_EQ(env->CaricaParametro(QStringLiteral("TempDir")), QStringLiteral("/tmp/vr"));
    EXPECT_EQ(users.value(QStringLiteral("SELECT PROGRESSIVO FROM TABTREVKAN WHERE INTESTAZIONE='Alfa' AND PARAMETRO='TempDir'")).toInt(), 4);
}

// The image is read as an INI file: a pasted note keeps its line breaks in
// the store, and in the image they start no section or key.
TEST_F(ParameterStore, LineBreaksOfAValueStartNothingInTheImage)
{
    auto users = host.userDatabase();
    // The value holds CRLF breaks and lines that look like a section and a key.
    const QString nota = QStringLiteral("prima riga\r\n[Beta]\r\nRigheStampaQuery=3");
    env->ScriviParametroTrevkan(QStringLiteral("Alfa"), QStringLiteral("NoteStampaDefault"), nota);
    EXPECT_EQ(users.value(QStringLiteral("SELECT VALORE FROM TABTREVKAN WHERE PARAMETRO='NoteStampaDefault'")).toString(),
              nota);
    EXPECT_EQ(users.value(QStringLiteral("SELECT TREVKAN FROM UTENTI WHERE CODICE=1")).toString(),
              QStringLiteral("[Alfa]\nNoteStampaDefault=") + os::iniLineValue(nota) + QStringLiteral("\n"));
}

TEST_F(ParameterStore, ImageOfAUserWithoutParametersIsNull)
{
    host.userDatabase().execute(QStringLiteral("UPDATE UTENTI SET TREVKAN='vecchio' WHERE CODICE=2"));
    env->GetDittaUser(QStringLiteral("Anna")); // a fresh snapshot, as after any parameter write
    // User 2 has no TABTREVKAN rows, so the rewrite sets their image to NULL and removes
    // 'vecchio'.
    env->ScriviTrevkan(2);
    EXPECT_FALSE(host.userDatabase().value(QStringLiteral("SELECT TREVKAN FROM UTENTI WHERE CODICE=2")).isValid());
}

TEST_F(ParameterStore, WriteFailuresAreReported)
{
    // The check rejects the value 'x', so any write of 'x' fails.
    host.userDatabase().execute(QStringLiteral("ALTER TABLE TABTREVKAN ADD CONSTRAINT NO_X CHECK (VALORE <> 'x')"));
    script.expectMessage(QStringLiteral("Errore interno di INSERT: impossibile aggiornare la tabella dei parametri"),
                         ui::MessageKind::Error);
    // Inserting 'x' fails with the INSERT message, and the next write of 'y' inserts the row.
    env->ScriviParametroTrevkan(QStringLiteral("Alfa"), QStringLiteral("P"), QStringLiteral("x"));
    env->ScriviParametroTrevkan(QStringLiteral("Alfa"), QStringLiteral("P"), QStringLiteral("y"));
    script.expectMessage(QStringLiteral("Errore interno di UPDATE: impossibile aggiornare la tabella dei parametri"),
                         ui::MessageKind::Error);
    // With the row present, writing 'x' now fails as an UPDATE and the value stays 'y'.
    env->ScriviParametroTrevkan(QStringLiteral("Alfa"), QStringLiteral("P"), QStringLiteral("x"));
    EXPECT_EQ(script.pending(), 0);
    EXPECT_EQ(host.userDatabase().value(QStringLiteral("SELECT VALORE FROM TABTREVKAN WHERE PARAMETRO='P'")).toString(),
              QStringLiteral("y"));
}

TEST_F(ParameterStore, ScriptsAreWrittenOnceUnlessForced)
{
    auto users = host.userDatabase();
    // The write date is compared as an ISO date string.
    const QString oggi = QDate::currentDate().toString(Qt::ISODate);
    // The arguments are project, form, two "1" values, the script, and the force flag. "0" writes
    // only if the script is missing or empty, and quotes are stored as given.
    env->IniScriptForm(QStringLiteral("508"), QStringLiteral("Cassa"), QStringLiteral("1"), QStringLiteral("1"),
                       QStringLiteral("primo 'testo'"), QStringLiteral("0"));
    auto rows = users.rows(QStringLiteral("SELECT SCRIPT, DATAULTIMAMODIFICA, DESCRIZIONESITUAZIONE, STATUS FROM TABSCRIPT"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0].toString(), QStringLiteral("primo 'testo'"));
    EXPECT_EQ(rows[0][1].toDate().toString(Qt::ISODate), oggi);
    // The situation description and the status are left NULL.
    EXPECT_FALSE(rows[0][2].isValid());
    EXPECT_FALSE(rows[0][3].isValid());

    env->IniScriptForm(QStringLiteral("508"), QStringLiteral("Cassa"), QStringLiteral("1"), QStringLiteral("1"),
                       QStringLiteral("secondo"), QStringLiteral("0"));
    // Without forcing, an existing script is kept.
    EXPECT_EQ(users.value(QStringLiteral("SELECT SCRIPT FROM TABSCRIPT")).toString(), QStringLiteral("primo 'testo'"));

    // A second form's script must not be touched by a forced rewrite.
    env->IniScriptForm(QStringLiteral("508"), QStringLiteral("Altra"), QStringLiteral("1"), QStringLiteral("1"),
                       QStringLiteral("altra"), QStringLiteral("0"));
    // The force flag "1" rewrites only the Cassa script. The Altra script checked next is left as
    // it was.
    env->IniScriptForm(QStringLiteral("508"), QStringLiteral("Cassa"), QStringLiteral("1"), QStringLiteral("1"),
                       QStringLiteral("forzato"), QStringLiteral("1"));
    EXPECT_EQ(users.value(QStringLiteral("SELECT SCRIPT FROM TABSCRIPT WHERE SCRIPTFORM='Cassa'")).toString(),
              QStringLiteral("forzato"));
    EXPECT_EQ(users.value(QStringLiteral("SELECT SCRIPT FROM TABSCRIPT WHERE SCRIPTFORM='Altra'")).toString(),
              QStringLiteral("altra"));

    // An empty script is filled without forcing.
    users.execute(QStringLiteral("UPDATE TABSCRIPT SET SCRIPT=NULL WHERE SCRIPTFORM='Altra'"));
    // A NULL script counts as empty and is filled even though the flag is "0".
    env->IniScriptForm(QStringLiteral("508"), QStringLiteral("Altra"), QStringLiteral("1"), QStringLiteral("1"),
                       QStringLiteral("riempito"), QStringLiteral("0"));
    EXPECT_EQ(users.value(QStringLiteral("SELECT SCRIPT FROM TABSCRIPT WHERE SCRIPTFORM='Altra'")).toString(),
              QStringLiteral("riempito"));
}

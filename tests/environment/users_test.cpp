/*
 * Checks how the environment finds users, verifies passwords and keeps the current user's fields,
 * reading the host's user table through the fixture; the last test builds an environment in mode
 * 1, which reads INI files instead. SetUserPerNum and SetUserPerNome copy name, password and
 * company into the environment's fields. Later host writes reach those fields only on the next Set
 * call, while the security profile and the window log are read or written at the moment of each
 * call.
 */
#include "environment_fixture.h"

using Users = EnvironmentTest;

TEST_F(Users, PasswordRulesAndHostileNames)
{
    struct Case {
        const char* name;
        const char* password;
        bool expected;
    };
    // Names are compared as query values: a name holding a quote, such as O'Neil, matches its own
    // row, and text that would close the quote and add an OR condition matches no user, so the
    // check returns false.
    const Case cases[] = {
        {"Mario", "segreto", true},
        {"Mario", "Segreto", false},  // case-sensitive
        {"Mario", "", false},
        {"Anna", "", true},           // no stored password: anything goes
        {"Anna", "qualsiasi", true},
        {"Nessuno", "", false},       // unknown user
        {"O'Neil", "x", true},        // a quote in the name is a value, not SQL
        {"x' OR '1'='1", "", false},
        {"Mario') OR ('1'='1", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(env->VerificaPasswordUser(QString::fromUtf8(c.name), QString::fromUtf8(c.password)), c.expected)
            << c.name << " / " << c.password;
}

TEST_F(Users, LookupsByNameAndNumber)
{
    QStringList names;
    env->CaricaUser(names);
    EXPECT_EQ(names, (QStringList{QStringLiteral("Mario"), QStringLiteral("Anna"), QStringLiteral("O'Neil")}));
    EXPECT_EQ(env->GetNumUserPerNome(QStringLiteral("O'Neil")), 3);
    EXPECT_EQ(env->GetNumUserPerNome(QStringLiteral("Nessuno")), 0);
    EXPECT_EQ(env->GetPasswordUser(QStringLiteral("Mario")), QStringLiteral("segreto"));
    EXPECT_EQ(env->GetDittaUser(QStringLiteral("Anna")), QStringLiteral("Beta"));
    EXPECT_EQ(env->GetNomeUserPerNum(2), QStringLiteral("Anna"));

    // SetUserPerNome fills the same fields as SetUserPerNum: number 3, the name, the stored
    // password x and company Gamma.
    env->SetUserPerNome(QStringLiteral("O'Neil"));
    EXPECT_EQ(env->GetNumUser(), 3);
    EXPECT_EQ(env->GetNomeUser(), QStringLiteral("O'Neil"));
    EXPECT_EQ(env->PasswordUser, QStringLiteral("x"));
    EXPECT_EQ(env->Ditta, QStringLiteral("Gamma"));
}

TEST_F(Users, UnknownNumberLeavesEverythingEmpty)
{
    // An unknown number is still kept in NumUser, while name, password and company are cleared and
    // the profile lookup answers 0.
    env->SetUserPerNum(99);
    EXPECT_EQ(env->NumUser, 99);
    EXPECT_TRUE(env->NomeUser.isEmpty());
    EXPECT_TRUE(env->PasswordUser.isEmpty());
    EXPECT_TRUE(env->Ditta.isEmpty());
    EXPECT_EQ(env->ProfiloSicurezzaUtente(), 0);
}

TEST_F(Users, CompanyChangedByTheHostIsSeenOnlyAfterSetUserPerNum)
{
    EXPECT_EQ(env->Ditta, QStringLiteral("Alfa"));
    // The host changes user 1's company and profile directly in its own database, outside the
    // environment.
    host.userDatabase().execute(QStringLiteral("UPDATE UTENTI SET DITTA='Nuova', PROFILOSICUREZZA=4 WHERE CODICE=1"));
    EXPECT_EQ(env->Ditta, QStringLiteral("Alfa"));
    // The profile lookup restarts the transaction, so it sees the host's write.
    EXPECT_EQ(env->ProfiloSicurezzaUtente(), 4);
    // Only a new SetUserPerNum rereads the row, so Ditta changes from Alfa to Nuova here and not
    // before.
    env->SetUserPerNum(1);
    EXPECT_EQ(env->Ditta, QStringLiteral("Nuova"));
}

TEST_F(Users, WindowHandleIsWrittenIntoTheHostsLog)
{
    // The log row for window 77 must exist beforehand, and the handle is written into it;
    // 123456789012 is above 2^32 (4294967296), so the stored value shows the handle is not cut to
    // 32 bits.
    host.addWindowLogRow(77);
    EXPECT_TRUE(env->ScritturaHandleDiApertura(77, 123456789012LL));
    EXPECT_EQ(host.userDatabase().value(QStringLiteral("SELECT HANDLEFINESTRA FROM DELVOLOGFUNZ WHERE IDFINESTRA=77")).toLongLong(),
              123456789012LL);
}

TEST_F(Users, WindowLogFailureIsOnlyAResult)
{
    // With the log table gone the write fails, and the call reports it by returning false; an
    // exception escaping it would fail the test.
    host.userDatabase().execute(QStringLiteral("DROP TABLE DELVOLOGFUNZ"));
    EXPECT_FALSE(env->ScritturaHandleDiApertura(1, 2));
}

TEST(UsersOutsideTheDatabase, ModeOneReadsIniFiles)
{
    test_support::TempHost host;
    host.writeFile(QStringLiteral("NOMIDIT/UTENTI.INI"), "[01Rossi]\r\nX=1\r\n[02Bianchi]\r\n");
    host.writeFile(QStringLiteral("NOMIDIT/USERCFG/2 Bianchi.INI"),
                   "[STATUS MACCHINA]\r\nUltimaDitta=Delta\r\n[Delta]\r\nArchivio=C:\\dati\\a.fdb\r\n");
    ui::testing::Script script;
    // Building the environment in this mode shows this message, which the script must receive.
    script.expectMessage(QStringLiteral("Effettuata creazione data base"));
    // Mode 1 reads users from NOMIDIT/UTENTI.INI. CaricaUser returns the section names whole,
    // while SetUserPerNum(2) gives the name Bianchi and reads NOMIDIT/USERCFG/2 Bianchi.INI, where
    // UltimaDitta picks the company and that company's section supplies CaricaParametro's values.
    environment::TTabXForm env(nullptr, 1);
    QStringList names;
    env.CaricaUser(names);
    EXPECT_EQ(names, (QStringList{QStringLiteral("01Rossi"), QStringLiteral("02Bianchi")}));
    env.SetUserPerNum(2);
    EXPECT_EQ(env.NomeUser, QStringLiteral("Bianchi"));
    EXPECT_EQ(env.Ditta, QStringLiteral("Delta"));
    EXPECT_EQ(env.CaricaParametro(QStringLiteral("Archivio")), QStringLiteral("C:\\dati\\a.fdb"));
    // In this mode the password check accepts even a name that no INI file lists, with an empty
    // password.
    EXPECT_TRUE(env.VerificaPasswordUser(QStringLiteral("chiunque"), QString()));
}

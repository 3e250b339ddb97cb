// The texts the journal sends to the archive where user input goes into
// them: quoting, the stored apostrophe, empty amounts, the user's rows.
#include "cashbook/journal_sql.h"

#include "os/format_settings.h"

#include <gtest/gtest.h>

namespace {

// Joins the lines with newlines so that a mismatch shows the whole statement in one comparison.
QString testo(const QStringList& righe)
{
    return righe.join(QLatin1Char('\n'));
}

TEST(JournalSql, StoreOfAMovement)
{
    // Sets the module's formats first, because they decide how the date is written: 1 March 2024
    // appears as '03/01/2024'.
    os::setModuleFormats();
    struct Caso {
        const char* cosa;
        cashbook::MovimentoDaMemorizzare movimento;
        QStringList righe;
    };
    // Keeps PROGRESSIVO only when both the new date and the stored DATA are on or before the
    // account's block date, and sets it to NULL otherwise. For example, 1 March 2024 against a
    // 31/12/2023 block date gives NULL.
    const QString progressivo = QStringLiteral(
        "PROGRESSIVO=CASE WHEN '03/01/2024' <= (SELECT DATABLOCCO FROM VRUNCONTI b WHERE b.CODICE=VRUNPNOTA.CONTO)"
        " AND DATA <= (SELECT DATABLOCCO FROM VRUNCONTI b WHERE b.CODICE=VRUNPNOTA.CONTO)"
        " THEN PROGRESSIVO ELSE NULL END");
    // Each movement is ID, account, date, description, income and expense. An empty amount becomes
    // NULL. In the second case, "l'acqua" is stored as "l´acqua".
    const Caso casi[] = {
        {"income, no expense",
         {QStringLiteral("17"), QStringLiteral("C1"), QDate(2024, 3, 1), QStringLiteral("Affitto"),
          QStringLiteral("12.5"), QString()},
         {QStringLiteral("UPDATE VRUNPNOTA SET"), QStringLiteral("DATA='03/01/2024',"),
          QStringLiteral("DESCRIZIONE='Affitto',"), QStringLiteral("ENTRATA='12.5',"), QStringLiteral("USCITA=NULL,"),
          progressivo, QStringLiteral(" WHERE ID=17")}},
        {"an apostrophe is stored as the acute accent, no quote left to break the text",
         {QStringLiteral("18"), QStringLiteral("C1"), QDate(2024, 3, 1), QStringLiteral("l'acqua"), QString(),
          QStringLiteral("3")},
         {QStringLiteral("UPDATE VRUNPNOTA SET"), QStringLiteral("DATA='03/01/2024',"),
          QStringLiteral("DESCRIZIONE='l´acqua',"), QStringLiteral("ENTRATA=NULL,"), QStringLiteral("USCITA='3',"),
          progressivo, QStringLiteral(" WHERE ID=18")}},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(testo(cashbook::sqlMemorizzaMovimento(c.movimento)), testo(c.righe)) << c.cosa;
}

// An account code or ID with an apostrophe stays one value.
TEST(JournalSql, ValuesAreQuoted)
{
    struct Caso {
        QStringList sql;
        const char* atteso;
    };
    // Each apostrophe is doubled inside the quotes, so 'D''Ama' stays one value and the injected
    // ID text stays one literal.
    const Caso casi[] = {
        {cashbook::sqlMovimentiConto(QStringLiteral("D'Ama")),
         "SELECT ID, CONTO, DATA, DESCRIZIONE, cast(ENTRATA as decimal(15,2)) ENTRATA, USCITA, PROGRESSIVO FROM "
         "VRUNPNOTA WHERE CONTO='D''Ama'"},
        {cashbook::sqlNuovoMovimento(QStringLiteral("5"), QStringLiteral("D'Ama")),
         "INSERT INTO VRUNPNOTA(ID,CONTO) VALUES(\n5,'D''Ama')"},
        {cashbook::sqlEliminaMovimento(QStringLiteral("5' OR '1'='1")),
         "DELETE FROM VRUNPNOTA WHERE ID='5'' OR ''1''=''1'"},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(testo(c.sql), QString::fromUtf8(c.atteso));
}

TEST(JournalSql, InitialSettingsRows)
{
    struct Caso {
        const char* cosa;
        QStringList sql;
        const char* atteso;
    };
    // With std::nullopt the user condition is dropped, or NULL is written in the user's place. An
    // empty value is also written as NULL.
    const Caso casi[] = {
        {"look up for the user", cashbook::sqlCercaTabX(QStringLiteral("MODO"), 7),
         "SELECT * FROM TABX\nWHERE (NOME='MODO')\nAND(UTENTE='7')"},
        {"look up for everyone", cashbook::sqlCercaTabX(QStringLiteral("MODO"), std::nullopt),
         "SELECT * FROM TABX\nWHERE (NOME='MODO')"},
        {"insert for the user", cashbook::sqlInserisciTabX(QStringLiteral("MODO"), QStringLiteral("1"), 7),
         "INSERT INTO TABX (CODICE,NOME,TESTO,UTENTE) VALUES(\nGEN_ID(CODICETABXCOUNTER,1),\n'MODO',\n'1',\n'7')"},
        {"insert an empty value for everyone",
         cashbook::sqlInserisciTabX(QStringLiteral("MODO"), QString(), std::nullopt),
         "INSERT INTO TABX (CODICE,NOME,TESTO,UTENTE) VALUES(\nGEN_ID(CODICETABXCOUNTER,1),\n'MODO',\nNULL,\nNULL)"},
        {"update with a quote in the value", cashbook::sqlAggiornaTabX(QStringLiteral("MODO"), QStringLiteral("l'1"), 7),
         "UPDATE TABX SET\nTESTO='l''1'\nWHERE (NOME='MODO')\nAND(UTENTE='7')"},
        {"update to empty", cashbook::sqlAggiornaTabX(QStringLiteral("MODO"), QString(), std::nullopt),
         "UPDATE TABX SET\nTESTO=NULL\nWHERE (NOME='MODO')"},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(testo(c.sql), QString::fromUtf8(c.atteso)) << c.cosa;

    // Expects three statements, each limited to user 3 through CODICEUTENTE='3'.
    const QList<QStringList> ordinamento = cashbook::sqlOrdinamentoIniziale(3);
    ASSERT_EQ(ordinamento.size(), 3);
    for (const QStringList& sql : ordinamento)
        EXPECT_TRUE(testo(sql).contains(QLatin1String("CODICEUTENTE='3'"))) << testo(sql).toStdString();
}

} // namespace

// Reserving a work table under a free name.
#include "query/work_table_reservation.h"
#include "support/temp_host.h"
#include "worktables/work_table.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Written with backslashes, yet the check after creaGrafico finds the tables under host.driveC()
// as LAVORO/QUERY/RISPTMP/GRAFTMP, so the host maps this path onto its temporary C drive.
const QString kCartella = QStringLiteral("C:\\LAVORO\\QUERY\\RISPTMP\\GRAFTMP");

class ReservationTest : public ::testing::Test {
protected:
    // A chart table with n rows, closed.
    void creaGrafico(const QString& nome, int righe)
    {
        worktables::WorkTable tabella;
        // Two fields: a 20-character string and a float, in the order the records below fill them.
        tabella.fieldDefs() = {{QStringLiteral("Descrizione1"), db::FieldType::String, 20},
                               {QStringLiteral("Valore"), db::FieldType::Float, 0}};
        // The assert checks that RicreaTabella kept the requested name; a numbered name here would
        // break the tests that count on GRAFTMP.DB existing.
        query::RicreaTabella(tabella, kCartella, nome);
        ASSERT_EQ(tabella.fileName(), nome);
        std::vector<db::Record> valori;
        // Each record is the text "riga i" followed by i as the float, so a table of 3 rows holds
        // the values 0, 1 and 2.
        for (int i = 0; i < righe; ++i)
            valori.push_back({QStringLiteral("riga %1").arg(i), double(i)});
        tabella.appendRecords(valori);
    }

    // Counts rows by opening the table afresh under kCartella and fetching every record, so the
    // count reflects what a new table sees rather than what a reserving table holds.
    int righe(const QString& nome)
    {
        worktables::WorkTable tabella;
        tabella.setLocation(kCartella, nome);
        tabella.open();
        tabella.fetchAll();
        return tabella.recordCount();
    }

    // Gives each test its own temporary host, whose C drive receives every table the test creates.
    test_support::TempHost host;
};

} // namespace

// The cases show the rule: the first five characters of the stem, upper-cased, take a two-digit
// counter that grows past two digits when needed (GRAFT99 becomes GRAFT100), an existing counter
// is incremented, and a name without extension gets ".DB".
TEST(NextWorkTableName, NumbersTheName)
{
    const std::pair<const char*, const char*> casi[] = {
        {"GRAFTMP.DB", "GRAFT01.DB"}, {"GRAFT01.DB", "GRAFT02.DB"}, {"GRAFT09.DB", "GRAFT10.DB"},
        {"graft99.db", "GRAFT100.DB"}, {"TESTATT.DB", "TESTA01.DB"}, {"RIGHET.DB", "RIGHE01.DB"},
        {"SUMPROG", "SUMPR01.DB"},
    };
    for (const auto& [nome, prossimo] : casi)
        EXPECT_EQ(query::ProssimoNomeTabella(QLatin1String(nome)), QLatin1String(prossimo)) << nome;
}

TEST_F(ReservationTest, MissingTableIsCreatedWithItsFolder)
{
    worktables::WorkTable tabella;
    // With no file under that name the table still takes the name and holds it, which the next
    // checks confirm.
    EXPECT_EQ(query::PrenotaTabella(tabella, kCartella, QStringLiteral("GRAFTMP.DB")), query::EsitoPrenotazione::NonEsiste);
    EXPECT_EQ(tabella.fileName(), QStringLiteral("GRAFTMP.DB"));
    EXPECT_EQ(query::TestoEsito(query::EsitoPrenotazione::NonEsiste), QStringLiteral("Non Esiste"));
    EXPECT_TRUE(tabella.held()) << "the name is this table's until released";
    // Releasing is needed before creaGrafico, which opens a second table under the same name.
    tabella.release();

    creaGrafico(QStringLiteral("GRAFTMP.DB"), 2);
    // Creating the table also made every missing folder of kCartella.
    EXPECT_TRUE(QFileInfo::exists(host.driveC() + QStringLiteral("LAVORO/QUERY/RISPTMP/GRAFTMP/GRAFTMP.DB")));
}

TEST_F(ReservationTest, FreeTableIsOpenedAndEmptied)
{
    creaGrafico(QStringLiteral("GRAFTMP.DB"), 3);
    worktables::WorkTable tabella;
    // The file exists and nobody holds it, so the reservation opens it and throws away its three
    // rows.
    EXPECT_EQ(query::PrenotaTabella(tabella, kCartella, QStringLiteral("GRAFTMP.DB")),
              query::EsitoPrenotazione::EsisteLibera);
    EXPECT_EQ(query::TestoEsito(query::EsitoPrenotazione::EsisteLibera), QStringLiteral("Esiste Libera"));
    ASSERT_TRUE(tabella.active());
    EXPECT_TRUE(tabella.isEmpty());
}

TEST_F(ReservationTest, HeldTableIsLeftAloneForTheNextFreeName)
{
    creaGrafico(QStringLiteral("GRAFTMP.DB"), 3);
    worktables::WorkTable altrove;
    altrove.setLocation(kCartella, QStringLiteral("GRAFTMP.DB"));
    // Keeping this table open is what makes GRAFTMP.DB occupied for the reservation below.
    altrove.open();

    worktables::WorkTable tabella;
    EXPECT_EQ(query::PrenotaTabella(tabella, kCartella, QStringLiteral("GRAFTMP.DB")),
              query::EsitoPrenotazione::EsisteOccupata);
    EXPECT_EQ(query::TestoEsito(query::EsitoPrenotazione::EsisteOccupata), QStringLiteral("Esiste Occupata"));
    // The reservation moves to the next free name; GRAFT01.DB does not exist yet, so the table is
    // held but not opened.
    EXPECT_EQ(tabella.fileName(), QStringLiteral("GRAFT01.DB"));
    EXPECT_FALSE(tabella.active());
    EXPECT_TRUE(tabella.held());
    tabella.release();

    // GRAFT01.DB now exists and is free: the next reservation empties it.
    creaGrafico(QStringLiteral("GRAFT01.DB"), 2);
    // The outcome still reports the requested GRAFTMP.DB as occupied, while the table lands on
    // GRAFT01.DB, which is now free and gets opened and emptied.
    EXPECT_EQ(query::PrenotaTabella(tabella, kCartella, QStringLiteral("GRAFTMP.DB")),
              query::EsitoPrenotazione::EsisteOccupata);
    EXPECT_EQ(tabella.fileName(), QStringLiteral("GRAFT01.DB"));
    EXPECT_TRUE(tabella.active() && tabella.isEmpty());
    tabella.close();

    altrove.close();
    // The occupied original keeps its three rows: the reservation never touched it.
    EXPECT_EQ(righe(QStringLiteral("GRAFTMP.DB")), 3);
}

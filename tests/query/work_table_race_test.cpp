// Work tables between users: two processes racing for the same names, a
// table another process holds, a holder that closes and reopens, and a
// reader the holder hands its table to.
#include "db/error.h"
#include "query/work_table_reservation.h"
#include "support/temp_host.h"
#include "worktables/work_table.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

const QString kCartella = QStringLiteral("C:\\LAVORO\\QUERY\\RISPTMP\\SUMPROG");
const QString kNome = QStringLiteral("SUMPROG.DB");

void definisci(worktables::WorkTable& tabella)
{
    tabella.fieldDefs() = {{QStringLiteral("Chi"), db::FieldType::String, 10},
                           {QStringLiteral("Giro"), db::FieldType::Float, 0}};
}

// One round of a running-sum step: the table made again under a free name,
// one row written, read back, let go. Empty when the table held only the
// round's own row.
QString giro(const QString& chi, int numero)
{
    worktables::WorkTable tabella;
    definisci(tabella);
    try {
        query::RicreaTabella(tabella, kCartella, kNome);
        tabella.appendRecords({{chi, double(numero)}});
        tabella.first();
        if (tabella.recordCount() != 1 || tabella.field(0)->asString() != chi || tabella.field(1)->asFloat() != numero)
            return QStringLiteral("%1: la tabella %2 non contiene solo la riga del giro %3")
                .arg(chi, tabella.fileName())
                .arg(numero);
        tabella.release();
    } catch (const std::exception& error) {
        return QStringLiteral("%1, giro %2: %3").arg(chi).arg(numero).arg(QString::fromUtf8(error.what()));
    }
    return QString();
}

// Rounds until `giri` are done or the time is up; the failures, one a line.
QStringList corsa(const QString& chi, int giri)
{
    QStringList errori;
    const QDeadlineTimer limite(60000);
    for (int i = 0; i < giri && !limite.hasExpired(); ++i)
        if (const QString errore = giro(chi, i); !errore.isEmpty())
            errori << errore;
    return errori;
}

// This test program started again in the role named by VRUNDA_TABELLE_FIGLIO,
// in the same host folder.
class Figlio {
public:
    Figlio(const QString& ruolo)
    {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("VRUNDA_TABELLE_FIGLIO"), ruolo);
        processo.setProcessEnvironment(ambiente);
        processo.start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--gtest_also_run_disabled_tests"),
                        QStringLiteral("--gtest_filter=WorkTableChild.DISABLED_Runs")});
    }
    ~Figlio()
    {
        processo.closeWriteChannel();
        if (!processo.waitForFinished(30000))
            processo.kill();
    }
    // The next line the child's role writes (after "@"), waiting at most
    // 30 s; the test runner's own lines are passed over.
    QString riga()
    {
        for (;;) {
            while (!processo.canReadLine() && processo.waitForReadyRead(30000)) {
            }
            if (!processo.canReadLine())
                return QString();
            const QString letta = QString::fromUtf8(processo.readLine()).trimmed();
            if (letta.startsWith(QLatin1Char('@')))
                return letta.mid(1);
        }
    }
    QProcess processo;
};

class WorkTableRace : public ::testing::Test {
protected:
    test_support::TempHost host;
};

} // namespace

// The child side of the tests below. Disabled, so that a run of the tests
// neither lists it nor counts it as skipped: only the tests start it.
TEST(WorkTableChild, DISABLED_Runs)
{
    const QString ruolo = qEnvironmentVariable("VRUNDA_TABELLE_FIGLIO");
    if (ruolo.isEmpty())
        GTEST_SKIP() << "only as the second process of a work-table test";
    QTextStream out(stdout);
    if (ruolo == QLatin1String("corsa")) {
        out << "@VIA" << Qt::endl;
        for (const QString& errore : corsa(QStringLiteral("figlio"), 1500))
            out << "@ERRORE " << errore << Qt::endl;
        out << "@FINE" << Qt::endl;
    } else if (ruolo == QLatin1String("tieni")) {
        worktables::WorkTable tabella;
        definisci(tabella);
        query::RicreaTabella(tabella, kCartella, kNome);
        tabella.appendRecords({{QStringLiteral("figlio"), 1.0}});
        out << "@TENGO " << tabella.fileName() << Qt::endl;
        // Held until the parent closes our input.
        QFile input;
        input.open(stdin, QIODevice::ReadOnly);
        input.readAll();
    } else if (ruolo == QLatin1String("prova")) {
        worktables::WorkTable tabella;
        const query::EsitoPrenotazione esito = query::PrenotaTabella(tabella, kCartella, kNome);
        out << "@" << query::TestoEsito(esito) << ";" << tabella.fileName() << Qt::endl;
    }
}

TEST_F(WorkTableRace, TwoProcessesTakingTheSameNamesEachEndOnATableOfTheirOwn)
{
    Figlio figlio(QStringLiteral("corsa"));
    ASSERT_EQ(figlio.riga(), QStringLiteral("VIA"));
    const QStringList mie = corsa(QStringLiteral("padre"), 1500);
    QStringList sue;
    for (QString riga = figlio.riga(); riga != QLatin1String("FINE") && !riga.isEmpty(); riga = figlio.riga())
        sue << riga;
    EXPECT_TRUE(mie.isEmpty()) << mie.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(sue.isEmpty()) << sue.join(QLatin1Char('\n')).toStdString();
}

TEST_F(WorkTableRace, ATableHeldByAnotherProcessIsLeftForTheNextName)
{
    Figlio figlio(QStringLiteral("tieni"));
    ASSERT_EQ(figlio.riga(), QStringLiteral("TENGO SUMPROG.DB"));
    worktables::WorkTable tabella;
    EXPECT_EQ(query::PrenotaTabella(tabella, kCartella, kNome), query::EsitoPrenotazione::EsisteOccupata);
    EXPECT_EQ(tabella.fileName(), QStringLiteral("SUMPR01.DB"));
    definisci(tabella);
    EXPECT_NO_THROW(tabella.createTable()) << "a free name is made under the same hold";
    tabella.release();

    // Held elsewhere, it can neither be made again nor deleted from here.
    worktables::WorkTable intrusa;
    definisci(intrusa);
    intrusa.setLocation(kCartella, kNome);
    EXPECT_THROW(intrusa.createTable(), db::Error);
    EXPECT_THROW(intrusa.deleteTable(), db::Error);
    EXPECT_TRUE(intrusa.exists());
}

TEST_F(WorkTableRace, AHolderThatClosesAndReopensKeepsItsTable)
{
    worktables::WorkTable risposta;
    definisci(risposta);
    query::RicreaTabella(risposta, kCartella, kNome);
    risposta.appendRecords({{QStringLiteral("mio"), 7.0}});
    // F4 in the answer, or a re-sort: closed and opened again.
    risposta.close();
    {
        Figlio figlio(QStringLiteral("prova"));
        EXPECT_EQ(figlio.riga(), QStringLiteral("Esiste Occupata;SUMPR01.DB")) << "the other user takes the next name";
    }
    risposta.open();
    ASSERT_EQ(risposta.recordCount(), 1);
    EXPECT_EQ(risposta.field(0)->asString(), QStringLiteral("mio"));
}

TEST_F(WorkTableRace, AHolderHandsItsTableToAReaderInTheSameProcess)
{
    worktables::WorkTable pagine;
    definisci(pagine);
    query::RicreaTabella(pagine, kCartella, kNome);
    pagine.appendRecords({{QStringLiteral("pagina"), 1.0}, {QStringLiteral("pagina"), 2.0}});

    worktables::WorkTable estranea;
    estranea.setLocation(kCartella, kNome);
    EXPECT_THROW(estranea.open(), db::Error) << "not handed: held";

    worktables::WorkTable lettore;
    lettore.readHeldBy(pagine);
    lettore.open();
    lettore.fetchAll();
    EXPECT_EQ(lettore.recordCount(), 2);
    lettore.close();
    lettore.open();
    EXPECT_EQ(lettore.recordCount(), 2) << "the reader reads again while the holder holds";
    lettore.release();
    EXPECT_TRUE(pagine.held());
    EXPECT_EQ(pagine.recordCount(), 2);
}

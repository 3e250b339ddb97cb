// A query-tool answer of 100,000 movements (or the count given) with a
// running-sum column: from the definition to the work table that shows the
// answer, which means every row of the answer's SELECT fetched, the sums
// computed in date and ID order and the rows written to the work table.
// Baselines: the engine's API in this process and isql-fb in one session,
// each fetching every row of the same SELECT; the database cannot compute
// the column in that SELECT, so what the baselines leave out is the
// module's own share. A third baseline is the least the whole work can
// cost: the engine's API fetching the same rows, the sums computed, and
// the rows written with SQLite's C API into a table of the same columns in
// a file set up as the work tables are (dates as ISO text, one transaction,
// no journal file, no sync). Every side has its own fresh copy of the
// archive and is attached before its clock starts.
#include "bench_support.h"
#include "engine_session.h"
#include "isql_session.h"

#include "db/table.h"
#include "query/ibfquer_form.h"
#include "query/query_tables.h"
#include "os/vector_state.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <sqlite3.h>

namespace {

// The engine's fetch, the running sum and SQLite's insert, with nothing of
// the module in between.
double limiteFisico(const QString& archivio, const QString& sql, const QString& file, qint64* righe)
{
    bench::EngineSession session(archivio);
    QFile::remove(file);
    sqlite3* tabella = nullptr;
    if (sqlite3_open(QFile::encodeName(file).constData(), &tabella) != SQLITE_OK)
        return -1;
    const auto esegui = [tabella](const char* testo) { return sqlite3_exec(tabella, testo, nullptr, nullptr, nullptr) == SQLITE_OK; };
    esegui("PRAGMA locking_mode=EXCLUSIVE");
    esegui("PRAGMA journal_mode=MEMORY; PRAGMA synchronous=OFF");
    QElapsedTimer timer;
    timer.start();
    esegui("CREATE TABLE RISPOSTA (ID INTEGER, DATA TEXT, ENTRATA REAL, PROG REAL)");
    esegui("BEGIN");
    sqlite3_stmt* inserisci = nullptr;
    sqlite3_prepare_v2(tabella, "INSERT INTO RISPOSTA VALUES (?, ?, ?, ?)", -1, &inserisci, nullptr);
    db::FbStatus status;
    struct Colonna {
        unsigned offset = 0, nullOffset = 0;
        int scale = 0;
    };
    std::vector<Colonna> colonne;
    double somma = 0;
    session.startTransaction(bench::EngineSession::Kind::Read);
    *righe = session.fetch(sql, [&](const unsigned char* riga, Firebird::IMessageMetadata* metadata) {
        if (colonne.empty()) {
            for (unsigned i = 0; i < 3; ++i)
                colonne.push_back({metadata->getOffset(&status, i), metadata->getNullOffset(&status, i), metadata->getScale(&status, i)});
        }
        const auto nullo = [&](int i) { return *reinterpret_cast<const short*>(riga + colonne[i].nullOffset) != 0; };
        qint32 id = 0;
        std::memcpy(&id, riga + colonne[0].offset, sizeof id);
        sqlite3_bind_int64(inserisci, 1, id);
        if (nullo(1)) {
            sqlite3_bind_null(inserisci, 2);
        } else {
            qint32 giorno = 0;
            std::memcpy(&giorno, riga + colonne[1].offset, sizeof giorno);
            const QByteArray data = QDate::fromJulianDay(giorno + 2400001).toString(Qt::ISODate).toLatin1();
            sqlite3_bind_text(inserisci, 2, data.constData(), static_cast<int>(data.size()), SQLITE_TRANSIENT);
        }
        if (nullo(2)) {
            sqlite3_bind_null(inserisci, 3);
        } else {
            qint64 centesimi = 0;
            std::memcpy(&centesimi, riga + colonne[2].offset, sizeof centesimi);
            const double entrata = double(centesimi) / std::pow(10.0, -colonne[2].scale);
            somma += entrata;
            sqlite3_bind_double(inserisci, 3, entrata);
        }
        sqlite3_bind_double(inserisci, 4, somma);
        os::clearUpperVectorState();
        sqlite3_step(inserisci);
        sqlite3_reset(inserisci);
    });
    session.commit();
    sqlite3_finalize(inserisci);
    esegui("COMMIT");
    const double ms = timer.nsecsElapsed() / 1e6;
    sqlite3_close(tabella);
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    bench::useOffscreenPlatform();
    QApplication app(argc, argv);
    const int rows = bench::rowsArgument(argc, argv, 100000);
    const bench::Scratch scratch(rows);

    double ours = 0;
    bool riuscita = false;
    QString sql;
    int answerRows = 0;
    QString lastSum;
    {
        bench::JournalTable giornale(scratch.copy(QStringLiteral("modulo.fdb")));
        db::Database& database = giornale.database;
        db::Table& principale = giornale.principale;

        query::TTabIntTmp definizione;
        definizione.open();
        {
            query::TTabIntTmp::Scrittura scrittura(definizione);
            definizione.AggiungiRiga(QStringLiteral("ID"), query::CampoMostrato, QString());
            definizione.AggiungiRiga(QStringLiteral("DATA"), query::CampoMostrato, QString());
            definizione.AggiungiRiga(QStringLiteral("ENTRATA"), query::CampoMostrato, QString());
            definizione.AggiungiRiga(QStringLiteral("USCITA"), query::CampoNascosto,
                                     QStringLiteral("(CALC (SOMMAPROG(ENTRATA, DATA;ID)) AS PROG)"));
        }
        query::TIBFQuerForm generatore(nullptr, &database, &definizione, &principale, QString(),
                                       scratch.path() + QStringLiteral("/"), 0, QStringLiteral("DITTA"), QString());
        db::Query risposta;
        QElapsedTimer timer;
        timer.start();
        riuscita = generatore.EseguiInterrogazione(definizione, QStringLiteral("VRUNPNOTA"), risposta, false);
        ours = timer.nsecsElapsed() / 1e6;
        sql = risposta.sqlText();
        if (riuscita) {
            db::DataSet* mostrata = generatore.RispostaMostrata();
            mostrata->last();
            answerRows = mostrata->recordCount();
            lastSum = mostrata->fieldByName(QStringLiteral("PROG"))->asString();
        }
    }
    if (!riuscita)
        return 1;

    const bench::TimedFetch engine = bench::timeFetch(scratch.copy(QStringLiteral("motore.fdb")), sql);
    qint64 scritte = 0;
    const double limite = limiteFisico(scratch.copy(QStringLiteral("limite.fdb")), sql,
                                       scratch.filePath(QStringLiteral("LIMITE.DB")), &scritte);
    const double isql = bench::isqlWork(scratch.copy(QStringLiteral("isql.fdb")), sql + QStringLiteral(";\n"));

    QTextStream(stdout) << "answer rows: " << answerRows << ", fetched by the engine: " << engine.rows
                        << ", last running sum: " << lastSum << ", SQL: " << bench::oneLine(sql) << Qt::endl;
    bench::report(QStringLiteral("running-sum answer"), ours, engine.ms, isql);
    QTextStream(stdout) << "running-sum answer against the engine's fetch, the sums and SQLite's insert of the same " << scritte
                        << " rows: module " << QString::number(ours, 'f', 1) << " ms | "
                        << QString::number(limite, 'f', 1) << " ms, ratio " << QString::number(ours / limite, 'f', 2)
                        << Qt::endl;
    bench::reportPeakMemory();
    return 0;
}

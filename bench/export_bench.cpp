// Exporting a query answer of 1,000,000 movements (or the count given) to a
// text file as "&Esporta" does it, from the answer shown in the query
// window to the file closed. Baselines: isql-fb writing the same SELECT's
// rows to a file (OUTPUT) in one session, and the engine's API fetching
// them in this process (the least any export can cost: no text at all).
//
// Workbooks: the spreadsheet library writing 100,000 and 1,000,000 rows to
// .xlsx and 65,536 to .xls, each in a process of its own so that its peak
// memory is its own, against the module's text export of the same SELECT in
// the same kind of process. The peak must not grow with the rows.
#include "bench_support.h"
#include "engine_session.h"
#include "isql_session.h"

#include "db/table.h"
#include "os/library.h"
#include "output/text_export.h"
#include "query/ibfquer_form.h"
#include "query/iblquery_form.h"
#include "support/scoped_env.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTextStream>
#include <algorithm>
#include <limits>

namespace {

constexpr int kVolte = 3;

QString selectPrime(int righe)
{
    return QStringLiteral("SELECT FIRST %1 ID, CONTO, DATA, DESCRIZIONE, ENTRATA, USCITA, PROGRESSIVO FROM VRUNPNOTA "
                          "ORDER BY ID")
        .arg(righe);
}

// Child role: one export of `righe` rows of the archive at `archivio` into
// `cartella`, printing "<ms> <peak MiB>".
int figlio(const QString& tipo, const QString& archivio, int righe, const QString& cartella)
{
    QElapsedTimer timer;
    if (tipo == QLatin1String("testo")) {
        db::Database database;
        bench::connect(database, archivio);
        db::Transaction transaction(&database);
        database.setDefaultTransaction(&transaction);
        db::Query risposta;
        risposta.setDatabase(&database);
        risposta.sql() = {selectPrime(righe)};
        timer.start();
        risposta.open();
        output::EsportaTesto(risposta, query::CodiciColonna(), {QStringLiteral(";"), false, false},
                             cartella + QStringLiteral("/righe.txt"));
    } else {
        // Found the way the module finds it: by name in the host folder.
        test_support::ScopedEnv host("VRUNDA_HOST_DIR", QByteArray(VRUNDA_ZERKEL_DIR));
        os::Library libreria;
        if (!libreria.load(QStringLiteral("Zerkel.dll"))) {
            QTextStream(stderr) << "libZerkel.so non trovata: " << libreria.errorText() << Qt::endl;
            return 1;
        }
        using Esporta = int (*)(const char*, const char*, const char*, const char*, const char*);
        const bool xls = tipo == QLatin1String("xls");
        const auto esporta = libreria.function<Esporta>(xls ? "ExportXlsAnsi" : "ExportXlsXAnsi");
        if (!esporta)
            return 1;
        const QByteArray sql = selectPrime(righe).toLatin1();
        const QByteArray nome = archivio.toLocal8Bit();
        const QByteArray dove = (cartella + QLatin1Char('/')).toLocal8Bit();
        const QByteArray file = xls ? QByteArray("righe.xls") : QByteArray("righe.xlsx");
        timer.start();
        const int scritte = esporta(sql.constData(), nome.constData(), dove.constData(), file.constData(), nullptr);
        if (scritte < 0) {
            QTextStream(stderr) << "esportazione fallita: " << scritte << Qt::endl;
            return 1;
        }
    }
    QTextStream(stdout) << timer.nsecsElapsed() / 1e6 << ' ' << bench::peakMemoryMiB() << Qt::endl;
    return 0;
}

struct Misura {
    double ms = -1;
    double piccoMiB = -1;
};

Misura inFiglio(const QString& tipo, const QString& archivio, int righe, const QString& cartella)
{
    QProcess processo;
    processo.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--figlio"), tipo, archivio, QString::number(righe), cartella});
    if (!processo.waitForFinished(-1) || processo.exitCode() != 0) {
        QTextStream(stderr) << tipo << ": " << processo.readAllStandardError() << Qt::endl;
        return {};
    }
    const QStringList parti = QString::fromLatin1(processo.readAllStandardOutput()).split(QLatin1Char(' '));
    return parti.size() == 2 ? Misura{parti[0].toDouble(), parti[1].toDouble()} : Misura{};
}

void cartelle(const bench::Scratch& scratch, int righeTotali)
{
    struct Caso {
        const char* tipo;
        int righe;
    };
    const Caso casi[] = {{"xlsx", 100000}, {"xlsx", 1000000}, {"xls", 65536}};
    const QString archivio = scratch.copy(QStringLiteral("cartelle.fdb"));
    for (const Caso& caso : casi) {
        const int righe = std::min(caso.righe, righeTotali);
        const Misura testo = inFiglio(QStringLiteral("testo"), archivio, righe, scratch.path());
        const Misura cartella = inFiglio(QLatin1String(caso.tipo), archivio, righe, scratch.path());
        QTextStream(stdout) << caso.tipo << " of " << righe << " rows: library " << QString::number(cartella.ms, 'f', 1)
                            << " ms, peak " << QString::number(cartella.piccoMiB, 'f', 1) << " MiB | text export "
                            << QString::number(testo.ms, 'f', 1) << " ms, peak "
                            << QString::number(testo.piccoMiB, 'f', 1) << " MiB | ratio "
                            << QString::number(cartella.ms / testo.ms, 'f', 2) << Qt::endl;
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 6 && QByteArray(argv[1]) == "--figlio") {
        QCoreApplication app(argc, argv);
        return figlio(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), QByteArray(argv[4]).toInt(),
                      QString::fromLocal8Bit(argv[5]));
    }
    bench::useOffscreenPlatform();
    QApplication app(argc, argv);
    const int rows = bench::rowsArgument(argc, argv, 1000000);
    const bench::Scratch scratch(rows);

    double ours = std::numeric_limits<double>::max();
    QString sql;
    qint64 esportate = 0;
    {
        bench::JournalTable giornale(scratch.copy(QStringLiteral("modulo.fdb")));
        db::Database& database = giornale.database;
        db::Table& principale = giornale.principale;
        query::TIBLQueryForm form(nullptr, 0, &database, QStringLiteral("DITTA"), scratch.path() + QStringLiteral("/"),
                                  QString(), &principale);
        const QString file = scratch.filePath(QStringLiteral("modulo.txt"));
        for (int volta = 0; volta < kVolte; ++volta) {
            if (!form.EseguiInterrogazione())
                return 1;
            QElapsedTimer timer;
            timer.start();
            esportate = output::EsportaTesto(*form.Risposta(), form.Generatore->Codici,
                                             {QStringLiteral(";"), false, false}, file)
                            .record;
            ours = std::min(ours, timer.nsecsElapsed() / 1e6);
        }
        sql = form.TabRispTmp.sqlText();
        QTextStream(stdout) << "text file of " << esportate << " rows: " << QFile(file).size() << " bytes" << Qt::endl;
    }

    const double engine = bench::timeFetch(scratch.copy(QStringLiteral("motore.fdb")), sql, -1, kVolte).ms;
    const QString uscita = scratch.filePath(QStringLiteral("isql.txt"));
    const double isql = bench::isqlWork(scratch.copy(QStringLiteral("isql.fdb")),
                                        QStringLiteral("OUTPUT %1;\n%2;\nOUTPUT;\n").arg(uscita, sql), kVolte);
    QTextStream(stdout) << "rows: " << rows << ", SQL: " << bench::oneLine(sql) << Qt::endl;
    bench::report(QStringLiteral("text export of the whole answer"), ours, engine, isql);
    bench::reportPeakMemory();
    cartelle(scratch, rows);
    return 0;
}

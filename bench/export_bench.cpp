// Exporting a query answer of 1,000,000 movements (or the count given) to a
// text file as "&Esporta" does it, from the answer shown in the query
// window to the file closed, against the engine's API fetching the same
// rows in this process (the least any export can cost: no text at all).
//
// The text export against the least a program can do to write the same
// file: the engine's API fetching the same SELECT's rows and a plain loop
// formatting each one into large blocks. Each run is a process of its own,
// so its peak memory is its own; the two files are compared byte for byte.
// At two sizes, so that a peak growing with the rows shows.
//
// Workbooks: the spreadsheet library writing 100,000 and 1,000,000 rows to
// .xlsx and 65,536 to .xls, each in a process of its own so that its peak
// memory is its own, against the module's text export of the same SELECT in
// the same kind of process. The peak must not grow with the rows.
#include "bench_support.h"
#include "engine_session.h"

#include "db/error.h"
#include "db/table.h"
#include "os/library.h"
#include "os/windows_1252.h"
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
#include <cstring>
#include <limits>
#include <vector>

namespace {

constexpr int kVolte = 3;

QString selectPrime(int righe)
{
    return QStringLiteral("SELECT FIRST %1 ID, CONTO, DATA, DESCRIZIONE, ENTRATA, USCITA, PROGRESSIVO FROM VRUNPNOTA "
                          "ORDER BY ID")
        .arg(righe);
}

// The baseline of the text export: every row of `select` fetched by the
// engine's API and written to `percorso` by a plain loop, as the export
// writes it with ";" after each value, no fixed widths and no number
// columns wider than their values (ID, text, date, NUMERIC(15,2) only).
void scriviBase(bench::EngineSession& sessione, const QString& select, const QString& percorso)
{
    sessione.startTransaction(bench::EngineSession::Kind::Read);
    QFile file(percorso);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw db::Error(QStringLiteral("Impossibile scrivere %1").arg(percorso));
    QByteArray blocco;
    blocco.reserve((1 << 16) + 4096);
    struct Colonna {
        unsigned tipo;
        int scala;
        unsigned dove;
        unsigned nullo;
    };
    const auto scrivi = [&] {
        if (file.write(blocco) != blocco.size())
            throw db::Error(QStringLiteral("Impossibile scrivere %1").arg(percorso));
        blocco.clear();
    };
    std::vector<Colonna> colonne;
    db::FbStatus stato;
    const QDate zero(1858, 11, 17);
    sessione.fetch(select, [&](const unsigned char* messaggio, Firebird::IMessageMetadata* metadati) {
        if (colonne.empty()) {
            for (unsigned i = 0; i < metadati->getCount(&stato); ++i) {
                colonne.push_back({metadati->getType(&stato, i) & ~1u, metadati->getScale(&stato, i),
                                   metadati->getOffset(&stato, i), metadati->getNullOffset(&stato, i)});
                blocco += metadati->getAlias(&stato, i);
                blocco += ';';
            }
            blocco += "\r\n";
        }
        for (const Colonna& c : colonne) {
            const unsigned char* valore = messaggio + c.dove;
            short nullo = 0;
            std::memcpy(&nullo, messaggio + c.nullo, sizeof nullo);
            if (!nullo) {
                if (c.tipo == SQL_LONG) {
                    qint32 n = 0;
                    std::memcpy(&n, valore, sizeof n);
                    blocco += QByteArray::number(n);
                } else if (c.tipo == SQL_INT64) {
                    qint64 n = 0;
                    std::memcpy(&n, valore, sizeof n);
                    // Exact, with the decimal comma of the export's numbers.
                    qint64 divisore = 1;
                    for (int cifra = 0; cifra < -c.scala; ++cifra)
                        divisore *= 10;
                    const qint64 assoluto = n < 0 ? -n : n;
                    if (n < 0)
                        blocco += '-';
                    blocco += QByteArray::number(assoluto / divisore);
                    if (divisore > 1) {
                        blocco += ',';
                        blocco += QByteArray::number(assoluto % divisore).rightJustified(-c.scala, '0');
                    }
                } else if (c.tipo == SQL_TYPE_DATE) {
                    ISC_DATE giorni = 0;
                    std::memcpy(&giorni, valore, sizeof giorni);
                    blocco += zero.addDays(giorni).toString(QStringLiteral("dd/MM/yyyy")).toLatin1();
                } else {
                    quint16 lunghezza = 0;
                    std::memcpy(&lunghezza, valore, sizeof lunghezza);
                    QString testo = QString::fromUtf8(reinterpret_cast<const char*>(valore) + 2, lunghezza);
                    while (testo.endsWith(QLatin1Char(' ')))
                        testo.chop(1);
                    os::appendWindows1252(testo.replace(QLatin1Char(';'), QLatin1Char(',')), blocco);
                }
            }
            blocco += ';';
        }
        blocco += "\r\n";
        if (blocco.size() >= (1 << 16))
            scrivi();
    });
    scrivi();
    sessione.commit();
}

// Child role: one export of `righe` rows of the archive at `archivio` into
// `cartella` (by the module, a workbook library or the baseline), printing
// "<ms> <peak MiB> <peak growth MiB>", the growth counted from just before
// the answer is opened.
int figlio(const QString& tipo, const QString& archivio, int righe, const QString& cartella)
{
    QElapsedTimer timer;
    double prima = bench::residentMemoryMiB();
    if (tipo == QLatin1String("base")) {
        // Attached before the clock starts, as the module's side is.
        bench::EngineSession sessione(archivio);
        prima = bench::residentMemoryMiB();
        timer.start();
        scriviBase(sessione, selectPrime(righe), cartella + QStringLiteral("/base.txt"));
    } else if (tipo == QLatin1String("testo") || tipo == QLatin1String("lettura")) {
        db::Database database;
        bench::connect(database, archivio);
        db::Transaction transaction(&database);
        database.setDefaultTransaction(&transaction);
        db::Query risposta;
        risposta.setDatabase(&database);
        risposta.sql() = {selectPrime(righe)};
        prima = bench::residentMemoryMiB();
        timer.start();
        risposta.open();
        // "lettura" only fetches the answer: what the data set holds, which
        // keeps every row it fetched, apart from what the export adds.
        if (tipo == QLatin1String("lettura"))
            risposta.fetchAll();
        else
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
        prima = bench::residentMemoryMiB();
        timer.start();
        const int scritte = esporta(sql.constData(), nome.constData(), dove.constData(), file.constData(), nullptr);
        if (scritte < 0) {
            QTextStream(stderr) << "esportazione fallita: " << scritte << Qt::endl;
            return 1;
        }
    }
    const double picco = bench::peakMemoryMiB();
    QTextStream(stdout) << timer.nsecsElapsed() / 1e6 << ' ' << picco << ' ' << picco - prima << Qt::endl;
    return 0;
}

struct Misura {
    double ms = -1;
    double piccoMiB = -1;
    double crescitaMiB = -1;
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
    return parti.size() == 3 ? Misura{parti[0].toDouble(), parti[1].toDouble(), parti[2].toDouble()} : Misura{};
}

struct Serie {
    double minimo = -1;
    double mediana = -1;
    double crescitaMiB = -1; // the largest of the runs
};

Serie serie(std::vector<Misura> misure)
{
    if (misure.empty() || std::any_of(misure.begin(), misure.end(), [](const Misura& m) { return m.ms < 0; }))
        return {};
    std::sort(misure.begin(), misure.end(), [](const Misura& a, const Misura& b) { return a.ms < b.ms; });
    double crescita = 0;
    for (const Misura& m : misure)
        crescita = std::max(crescita, m.crescitaMiB);
    return {misure.front().ms, misure[misure.size() / 2].ms, crescita};
}

// The text export and its baseline at `righe` rows, runs alternated so that
// the load of the machine falls on both sides alike.
void testoControBase(const QString& archivio, int righe, const QString& cartella)
{
    std::vector<Misura> modulo;
    std::vector<Misura> base;
    for (int volta = 0; volta < kVolte; ++volta) {
        modulo.push_back(inFiglio(QStringLiteral("testo"), archivio, righe, cartella));
        base.push_back(inFiglio(QStringLiteral("base"), archivio, righe, cartella));
    }
    const int confronto = QProcess::execute(QStringLiteral("cmp"), {QStringLiteral("-s"), cartella + QStringLiteral("/righe.txt"),
                                                                    cartella + QStringLiteral("/base.txt")});
    if (confronto != 0) {
        // The first line that differs, so a wrong baseline or export shows.
        QFile a(cartella + QStringLiteral("/righe.txt"));
        QFile b(cartella + QStringLiteral("/base.txt"));
        if (a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly)) {
            for (qint64 riga = 1; !a.atEnd() || !b.atEnd(); ++riga) {
                const QByteArray da = a.readLine();
                const QByteArray db = b.readLine();
                if (da != db) {
                    QTextStream(stdout) << "line " << riga << " differs:\n  module:   " << da.trimmed()
                                        << "\n  baseline: " << db.trimmed() << Qt::endl;
                    break;
                }
            }
        }
    }
    const Misura lettura = inFiglio(QStringLiteral("lettura"), archivio, righe, cartella);
    const Serie m = serie(modulo);
    const Serie b = serie(base);
    const auto ms = [](double v) { return QString::number(v, 'f', 1); };
    QTextStream(stdout) << "text export of " << righe << " rows (" << kVolte << " runs each): module min " << ms(m.minimo)
                        << " ms, median " << ms(m.mediana) << " ms | plain loop on the engine's API min "
                        << ms(b.minimo) << " ms, median " << ms(b.mediana) << " ms | ratio min "
                        << QString::number(m.minimo / b.minimo, 'f', 2) << ", median "
                        << QString::number(m.mediana / b.mediana, 'f', 2) << " | peak growth module "
                        << ms(m.crescitaMiB) << " MiB (the answer's rows fetched alone: " << ms(lettura.crescitaMiB)
                        << " MiB in " << ms(lettura.ms) << " ms), baseline " << ms(b.crescitaMiB) << " MiB | files "
                        << (confronto == 0 ? "identical" : "DIFFERENT") << Qt::endl;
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
    QTextStream(stdout) << "rows: " << rows << ", SQL: " << bench::oneLine(sql) << Qt::endl;
    QTextStream(stdout) << "text export of the query window's answer: " << QString::number(ours, 'f', 1)
                        << " ms | engine's API fetch alone " << QString::number(engine, 'f', 1) << " ms" << Qt::endl;
    bench::reportPeakMemory();
    const QString archivio = scratch.copy(QStringLiteral("testo.fdb"));
    testoControBase(archivio, std::max(1, rows / 10), scratch.path());
    testoControBase(archivio, rows, scratch.path());
    cartelle(scratch, rows);
    return 0;
}

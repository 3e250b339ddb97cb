// The query answer of 10,000 movements (or the count given) printed through
// the generated advanced list-report project into the preview PDF, as
// "&Stampa" does it with a report of kind 0, timed from the project written
// to the preview ready. Baseline: a bare QPdfWriter loop drawing the same
// lines of text on the same number of pages. Then the peak memory of the
// whole print at 10,000 and at 100,000 rows, each in a process of its own.
#include "bench_support.h"

#include "db/table.h"
#include "os/native_path.h"
#include "output/report_print.h"
#include "query/ibfquer_form.h"
#include "query/iblquery_form.h"
#include "reportengine/preview_window.h"
#include "support/scoped_env.h"
#include "ui/testing.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QPushButton>
#include <QTextStream>
#include <algorithm>

namespace {

struct Stampa {
    double ms = -1;
    int pagine = 0;
    QStringList righe; // the text of every row, as the baseline draws it
};

// One print of the answer through the module; the engine's options dialog
// and preview are answered as a user would (OK, then close).
Stampa stampa(const bench::Scratch& scratch, const QString& copia)
{
    Stampa risultato;
    const QString cartella = scratch.path() + QStringLiteral("/host/");
    QDir().mkpath(cartella + QStringLiteral("reportengine"));
    for (const char* lingua : {"ll_default.lng", "ll_24.lng"})
        QFile::copy(QStringLiteral(VRUNDA_SOURCE_DIR "/resources/reportengine/") + QLatin1String(lingua),
                    cartella + QStringLiteral("reportengine/") + QLatin1String(lingua));
    test_support::ScopedEnv host("VRUNDA_HOST_DIR", cartella.toUtf8());

    bench::JournalTable giornale(scratch.copy(copia));
    db::Database& database = giornale.database;
    db::Table& principale = giornale.principale;
    query::TIBLQueryForm form(nullptr, 0, &database, QStringLiteral("DITTA"), cartella, cartella, &principale);
    {
        query::TTabIntTmp::Scrittura scrittura(form.TabIntTmp);
        form.TabIntTmp.locate(QStringLiteral("Nome"), {QStringLiteral("DESCRIZIONE")});
        form.TabIntTmp.edit();
        form.TabIntTmp.Mostra()->setAsInteger(0);
        form.TabIntTmp.post();
    }
    if (!form.EseguiInterrogazione())
        return risultato;
    db::DataSet& risposta = *form.Risposta();
    risposta.fetchAll();
    for (risposta.first(); !risposta.eof(); risposta.next()) {
        QStringList celle;
        for (int i = 0; i < risposta.fieldCount(); ++i)
            celle << risposta.field(i)->displayText();
        risultato.righe << celle.join(QStringLiteral("   "));
    }
    risposta.first();

    ui::testing::Script script;
    script.expectModal(QStringLiteral("ReportPrintOptionsDialog"), [](ui::Form& d) {
        d.findChild<QPushButton*>(QStringLiteral("ButtonOk"))->click();
    });
    script.expectModal(QStringLiteral("ReportPreviewWindow"), [&](ui::Form& d) {
        risultato.pagine = static_cast<reportengine::PreviewWindow&>(d).pageCount();
        d.close();
    });
    const QString progetto = cartella + QStringLiteral("Report\\KVXTemp.lst");
    QElapsedTimer timer;
    timer.start();
    output::CreaFileLSTAvanzato(form, false, progetto);
    output::StampaReportLstAvanzato(form, 512, progetto);
    risultato.ms = timer.nsecsElapsed() / 1e6;
    return risultato;
}

// The same lines drawn on as many pages with QPdfWriter alone.
double soloPdf(const QString& file, const QStringList& righe, int pagine)
{
    QElapsedTimer timer;
    timer.start();
    QPdfWriter pdf(file);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    QPainter pittore(&pdf);
    pittore.setFont(QFont(QStringLiteral("Arial"), 8));
    const int perPagina = std::max<int>(1, static_cast<int>((righe.size() + pagine - 1) / std::max(pagine, 1)));
    const int altezza = pdf.height() / (perPagina + 4);
    for (int i = 0; i < righe.size(); ++i) {
        if (i > 0 && i % perPagina == 0)
            pdf.newPage();
        pittore.drawText(0, altezza * (i % perPagina + 2), righe[i]);
    }
    pittore.end();
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    bench::useOffscreenPlatform();
    QApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--memoria") {
        const bench::Scratch scratch(QByteArray(argv[2]).toInt());
        const Stampa fatta = stampa(scratch, QStringLiteral("memoria.fdb"));
        QTextStream(stdout) << fatta.pagine << ' ' << bench::peakMemoryMiB() << Qt::endl;
        return fatta.ms < 0 ? 1 : 0;
    }
    const int rows = bench::rowsArgument(argc, argv, 10000);
    const bench::Scratch scratch(rows);
    double nostro = -1;
    Stampa ultima;
    for (int volta = 0; volta < 3; ++volta) {
        ultima = stampa(scratch, QStringLiteral("modulo%1.fdb").arg(volta));
        if (ultima.ms < 0)
            return 1;
        nostro = nostro < 0 ? ultima.ms : std::min(nostro, ultima.ms);
    }
    const double base = bench::fastest(3, [&] {
        return soloPdf(scratch.filePath(QStringLiteral("base.pdf")), ultima.righe, ultima.pagine);
    });
    QTextStream(stdout) << "rows: " << rows << ", pages: " << ultima.pagine << Qt::endl
                        << "advanced report to the preview PDF: module " << QString::number(nostro, 'f', 1)
                        << " ms | bare QPdfWriter " << QString::number(base, 'f', 1) << " ms, ratio "
                        << QString::number(nostro / base, 'f', 2) << Qt::endl;
    for (const int righe : {10000, 100000}) {
        QProcess figlio;
        figlio.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--memoria"), QString::number(righe)});
        figlio.waitForFinished(-1);
        const QStringList parti = QString::fromLatin1(figlio.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
        QTextStream(stdout) << "peak memory of a print of " << righe << " rows: "
                            << (parti.size() == 2 ? parti[1] + QStringLiteral(" MiB, ") + parti[0] + QStringLiteral(" pages")
                                                  : QStringLiteral("failed"))
                            << Qt::endl;
    }
    return 0;
}

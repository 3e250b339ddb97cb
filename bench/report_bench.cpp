// The query answer of 10,000 movements (or the count given) printed through
// the generated advanced list-report project into the preview PDF, as
// "&Stampa" does it with a report of kind 0, timed from the project written
// to the preview ready. Baseline: a bare QPdfWriter loop drawing what those
// pages show, the plainest way: the same cells of text in their columns
// (amounts right-aligned), the header line, title, notes and page number,
// and the rules of the list, on the same number of pages; and a second one
// drawing each row as one joined line of text, no columns or rules. Then the peak
// memory of the whole print at 10,000 and at 100,000 rows, each in a
// process of its own.
#include "bench_support.h"

#include "db/table.h"
#include "os/native_path.h"
#include "output/field_kinds.h"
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
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QPushButton>
#include <QTextStream>
#include <algorithm>

namespace {

// The list's columns as the generated project lays them out.
struct Colonna {
    QString nome;
    double larghezza = 0; // millimetres
    bool destra = false;  // right-aligned
};

struct Stampa {
    double ms = -1;
    int pagine = 0;
    QList<Colonna> colonne;
    QList<QStringList> righe; // the cells of every row, as the baseline draws them
    QString titolo;
    QString note;
    QFont carattere;
};

// One print of the answer through the module; the engine's options dialog
// and preview are answered as a user would (OK, then close). perBase: keep
// the cells for the baseline too (not when measuring the print's memory).
Stampa stampa(const bench::Scratch& scratch, const QString& copia, bool perBase)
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
    // Widths as the project gives them: 2 mm a character, at least 20 mm
    // below 3 characters, while they fit the 182 mm of an upright page.
    QList<int> mostrati;
    double larghezze = 0;
    for (int i = 0; i < risposta.fieldCount(); ++i) {
        const db::Field& campo = *risposta.field(i);
        if (!campo.visible())
            continue;
        const double larghezza = campo.displayWidth() < 3 ? 20 : campo.displayWidth() * 2;
        larghezze += larghezza;
        if (larghezze >= 182)
            continue;
        risultato.colonne.append({campo.fieldName(), larghezza, output::CampoNumerico(campo.dataType())});
        mostrati.append(i);
    }
    for (risposta.first(); perBase && !risposta.eof(); risposta.next()) {
        QStringList celle;
        for (const int i : mostrati)
            celle << risposta.field(i)->displayText();
        risultato.righe << celle;
    }
    risposta.first();
    risultato.titolo = form.TitoloStampa;
    risultato.note = form.NoteStampa;
    risultato.carattere = form.CarattereStampa;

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

// The same pages with QPdfWriter alone: each cell drawn at its place, the
// rules of a page drawn in one go.
double soloPdf(const QString& file, const Stampa& stampa)
{
    QElapsedTimer timer;
    timer.start();
    QPdfWriter pdf(file);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF());
    QPainter pittore(&pdf);
    const double mm = pdf.resolution() / 25.4;
    pittore.setFont(stampa.carattere);
    const QFontMetricsF misure(stampa.carattere, &pdf);
    const double altezza = misure.height() + 1 * mm;
    const int righe = static_cast<int>(stampa.righe.size());
    const int perPagina = std::max(1, (righe + std::max(stampa.pagine, 1) - 1) / std::max(stampa.pagine, 1));
    QList<QLineF> regole;
    double y = 0;
    auto riga = [&](const QStringList& celle) {
        double x = 11.6 * mm;
        for (int c = 0; c < celle.size() && c < stampa.colonne.size(); ++c) {
            const Colonna& colonna = stampa.colonne[c];
            const double destra = x + (colonna.larghezza - 1) * mm;
            const double inizio = colonna.destra ? destra - misure.horizontalAdvance(celle[c]) : x + 1 * mm;
            pittore.drawText(QPointF(inizio, y + 0.5 * mm + misure.ascent()), celle[c]);
            x += colonna.larghezza * mm;
            regole.append(QLineF(x, y, x, y + altezza));
        }
        regole.append(QLineF(11.6 * mm, y, x, y));
        regole.append(QLineF(11.6 * mm, y + altezza, x, y + altezza));
        regole.append(QLineF(11.6 * mm, y, 11.6 * mm, y + altezza));
        y += altezza;
    };
    auto finePagina = [&] {
        pittore.drawLines(regole);
        regole.clear();
    };
    QStringList intestazione;
    for (const Colonna& colonna : stampa.colonne)
        intestazione << colonna.nome;
    for (int i = 0; i < righe; ++i) {
        if (i % perPagina == 0) {
            if (i > 0) {
                finePagina();
                pdf.newPage();
            }
            const int pagina = i / perPagina + 1;
            if (pagina == 1)
                pittore.drawText(QPointF(12.2 * mm, 7.9 * mm + misure.ascent()), stampa.titolo);
            pittore.drawText(QPointF(12.2 * mm, 17 * mm + misure.ascent()), stampa.note);
            pittore.drawText(QPointF(161.6 * mm, 276.7 * mm + misure.ascent()),
                             QStringLiteral("Pagina n\u00B0 %1").arg(pagina, 2));
            y = 27.4 * mm;
            riga(intestazione);
        }
        riga(stampa.righe[i]);
    }
    finePagina();
    pittore.end();
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

// The plainest page there is: each row's cells joined into one line of
// text, no columns, header or rules, on as many pages. What printing a
// report costs beyond putting its text on pages at all.
double soloRighe(const QString& file, const Stampa& stampa)
{
    QElapsedTimer timer;
    timer.start();
    QPdfWriter pdf(file);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    QPainter pittore(&pdf);
    pittore.setFont(stampa.carattere);
    const int righe = static_cast<int>(stampa.righe.size());
    const int perPagina = std::max(1, (righe + std::max(stampa.pagine, 1) - 1) / std::max(stampa.pagine, 1));
    const int altezza = pdf.height() / (perPagina + 4);
    for (int i = 0; i < righe; ++i) {
        if (i > 0 && i % perPagina == 0)
            pdf.newPage();
        pittore.drawText(0, altezza * (i % perPagina + 2), stampa.righe[i].join(QStringLiteral("   ")));
    }
    pittore.end();
    return timer.nsecsElapsed() / 1e6;
}

int main(int argc, char** argv)
{
    bench::useOffscreenPlatform();
    QApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--memoria") {
        const bench::Scratch scratch(QByteArray(argv[2]).toInt());
        const Stampa fatta = stampa(scratch, QStringLiteral("memoria.fdb"), false);
        QTextStream(stdout) << fatta.pagine << ' ' << bench::peakMemoryMiB() << Qt::endl;
        return fatta.ms < 0 ? 1 : 0;
    }
    const int rows = bench::rowsArgument(argc, argv, 10000);
    const bench::Scratch scratch(rows);
    double nostro = -1;
    Stampa ultima;
    for (int volta = 0; volta < 3; ++volta) {
        ultima = stampa(scratch, QStringLiteral("modulo%1.fdb").arg(volta), true);
        if (ultima.ms < 0)
            return 1;
        nostro = nostro < 0 ? ultima.ms : std::min(nostro, ultima.ms);
    }
    const double base = bench::fastest(3, [&] {
        return soloPdf(scratch.filePath(QStringLiteral("base.pdf")), ultima);
    });
    const double soloTesto = bench::fastest(3, [&] {
        return soloRighe(scratch.filePath(QStringLiteral("righe.pdf")), ultima);
    });
    QTextStream(stdout) << "rows: " << rows << ", pages: " << ultima.pagine << Qt::endl
                        << "advanced report to the preview PDF: module " << QString::number(nostro, 'f', 1)
                        << " ms | bare QPdfWriter drawing the same page " << QString::number(base, 'f', 1) << " ms, ratio "
                        << QString::number(nostro / base, 'f', 2) << " | bare QPdfWriter drawing one joined line per row "
                        << QString::number(soloTesto, 'f', 1) << " ms, ratio " << QString::number(nostro / soloTesto, 'f', 2)
                        << Qt::endl;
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

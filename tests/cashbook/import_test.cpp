/*
 * Tests the journal's CSV import dialog and the statement reader it relies on. The JournalImport
 * fixture opens user 1's journal on CASSA. importa queues the modal dialog with a callback that
 * picks the file through the faked open-file answer and presses Importa. That callback copies the
 * log, progress, visibility and modal result into fixture fields, and importa then queues the
 * expected message boxes and presses "Importa file". Each test compares those fields, and the rows
 * above the five seeded IDs, with the expected text, amounts, balances and accounts. The last
 * tests call the reader's functions directly on single lines and fields.
 */
#include "cash_journal_fixture.h"

#include "cashbook/import_file_form.h"
#include "cashbook/statement_reader.h"
#include "cashbook/vrunpnota_form.h"
#include "cashbook/vrunpnota_frames.h"
#include "os/windows_1252.h"
#include "ui/file_dialog.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

using cashbook::TVrunPNotaForm;
using cashbook::TVrunPNotaImportFileForm;

namespace {

const QString kDialog = QStringLiteral("VrunPNotaImportFileForm");

// A message box the import shows: its whole text, or a part of it (a reason
// the database words).
struct Atteso {
    // Implicit conversions let a plain string or literal stand for an exact message whose kind is
    // not checked.
    Atteso(const QString& t) : testo(t) {}
    Atteso(const char* t) : testo(QString::fromUtf8(t)) {}
    static Atteso parte(const QString& t, ui::MessageKind kind)
    {
        // Matched by containment, for texts that embed the database engine's own wording.
        Atteso a(t);
        a.parziale = true;
        a.kind = kind;
        return a;
    }
    // The whole text and the kind.
    static Atteso esatto(const QString& t, ui::MessageKind kind)
    {
        Atteso a(t);
        a.tipo = true;
        a.kind = kind;
        return a;
    }
    QString testo;
    bool parziale = false;
    bool tipo = false; // the kind is checked too
    ui::MessageKind kind = ui::MessageKind::Plain;
};
const QString kCompletata = QStringLiteral("Importazione completata");

// The warning that ends a run stopped at `riga` (a bad line or a failed
// insert): never "Importazione completata", which is for a run that read
// the whole file.
Atteso fermata(int riga, int importati)
{
    // For example, fermata(7, 5) expects "Importazione interrotta alla riga 7: record importati 5;
    // le righe seguenti non sono state lette" as a warning.
    return Atteso::esatto(QStringLiteral("Importazione interrotta alla riga %1: record importati %2; le righe seguenti "
                                         "non sono state lette")
                              .arg(riga)
                              .arg(importati),
                          ui::MessageKind::Warning);
}

class JournalImport : public CashJournalTest {
protected:
    void SetUp() override
    {
        CashJournalTest::SetUp();
        form = apriCassa();
        ASSERT_NE(form, nullptr);
    }

    void TearDown() override
    {
        // Clears the faked open-file answer, so a lambda holding this test's locals is not left
        // installed for the next test.
        ui::testing::setOpenFileAnswer({});
        CashJournalTest::TearDown();
    }

    QString statement(const QString& name, const QByteArray& contents)
    {
        return host.writeFile(QStringLiteral("estratti/") + name, contents);
    }

    // Presses "Importa file", chooses the file through the open dialog and
    // presses "Importa"; then runs `check` on the dialog still open.
    void importa(const QString& file, const QList<Atteso>& messages,
                 std::function<void(TVrunPNotaImportFileForm&)> check = {})
    {
        // The callback runs while the dialog is modal, before the click on "Importa file" returns,
        // so the fixture fields are filled by the time importa checks the script.
        script.expectModal(kDialog, [=, this](ui::Form& f) {
            auto& dialog = dynamic_cast<TVrunPNotaImportFileForm&>(f);
            ui::testing::setOpenFileAnswer([file](const QString&, const QString&) { return file; });
            dialog.ButtonFile->click();
            dialog.BitBtnImporta->click();
            log = dialog.MemoImport->toPlainText().split(QLatin1Char('\n'));
            progress = dialog.ProgressBar->value();
            // True only when pressing Importa closed the dialog; in these tests a run that stops
            // keeps the dialog open with its log.
            closed = !dialog.isVisible();
            result = dialog.modalResult();
            if (check)
                check(dialog);
        });
        // The messages are queued after the modal, each as exact text, exact text with its kind,
        // or a contained part with its kind.
        for (const Atteso& message : messages) {
            if (message.parziale)
                script.expectMessageContaining(message.testo, message.kind);
            else if (message.tipo)
                script.expectMessage(message.testo, message.kind);
            else
                script.expectMessage(message.testo);
        }
        form->VrunPNotaEdit1Frame1->ButtonImportFile->click();
        EXPECT_EQ(script.pending(), 0);
    }

    QList<QVariantList> imported()
    {
        // IDs above 5 are the rows the import added, since SetUp seeded IDs 1 to 5 and set the
        // generator to 5.
        return archive().rows(QStringLiteral("SELECT DATA, DESCRIZIONE, ENTRATA, USCITA, PROGRESSIVO, CONTO FROM VRUNPNOTA WHERE ID > 5 ORDER BY ID"));
    }

    TVrunPNotaForm* form = nullptr;
    QStringList log;
    int progress = -1;
    bool closed = false;
    ui::ModalResult result = ui::mrNone;
};

TEST_F(JournalImport, DialogAndHeaderOnlyFile)
{
    // A file with only a header line imports zero records and still ends with the completion
    // message.
    const QString file = statement(QStringLiteral("vuoto.csv"), "Conto,Data,Descrizione,Uscita,Entrata\r\n");
    QString filter;
    script.expectModal(kDialog, [&](ui::Form& f) {
        auto& dialog = dynamic_cast<TVrunPNotaImportFileForm&>(f);
        EXPECT_EQ(dialog.caption(), QStringLiteral("Importa file"));
        EXPECT_EQ(dialog.width(), 286);
        EXPECT_EQ(dialog.height(), 247);
        EXPECT_EQ(dialog.BitBtnImporta->text(), QStringLiteral("Importa"));
        EXPECT_EQ(dialog.BitBtn2->text(), QStringLiteral("Chiudi"));
        EXPECT_EQ(dialog.ProgressBar->maximum(), 100);
        QStringList codes;
        for (int i = 0; i < dialog.ComboBoxConto->count(); ++i)
            codes << dialog.ComboBoxConto->itemText(i);
        EXPECT_EQ(codes, (QStringList{QStringLiteral("BANCA"), QStringLiteral("CASSA")}));
        EXPECT_EQ(dialog.ComboBoxConto->currentText(), QStringLiteral("CASSA")) << "the account shown";

        // Pressing Importa with no file raises "Specificare un file" and keeps the dialog open.
        dialog.BitBtnImporta->click(); // no file yet
        EXPECT_TRUE(dialog.isVisible());
        // A cancelled file dialog answers an empty string; the filter it was given is kept and
        // checked at the end.
        ui::testing::setOpenFileAnswer([&](const QString&, const QString& f) { filter = f; return QString(); });
        dialog.ButtonFile->click();
        EXPECT_TRUE(dialog.EditFile->text().isEmpty()) << "a cancelled dialog leaves the edit alone";
        ui::testing::setOpenFileAnswer([&](const QString&, const QString&) { return file; });
        dialog.ButtonFile->click();
        EXPECT_EQ(dialog.EditFile->text(), file);
        dialog.BitBtnImporta->click();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.modalResult(), ui::mrOk);
        EXPECT_EQ(dialog.MemoImport->toPlainText().split(QLatin1Char('\n')),
                  (QStringList{QStringLiteral("Analisi file in corso"), QStringLiteral("Inizio importazione file"),
                               QStringLiteral("Record importati: 0"), QStringLiteral("Record falliti: 0")}));
    });
    script.expectMessage(QStringLiteral("Specificare un file"));
    script.expectMessage(kCompletata, ui::MessageKind::Information);
    form->VrunPNotaEdit1Frame1->ButtonImportFile->click();
    EXPECT_EQ(script.pending(), 0);
    EXPECT_EQ(filter, QStringLiteral("File csv (*.csv)"));
    EXPECT_EQ(archive().value(QStringLiteral("SELECT COUNT(*) FROM VRUNPNOTA")).toInt(), 5);
}

TEST_F(JournalImport, FieldRulesAndTheBalanceAfterwards)
{
    // Seven lines: a header, five rows and one blank line. Amounts keep their digits and sign, and
    // the last two digits are decimals, so 1500 becomes 15.00 and 12.5 becomes 1.25. Fields after
    // the fifth are ignored, and the time after the date on the "Incasso" line is dropped.
    const QString file = statement(QStringLiteral("marzo.csv"),
                                   "Conto,Data,Descrizione,Uscita,Entrata\r\n"
                                   "1,05/03/2024,Bonifico,,1500\r\n"
                                   "2,06/03/2024,Spesa dell'ufficio,12.5,\r\n"
                                   "   \r\n"
                                   "3,07/03/2024,Rata 1,500,,2000\r\n"
                                   "4,30/04/2024 09:15,Incasso,,1234.56,altro\r\n"
                                   "5,30/04/2024,Reso,-12.50,\r\n");
    importa(file, {kCompletata});
    EXPECT_TRUE(closed);
    EXPECT_EQ(result, ui::mrOk);
    EXPECT_EQ(log, (QStringList{QStringLiteral("Analisi file in corso"), QStringLiteral("Inizio importazione file"),
                                QStringLiteral("Record importati: 5"), QStringLiteral("Record falliti: 0")}));
    // 5 rows out of 7 lines: 5 * 100 / 7 = 71.4, shown as 71.
    EXPECT_EQ(progress, 71) << "5 rows processed of 7 lines";

    const auto rows = imported();
    ASSERT_EQ(rows.size(), 5);
    struct Expected {
        QDate data;
        const char* descrizione;
        QVariant entrata;
        QVariant uscita;
    };
    const Expected expected[] = {
        {QDate(2024, 3, 5), "Bonifico", 15.0, QVariant()},
        {QDate(2024, 3, 6), "Spesa dell\u00B4ufficio", QVariant(), 1.25},
        {QDate(2024, 3, 7), "Rata 1", QVariant(), 5.0}, // the comma split the description
        {QDate(2024, 4, 30), "Incasso", 1234.56, QVariant()},
        {QDate(2024, 4, 30), "Reso", QVariant(), -12.5},
    };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(expected[i].descrizione);
        EXPECT_EQ(rows[i][0].toDate(), expected[i].data);
        EXPECT_EQ(rows[i][1].toString(), QString::fromUtf8(expected[i].descrizione));
        EXPECT_EQ(rows[i][2].isValid(), expected[i].entrata.isValid());
        EXPECT_DOUBLE_EQ(rows[i][2].toDouble(), expected[i].entrata.toDouble());
        EXPECT_EQ(rows[i][3].isValid(), expected[i].uscita.isValid());
        EXPECT_DOUBLE_EQ(rows[i][3].toDouble(), expected[i].uscita.toDouble());
        EXPECT_EQ(rows[i][5].toString(), QStringLiteral("CASSA"));
    }
    // Recomputed after the dialog: 50 before, +15 -1.25 -5 +1234.56 +12.50.
    EXPECT_DOUBLE_EQ(rows[4][4].toDouble(), 1305.81);
    EXPECT_EQ(form->ModoEdit, 0);
    form->QueryPNota.fetchAll();
    EXPECT_EQ(form->QueryPNota.recordCount(), 10) << "the journal shows the imported rows";
}

TEST_F(JournalImport, FailingInsertIsToldWithItsLineAndReason)
{
    const QString lunga(300, QLatin1Char('x'));
    const QString file = statement(QStringLiteral("errore.csv"),
                                   "intestazione\n"
                                   "1,01/04/2024,Primo,,100\n"
                                   "2,02/04/2024,Secondo,200,\n"
                                   "3,03/04/2024," + lunga.toLatin1() + ",,100\n"
                                   "4,04/04/2024,Quarto,,100\n");
    int committed = -1;
    importa(file, {Atteso::parte(QStringLiteral("Errore alla riga 4: "), ui::MessageKind::Error), fermata(4, 2)},
            [&](TVrunPNotaImportFileForm& dialog) {
                // Counted while the dialog is still open, which shows the rows before the failure
                // were already committed, not at close.
                committed = archive().value(QStringLiteral("SELECT COUNT(*) FROM VRUNPNOTA WHERE ID > 5")).toInt();
                dialog.BitBtn2->click();
            });
    EXPECT_FALSE(closed) << "a failure keeps the dialog open with its log";
    EXPECT_EQ(result, ui::mrNone);
    EXPECT_EQ(committed, 2) << "the rows before the failure are committed";
    ASSERT_EQ(log.size(), 5);
    // Where, why (the engine's reason) and the start of the line; never the
    // whole statement.
    EXPECT_TRUE(log[2].startsWith(QStringLiteral("Errore alla riga 4: "))) << log[2].toStdString();
    EXPECT_TRUE(log[2].contains(QStringLiteral("Il testo è troppo lungo per il campo"))) << log[2].toStdString();
    // The line is quoted cut to 60 characters, "3,03/04/2024," (13) plus 47 x's, followed by
    // "...".
    EXPECT_TRUE(log[2].endsWith(QStringLiteral("\"3,03/04/2024,") + lunga.left(47) + QStringLiteral("...\"")))
        << log[2].toStdString();
    // The error box shows exactly the log line.
    EXPECT_EQ(script.messages()[0].text, log[2]);
    EXPECT_EQ(log.mid(3), (QStringList{QStringLiteral("Record importati: 2"), QStringLiteral("Record falliti: 1")}));
    const auto rows = imported();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1][1].toString(), QStringLiteral("Secondo"));
}

TEST_F(JournalImport, AHugeBadLineIsToldByItsStart)
{
    // A single 300000-byte line with no comma after the first field, quoted as "1," plus 58 z's:
    // the same 60-character cut.
    const QByteArray enorme(300000, 'z');
    const QString file = statement(QStringLiteral("enorme.csv"), "intestazione\n1," + enorme + "\n");
    const QString message = QStringLiteral("Errore alla riga 2: servono almeno cinque campi separati da virgola \"1,")
                            + QString(58, QLatin1Char('z')) + QStringLiteral("...\"");
    QElapsedTimer clock;
    clock.start();
    importa(file, {message, fermata(2, 0)}, [](TVrunPNotaImportFileForm& dialog) { dialog.BitBtn2->click(); });
    EXPECT_LT(clock.elapsed(), 3000) << "the log holds the start of the line, not all of it";
    EXPECT_TRUE(log.contains(message));
}

TEST_F(JournalImport, OneStrayByteGarblesOnlyItsLine)
{
    QByteArray contents = QStringLiteral("Conto,Data,Descrizione,Uscita,Entrata\n"
                                         "1,01/06/2024,Caff\u00E8 al bar,150,\n").toUtf8();
    contents += "2,02/06/2024,Citt\xE0 vecchia,,2000\n"; // a Windows-1252 byte
    contents += QStringLiteral("3,03/06/2024,Perch\u00E9 no,99,\n").toUtf8();
    importa(statement(QStringLiteral("misto.csv"), contents), {kCompletata});
    const auto rows = imported();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0][1].toString(), QStringLiteral("Caff\u00E8 al bar"));
    EXPECT_EQ(rows[1][1].toString(), QStringLiteral("Citt\u00E0 vecchia"));
    EXPECT_EQ(rows[2][1].toString(), QStringLiteral("Perch\u00E9 no"));
    EXPECT_TRUE(log.contains(QStringLiteral("Attenzione: la riga 3 non è testo UTF-8 come le altre; letta come Windows-1252")))
        << log.join(QLatin1Char('\n')).toStdString();
}

TEST_F(JournalImport, AnotherAccountGetsItsBalancesToo)
{
    archive().execute(QStringLiteral("UPDATE VRUNCONTI SET DATABLOCCO='2023-12-31' WHERE CODICE='BANCA'"));
    // A window that sees the block date.
    form->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    form = apriCassa();
    ASSERT_NE(form, nullptr);
    const QString file = statement(QStringLiteral("banca.csv"), "intestazione\n"
                                                                "1,01/04/2024,Versamento,,10000\n"
                                                                "2,02/04/2024,Commissioni,250,\n");
    script.expectModal(kDialog, [&](ui::Form& f) {
        auto& dialog = dynamic_cast<TVrunPNotaImportFileForm&>(f);
        dialog.EditFile->setText(file);
        // Setting the edit directly skips the file dialog, and the combo picks BANCA instead of
        // the account shown.
        dialog.ComboBoxConto->setCurrentText(QStringLiteral("BANCA"));
        dialog.BitBtnImporta->click();
    });
    script.expectMessage(kCompletata);
    form->VrunPNotaEdit1Frame1->ButtonImportFile->click();
    const auto rows = imported();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][5].toString(), QStringLiteral("BANCA"));
    // BANCA has no earlier movements: 10000 entered gives 100.00, then 250 out gives 97.50.
    EXPECT_DOUBLE_EQ(rows[0][4].toDouble(), 100);
    EXPECT_DOUBLE_EQ(rows[1][4].toDouble(), 97.5);
    EXPECT_EQ(form->ContoCorrente, QStringLiteral("CASSA")) << "the journal shown stays";
}

TEST_F(JournalImport, BadLineStopsWithItsNumberAndText)
{
    QByteArray contents = "Conto,Data,Descrizione,Uscita,Entrata\n";
    for (int i = 2; i <= 6; ++i)
        contents += QStringLiteral("%1,0%1/05/2024,Riga %1,,10\n").arg(i).toLatin1();
    contents += "7,31/02/2024,Errata,,10\n8,08/05/2024,Dopo,,10\n";
    int committed = -1;
    const QString message = QStringLiteral("Errore alla riga 7: data non valida \"31/02/2024\"");
    importa(statement(QStringLiteral("data.csv"), contents), {message, fermata(7, 5)}, [&](TVrunPNotaImportFileForm& dialog) {
        committed = archive().value(QStringLiteral("SELECT COUNT(*) FROM VRUNPNOTA WHERE ID > 5")).toInt();
        dialog.BitBtn2->click();
    });
    EXPECT_FALSE(closed);
    EXPECT_EQ(committed, 5);
    EXPECT_TRUE(log.contains(message));
    EXPECT_EQ(log.mid(log.size() - 2), (QStringList{QStringLiteral("Record importati: 5"), QStringLiteral("Record falliti: 1")}));
    const auto rows = imported();
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[4][1].toString(), QStringLiteral("Riga 6"));
}

// Lines on or before the account's block date (CASSA: 31/12/2023) go in
// without a balance, never with a balance of 0,00, and the run tells how
// many they are.
TEST_F(JournalImport, LinesInTheClosedPeriodHaveNoBalance)
{
    const QString file = statement(QStringLiteral("chiuso.csv"), "intestazione\n"
                                                                 "1,30/12/2023,Prima,,100\n"
                                                                 "2,31/12/2023,Ultima chiusa,,200\n"
                                                                 "3,02/01/2024,Aperta,,300\n");
    // Only the two lines dated on or before 31/12/2023 are counted; the third line's 300 gives
    // 3.00, and no seeded CASSA movement comes before 2 January 2024.
    const QString chiuse = QStringLiteral("Record nel periodo chiuso (fino al 31/12/2023), senza saldo progressivo: 2");
    importa(file, {Atteso::esatto(kCompletata + QLatin1Char('\n') + chiuse, ui::MessageKind::Information)});
    EXPECT_TRUE(log.contains(chiuse)) << log.join(QLatin1Char('\n')).toStdString();
    const auto rows = imported();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_FALSE(rows[0][4].isValid()) << "closed: no balance";
    EXPECT_FALSE(rows[1][4].isValid()) << "on the block date: no balance";
    EXPECT_DOUBLE_EQ(rows[2][4].toDouble(), 3) << "open: the first after the block date";
}

TEST_F(JournalImport, UnreadableFileWritesNothing)
{
    const QString file = host.filePath(QStringLiteral("estratti/manca.csv"));
    // The message names the path and the reason, and nothing is inserted.
    const QString message = QStringLiteral("Impossibile aprire il file \"%1\": il file non esiste").arg(file);
    importa(file, {message}, [](TVrunPNotaImportFileForm& dialog) { dialog.BitBtn2->click(); });
    EXPECT_FALSE(closed);
    EXPECT_TRUE(log.contains(message));
    EXPECT_EQ(archive().value(QStringLiteral("SELECT COUNT(*) FROM VRUNPNOTA")).toInt(), 5);
}

TEST_F(JournalImport, Utf8AndWindows1252ImportTheSameDescriptions)
{
    const QString text = QStringLiteral("Conto,Data,Descrizione,Uscita,Entrata\n"
                                        "1,01/06/2024,Caff\u00E8 al bar,150,\n"
                                        "2,02/06/2024,Citt\u00E0 di Forl\u00EC,,2000\n"
                                        "3,03/06/2024,Quota \u20AC \u00AB\u00F1\u00BB,99,\n");
    QByteArray cp1252;
    ASSERT_TRUE(os::toWindows1252(text, cp1252));
    // The same text as plain UTF-8, as UTF-8 with a byte-order mark, and as Windows-1252; every
    // file must give the same three descriptions.
    const QByteArray files[] = {text.toUtf8(), "\xEF\xBB\xBF" + text.toUtf8(), cp1252};
    for (int i = 0; i < 3; ++i)
        importa(statement(QStringLiteral("file%1.csv").arg(i), files[i]), {kCompletata});
    const auto rows = imported();
    ASSERT_EQ(rows.size(), 9);
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(rows[i][1].toString(), lines[1 + i % 3].section(QLatin1Char(','), 2, 2)) << "row " << i;
}

TEST_F(JournalImport, ALongImportShowsItsProgressAndStops)
{
    QByteArray contents = "intestazione\n";
    for (int i = 0; i < 20000; ++i)
        contents += QStringLiteral("%1,%2/05/2024,Riga %1,,100\n").arg(i).arg(1 + i % 28, 2, 10, QLatin1Char('0')).toLatin1();
    const QString file = statement(QStringLiteral("lungo.csv"), contents);
    QString durante;
    int progresso = -1;
    script.expectModal(kDialog, [&](ui::Form& f) {
        auto& dialog = dynamic_cast<TVrunPNotaImportFileForm&>(f);
        dialog.EditFile->setText(file);
        // The user presses the dialog's stop as the progress first moves.
        QObject::connect(dialog.ProgressBar, &QProgressBar::valueChanged, &dialog, [&](int valore) {
            if (valore <= 0 || progresso >= 0)
                return;
            durante = dialog.BitBtn2->text();
            progresso = valore;
            dialog.BitBtn2->click();
        });
        dialog.BitBtnImporta->click();
        log = dialog.MemoImport->toPlainText().split(QLatin1Char('\n'));
        closed = !dialog.isVisible();
        EXPECT_EQ(dialog.BitBtn2->text(), QStringLiteral("Chiudi"));
        dialog.BitBtn2->click();
    });
    script.expectMessageContaining(QStringLiteral("Importazione interrotta dall'utente alla riga "), ui::MessageKind::Warning);
    form->VrunPNotaEdit1Frame1->ButtonImportFile->click();
    EXPECT_EQ(durante, QStringLiteral("Interrompi"));
    EXPECT_GT(progresso, 0) << "the progress moved while the rows went in";
    EXPECT_FALSE(closed) << "the dialog stays with its log";
    ASSERT_EQ(script.pending(), 0);
    const int dentro = archive().value(QStringLiteral("SELECT COUNT(*) FROM VRUNPNOTA WHERE ID > 5")).toInt();
    EXPECT_GT(dentro, 0);
    EXPECT_LT(dentro, 20000);
    EXPECT_TRUE(log.contains(QStringLiteral("Importazione interrotta dall'utente")));
    EXPECT_TRUE(log.contains(QStringLiteral("Record importati: %1").arg(dentro)));
    // Line 1 is the header: the first line not read follows the last row in.
    EXPECT_EQ(script.messages().back().text, QStringLiteral("Importazione interrotta dall'utente alla riga %1: record "
                                                            "importati %2; le righe seguenti non sono state lette")
                                                 .arg(dentro + 2)
                                                 .arg(dentro));
    // The rows that went in have their balances: the last is the sum.
    EXPECT_DOUBLE_EQ(archive().value(QStringLiteral("SELECT MAX(PROGRESSIVO) FROM VRUNPNOTA")).toDouble(), 50 + dentro * 1.0);
}

TEST(StatementReader, LinesAndBadLines)
{
    // CRLF, CR and LF each end a line; an empty line between two breaks is kept, a trailing break
    // adds no line, and an empty string gives no lines.
    EXPECT_EQ(cashbook::dividiRighe(QStringLiteral("a\r\nb\rc\n\nd\n")),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QString(), QStringLiteral("d")}));
    EXPECT_TRUE(cashbook::dividiRighe(QString()).isEmpty());

    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {"1,01/01/2024,a,,12a", "Errore alla riga 3: importo non valido \"12a\""},
        {"1,01/01/2024,a,-,", "Errore alla riga 3: importo non valido \"-\""},
        {"1,2024-01-01,a,,1", "Errore alla riga 3: data non valida \"2024-01-01\""},
        {"1,01/01/2024,a,5", "Errore alla riga 3: servono almeno cinque campi separati da virgola \"1,01/01/2024,a,5\""},
    };
    for (const Case& c : cases) {
        // The second argument is the line number the error message reports.
        const auto read = cashbook::leggiMovimento(QLatin1String(c.line), 3);
        // A bad line holds ErroreRiga in the returned variant.
        const auto* error = std::get_if<cashbook::ErroreRiga>(&read);
        ASSERT_NE(error, nullptr) << c.line;
        EXPECT_EQ(error->messaggio(), QLatin1String(c.message));
    }
}

TEST(StatementReader, AmountsCarryTwoDecimals)
{
    // Digits and sign are kept and the last two digits become the decimals, e.g. "1.234.567" gives
    // 12345.67. Empty or blank fields succeed with an empty output; out starts as "?" so the check
    // shows it was overwritten.
    const std::pair<const char*, const char*> cases[] = {
        {"123456", "1234.56"}, {"1234.56", "1234.56"}, {"-12.50", "-12.50"}, {"12.5", "1.25"},
        {"1.234.567", "12345.67"}, {" 1500 ", "15.00"}, {"+7", "0.07"}, {"", ""}, {"  ", ""},
    };
    for (const auto& [field, sql] : cases) {
        QString out = QStringLiteral("?");
        EXPECT_TRUE(cashbook::importoEstratto(QLatin1String(field), out)) << field;
        EXPECT_EQ(out, QLatin1String(sql)) << field;
    }
}

} // namespace

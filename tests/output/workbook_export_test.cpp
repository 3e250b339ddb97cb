// Workbooks through the spreadsheet library, as the module sees it: the
// library missing, without its functions, throwing, failing with a reason,
// and the arguments it receives, for an answer of the archive and for a
// running sum the window keeps in a work table.
#include "export_fixture.h"

#include "os/windows_1252.h"
#include "support/scoped_env.h"
#include "worktables/work_table.h"

#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

// Adds three things to the export fixture: placing a library in the host folder, running a
// workbook export through the form, and reading the arguments the recording library wrote.
class WorkbookExportTest : public ExportTest {
protected:
    // The stand-in of that kind becomes the host folder's library.
    void libreria(const char* tipo)
    {
        const QString destinazione = host.filePath(QStringLiteral("libZerkel.so"));
        // QFile::copy does not overwrite an existing file, so the previous library is removed
        // first.
        QFile::remove(destinazione);
        ASSERT_TRUE(QFile::copy(QStringLiteral(VRUNDA_OUTPUT_PLUGIN_DIR) + QLatin1String(tipo)
                                    + QStringLiteral("/libZerkel.so"),
                                destinazione));
    }

    // Exports to the workbook of radio item `voce` (2 .xls, 3 .xlsx),
    // expecting the messages in order.
    void esportaCartella(int voce, std::initializer_list<QPair<QString, ui::MessageKind>> messaggi)
    {
        esporta(
            [this, voce](output::TQIBEspForm& f) {
                // The radio button is found by its object name Item followed by the item number.
                f.EditTipoExport->findChild<QAbstractButton*>(QStringLiteral("Item%1").arg(voce))->click();
                f.EditPercorso->setText(cartella.path());
                f.OKBtn->click();
            },
            [&] {
                // Messages are expected in the order given.
                for (const auto& [testo, tipo] : messaggi)
                    script.expectMessage(testo, tipo);
            });
    }

    // What the recording stand-in was called with.
    QStringList argomenti() const
    {
        // The record is read as Windows-1252 text and split at the character 0x1E into one entry
        // per argument.
        return os::fromWindows1252(leggi(registro)).split(QChar(0x1e));
    }

    QTemporaryDir cartella;
    // Members are initialised in declaration order, so cartella exists before this path is built
    // inside it.
    QString registro = cartella.filePath(QStringLiteral("registro"));
};

TEST_F(WorkbookExportTest, FailuresOfTheLibraryAreShown)
{
    ASSERT_TRUE(esegui());
    const QString fallita = QStringLiteral("ERRORE NELL' EXPORT SU FILE EXCEL!!!");

    // No library has been copied yet, so loading it fails before any function is looked up.
    esportaCartella(3, {{QStringLiteral("Non trovato il file Zerkel.dll"), ui::MessageKind::Error},
                        {fallita, ui::MessageKind::Error}});

    // The xls item looks up ExportXlsAnsi and the xlsx item ExportXlsXAnsi; each missing function
    // is named in its own error.
    libreria("senza_funzioni");
    esportaCartella(2, {{QStringLiteral("Non trovata funzione ExportXlsAnsi nel file Zerkel.dll"), ui::MessageKind::Error}, {fallita, ui::MessageKind::Error}});
    esportaCartella(3, {{QStringLiteral("Non trovata funzione ExportXlsXAnsi nel file Zerkel.dll"), ui::MessageKind::Error}, {fallita, ui::MessageKind::Error}});

    // The library's exception text follows the error after two CRs, for both formats.
    libreria("eccezione");
    esportaCartella(3, {{QStringLiteral("Errore nell'accesso alla DLL esterna per la creazione del file xlsx\r\rdisco pieno"), ui::MessageKind::Error}, {fallita, ui::MessageKind::Error}});
    esportaCartella(2, {{QStringLiteral("Errore nell'accesso alla DLL esterna per la creazione del file xls\r\rdisco pieno"), ui::MessageKind::Error}, {fallita, ui::MessageKind::Error}});

    libreria("registra");
    // With the result -4 set through the environment, the failure names that code's reason after
    // two CRs, and no completion message is shown.
    test_support::ScopedEnv risultato("ZERKEL_RISULTATO", "-4");
    esportaCartella(3, {{fallita + QStringLiteral("\r\rCartella senza spazio: unità piena"), ui::MessageKind::Error}});
    EXPECT_EQ(script.pending(), 0);
}

TEST_F(WorkbookExportTest, TheLibraryRunsTheAnswersSql)
{
    ASSERT_TRUE(esegui());
    libreria("registra");
    test_support::ScopedEnv percorso("ZERKEL_REGISTRO", registro.toUtf8());
    esportaCartella(3, {{QStringLiteral("EXPORT SU FILE EXCEL TERMINATO !!!"), ui::MessageKind::Information}});
    const QStringList ricevuti = argomenti();
    ASSERT_GE(ricevuti.size(), 6);
    // The arguments are the function, the answer's SQL joined with CR LF, the database name, the
    // folder with a trailing '/', and the table's name with .xlsx; the sixth is recorded as
    // "(null)".
    EXPECT_EQ(ricevuti[0], QStringLiteral("ExportXlsXAnsi"));
    EXPECT_EQ(ricevuti[1], form->TabRispTmp.sql().join(QStringLiteral("\r\n")));
    EXPECT_EQ(ricevuti[2], database.databaseName());
    EXPECT_EQ(ricevuti[3], cartella.path() + QLatin1Char('/'));
    EXPECT_EQ(ricevuti[4], QStringLiteral("PICCOLA.xlsx"));
    EXPECT_EQ(ricevuti[5], QStringLiteral("(null)"));
}

TEST_F(WorkbookExportTest, ARunningSumReachesTheLibraryAsTheGridShowsIt)
{
    query::TTabIntTmp& definizione = form->TabIntTmp;
    ASSERT_TRUE(definizione.locate(QStringLiteral("Nome"), {QStringLiteral("NOTE")}));
    ASSERT_TRUE(definizione.edit());
    // The running-sum condition on NOTE adds a computed PROG column to the answer.
    definizione.Condizione()->setAsString(QStringLiteral("(CALC (SOMMAPROG(IMPORTO)) AS PROG)"));
    definizione.post();
    ASSERT_TRUE(esegui());
    ASSERT_NE(form->Generatore->RispostaMostrata(), nullptr);
    form->Risposta()->fieldByName(QStringLiteral("DATA"))->setVisible(false);

    libreria("registra");
    const QString copia = cartella.filePath(QStringLiteral("COPIA.DB"));
    test_support::ScopedEnv percorso("ZERKEL_REGISTRO", registro.toUtf8());
    // The library is given a path where it copies the table it receives, so the test can read it
    // after the work table is removed.
    test_support::ScopedEnv copiaEnv("ZERKEL_COPIA", copia.toUtf8());
    esportaCartella(2, {{QStringLiteral("EXPORT SU FILE EXCEL TERMINATO !!!"), ui::MessageKind::Information}});
    const QStringList ricevuti = argomenti();
    ASSERT_GE(ricevuti.size(), 6);
    EXPECT_EQ(ricevuti[1], QStringLiteral("SELECT * FROM \"EXPORT\""));
    // The copy is gone once the library is done with it.
    EXPECT_FALSE(QFile::exists(ricevuti[2]));

    worktables::WorkTable letta;
    letta.setLocation(cartella.path(), QStringLiteral("COPIA.DB"));
    letta.open();
    QStringList campi;
    for (int i = 0; i < letta.fieldCount(); ++i)
        campi << letta.field(i)->fieldName();
    // DATA is missing because it was hidden, and PROG comes last, as the grid shows it.
    EXPECT_EQ(campi, QStringList({"COD", "NOME", "IMPORTO", "NOTE", "PROG"}));
    QStringList somme;
    for (letta.first(); !letta.eof(); letta.next())
        somme << QString::number(letta.fieldByName(QStringLiteral("PROG"))->asFloat());
    // The running sum of 1234.5, 0 and -2 is 1234.5, then 1234.5, then 1232.5.
    EXPECT_EQ(somme, QStringList({"1234.5", "1234.5", "1232.5"}));
}

} // namespace

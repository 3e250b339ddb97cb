// The answer as a text file, byte for byte: widths, the header, grouped
// numbers, memos, separators, CR LF line ends and Windows-1252 bytes.
#include "export_fixture.h"

#include "output/export_error.h"
#include "output/text_export.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <csignal>
#include <sys/resource.h>

namespace {

// Joins the lines into the bytes an export should write, each line ended by CR LF, the last one
// included; an empty list gives an empty array.
QByteArray righe(std::initializer_list<const char*> linee)
{
    QByteArray testo;
    for (const char* linea : linee)
        testo += QByteArray(linea) + "\r\n";
    return testo;
}

// One export run: a name printed with any failed expectation, the options given to EsportaTesto,
// and the exact bytes the file must hold afterwards.
struct CasoTesto {
    const char* nome;
    output::OpzioniTesto opzioni;
    QByteArray atteso;
};

TEST_F(ExportTest, TextFileBytes)
{
    ASSERT_TRUE(esegui());
    // Grouping 1 on IMPORTO gives amounts with thousands separators and two decimals, as in
    // 1.234,50 below; the amount of BB, empty, then prints as blanks.
    raggruppa(QStringLiteral("IMPORTO"), 1);
    const CasoTesto casi[] = {
        // A separator inside a text would shift every field after it.
        {"stripped, leading blanks of numbers kept, no separator inside a text", {QStringLiteral(";"), false, false},
         righe({"COD;NOME;IMPORTO;DATA;NOTE;",
                "A;Caff\xE8 citt\xE0;  1.234,50;05/03/2024;uno,due;",
                "BB;l\xB4" "acqua;;;;",
                "C\x80;\x8C" "uvre;     -2,00;31/12/2024;riga  nuov;"})},
        {"fixed width", {QStringLiteral("|"), true, false},
         righe({"COD|NOME        |IMPORTO   |DATA      |NOTE      |",
                "A  |Caff\xE8 citt\xE0 |  1.234,50|05/03/2024|uno;due   |",
                "BB |l\xB4" "acqua     |          |          |          |",
                "C\x80 |\x8C" "uvre       |     -2,00|31/12/2024|riga  nuov|"})},
        {"no separator", {QString(), false, false},
         righe({"CODNOMEIMPORTODATANOTE",
                "ACaff\xE8 citt\xE0  1.234,5005/03/2024uno;due",
                "BBl\xB4" "acqua",
                "C\x80\x8C" "uvre     -2,0031/12/2024riga  nuov"})},
        {"whole memos on one line", {QStringLiteral(";"), false, true},
         righe({"COD;NOME;IMPORTO;DATA;NOTE;",
                "A;Caff\xE8 citt\xE0;  1.234,50;05/03/2024;uno,due;",
                "BB;l\xB4" "acqua;;;;",
                "C\x80;\x8C" "uvre;     -2,00;31/12/2024;riga  nuova;"})},
    };
    // All cases write to the same path, so each case's bytes match only if every export replaces
    // the file rather than adding to it.
    QTemporaryDir cartella;
    for (const CasoTesto& caso : casi) {
        const QString percorso = cartella.filePath(QStringLiteral("PICCOLA.TXT"));
        const output::EsitoTesto esito =
            output::EsportaTesto(*form->Risposta(), form->Generatore->Codici, caso.opzioni, percorso);
        // The three records of the answer; the header line is not counted.
        EXPECT_EQ(esito.record, 3) << caso.nome;
        // Every character of the data has a byte in the file's code page, so none is written as
        // "?".
        EXPECT_EQ(esito.caratteriSostituiti, 0) << caso.nome;
        EXPECT_EQ(leggi(percorso), caso.atteso) << caso.nome;
    }
}

// A number is never cut to its column: the column is as wide as its widest
// value, grouped or not, so every line keeps its fields in place.
TEST_F(ExportTest, NumbersWiderThanTheirColumnComeOutWhole)
{
    auto archivio = host.archive();
    // The direct updates make the grouped amounts wider than the column, 20 characters for
    // 9.999.999.999.999,99.
    archivio.execute(QStringLiteral("UPDATE PICCOLA SET IMPORTO = 9999999999999.99 WHERE COD = 'A'"));
    archivio.execute(QStringLiteral("UPDATE PICCOLA SET IMPORTO = -1234567.89 WHERE COD = 'C€'"));
    riapri();
    ASSERT_TRUE(esegui());
    db::DataSet& risposta = *form->Risposta();
    // With these three hidden, only COD and IMPORTO are exported.
    risposta.fieldByName(QStringLiteral("NOTE"))->setVisible(false);
    risposta.fieldByName(QStringLiteral("DATA"))->setVisible(false);
    risposta.fieldByName(QStringLiteral("NOME"))->setVisible(false);
    // Grouping 1 right-aligns at the width of 9.999.999.999.999,99, which is 20. Grouping 2 drops
    // the decimals, so 9999999999999.99 comes out as 10.000.000.000.000 and -1234567.89 as
    // -1.234.568, padded with leading blanks to 18 even with no fixed width. Grouping 0 leaves the
    // plain edit text left-aligned, 16 wide, and BB's amount comes out as 0.
    const struct {
        int raggruppamento;
        output::OpzioniTesto opzioni;
        QByteArray atteso;
    } casi[] = {
        {1, {QStringLiteral("|"), true, false},
         righe({"COD|IMPORTO             |", "A  |9.999.999.999.999,99|", "BB |                    |",
                "C\x80 |       -1.234.567,89|"})},
        {2, {QStringLiteral(";"), false, false},
         righe({"COD;IMPORTO;", "A;10.000.000.000.000;", "BB;;", "C\x80;        -1.234.568;"})},
        {0, {QStringLiteral("|"), true, false},
         righe({"COD|IMPORTO         |", "A  |9999999999999,99|", "BB |0               |",
                "C\x80 |-1234567,89     |"})},
    };
    QTemporaryDir cartella;
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.raggruppamento);
        raggruppa(QStringLiteral("IMPORTO"), caso.raggruppamento);
        const QString percorso = cartella.filePath(QStringLiteral("N.TXT"));
        // Each export replaces the previous N.TXT, so what is read back belongs to the current
        // case only.
        output::EsportaTesto(risposta, form->Generatore->Codici, caso.opzioni, percorso);
        EXPECT_EQ(leggi(percorso), caso.atteso);
    }

    // A column narrower than its field's name, neither padded nor grouped:
    // the header still keeps as much of the name as the widest value takes.
    db::Field& importo = *risposta.fieldByName(QStringLiteral("IMPORTO"));
    // Width 2 is below both the 16 characters of 9999999999999,99 and the seven of IMPORTO. Yet
    // every value comes out whole, and the header shows the field name, not the label I.
    importo.setDisplayLabel(QStringLiteral("I"));
    importo.setDisplayWidth(2);
    raggruppa(QStringLiteral("IMPORTO"), 0);
    const QString percorso = cartella.filePath(QStringLiteral("N.TXT"));
    output::EsportaTesto(risposta, form->Generatore->Codici, {QStringLiteral(";"), false, false}, percorso);
    EXPECT_EQ(leggi(percorso), righe({"COD;IMPORTO;", "A;9999999999999,99;", "BB;0;", "C\x80;-1234567,89;"}));
}

TEST_F(ExportTest, HiddenFieldsAndTheFieldOrderOfTheAnswer)
{
    ASSERT_TRUE(esegui());
    db::DataSet& risposta = *form->Risposta();
    risposta.fieldByName(QStringLiteral("NOTE"))->setVisible(false);
    risposta.fieldByName(QStringLiteral("DATA"))->setVisible(false);
    // Moving IMPORTO first reorders both the header and every record, so the export follows the
    // answer's present field order.
    risposta.moveField(risposta.fieldByName(QStringLiteral("IMPORTO")), 0);
    // Without grouping a float is its edit text, cut to the width.
    QTemporaryDir cartella;
    const QString percorso = cartella.filePath(QStringLiteral("X.TXT"));
    output::EsportaTesto(risposta, form->Generatore->Codici, {QStringLiteral(";"), false, false}, percorso);
    // Ungrouped amounts lose their trailing zeros: 1234.5 comes out as 1234,5 and -2 as -2.
    EXPECT_EQ(leggi(percorso), righe({"IMPORTO;COD;NOME;", "1234,5;A;Caff\xE8 citt\xE0;", "0;BB;l\xB4" "acqua;",
                                      "-2;C\x80;\x8C" "uvre;"}));
}

TEST_F(ExportTest, CharactersTheCodePageLacksAreCountedAndTheUserIsTold)
{
    // Two characters of the new name have no byte in the code page. Each becomes "?", and both are
    // counted, which the warning reports as 2.
    host.archive().execute(QStringLiteral("UPDATE PICCOLA SET NOME = 'Łódź' WHERE COD = 'BB'"));
    riapri();
    ASSERT_TRUE(esegui());
    QTemporaryDir cartella;
    // Only the folder is entered; the form names the file PICCOLA.TXT inside it. The second lambda
    // lists the messages expected, in order.
    esporta([&](output::TQIBEspForm& f) {
        f.EditPercorso->setText(cartella.path());
        f.OKBtn->click();
    }, [&] { script.expectMessage(QStringLiteral("2 caratteri che il file di testo non può contenere sono stati scritti come \"?\""),
                         ui::MessageKind::Warning)
        .expectMessage(QStringLiteral("EXPORT SU FILE TERMINATO !!!"), ui::MessageKind::Information); });
    const QByteArray testo = leggi(cartella.filePath(QStringLiteral("PICCOLA.TXT")));
    // BB's line: the name with its two replacements, then 0 as the ungrouped empty amount, and
    // empty DATA and NOTE each closed by its separator.
    EXPECT_TRUE(testo.contains("\r\nBB;?\xF3" "d?;0;;;\r\n")) << testo.toStdString();
}

// The reason of a failure is the system's, in Italian, with the path; the
// file the user had stays as it was.
TEST_F(ExportTest, FailuresNameTheirCauseInItalian)
{
    ASSERT_TRUE(esegui());
    QTemporaryDir cartella;
    // The first case's file sits in a folder that does not exist, while GRANDE.TXT already exists
    // with content that must survive the failed export.
    const QString mancante = cartella.filePath(QStringLiteral("manca/PICCOLA.TXT"));
    const QString grande = cartella.filePath(QStringLiteral("GRANDE.TXT"));
    {
        QFile precedente(grande);
        ASSERT_TRUE(precedente.open(QIODevice::WriteOnly));
        precedente.write("contenuto precedente");
    }
    const struct {
        QString percorso;
        rlim_t limite; // the largest file the process may write, 0 for none
        QString motivo;
    } casi[] = {
        {mancante, 0, QStringLiteral("Impossibile scrivere il file %1: cartella inesistente").arg(mancante)},
        {grande, 64, QStringLiteral("Impossibile scrivere il file %1: file troppo grande").arg(grande)},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.motivo.toStdString());
        rlimit prima{};
        // The current limit is saved so it can be restored after the case. SIGXFSZ is ignored so
        // that a write past 64 bytes fails with an error instead of ending the process.
        getrlimit(RLIMIT_FSIZE, &prima);
        const auto segnale = std::signal(SIGXFSZ, SIG_IGN);
        if (caso.limite > 0) {
            rlimit limite = prima;
            limite.rlim_cur = caso.limite;
            setrlimit(RLIMIT_FSIZE, &limite);
        }
        QString visto;
        try {
            output::EsportaTesto(*form->Risposta(), form->Generatore->Codici, {QStringLiteral(";"), false, true},
                                 caso.percorso);
        } catch (const output::ErroreEsportazione& e) {
            visto = QString::fromStdString(e.what());
        }
        // Restored before the expectation, so a failing case does not leave the next one, or later
        // tests, under the limit.
        setrlimit(RLIMIT_FSIZE, &prima);
        std::signal(SIGXFSZ, segnale);
        // If nothing is thrown, visto stays empty and the mismatch shows the missing failure.
        EXPECT_EQ(visto, caso.motivo);
    }
    // The export that hit the limit left the old content untouched. The folder holds no other
    // file, hidden ones included, so nothing half-written remains.
    EXPECT_EQ(leggi(grande), QByteArray("contenuto precedente"));
    EXPECT_EQ(QDir(cartella.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("GRANDE.TXT")});
}

TEST_F(ExportTest, AFileThatCannotBeWrittenIsReported)
{
    ASSERT_TRUE(esegui());
    QTemporaryDir cartella;
    // A folder in the way of the file.
    QDir(cartella.path()).mkdir(QStringLiteral("PICCOLA.TXT"));
    esporta([&](output::TQIBEspForm& f) {
        // The trailing '/' makes the path a folder, so the file name is added to it and lands on
        // the directory made above.
        f.EditPercorso->setText(cartella.path() + QLatin1Char('/'));
        f.OKBtn->click();
    }, [&] { script.expectMessageContaining(QStringLiteral("Impossibile scrivere il file"), ui::MessageKind::Error); });
    // Every expected message was shown; none is left waiting.
    EXPECT_EQ(script.pending(), 0);
}

} // namespace

// The list-report projects written for an answer, line by line: the fixed
// parts, the columns of the data, totals and header lines with their running
// width limit, the page-number, title and notes objects, and the bytes of
// the file.
#include "db/memory_data.h"
#include "os/format_settings.h"
#include "output/report_project.h"
#include "query/column_codes.h"
#include "support/temp_host.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Every text expression in the project is enclosed on both sides by this one character, so the
// expected lines build it in as Q + text + Q rather than with plain quotes.
const QString Q = QStringLiteral("\u00A8");
// This is the attribute run that detail and header columns carry between their width (and
// alignment) and their text. Totals columns insert a Font entry into it and a wrapped memo column
// adds Fit=1, so those lines are spelled out separately.
const QString kColonna = QStringLiteral(",Separator=TRUE,SepWidth=0,Expression=TRUE,Space=(1000,500,1000,500),bRTF=FALSE,Text=");

class ReportProjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        os::setModuleFormats();
        // There are four fields, and the grid below names only the first three, so every expected
        // block has exactly three columns: COD, IMPORTO and NOTE.
        dati.fieldDefs() = {{QStringLiteral("COD"), db::FieldType::String, 2, false},
                            {QStringLiteral("IMPORTO"), db::FieldType::Float, 0, false},
                            {QStringLiteral("NOTE"), db::FieldType::Memo, 0, false},
                            {QStringLiteral("NASCOSTO"), db::FieldType::Integer, 0, false}};
        dati.open();
        // NASCOSTO is made invisible as well as being absent from griglia, and none of the
        // expected blocks holds a column for it.
        dati.field(3)->setVisible(false);
        progetto.dati = &dati;
        // The answer pointer decides whether the totals block is written at all:
        // VariantsOfTheAdvancedProject sets it to null and [Columns1] disappears.
        progetto.risposta = &dati;
        progetto.griglia = {{QStringLiteral("COD"), true}, {QStringLiteral("IMPORTO"), true}, {QStringLiteral("NOTE"), true}};
        progetto.codici = &codici;
        // Font and colour reappear in the Font entries: colour (1,2,3) and size 9 open them, and
        // the bold setting gives 700 there, against 400 for the non-bold font of the simple
        // project.
        progetto.carattere = QFont(QStringLiteral("Courier New"));
        progetto.carattere.setPointSize(9);
        progetto.carattere.setBold(true);
        progetto.colore = QColor(1, 2, 3);
    }

    // The lines of a block, from its opening line to the "  }" after it.
    static QStringList blocco(const QStringList& righe, const QString& apertura)
    {
        // Matching is on whole lines, so the opening must include its leading space, as in "
        // [Columns]". An absent opening yields an empty list, and the comparison then fails with a
        // readable message.
        const qsizetype inizio = righe.indexOf(apertura);
        if (inizio < 0)
            return {};
        // The search for the closing brace starts at the opening line, so it finds the end of this
        // block and not the end of an earlier one.
        const qsizetype fine = righe.indexOf(QStringLiteral("  }"), inizio);
        return righe.mid(inizio, fine - inizio + 1);
    }

    db::MemoryData dati;
    query::CodiciColonna codici;
    output::ProgettoAvanzato progetto;
};

TEST_F(ReportProjectTest, ColumnsOfTheAdvancedProject)
{
    // Index 1 is the second grid column, so the Fstr$ format appears only on IMPORTO, and in the
    // totals block as Totale.IMPORTO.
    codici.SettaCodice(1, 11); // IMPORTO totalled, two decimals
    // Totals also need the answer set in SetUp. With totaliPresenti false the totals block is
    // still written, but every cell in it is a blank expression.
    progetto.totaliPresenti = true;
    const QStringList righe = output::RigheProgettoAvanzato(progetto);
    // The three frame lines are pre-joined with the same '|' used for the comparison, so this
    // single entry stands for three lines of the block.
    const QString frames = QStringLiteral("  Frame0=,Show=TRUE,Width=0,SpaceOut=0|  Frame1=,Show=TRUE,Width=0,SpaceOut=0|"
                                          "  Frame2=,Show=TRUE,Width=0,SpaceOut=0");
    // Both sides are joined with '|' into one string, so a mismatch prints the whole block at once
    // rather than a single differing index.
    EXPECT_EQ(blocco(righe, QStringLiteral(" [Columns]")).join(QLatin1Char('|')),
              QStringList({" [Columns]", "  {", "  ,Width=20000" + kColonna + Q + "COD" + Q,
                           "  ,Width=20000,Align=2" + kColonna + Q + "Fstr$(IMPORTO,\"---,---,---,--&.##\",1)" + Q,
                           "  ,Width=20000" + kColonna + Q + "NOTE" + Q, frames, "  LFont=default",
                           "  LCondition=TipoRiga='DETTAGLI'", "  IgnoreEmpty=1", "  }"})
                  .join(QLatin1Char('|')));
    // Totals columns embed their own Font entry, built from progetto.colore and
    // progetto.carattere, while detail columns rely on LFont=default only.
    const QString totali = QStringLiteral(",Separator=TRUE,SepWidth=0,Expression=TRUE, Font={(1,2,3),9,-11,0,0,0,700,0,0,0,"
                                          "0,3,2,1,34,Courier New},Space=(1000,500,1000,500),bRTF=FALSE,Text=");
    // Only the totalled column gets a value, read from Totale.IMPORTO with the same format as the
    // detail line; the other two cells print a quoted blank.
    EXPECT_EQ(blocco(righe, QStringLiteral(" [Columns1]")).join(QLatin1Char('|')),
              QStringList({" [Columns1]", "  {", "  ,Width=20000" + totali + Q + "\" \"" + Q,
                           "  ,Width=20000,Align=2" + totali + Q + "Fstr$(Totale.IMPORTO,\"---,---,---,--&.##\",1)" + Q,
                           "  ,Width=20000" + totali + Q + "\" \"" + Q, frames, "  LFont=default",
                           "  LCondition=TipoRiga='TOTALI'", "  IgnoreEmpty=1", "  }"})
                  .join(QLatin1Char('|')));
    // Headers print each field name as a quoted literal and keep IMPORTO's Align=2. Their
    // LCondition is empty, while the detail and totals blocks are tied to TipoRiga values.
    EXPECT_EQ(blocco(righe, QStringLiteral(" [HeaderColumns]")).join(QLatin1Char('|')),
              QStringList({" [HeaderColumns]", "  {", "  ,Width=20000" + kColonna + Q + "\"COD\"" + Q,
                           "  ,Width=20000,Align=2" + kColonna + Q + "\"IMPORTO\"" + Q,
                           "  ,Width=20000" + kColonna + Q + "\"NOTE\"" + Q, frames, "  LFont=default", "  LCondition=",
                           "  IgnoreEmpty=1", "  }"})
                  .join(QLatin1Char('|')));
    EXPECT_TRUE(righe.contains(QStringLiteral(" Font={(1,2,3),9,-16,0,0,0,700,0,0,0,0,0,0,0,0,Courier New}")));
    // This is the portrait rectangle; the landscape case in the next test expects the same first
    // two values with the last two swapped.
    EXPECT_TRUE(righe.contains(" Rect=(11600,27400,193600,269400)"));
    EXPECT_TRUE(righe.contains(" Orientation=1"));
    // Page numbering is on by default and gives this expression; with numeraPagine false, no
    // 'Pagina' text is left anywhere.
    EXPECT_TRUE(righe.contains(QStringLiteral("  ,OptimSpaces=TRUE,Text=") + Q + "\"Pagina n\u00B0 \"+str$(Page(),2,0)" + Q));
    EXPECT_TRUE(righe.contains(QStringLiteral("  ,OptimSpaces=TRUE,Text=") + Q + "Titolo" + Q));
    // Exactly 50 summary-variable lines with a two-digit target are expected, no more and no
    // fewer.
    EXPECT_EQ(righe.filter(QRegularExpression(QStringLiteral("^ Sum\\d+=@Sum\\d\\d;F;$"))).size(), 50);
    EXPECT_EQ(righe.back(), QStringLiteral(" User100=@Utente50"));
    // Checking the first and last lines pins both ends of the output, so nothing may come before
    // the description block or after the user lines.
    EXPECT_EQ(righe.front(), QStringLiteral("[List description]"));
}

TEST_F(ReportProjectTest, VariantsOfTheAdvancedProject)
{
    // Memos wrap, in the widest text column, only with whole memos; no
    // page number without numbering; landscape sizes; no totals line in the
    // record view; no totals shown when no column is totalled.
    progetto.memoEstesi = true;
    progetto.numeraPagine = false;
    progetto.orizzontale = true;
    progetto.risposta = nullptr;
    const QStringList righe = output::RigheProgettoAvanzato(progetto);
    // With memoEstesi, the NOTE column alone becomes 80000 wide and gets Fit=1 after Separator,
    // which is why kColonna cannot be reused here.
    EXPECT_TRUE(righe.contains("  ,Width=80000,Separator=TRUE,Fit=1,SepWidth=0,Expression=TRUE,Space=(1000,500,1000,500),"
                               "bRTF=FALSE,Text=" + Q + "NOTE" + Q));
    // Joining with newlines lets contains() match a substring anywhere, not only a whole line.
    EXPECT_FALSE(righe.join(QLatin1Char('\n')).contains(QStringLiteral("Pagina")));
    EXPECT_FALSE(righe.contains(QStringLiteral(" [Columns1]")));
    // This is the portrait rectangle with its third and fourth values exchanged.
    EXPECT_TRUE(righe.contains(" Rect=(11600,27400,269400,193600)"));
    EXPECT_TRUE(righe.contains(" xSize=296300"));
    EXPECT_TRUE(righe.contains(" P2.Orientation=2"));

    // Restoring the answer brings [Columns1] back, so the next check can reach it.
    progetto.risposta = &dati;
    progetto.totaliPresenti = false;
    const QStringList senzaTotali = blocco(output::RigheProgettoAvanzato(progetto), QStringLiteral(" [Columns1]"));
    // All three totals cells, IMPORTO included, now hold the blank expression.
    EXPECT_EQ(senzaTotali.filter(Q + "\" \"" + Q).size(), 3);
}

TEST_F(ReportProjectTest, ColumnsBeyondThePageAreLeftOut)
{
    // Twelve ten-character text fields are each laid out at 20000, so how many columns fit depends
    // on the page limit alone.
    db::MemoryData larga;
    for (int i = 0; i < 12; ++i)
        larga.fieldDefs().push_back({QStringLiteral("C%1").arg(i), db::FieldType::String, 10, false});
    larga.open();
    progetto.dati = &larga;
    progetto.risposta = &larga;
    progetto.griglia.clear();
    for (int i = 0; i < 12; ++i)
        progetto.griglia.append({QStringLiteral("C%1").arg(i), true});
    // Portrait keeps 9 columns: 9 × 20000 = 180000 fits, while a tenth would reach 200000.
    // Landscape keeps all 12, which total 240000.
    for (const auto& [orizzontale, colonne] : {std::pair{false, 9}, std::pair{true, 12}}) {
        progetto.orizzontale = orizzontale;
        const QStringList righe = output::RigheProgettoAvanzato(progetto);
        // Detail, totals and header blocks must each hold the same number of columns for a given
        // orientation.
        for (const char* sezione : {" [Columns]", " [Columns1]", " [HeaderColumns]"})
            EXPECT_EQ(blocco(righe, QLatin1String(sezione)).filter(QStringLiteral("  ,Width=20000")).size(), colonne)
                << sezione << " orizzontale " << orizzontale;
    }
}

TEST_F(ReportProjectTest, TheSimpleProjectAndTheFileBytes)
{
    QFont carattere(QStringLiteral("Courier New"));
    carattere.setPointSize(8);
    // A third argument of 60 keeps size 8; the call below with 137 brings the same font down to 6.
    const QStringList righe = output::RigheProgettoStandard(carattere, Qt::black, 60);
    EXPECT_TRUE(righe.contains(QStringLiteral(" Text=Stampa Query")));
    EXPECT_TRUE(righe.contains(QStringLiteral(" ySize=296900")));
    // Neighbouring summary variables point at differently spelled targets, so both forms are
    // checked.
    EXPECT_TRUE(righe.contains(QStringLiteral(" Sum26=@Summe26;F;")));
    EXPECT_TRUE(righe.contains(QStringLiteral(" Sum25=@Sum25;F;")));
    EXPECT_TRUE(righe.contains(QStringLiteral(" Rect=(12000,6000,196700,276700)")));
    EXPECT_TRUE(righe.contains(QStringLiteral("  StripesRasterColor=(192,192,192)")));
    // One column as wide as the list, in the chosen size while the lines
    // fit it, smaller when they would run past it.
    EXPECT_TRUE(righe.contains("  ,Width=184700" + kColonna + Q + "Descrizione" + Q));
    EXPECT_TRUE(righe.contains(" Font={(0,0,0),8,-16,0,0,0,400,0,0,0,0,0,0,0,0,Courier New}"));
    EXPECT_TRUE(output::RigheProgettoStandard(carattere, Qt::black, 137)
                    .contains(" Font={(0,0,0),6,-16,0,0,0,400,0,0,0,0,0,0,0,0,Courier New}"));
    // The simple project has four frames, numbered 0 to 3, against the three in each block of the
    // advanced project.
    EXPECT_TRUE(righe.contains(QStringLiteral("  Frame3=,Show=TRUE,Width=0,SpaceOut=0")));
    EXPECT_FALSE(righe.contains(QStringLiteral("  Frame4=,Show=TRUE,Width=0,SpaceOut=0")));
    EXPECT_FALSE(righe.contains(QStringLiteral(" [HeaderColumns]")));
    // The list is its only object: no title, notes or page number.
    EXPECT_EQ(righe.count(QStringLiteral("[Object]")), 1);

    // The module's Windows path lands under host.driveC(), so the host must exist before
    // ScriviProgetto runs, and the file is read back through driveC().
    test_support::TempHost host;
    // The advanced project is written here, not the simple one built above.
    output::ScriviProgetto(QStringLiteral("C:\\BIN\\Report\\KVXTemp.lst"), output::RigheProgettoAvanzato(progetto));
    QFile file(host.driveC() + QStringLiteral("BIN/Report/KVXTemp.lst"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray byte = file.readAll();
    // Lines end in CR LF, and the file opens with the advanced project's description block.
    EXPECT_TRUE(byte.startsWith("[List description]\r\n[Description]\r\n Text=Report\r\n"));
    // The delimiter is the single byte 0xA8 and the degree sign below is 0xB0, so the file is
    // written in a one-byte encoding rather than UTF-8, where each would take two bytes.
    EXPECT_TRUE(byte.contains("Text=\xA8" "COD\xA8"));
    EXPECT_TRUE(byte.contains("\"Pagina n\xB0 \""));
}

TEST_F(ReportProjectTest, ColumnsFitThePageAsTheGridShowsThem)
{
    // The journal's answer: a 255-character description is shown at the
    // grid's 40 characters and, with the account, narrowed (and wrapped) so
    // that every column fits portrait; numbers and dates keep their width,
    // a title wider than its column widens it; a column the grid hides is
    // not printed.
    db::MemoryData giornale;
    giornale.fieldDefs() = {{QStringLiteral("ID"), db::FieldType::Integer, 0, false},
                            {QStringLiteral("CONTO"), db::FieldType::String, 20, false},
                            {QStringLiteral("DATA"), db::FieldType::Date, 0, false},
                            {QStringLiteral("DESCRIZIONE"), db::FieldType::String, 255, false},
                            {QStringLiteral("ENTRATA"), db::FieldType::Float, 0, false},
                            {QStringLiteral("USCITA"), db::FieldType::Float, 0, false},
                            {QStringLiteral("PROGRESSIVO"), db::FieldType::Float, 0, false}};
    giornale.open();
    QList<output::ColonnaGriglia> griglia;
    for (int i = 0; i < giornale.fieldCount(); ++i)
        griglia.append({giornale.field(i)->fieldName(), true});
    // This renders the layout as "NAME width[ a capo]" per column, plus the names left out, so
    // each case compares as one string.
    const auto descrivi = [](const output::ColonneElenco& colonne) {
        QStringList testo;
        for (const output::ColonnaElenco& c : colonne.colonne)
            testo << QStringLiteral("%1 %2%3").arg(c.campo->fieldName()).arg(c.larghezza).arg(c.aCapo ? " a capo" : "");
        if (!colonne.escluse.isEmpty())
            testo << QStringLiteral("escluse ") + colonne.escluse.join(QLatin1Char(' '));
        return testo.join(QStringLiteral(", "));
    };
    const struct {
        bool orizzontale;
        const char* nascosta;
        const char* atteso;
    } casi[] = {
        {false, "", "ID 22000, CONTO 28420 a capo, DATA 20000, DESCRIZIONE 47578 a capo, ENTRATA 20000, USCITA 20000, "
                    "PROGRESSIVO 24000"},
        {true, "", "ID 22000, CONTO 40000, DATA 20000, DESCRIZIONE 80000 a capo, ENTRATA 20000, USCITA 20000, "
                   "PROGRESSIVO 24000"},
        {false, "DESCRIZIONE", "ID 22000, CONTO 40000, DATA 20000, ENTRATA 20000, USCITA 20000, PROGRESSIVO 24000"},
    };
    for (const auto& caso : casi) {
        for (output::ColonnaGriglia& colonna : griglia)
            colonna.visibile = colonna.nomeCampo != QLatin1String(caso.nascosta);
        const output::ColonneElenco colonne =
            output::ImpaginaColonne(giornale, griglia, false, output::LimiteLarghezza(caso.orizzontale));
        EXPECT_EQ(descrivi(colonne), QLatin1String(caso.atteso)) << caso.orizzontale << caso.nascosta;
        int totale = 0;
        for (const output::ColonnaElenco& c : colonne.colonne)
            totale += c.larghezza;
        // Traced for portrait: 22000+28420+20000+47578+20000+20000+24000 = 181998, which must stay
        // under the portrait limit. Landscape sums to 226000 and the hidden-description case to
        // 146000.
        EXPECT_LT(totale, output::LimiteLarghezza(caso.orizzontale));
    }

    // Numbers are never narrowed: those past the page are left out and named.
    db::MemoryData numeri;
    for (int i = 0; i < 10; ++i)
        numeri.fieldDefs().push_back({QStringLiteral("N%1").arg(i), db::FieldType::Float, 0, false});
    numeri.open();
    // An empty grid lays out every field. Nine 20000-wide numbers total 180000, and the tenth, N9,
    // is named in escluse instead of being narrowed.
    const output::ColonneElenco colonne = output::ImpaginaColonne(numeri, {}, false, output::LimiteLarghezza(false));
    EXPECT_EQ(colonne.colonne.size(), 9);
    EXPECT_EQ(colonne.escluse, QStringList({"N9"}));
}

} // namespace

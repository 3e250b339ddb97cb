// The tabular print's text: lines of the answer with their widths, memo
// pieces, grouped numbers, totals and the 137-character limit, and the pages
// they are cut into in the two work tables.
#include "db/error.h"
#include "db/memory_data.h"
#include "os/format_settings.h"
#include "output/gentabst_form.h"
#include "output/text_lines.h"
#include "query/column_codes.h"
#include "support/temp_host.h"
#include "ui/testing.h"

#include <QFile>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

// The largest file this process may write, while the object lives; a write
// past it fails with EFBIG as on a full disk (the signal is ignored).
class LimiteFile {
public:
    explicit LimiteFile(rlim_t byte)
    {
        getrlimit(RLIMIT_FSIZE, &prima_);
        segnale_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limite = prima_;
        limite.rlim_cur = byte;
        setrlimit(RLIMIT_FSIZE, &limite);
    }
    ~LimiteFile()
    {
        setrlimit(RLIMIT_FSIZE, &prima_);
        std::signal(SIGXFSZ, segnale_);
    }

private:
    rlimit prima_{};
    void (*segnale_)(int) = nullptr;
};

class TextPagesTest : public ::testing::Test {
protected:
    void SetUp() override { os::setModuleFormats(); }

    // COD string 3, IMPORTO float, NOTE memo 10 wide.
    void risposta(std::initializer_list<std::tuple<const char*, double, const char*>> righe)
    {
        dati.fieldDefs() = {{QStringLiteral("COD"), db::FieldType::String, 3, false},
                            {QStringLiteral("IMPORTO"), db::FieldType::Float, 0, false},
                            {QStringLiteral("NOTE"), db::FieldType::Memo, 0, false}};
        dati.open();
        for (const auto& [cod, importo, note] : righe) {
            dati.append();
            dati.field(0)->setAsString(QString::fromUtf8(cod));
            dati.field(1)->setAsFloat(importo);
            dati.field(2)->setAsString(QString::fromUtf8(note));
            dati.post();
        }
        dati.field(2)->setDisplayWidth(10);
    }

    QStringList righe(const output::OpzioniRighe& opzioni)
    {
        const output::ColonneStampa colonne = output::MisuraColonne(dati, codici, opzioni);
        escluse = colonne.escluse;
        QStringList linee = output::RigheIntestazione(colonne, opzioni);
        output::CostruisciRighe(dati, colonne, codici, opzioni, [&](const QString& riga) { linee << riga; });
        return linee;
    }

    // The lines of each page, as the line table holds them.
    static QList<QStringList> pagine(worktables::WorkTable& tabella)
    {
        QList<QStringList> risultato;
        for (tabella.first(); !tabella.eof(); tabella.next()) {
            const int pagina = tabella.fieldByName(QStringLiteral("NumeroPagina"))->asInteger();
            while (risultato.size() < pagina)
                risultato.append(QStringList());
            risultato[pagina - 1] << tabella.fieldByName(QStringLiteral("Descrizione"))->asString();
        }
        return risultato;
    }

    test_support::TempHost host;
    ui::testing::Script script;
    db::MemoryData dati;
    query::CodiciColonna codici;
    QStringList escluse; // of the last righe()
};

TEST_F(TextPagesTest, LinesOfTheAnswer)
{
    risposta({{"A", 1234.5, "uno due tre quattro cinque"}, {"BB", 0, ""}, {"C", -2, "breve"}});
    codici.SettaRaggruppamento(1, 1);
    output::OpzioniRighe opzioni;
    opzioni.titolo = QStringLiteral("Titolo");
    opzioni.note = QStringLiteral("Note");
    EXPECT_EQ(righe(opzioni), QStringList({"Titolo", "Note", "", "|COD|IMPORTO   |NOTE      |",
                                           "---------------------------",
                                           "|A  |  1.234,50|uno due tr|",
                                           "|BB |          |          |",
                                           "|C  |     -2,00|breve     |"}));

    // Whole memos: a memo of three pieces takes three lines, the other
    // cells blank on the two after the first.
    opzioni.memoEstesi = true;
    const QStringList lunghe = righe(opzioni).mid(5);
    EXPECT_EQ(lunghe, QStringList({"|A  |  1.234,50|uno due   |", "|   |          |tre       |",
                                   "|   |          |quattro   |", "|   |          |cinque    |",
                                   "|BB |          |          |", "|C  |     -2,00|breve     |"}));
}

TEST_F(TextPagesTest, TotalsOfTheMarkedColumns)
{
    risposta({{"A", 1234.5, ""}, {"B", 0.25, ""}, {"C", -2, ""}});
    codici.SettaCodice(1, 11); // totalled, grouped with two decimals
    const QStringList linee = righe({});
    ASSERT_EQ(linee.size(), 10);
    EXPECT_EQ(linee[8], QString(linee[3].size(), QLatin1Char('-')));
    EXPECT_EQ(linee[9], QStringLiteral("|   |  1.232,75|          |"));

    // In the single-record view nothing is totalled.
    output::OpzioniRighe vista;
    vista.vistaRecord = true;
    EXPECT_EQ(righe(vista).size(), 8);
}

// The columns follow what the grid shows: a long text is at most 40 wide
// and wraps inside its column; the columns that fit in 137 characters are
// printed whole, a text narrowed to the room left, and those that do not
// fit are named, never dropped in silence.
TEST_F(TextPagesTest, ColumnsFitTheLineAndTheOnesLeftOutAreNamed)
{
    dati.fieldDefs() = {{QStringLiteral("DESCRIZIONE"), db::FieldType::String, 255, false},
                        {QStringLiteral("ALTRO"), db::FieldType::String, 50, false},
                        {QStringLiteral("IMPORTO"), db::FieldType::Float, 0, false},
                        {QStringLiteral("RESTO"), db::FieldType::String, 30, false},
                        {QStringLiteral("CODICE_LUNGO_ASSAI"), db::FieldType::Float, 0, false},
                        {QStringLiteral("X"), db::FieldType::Smallint, 0, false}};
    dati.open();
    dati.append();
    dati.field(0)->setAsString(QStringLiteral("Acquisto di cancelleria per l'ufficio di via Roma, fattura 12"));
    dati.field(1)->setAsString(QStringLiteral("breve"));
    dati.field(2)->setAsFloat(35191220.61);
    dati.field(3)->setAsString(QString(30, QLatin1Char('r')));
    dati.field(4)->setAsFloat(1);
    dati.field(5)->setAsInteger(7);
    dati.post();
    codici.SettaRaggruppamento(2, 1);
    const QStringList linee = righe({});
    // 1 + 41 + 41 + 14 (the amount's widest value) + 31 leave 9: the
    // 18-wide CODICE_LUNGO_ASSAI is left out, X after it still fits.
    EXPECT_EQ(escluse, QStringList{QStringLiteral("CODICE_LUNGO_ASSAI")});
    const auto blanchi = [](int n) { return QString(n, QLatin1Char(' ')); };
    const QString titoli = QStringLiteral("|DESCRIZIONE") + blanchi(29) + QStringLiteral("|ALTRO") + blanchi(35)
                           + QStringLiteral("|IMPORTO") + blanchi(6) + QStringLiteral("|RESTO") + blanchi(25)
                           + QStringLiteral("|X     |");
    ASSERT_EQ(linee.size(), 7);
    EXPECT_EQ(linee[3], titoli);
    EXPECT_EQ(linee[5], QStringLiteral("|Acquisto di cancelleria per l'ufficio di|breve") + blanchi(35)
                            + QStringLiteral("|35.191.220,61|") + QString(30, QLatin1Char('r')) + QStringLiteral("|7     |"));
    EXPECT_EQ(linee[6], QStringLiteral("|via Roma, fattura 12") + blanchi(20) + QStringLiteral("|") + blanchi(40)
                            + QStringLiteral("|") + blanchi(13) + QStringLiteral("|") + blanchi(30) + QStringLiteral("|")
                            + blanchi(6) + QStringLiteral("|"));
    for (const QString& linea : linee.mid(3))
        EXPECT_EQ(linea.size(), titoli.size());

    // A text that does not fit whole takes the room left (at least ten
    // characters) and wraps there.
    dati.field(4)->setVisible(false);
    dati.field(5)->setVisible(false);
    dati.fieldByName(QStringLiteral("RESTO"))->setDisplayWidth(40);
    const QStringList strette = righe({});
    EXPECT_TRUE(escluse.isEmpty());
    EXPECT_EQ(strette[3].size(), 137);
    EXPECT_EQ(strette[5].right(41), QStringLiteral("|") + QString(30, QLatin1Char('r')) + blanchi(9) + QStringLiteral("|"));
}

// A number is never cut and a total keeps the decimals of its column,
// grouped or not.
TEST_F(TextPagesTest, NumbersAndTotalsComeOutWhole)
{
    struct Caso {
        int codice; // the column code's last digits: total flag, grouping
        QStringList attese;
    };
    const Caso casi[] = {
        {11, {"|COD|IMPORTO             |", "--------------------------", "|A  |9.999.999.999.999,99|", "|BB |       -1.234.567,89|",
              "|C  |            5.119,81|", "--------------------------", "|   |9.999.998.770.551,91|"}},
        {10, {"|COD|IMPORTO             |", "--------------------------", "|A  |9999999999999,99    |", "|BB |-1234567,89         |",
              "|C  |5119,81             |", "--------------------------", "|   |9.999.998.770.551,91|"}},
        {12, {"|COD|IMPORTO           |", "------------------------", "|A  |10.000.000.000.000|", "|BB |        -1.234.568|",
              "|C  |             5.120|", "------------------------", "|   | 9.999.998.770.552|"}},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.codice);
        dati.close();
        risposta({{"A", 9999999999999.99, ""}, {"BB", -1234567.89, ""}, {"C", 5119.81, ""}});
        dati.field(2)->setVisible(false);
        codici.SettaCodice(1, caso.codice);
        EXPECT_EQ(righe({}).mid(3), caso.attese);
    }
}

struct CasoPagine {
    bool numera;
    int righePerPagina;
    int righeDati;
};

TEST_F(TextPagesTest, PagesWithAndWithoutNumbers)
{
    const QStringList intestazione = {"Titolo", "Note", "", "|A  |B |", "--------"};
    for (const CasoPagine caso : {CasoPagine{true, 50, 100}, CasoPagine{false, 50, 100}, CasoPagine{true, 10, 7}}) {
        SCOPED_TRACE(QStringLiteral("numera %1, L %2").arg(caso.numera).arg(caso.righePerPagina).toStdString());
        output::TGenTabStForm costruttore(nullptr, intestazione, caso.numera, QStringLiteral("DITTA"),
                                          QStringLiteral("C:\\LAVORO\\"), caso.righePerPagina);
        EXPECT_EQ(costruttore.caption(), QStringLiteral("Query Clienti - Ditta: DITTA"));
        costruttore.CreaTestatT();
        costruttore.CreaRigheT();
        costruttore.Inizia();
        for (int i = 1; i <= caso.righeDati; ++i)
            costruttore.AggiungiRiga(QStringLiteral("|%1|xx|").arg(i, 3));
        costruttore.TerminaUltimaPagina();

        const int piede = caso.numera ? 2 : 0;
        const int perPagina = caso.righePerPagina - 5 - piede;
        const QList<QStringList> fogli = pagine(costruttore.TabRigheT);
        EXPECT_EQ(fogli.size(), (caso.righeDati + perPagina - 1) / perPagina);
        EXPECT_EQ(costruttore.TabTestatT.recordCount(), fogli.size());
        int dato = 0;
        for (int p = 0; p < fogli.size(); ++p) {
            const QStringList& foglio = fogli[p];
            ASSERT_EQ(foglio.size(), caso.righePerPagina) << "page " << p + 1;
            EXPECT_EQ(foglio.mid(0, 5), intestazione);
            for (int r = 5; r < caso.righePerPagina - piede; ++r) {
                // Data lines, then on the last page the rulings alone.
                const QString atteso = ++dato <= caso.righeDati ? QStringLiteral("|%1|xx|").arg(dato, 3)
                                                                 : QStringLiteral("|   |  |");
                EXPECT_EQ(foglio[r], atteso) << "page " << p + 1 << " line " << r + 1;
            }
            if (caso.numera) {
                EXPECT_EQ(foglio[caso.righePerPagina - 2], intestazione[4]);
                EXPECT_EQ(foglio[caso.righePerPagina - 1], QStringLiteral("Pagina N° %1").arg(p + 1));
            }
        }
    }
}

// A line as wide as the print makes one keeps its closing rule.
TEST_F(TextPagesTest, TheWidestLineIsKeptWhole)
{
    output::TGenTabStForm costruttore(nullptr, {"Titolo", "Note", "", "|A|", "---"}, false, QStringLiteral("DITTA"),
                                      QStringLiteral("C:\\LAVORO\\"), 50);
    costruttore.CreaTestatT();
    costruttore.CreaRigheT();
    costruttore.Inizia();
    const QString riga = QLatin1Char('|') + QString(output::kLunghezzaRigaStampa - 2, QLatin1Char('x')) + QLatin1Char('|');
    costruttore.AggiungiRiga(riga);
    costruttore.TerminaUltimaPagina();
    const QList<QStringList> fogli = pagine(costruttore.TabRigheT);
    ASSERT_FALSE(fogli.isEmpty());
    ASSERT_GT(fogli.front().size(), 5);
    EXPECT_EQ(fogli.front()[5], riga);
}

// The disk fills while the pages are written (here: the largest file the
// process may write is reached): the error goes on, and neither table is
// left behind holding the space the next print needs.
TEST_F(TextPagesTest, TablesWhoseFillingFailedAreRemovedAtOnce)
{
    const QString cartella = host.driveC() + QStringLiteral("LAVORO/STAMPE/TEXT/");
    output::TGenTabStForm costruttore(nullptr, {"Titolo", "Note", "", "|A|", "---"}, true, QStringLiteral("DITTA"),
                                      QStringLiteral("C:\\LAVORO\\"), 50);
    costruttore.CreaTestatT();
    costruttore.CreaRigheT();
    costruttore.Inizia();
    ASSERT_TRUE(QFile::exists(cartella + QStringLiteral("RIGHET/RIGHET.DB")));
    {
        const LimiteFile limite(256 * 1024);
        EXPECT_THROW(
            {
                for (int i = 0; i < 200000; ++i)
                    costruttore.AggiungiRiga(QStringLiteral("|%1|").arg(i, 130));
                costruttore.TerminaUltimaPagina();
            },
            db::Error);
    }
    EXPECT_FALSE(QFile::exists(cartella + QStringLiteral("RIGHET/RIGHET.DB")));
    EXPECT_FALSE(QFile::exists(cartella + QStringLiteral("TESTATT/TESTATT.DB")));
}

TEST_F(TextPagesTest, LinesPerPageFromTheSettings)
{
    EXPECT_EQ(output::RighePerPagina(QStringLiteral("60")), 60);
    EXPECT_EQ(output::RighePerPagina(QString()), 50);
    EXPECT_EQ(output::RighePerPagina(QStringLiteral("molte")), 50);
    EXPECT_EQ(output::RighePerPagina(QStringLiteral("0")), 50);
}

} // namespace

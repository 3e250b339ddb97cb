// The print library as the module uses it: LanciaStampaConDll loads it
// from the host folder and hands it a data set; the pages come back as the
// PDF the preview saves, read with pdftotext.
#include "print_fixture.h"

#include "db/memory_data.h"
#include "db/query.h"
#include "list_plan.h"
#include "os/library.h"

using namespace printlib_test;
using test_support::pdfPages;
using test_support::pdfText;

namespace {

// This is the information text the module shows when there is nothing to print.
const QString kNoData = QStringLiteral("Non ci sono dati da stampare.");

// Collects every number written after "Movimento", in the order it appears in the page text.
QList<int> movementNumbers(const QString& text)
{
    QList<int> numbers;
    // Built once and shared by every call.
    static const QRegularExpression movement(QStringLiteral("Movimento (\\d+)"));
    for (auto it = movement.globalMatch(text); it.hasNext();)
        numbers.append(it.next().captured(1).toInt());
    return numbers;
}

} // namespace

// 120 rows of the movements table go through a Query into the library. The title, the column
// headings and the numbered footer must appear on every page, with every row appearing once and in
// order.
TEST_F(PrintLibraryTest, QueryPrintsEveryVisibleFieldOnNumberedPagesUnderTheTitle)
{
    const int rows = 120;
    addMovements(rows);
    db::Query query;
    query.setDatabase(&env->IBDatabase1);
    query.setSql({QStringLiteral("SELECT ID, DATA, DESCRIZIONE, ENTRATA, USCITA FROM VRUNPNOTA"),
                  QStringLiteral("ORDER BY ID")});
    query.open();
    // A display label replaces the field name in the heading. The display width of 40 is meant to
    // leave room for four columns on an upright page.
    query.fieldByName(QStringLiteral("DESCRIZIONE"))->setDisplayLabel(QStringLiteral("Descrizione movimento"));
    query.fieldByName(QStringLiteral("DESCRIZIONE"))->setDisplayWidth(40);
    // A hidden field must not print at all. Its heading and its 777,77 values are checked below.
    query.fieldByName(QStringLiteral("USCITA"))->setVisible(false);
    // The data set is moved off its first record so the test can check that printing puts it back.
    query.setRecNo(5);

    // The WindowHand answers the library's windows and saves the preview as this PDF. It also
    // records any message box shown.
    WindowHand hand(pdf());
    env->LanciaStampaConDll(QStringLiteral("Prima nota di cassa"), QString(), &query);
    // Any message at all counts as a failure, since the library has nothing to say when it works.
    for (const WindowHand::Message& message : hand.messages())
        ADD_FAILURE() << message.text.toStdString();
    // Exactly one preview is saved, and it goes to the requested file.
    ASSERT_EQ(hand.savedPreviews(), QStringList{pdf()});

    const int pages = pdfPages(pdf());
    ASSERT_GE(pages, 2);
    const QSizeF size = pageSize(pdf());
    EXPECT_LT(size.width(), size.height()) << "four columns fit an upright page";
    QList<int> numbers;
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        const QString text = pdfText(pdf(), page);
        EXPECT_TRUE(text.contains(QStringLiteral("Prima nota di cassa")));
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("ID\\s+DATA\\s+Descrizione movimento\\s+ENTRATA\\n"))));
        // The page number follows "Pagina n°". The \b keeps page 1 from matching inside "Pagina n°
        // 12".
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Pagina n\u00B0 %1\\b").arg(page))));
        EXPECT_FALSE(text.contains(QStringLiteral("USCITA")) || text.contains(QStringLiteral("777")));
        numbers += movementNumbers(text);
    }
    QList<int> expected;
    for (int row = 1; row <= rows; ++row)
        expected << row;
    // Movements gathered page after page must read 1 to 120 with no gaps or repeats. This shows
    // rows are split across pages without being lost or doubled.
    EXPECT_EQ(numbers, expected);
    const QString all = pdfText(pdf());
    // Dates print as dd/MM/yyyy and amounts with a decimal comma: 1 × 10.25 prints as 10,25.
    EXPECT_TRUE(all.contains(QRegularExpression(QStringLiteral("\\b1\\s+02/01/2024\\s+Movimento 1\\s+10,25\\n"))));
    // Row 120 is 2024-01-01 plus 120 days, which is 30/04/2024 since 2024 is a leap year. Its
    // amount is 120 × 10.25 = 1230, printed with a thousands point as 1.230,00.
    EXPECT_TRUE(all.contains(QRegularExpression(QStringLiteral("\\b120\\s+30/04/2024\\s+Movimento 120\\s+1\\.230,00\\n"))));
    EXPECT_EQ(query.recNo(), 5) << "the data set is back on its record";
    // Printing must not leave the data set's bound controls disabled.
    EXPECT_FALSE(query.controlsDisabled());
}

// Memory data go through the library's other entry point. Text fields of
// 40 characters: two fit upright, three only across, six only shrunk.
TEST_F(PrintLibraryTest, ColumnsThatDoNotFitUprightTurnThePageAndAllPrint)
{
    // With 2 notes the table fits upright. With 3 it needs a landscape page, and with 6 it is
    // landscape with a smaller layout. In every case each column still prints.
    const struct {
        int notes;
        bool landscape;
    } cases[] = {{2, false}, {3, true}, {6, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.notes);
        // A fresh memory data set is built for each case, with a 10-character code and N note
        // fields of 40 characters.
        db::MemoryData data;
        data.fieldDefs().push_back({QStringLiteral("CODICE"), db::FieldType::String, 10});
        for (int i = 1; i <= c.notes; ++i)
            data.fieldDefs().push_back({QStringLiteral("NOTA%1").arg(i), db::FieldType::String, 40});
        data.open();
        for (int row = 1; row <= 3; ++row) {
            data.append();
            data.field(0)->setAsString(QStringLiteral("R%1").arg(row));
            for (int i = 1; i <= c.notes; ++i)
                data.field(i)->setAsString(QStringLiteral("n%1r%2").arg(i).arg(row));
            data.post();
        }

        WindowHand hand(pdf());
        env->LanciaStampaConDll(QStringLiteral("Note"), QString(), &data);
        ASSERT_EQ(hand.savedPreviews().size(), 1);
        const QSizeF size = pageSize(pdf());
        // The page's width against its height, as reported by pdfinfo, tells which orientation was
        // used.
        EXPECT_EQ(size.width() > size.height(), c.landscape);
        const QString text = pdfText(pdf());
        // The heading of the last note field is present, so no column was dropped.
        EXPECT_TRUE(text.contains(QStringLiteral("NOTA%1").arg(c.notes)));
        for (int row = 1; row <= 3; ++row)
            EXPECT_TRUE(text.contains(QRegularExpression(
                QStringLiteral("R%1\\s+n1r%1\\s+.*n%2r%1\\n").arg(row).arg(c.notes))))
                << text.toStdString();
        // The PDF is removed so the next case cannot pass by reading this one's file.
        QFile::remove(pdf());
    }
}

// NomeReport names a project in the host folder's Report folder (letter
// case as Windows ignores it); a name with no such file prints the list the
// library makes up; a project that uses what the data do not have is refused.
TEST_F(PrintLibraryTest, ANamedProjectThatExistsIsTheOneUsed)
{
    // Text values in the project file are enclosed between two of these marks.
    const QString quote = QStringLiteral("\u00A8");
    // Builds a minimal project: a page layout, a list with one column showing the given field, and
    // a header line joining fixed text with Titolo.
    const auto project = [&](const QString& column) {
        return QStringList{QStringLiteral("[Layout]"), QStringLiteral(" xSize=210000"), QStringLiteral(" ySize=297000"),
                           QStringLiteral("[Object]"), QStringLiteral(" ObjectName=Elenco"),
                           QStringLiteral(" Rect=(10000,30000,200000,280000)"), QStringLiteral(" [Columns]"),
                           QStringLiteral("  {"), QStringLiteral("  ,Width=40000,Text=") + quote + column + quote,
                           QStringLiteral("  }"), QStringLiteral("[Object]"), QStringLiteral(" ObjectName=Testata"),
                           QStringLiteral(" Rect=(10000,10000,200000,20000)"), QStringLiteral(" [Lines]"),
                           QStringLiteral("  {"),
                           QStringLiteral("  ,Text=") + quote + QStringLiteral("\"Progetto dell´utente: \"+Titolo") + quote,
                           QStringLiteral("  }")}
            .join(QLatin1Char('\n'))
            .toUtf8();
    };
    // The files are saved in lower case while the names passed below are capitalised, so the
    // lookup has to ignore case.
    host.writeFile(QStringLiteral("report/elenco.lst"), project(QStringLiteral("CODICE")));
    // This project's column names SALDO, which the accounts query does not return.
    host.writeFile(QStringLiteral("report/rotto.lst"), project(QStringLiteral("SALDO")));
    host.archive().execute(QStringLiteral("INSERT INTO VRUNCONTI (CODICE, DESCRIZIONE) VALUES ('CASSA', 'Cassa contanti')"));

    // The three cases: Elenco exists and is used, Assente has no file so the library builds its
    // own list, and Rotto exists but does not fit the data.
    const struct {
        const char* name;
        const char* expected; // in the pages; null: no pages but this message
    } cases[] = {{"Elenco", "Progetto dell\u00B4utente: Conti"},
                 {"Assente", "CODICE"},
                 {"Rotto", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db::Query query;
        query.setDatabase(&env->IBDatabase1);
        query.setSql({QStringLiteral("SELECT CODICE, DESCRIZIONE FROM VRUNCONTI")});
        query.open();
        WindowHand hand(pdf());
        // The second argument is the project name. An empty name, as in the other tests, means the
        // library builds the list itself.
        env->LanciaStampaConDll(QStringLiteral("Conti"), QString::fromUtf8(c.name), &query);
        // Only the two projects stay in the report folder after each run.
        EXPECT_EQ(QDir(host.filePath(QStringLiteral("report"))).entryList(QDir::Files),
                  (QStringList{QStringLiteral("elenco.lst"), QStringLiteral("rotto.lst")}))
            << "no preview file left beside the projects";
        // A refused project shows no preview. Instead it raises one critical box naming the
        // project's full path.
        if (!c.expected) {
            EXPECT_TRUE(hand.savedPreviews().isEmpty());
            ASSERT_EQ(hand.messages().size(), 1);
            EXPECT_EQ(hand.messages()[0].text,
                      QStringLiteral("Stampa non riuscita: il report %1 non è valido per questi dati")
                          .arg(host.filePath(QStringLiteral("report/rotto.lst"))));
            EXPECT_EQ(hand.messages()[0].icon, QMessageBox::Critical);
            continue;
        }
        // For the other two names no message is expected.
        EXPECT_TRUE(hand.messages().isEmpty());
        ASSERT_EQ(hand.savedPreviews().size(), 1);
        const QString text = pdfText(pdf());
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.expected))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("CASSA")));
        // Only the Elenco project has a single CODICE column. The list the library builds for
        // Assente also prints DESCRIZIONE.
        EXPECT_EQ(text.contains(QStringLiteral("Cassa contanti")), QLatin1String(c.name) != QLatin1String("Elenco"))
            << "the named project prints one column";
        QFile::remove(pdf());
    }
}

TEST_F(PrintLibraryTest, NoRowsToPrintIsSaidAndNothingIsShown)
{
    // The accounts table has no rows. The run is repeated with the query open and with it never
    // opened, and both must give the same information box with no preview.
    for (const bool open : {true, false}) {
        SCOPED_TRACE(open);
        db::Query query;
        query.setDatabase(&env->IBDatabase1);
        query.setSql({QStringLiteral("SELECT * FROM VRUNCONTI")});
        if (open)
            query.open();
        WindowHand hand(pdf());
        env->LanciaStampaConDll(QStringLiteral("Conti"), QString(), &query);
        EXPECT_TRUE(hand.savedPreviews().isEmpty());
        ASSERT_EQ(hand.messages().size(), 1);
        EXPECT_EQ(hand.messages()[0].text, kNoData);
        EXPECT_EQ(hand.messages()[0].icon, QMessageBox::Information);
    }
}

// A module without the calls the library makes (here a bare QObject in
// place of the data set or of the environment) is told so in an error box.
TEST_F(PrintLibraryTest, AnObjectWithoutTheCallsIsReportedNotFollowed)
{
    os::Library dovrel;
    // The library copied into the host folder is loaded by its bare name and called directly,
    // without going through the environment.
    ASSERT_TRUE(dovrel.load(QStringLiteral("Dovrel")));
    // The entry point takes the data set and then the environment, both as plain QObject pointers.
    const auto show = dovrel.function<void (*)(QObject*, QObject*)>("ShowDovrel11MemFormD");
    ASSERT_TRUE(show);
    db::MemoryData data;
    data.fieldDefs().push_back({QStringLiteral("CODICE"), db::FieldType::String, 10});
    data.open();
    QObject bare;
    // In each case one argument is swapped for a bare QObject. The message must name the first
    // call missing on that object: isOpen when it replaces the data set, GetV when it replaces the
    // environment.
    const struct {
        QObject* dataSet;
        QObject* environment;
        const char* call;
    } cases[] = {{&bare, env.get(), "isOpen"}, {&data, &bare, "GetV"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        WindowHand hand(pdf());
        // The call must end in the error box instead of following the missing call.
        show(c.dataSet, c.environment);
        ASSERT_EQ(hand.messages().size(), 1);
        EXPECT_EQ(hand.messages()[0].text,
                  QStringLiteral("Stampa non riuscita: il modulo non offre la chiamata %1 su QObject").arg(QLatin1String(c.call)));
    }
}

// engineNames keeps a field's name when expressions can refer to it. Otherwise it replaces the
// name with Campo plus the field's 1-based position.
TEST(PrintLibraryNames, FieldsKeepTheirNamesUnlessExpressionsCannotTellThem)
{
    const QStringList fields{QStringLiteral("CODICE"),   QStringLiteral("codice"), QStringLiteral("Titolo"),
                             QStringLiteral("2A"),       QStringLiteral("A B"),    QStringLiteral("Totale.X"),
                             QStringLiteral("and"),      QStringLiteral("Campo2"), QStringLiteral("ÀNNO")};
    // These are the renames. codice clashes with CODICE apart from case, so it becomes Campo2.
    // Titolo clashes with the name project expressions use for the title, so it becomes Campo3. 2A
    // starts with a digit, A B has a space, and and is the word and, so they become Campo4, Campo5
    // and Campo7. Campo2 is already taken by the rename before it, so it becomes Campo8. Totale.X
    // and ÀNNO are kept.
    const QStringList expected{QStringLiteral("CODICE"),   QStringLiteral("Campo2"), QStringLiteral("Campo3"),
                               QStringLiteral("Campo4"),   QStringLiteral("Campo5"), QStringLiteral("Totale.X"),
                               QStringLiteral("Campo7"),   QStringLiteral("Campo8"), QStringLiteral("ÀNNO")};
    EXPECT_EQ(printlib::engineNames(fields), expected);
}

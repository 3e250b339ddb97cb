// The project file reader and writer.
#include "report_fixture.h"
#include "reportengine/project_file.h"
#include "reportengine/report_layout.h"

using namespace report_test;
using reportengine::ProjectFile;

TEST(ProjectFileTest, BothProjectsWriteBackByteForByte)
{
    // Parsing then writing each project must give back every byte, including the CR LF line ends
    // and the Windows-1252 encoding.
    for (const QByteArray& bytes : {advancedProject(), simpleProject()}) {
        QString error;
        const std::optional<ProjectFile> project = reportengine::parseProject(bytes, &error);
        ASSERT_TRUE(project.has_value()) << error.toStdString();
        EXPECT_FALSE(project->utf8);
        EXPECT_TRUE(project->crlf);
        EXPECT_EQ(reportengine::writeProject(*project), bytes);
    }
}

TEST(ProjectFileTest, ColumnItemsKeepTheirCommasInsideQuotesAndBrackets)
{
    const std::optional<ProjectFile> project = reportengine::parseProject(advancedProject());
    ASSERT_TRUE(project.has_value());
    const reportengine::ProjectSection* list = nullptr;
    for (const auto& section : project->sections) {
        if (section.block(QStringLiteral("Columns1")))
            list = &section;
    }
    ASSERT_NE(list, nullptr);
    const reportengine::ProjectBlock* totals = list->block(QStringLiteral("Columns1"));
    // columnIndices gives the positions in lines of the block's column entries, one for each of
    // the three columns; the third is IMPORTO.
    const QList<qsizetype> cells = totals->columnIndices();
    ASSERT_EQ(cells.size(), 3);
    const reportengine::ProjectColumn& amount = totals->lines[cells[2]].column;
    // The font value keeps its inner commas because they sit inside braces and parentheses, which
    // the item splitter does not split on.
    EXPECT_EQ(amount.value(QStringLiteral("Font")), QStringLiteral("{(0,0,0),10,-11,0,0,0,700,0,0,0,0,3,2,1,34,Arial}"));
    EXPECT_EQ(amount.value(QStringLiteral("Space")), QStringLiteral("(1000,500,1000,500)"));
    // unquoted strips the ¨ quotes that the project declares for text.
    EXPECT_EQ(project->unquoted(*amount.value(QStringLiteral("Text"))),
              QStringLiteral("Fstr$(Totale.IMPORTO,\"---,---,---,--&.##\",1)"));

    QString error;
    const std::optional<reportengine::ReportLayout> layout = reportengine::readLayout(*project, &error);
    ASSERT_TRUE(layout.has_value()) << error.toStdString();
    ASSERT_TRUE(layout->list.has_value());
    // The file's rectangle is given as left, top, right and bottom with exclusive edges. QRect
    // keeps right() = left + width − 1, so 193600 and 269400 become 193599 and 269399.
    EXPECT_EQ(layout->list->rect, QRect(QPoint(11600, 27400), QPoint(193599, 269399)));
    // Two data lines, Columns and Columns1; the header columns are kept apart in header.
    EXPECT_EQ(layout->list->lines.size(), 2);
    ASSERT_TRUE(layout->list->header.has_value());
    // Align=2 comes from the ",Align=2" that advancedProject writes for numeric columns.
    EXPECT_EQ(layout->list->lines[1].cells[2].align, 2);
    ASSERT_TRUE(layout->list->lines[1].cells[2].font.has_value());
    EXPECT_TRUE(layout->list->lines[1].cells[2].font->bold);
    EXPECT_EQ(layout->texts.size(), 3);
    // The names are every field and variable that the expressions and line conditions use,
    // including TipoRiga from the conditions and Totale.IMPORTO from the totals line. Page() is a
    // function and is not among them.
    EXPECT_EQ(layout->names, (QSet<QString>{QStringLiteral("CODICE"), QStringLiteral("DESCRIZIONE"), QStringLiteral("IMPORTO"),
                                            QStringLiteral("TipoRiga"), QStringLiteral("Totale.IMPORTO"),
                                            QStringLiteral("Titolo"), QStringLiteral("Note")}));
}

TEST(ProjectFileTest, LinesOffTheGrammarAreReportedWithTheirNumber)
{
    const struct {
        const char* text;
        const char* line;
    } cases[] = {
        {"Text=Report\n", "riga 1"},
        {"[Layout]\n xSize 210000\n", "riga 2"},
        {"[Object]\n [Columns]\n  ,Width=1\n", "riga 3"},
        {"[Object]\n [Columns]\n  {\n  ,Width=1,Text=\xA8x\n  }\n", "riga 4"},
        {"[Object]\n [Columns]\n  {\n  ,Width=(1,2\n  }\n", "riga 4"},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(reportengine::parseProject(QByteArray(c.text), &error).has_value()) << c.text;
        EXPECT_TRUE(error.startsWith(QLatin1String(c.line))) << error.toStdString();
    }
}

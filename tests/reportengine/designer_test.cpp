// The designer: editing the list's columns and texts, saving, and the next
// print following the saved project.
#include "report_fixture.h"
#include "reportengine/designer_window.h"
#include "reportengine/list_design.h"
#include "reportengine/report_layout.h"

#include <QPushButton>
#include <QTableWidget>

using namespace report_test;

namespace {

// QTableWidget::setItem takes ownership of the new item and replaces any item already in the cell.
void setCell(QTableWidget* table, int row, int column, const QString& text)
{
    table->setItem(row, column, new QTableWidgetItem(text));
}

} // namespace

TEST_F(ReportEngineTest, DesignerChangesShowInTheNextPrint)
{
    const int job = openJob();
    const QString project = writeProject(QStringLiteral("Report/KVXTemp.lst"), advancedProject());
    // The designer checks column names against what the job defines, so a row must be defined
    // before the designer opens.
    defineFirstRow(job, 1.5);
    QStringList shown;
    {
        ui::testing::Script script;
        // The handler runs when LlDefineLayoutA shows the designer modally; it must be registered
        // before that call and lives until the script leaves the braces.
        script.expectModal(QStringLiteral("ReportDesignerWindow"), [&](ui::Form& form) {
            auto* columns = form.findChild<QTableWidget*>(QStringLiteral("GridColumns"));
            auto* texts = form.findChild<QTableWidget*>(QStringLiteral("GridTexts"));
            // Rows are read before any edit; the grid shows widths in millimetres, so the
            // project's 20000 thousandths appear as 20, and column 3 holds the alignment.
            ASSERT_EQ(columns->rowCount(), 3);
            for (int row = 0; row < 3; ++row)
                shown << columns->item(row, 0)->text() + QLatin1Char('|') + columns->item(row, 1)->text() + QLatin1Char('|')
                             + columns->item(row, 3)->text();
            ASSERT_EQ(texts->rowCount(), 3);
            // Title of the amount, the code column gone, the description
            // first, and the notes now read differently.
            setCell(columns, 2, 0, QStringLiteral("Importo in euro"));
            // Removing the current row drops the code column, so the description becomes the first
            // column.
            columns->setCurrentCell(0, 0);
            form.findChild<QPushButton*>(QStringLiteral("ButtonRemoveColumn"))->click();
            setCell(texts, 2, 0, QStringLiteral("\"Annotazioni: \" + Note"));
            // Saving with valid names writes the project and closes the window, after which
            // LlDefineLayoutA returns 0.
            form.findChild<QPushButton*>(QStringLiteral("ButtonSave"))->click();
        });
        EXPECT_EQ(reportengine::LlDefineLayoutA(job, nullptr, "Design Lists", 2, ansi(project).constData()), 0);
    }
    EXPECT_EQ(shown, (QStringList{QStringLiteral("CODICE|20|Sinistra"), QStringLiteral("DESCRIZIONE|60|Sinistra"),
                                  QStringLiteral("IMPORTO|30|Destra")}));

    // The print reads the saved project, so every edit made above must show in its preview.
    const PrintOutcome outcome = printAdvanced(job, project, 5);
    ASSERT_EQ(outcome.start, 0);
    const QString text = pdfText(outcome.preview);
    // With the code column gone, the renamed amount title follows the description heading
    // directly.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("DESCRIZIONE\\s+Importo in euro"))));
    EXPECT_FALSE(text.contains(QStringLiteral("CODICE")));
    // No row code prints either, since its column no longer exists.
    EXPECT_FALSE(text.contains(QStringLiteral("C0001")));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Riga numero 5\\s+7,50"))));
    // A line made only of spaces and the amount is the totals line, which still prints after the
    // column removal.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\n\\s+22,50"))));
    EXPECT_TRUE(text.contains(QStringLiteral("Annotazioni: Note di stampa")));
}

TEST_F(ReportEngineTest, DesignerRefusesNamesThatAreNotDefined)
{
    const int job = openJob();
    const QByteArray original = advancedProject();
    const QString project = writeProject(QStringLiteral("Report/KVXTemp.lst"), original);
    defineFirstRow(job, 1.5);
    {
        ui::testing::Script script;
        script.expectModal(QStringLiteral("ReportDesignerWindow"), [&](ui::Form& form) {
            auto* columns = form.findChild<QTableWidget*>(QStringLiteral("GridColumns"));
            // Column 2 of the grid is the expression; CAUSALE is defined neither as a variable nor
            // as a field of the job.
            setCell(columns, 1, 2, QStringLiteral("DESCRIZIONE + CAUSALE"));
            form.findChild<QPushButton*>(QStringLiteral("ButtonSave"))->click();
            // The save is refused and the window stays open, so cancelling is needed to leave it,
            // which makes LlDefineLayoutA return kResultUserAbort.
            form.findChild<QPushButton*>(QStringLiteral("ButtonCancel"))->click();
        });
        // Grid rows count from 0 but the message counts columns from 1: row 1 is reported as
        // column 2.
        script.expectMessage(QStringLiteral("Colonna 2: \"CAUSALE\" non è né una variabile né un campo"),
                             ui::MessageKind::Error);
        EXPECT_EQ(reportengine::LlDefineLayoutA(job, nullptr, "Design Lists", 2, ansi(project).constData()),
                  reportengine::kResultUserAbort);
    }
    QFile file(project);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A refused save leaves the project file byte for byte as it was written.
    EXPECT_EQ(file.readAll(), original);
}

TEST(ListDesignTest, NewAndMovedColumnsKeepEveryLineInStep)
{
    std::optional<reportengine::ProjectFile> project = reportengine::parseProject(advancedProject());
    ASSERT_TRUE(project.has_value());
    reportengine::ListDesign design = reportengine::readDesign(*project);
    ASSERT_EQ(design.columns.size(), 3);
    // Swapping the first and third columns checks that every line of the list follows the new
    // order, not only the header.
    std::swap(design.columns[0], design.columns[2]);
    reportengine::DesignColumn added;
    added.title = QStringLiteral("Nota \"breve\"");
    // Design widths are in thousandths of a millimetre, as the 20000, 60000 and 30000 of the
    // existing columns show; the quotes in the title test escaping on write.
    added.width = 15000;
    added.expression = QStringLiteral("TipoRiga");
    added.align = 1;
    design.columns.append(added);
    reportengine::applyDesign(*project, design);

    // The design is checked after writing the project out and parsing it again, so it must survive
    // the text form.
    const std::optional<reportengine::ProjectFile> reread = reportengine::parseProject(reportengine::writeProject(*project));
    ASSERT_TRUE(reread.has_value());
    const reportengine::ListDesign after = reportengine::readDesign(*reread);
    QStringList summary;
    for (const reportengine::DesignColumn& column : after.columns)
        summary << QStringLiteral("%1|%2|%3|%4").arg(column.title).arg(column.width).arg(column.expression).arg(column.align);
    EXPECT_EQ(summary, (QStringList{QStringLiteral("IMPORTO|30000|Fstr$(IMPORTO,\"---,---,---,--&.##\",1)|2"),
                                    QStringLiteral("DESCRIZIONE|60000|DESCRIZIONE|0"),
                                    QStringLiteral("CODICE|20000|CODICE|0"),
                                    QStringLiteral("Nota \"breve\"|15000|TipoRiga|1")}));
    QString error;
    const std::optional<reportengine::ReportLayout> layout = reportengine::readLayout(*reread, &error);
    ASSERT_TRUE(layout.has_value()) << error.toStdString();
    // lines[1] is the totals line; it needs one cell per column, the added one included.
    const reportengine::LineLayout& totals = layout->list->lines[1];
    ASSERT_EQ(totals.cells.size(), 4);
    reportengine::EvaluationContext context;
    // The added column's cell in the totals line is given a single space as text.
    EXPECT_EQ(totals.cells[3].text.evaluate(context).display(), QStringLiteral(" "));
    // The totals of the amount moved to the first cell together with its column.
    EXPECT_EQ(totals.cells[0].text.names(), QSet<QString>{QStringLiteral("Totale.IMPORTO")});
    EXPECT_EQ(layout->list->header->cells.size(), 4);
}

// The chart dialog on a real answer: which fields it offers, the additional
// value fields and the two type groups, its messages, the work table it
// fills (also under a fallback name while GRAFTMP.DB is held), and the
// chart the template engine then shows.
#include "../query/query_fixture.h"
#include "report_templates.h"

#include "db/memory_data.h"
#include "output/chart_table.h"
#include "output/grafico_form.h"
#include "printengine/chart_window.h"
#include "printengine/print_window.h"
#include "query/iblquery_form.h"
#include "query/work_table_reservation.h"
#include "ui/radio_group.h"

#include <QAbstractButton>
#include <QChart>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QValueAxis>

namespace {

// The fixture runs copiaModelli on the host folder, builds the query form on the fixture's
// database, and runs its query, so every test starts with an answer data set to chart.
class ChartDialogTest : public QueryTest {
protected:
    void SetUp() override
    {
        QueryTest::SetUp();
        copiaModelli(host);
        form = std::make_unique<query::TIBLQueryForm>(nullptr, 0, &database, QStringLiteral("DITTA"),
                                                      QStringLiteral("C:\\LAVORO\\"), host.path(), &principale);
        // The dialogs built later read form->Risposta(), so the query has to succeed first.
        ASSERT_TRUE(form->EseguiInterrogazione());
    }

    void TearDown() override
    {
        // Chart windows still open are deleted. Then the dialog goes before the form whose answer
        // it was built on, and the base fixture is torn down last.
        for (printengine::PrintWindow* finestra : printengine::openWindows())
            delete finestra;
        dialogo.reset();
        form.reset();
        QueryTest::TearDown();
    }

    // Every call replaces the previous dialog, so one test can open a second one. A null data set
    // means the query's answer. Only a null bin, not an empty one, means the host folder.
    output::TGraficoForm& apri(db::DataSet* dati = nullptr, const QString& bin = QString())
    {
        dialogo = std::make_unique<output::TGraficoForm>(nullptr, QStringLiteral("DITTA"),
                                                         bin.isNull() ? host.path() : bin,
                                                         QStringLiteral("C:\\LAVORO\\"), dati ? dati : form->Risposta());
        return *dialogo;
    }

    // Collects the item texts in order, so a whole list can be compared at once.
    static QStringList voci(const QComboBox* lista)
    {
        QStringList testi;
        for (int i = 0; i < lista->count(); ++i)
            testi << lista->itemText(i);
        return testi;
    }

    static void scegli(ui::RadioGroup* gruppo, int voce)
    {
        // findChild returns null when no Item<voce> exists, so voce must name an existing button
        // of the group.
        gruppo->findChild<QAbstractButton*>(QStringLiteral("Item%1").arg(voce))->click();
    }

    // The rows of the dialog's work table, which it still holds, as
    // "Descrizione1|Descrizione2|Valore".
    static QStringList righeTabella(const worktables::WorkTable& detentore)
    {
        // A separate WorkTable reads the dialog's table through readHeldBy and is opened. Values
        // go through QString::number, so 100.0 prints as 100 and 50.5 as 50.5.
        worktables::WorkTable tabella;
        tabella.readHeldBy(detentore);
        tabella.open();
        QStringList righe;
        for (tabella.first(); !tabella.eof(); tabella.next())
            righe << tabella.field(0)->asString() + QLatin1Char('|') + tabella.field(1)->asString() + QLatin1Char('|')
                         + QString::number(tabella.field(2)->asFloat());
        return righe;
    }

    std::unique_ptr<query::TIBLQueryForm> form;
    std::unique_ptr<output::TGraficoForm> dialogo;
};

// Checks the field lists of both axes, the extra value fields and how they switch between the two
// groups of chart types.
TEST_F(ChartDialogTest, FieldsOfTheAxesAndTheTwoTypeGroups)
{
    output::TGraficoForm& f = apri();
    EXPECT_EQ(f.caption(), QStringLiteral("Elaborazione grafici"));
    EXPECT_EQ(voci(f.EditDescrizione1),
              QStringList({"ID", "CONTO", "DATA", "DESCRIZIONE", "ENTRATA", "USCITA", "PROGRESSIVO"}));
    EXPECT_EQ(f.EditDescrizione1->currentText(), QString());

    f.EditDescrizione1->setCurrentText(QStringLiteral("ENTRATA"));
    // With ENTRATA as X, the Y list offers only ID, USCITA and PROGRESSIVO, has nothing chosen
    // yet, and the X caption copies the field name.
    EXPECT_EQ(voci(f.EditValore), QStringList({"ID", "USCITA", "PROGRESSIVO"}));
    EXPECT_EQ(f.EditValore->currentText(), QString());
    EXPECT_EQ(f.EditDescrAsseX->text(), QStringLiteral("ENTRATA"));

    // The warning is queued before the click that must show it. With no Y chosen, the extra-fields
    // button only warns.
    script.expectMessage(QStringLiteral("Impostare prima i Campi relativi alle coordinate X e Y"),
                         ui::MessageKind::Warning);
    f.ButtonCampiValoriAggiuntivi->click();

    f.EditDescrizione1->setCurrentText(QStringLiteral("CONTO"));
    f.EditValore->setCurrentText(QStringLiteral("ENTRATA"));
    EXPECT_EQ(f.EditDescrAsseY->text(), QStringLiteral("ENTRATA"));
    // With X and Y set, the button shows the extra-field list, hides Visualizza, shows OK and
    // disables the Y choice. The list offers every field except CONTO, DATA, DESCRIZIONE and the
    // chosen Y.
    f.ButtonCampiValoriAggiuntivi->click();
    EXPECT_FALSE(f.ListBox2->isHidden());
    EXPECT_EQ(f.ListBox2->geometry(), QRect(8, 91, 225, 200));
    EXPECT_TRUE(f.ButtonVisualizza->isHidden());
    EXPECT_FALSE(f.ButtonOK->isHidden());
    EXPECT_FALSE(f.EditValore->isEnabled());
    QStringList offerti;
    for (int i = 0; i < f.ListBox2->count(); ++i)
        offerti << f.ListBox2->item(i)->text();
    EXPECT_EQ(offerti, QStringList({"ID", "USCITA", "PROGRESSIVO"}));

    // After OK with one extra field, the chosen field moves to ListBox1. The first type group is
    // disabled and cleared to -1, and the second group is enabled.
    scegli(f.RadioGroup1, 3);
    f.ListBox2->item(1)->setSelected(true);
    f.ButtonOK->click();
    EXPECT_EQ(f.ListBox1->count(), 1);
    EXPECT_EQ(f.ListBox1->item(0)->text(), QStringLiteral("USCITA"));
    EXPECT_EQ(f.ListBox1->geometry(), QRect(280, 48, 225, 65));
    EXPECT_FALSE(f.ListBox1->isEnabled());
    EXPECT_FALSE(f.RadioGroup1->isEnabled());
    EXPECT_EQ(f.RadioGroup1->itemIndex(), -1);
    EXPECT_TRUE(f.RadioGroup2->isEnabled());
    EXPECT_TRUE(f.ListBox2->isHidden());
    EXPECT_FALSE(f.ButtonVisualizza->isHidden());

    // A new Y drops the additional fields and goes back to the x/y types.
    f.EditValore->setCurrentText(QStringLiteral("ID"));
    // Changing Y empties ListBox1 and swaps which type group is enabled.
    EXPECT_EQ(f.ListBox1->count(), 0);
    EXPECT_TRUE(f.RadioGroup1->isEnabled());
    EXPECT_FALSE(f.RadioGroup2->isEnabled());
}

// With no fields, Visualizza warns about missing data. With fields but no type, it asks for a
// type. Neither opens a window, and the first message uses CR as its line break.
TEST_F(ChartDialogTest, MessagesOfAChartThatCannotBeShown)
{
    output::TGraficoForm& f = apri();
    script.expectMessage(QStringLiteral("Dati non sufficienti per la creazione del grafico!\rVerificare e correggere"),
                         ui::MessageKind::Warning);
    f.ButtonVisualizza->click();
    f.EditDescrizione1->setCurrentText(QStringLiteral("CONTO"));
    f.EditValore->setCurrentText(QStringLiteral("ENTRATA"));
    script.expectMessage(QStringLiteral("Selezionare il tipo grafico da visualizzare!"), ui::MessageKind::Warning);
    f.ButtonVisualizza->click();
    EXPECT_TRUE(printengine::openWindows().isEmpty());

    // A program folder without the templates: the warning, and no window.
    output::TGraficoForm& g = apri(nullptr, host.filePath(QStringLiteral("altrove/")));
    g.EditDescrizione1->setCurrentText(QStringLiteral("CONTO"));
    g.EditValore->setCurrentText(QStringLiteral("ENTRATA"));
    scegli(g.RadioGroup1, 0);
    script.expectMessage(QStringLiteral("ATTENZIONE: directory bin errata o CRW non inizializzato"),
                         ui::MessageKind::Warning);
    g.ButtonVisualizza->click();
    EXPECT_TRUE(printengine::openWindows().isEmpty());
    // No message is left pending, so every queued warning was actually shown.
    EXPECT_EQ(script.pending(), 0);
}

TEST_F(ChartDialogTest, TheChartOfTheAnswerWithItsCaptions)
{
    output::TGraficoForm& f = apri();
    f.EditDescrizione1->setCurrentText(QStringLiteral("CONTO"));
    f.EditValore->setCurrentText(QStringLiteral("ENTRATA"));
    f.EditTitolo->setText(QStringLiteral("Entrate dell'anno"));
    scegli(f.RadioGroup1, 0);
    f.ButtonVisualizza->click();

    // There is one row per answer record, in answer order, holding the X value, the name of the Y
    // field and the Y value.
    EXPECT_EQ(righeTabella(f.TabGrafTmp),
              QStringList({"CASSA|ENTRATA|100", "CASSA|ENTRATA|50.5", "BANCA|ENTRATA|200.25", "CASSA|ENTRATA|-2.75",
                           "BANCA|ENTRATA|10"}));
    const QList<printengine::PrintWindow*> finestre = printengine::openWindows();
    ASSERT_EQ(finestre.size(), 1);
    auto* finestra = qobject_cast<printengine::ChartWindow*>(finestre.front());
    ASSERT_NE(finestra, nullptr);
    EXPECT_EQ(finestra->caption(), QStringLiteral("STAMPA GRAFICO"));
    // The chart window opens at 80,100 with a size of 550 by 350. Its title is the typed title,
    // and its axes carry the captions built by FormulaAsse.
    EXPECT_EQ(QRect(finestra->left(), finestra->top(), finestra->formWidth(), finestra->formHeight()),
              QRect(80, 100, 550, 350));
    QChart* grafico = finestra->chart();
    ASSERT_NE(grafico, nullptr);
    EXPECT_EQ(grafico->title(), QStringLiteral("Entrate dell'anno"));
    QStringList assi;
    for (QAbstractAxis* asse : grafico->axes())
        assi << asse->titleText();
    EXPECT_TRUE(assi.contains(QStringLiteral("Asse X: CONTO"))) << assi.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(assi.contains(QStringLiteral("Asse Y: ENTRATA"))) << assi.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(grafico->series().size(), 1);
}

TEST_F(ChartDialogTest, AHeldWorkTableGivesAFallbackDeletedOnClose)
{
    // This table is created as GRAFTMP.DB in the dialog's work folder and stays held, so that name
    // is taken when the dialog fills its own table.
    worktables::WorkTable altro;
    output::DefinisciTabellaGrafico(altro);
    query::RicreaTabella(altro, QStringLiteral("C:\\LAVORO\\QUERY\\RISPTMP\\GRAFTMP"), QStringLiteral("GRAFTMP.DB"));
    ASSERT_TRUE(altro.held());

    output::TGraficoForm& f = apri();
    f.EditDescrizione1->setCurrentText(QStringLiteral("CONTO"));
    f.EditValore->setCurrentText(QStringLiteral("USCITA"));
    scegli(f.RadioGroup1, 4);
    f.ButtonVisualizza->click();
    // The dialog falls back to GRAFT01.DB. Closing the dialog deletes that file and leaves the
    // other table still held.
    EXPECT_EQ(f.TabGrafTmp.fileName(), QStringLiteral("GRAFT01.DB"));
    const QString riserva = f.TabGrafTmp.nativeFilePath();
    EXPECT_TRUE(QFile::exists(riserva));
    f.close();
    EXPECT_FALSE(QFile::exists(riserva));
    EXPECT_TRUE(altro.held());
}

TEST_F(ChartDialogTest, OriginalOrderNumbersEveryRecord)
{
    db::MemoryData citta;
    citta.fieldDefs() = {{QStringLiteral("CITTA"), db::FieldType::String, 20, false},
                         {QStringLiteral("ABITANTI"), db::FieldType::Integer, 0, false}};
    citta.open();
    // Record 7 is named Roma, so one record in the middle is checked besides the first and last.
    for (int i = 1; i <= 150; ++i) {
        citta.append();
        citta.field(0)->setAsString(i == 7 ? QStringLiteral("Roma") : QStringLiteral("C%1").arg(i));
        citta.field(1)->setAsInteger(i);
        citta.post();
    }
    output::TGraficoForm& f = apri(&citta);
    f.EditDescrizione1->setCurrentText(QStringLiteral("CITTA"));
    f.EditValore->setCurrentText(QStringLiteral("ABITANTI"));
    f.EditTitolo->clear();
    scegli(f.RadioGroup1, 2);
    scegli(f.RadioGroup4, 1);
    f.ButtonVisualizza->click();
    const QStringList righe = righeTabella(f.TabGrafTmp);
    ASSERT_EQ(righe.size(), 150);
    // 150 records give three-digit prefixes, so record 1 becomes 001.C1 and record 7 becomes
    // 007.Roma. The empty title becomes Senza titolo with a trailing blank.
    EXPECT_EQ(righe.front(), QStringLiteral("001.C1|ABITANTI|1"));
    EXPECT_EQ(righe[6], QStringLiteral("007.Roma|ABITANTI|7"));
    EXPECT_EQ(righe.back(), QStringLiteral("150.C150|ABITANTI|150"));
    auto* finestra = qobject_cast<printengine::ChartWindow*>(printengine::openWindows().value(0));
    ASSERT_NE(finestra, nullptr);
    EXPECT_EQ(finestra->chart()->title(), QStringLiteral("Senza titolo "));
}

TEST(ChartTable, FormulasPrefixesAndTemplates)
{
    // Title and axis formulas wrap the text in single quotes and double any quote inside it. An
    // empty axis caption becomes one blank.
    EXPECT_EQ(output::FormulaTitolo(QString()), QStringLiteral("'Senza titolo '"));
    EXPECT_EQ(output::FormulaTitolo(QStringLiteral("Vendite dell'anno")), QStringLiteral("'Vendite dell''anno'"));
    EXPECT_EQ(output::FormulaAsse(QStringLiteral("X"), QString()), QStringLiteral("' '"));
    EXPECT_EQ(output::FormulaAsse(QStringLiteral("Z"), QStringLiteral("Mesi")), QStringLiteral("'Asse Z: Mesi'"));
    // The number is padded to as many digits as the total has and followed by a dot: 99 gives two
    // digits, 100 three, 1000 and 9999 four, 70763 five and 100000 six.
    EXPECT_EQ(output::PrefissoOriginale(7, 99), QStringLiteral("07."));
    EXPECT_EQ(output::PrefissoOriginale(7, 100), QStringLiteral("007."));
    EXPECT_EQ(output::PrefissoOriginale(12, 1000), QStringLiteral("0012."));
    EXPECT_EQ(output::PrefissoOriginale(12, 9999), QStringLiteral("0012."));
    EXPECT_EQ(output::PrefissoOriginale(12, 70763), QStringLiteral("00012."));
    EXPECT_EQ(output::PrefissoOriginale(12, 100000), QStringLiteral("000012."));
    // Sorted as text, the prefixes keep the records' order at every count,
    // also across the powers of ten where the width changes.
    for (const int totale : {9, 99, 100, 999, 1000, 9999, 10000, 70763, 100000}) {
        SCOPED_TRACE(totale);
        for (const int numero : {1, 9, 10, 99, 100, 999, 1000, 1001, 9999, 10000, 70762}) {
            if (numero + 1 > totale)
                continue;
            // Appending Z to one prefix and A to the next shows that text after a prefix never
            // overturns the numeric order, because the prefixes already differ.
            EXPECT_LT(output::PrefissoOriginale(numero, totale) + QStringLiteral("Z"),
                      output::PrefissoOriginale(numero + 1, totale) + QStringLiteral("A"));
        }
        EXPECT_LT(output::PrefissoOriginale(1, totale), output::PrefissoOriginale(totale, totale));
    }
    // The template number is index + 1 when the first flag is false and index + 11 when it is
    // true, so index 3 gives 04 or 14. With the first flag true, index 10 gives 21 and index 11
    // gives an empty name.
    EXPECT_EQ(output::ModelloGrafico(false, 0, false), QStringLiteral("QGr01N.RPT"));
    EXPECT_EQ(output::ModelloGrafico(false, 3, true), QStringLiteral("QGr04B3.RPT"));
    EXPECT_EQ(output::ModelloGrafico(true, 3, true), QStringLiteral("QGr14VP3.RPT"));
    EXPECT_EQ(output::ModelloGrafico(true, 10, false), QStringLiteral("QGr21TP.RPT"));
    EXPECT_EQ(output::ModelloGrafico(true, 11, false), QString());
}

} // namespace

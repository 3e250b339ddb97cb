// F7: the formula dialog on the query definition, and the condition it
// writes into the current row.
#include "query/formule_form.h"
#include "query/query_tables.h"
#include "ui/testing.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

// The warning shown when OK is pressed with an empty formula.
const QString kFormulaNonImpostata = QStringLiteral("Formula non impostata!");

// A definition with every kind of row: fields of the main table, a joined
// table's header, link and field, and the lock row.
class FormuleTest : public ::testing::Test {
protected:
    // The four main-table fields come first. Then come a left-joined table's header, its link row
    // carrying CONTO as condition, a hidden field of that table, and the row closing the part with
    // the lock.
    void SetUp() override
    {
        tabella.open();
        tabella.CreaRigheIniziali({QStringLiteral("ID"), QStringLiteral("CONTO"), QStringLiteral("ENTRATA"),
                                   QStringLiteral("USCITA")});
        tabella.AggiungiRiga(QStringLiteral("VRUNCONTI = A"), query::TestataLeft, QString());
        tabella.AggiungiRiga(QStringLiteral("A.CODICE"), query::Collegamento, QStringLiteral("CONTO"));
        tabella.AggiungiRiga(QStringLiteral("A.DESCRIZIONE"), query::CampoNascosto, QString());
        tabella.AggiungiRiga(QStringLiteral("QUERY BLOCCATA"), query::FineParte, QString());
    }

    void vaiA(const QString& nome)
    {
        // An ASSERT inside a helper leaves only the helper, so a failed locate is recorded while
        // the calling test goes on.
        ASSERT_TRUE(tabella.locate(QStringLiteral("Nome"), {nome})) << nome.toStdString();
    }

    // Looks up a row by name and returns its Condizione as stored. It reports a failure and
    // returns an empty text when no row has that name.
    QString condizioneSalvata(const QString& nome)
    {
        for (int riga = 0; riga < tabella.recordCount(); ++riga) {
            if (tabella.valueAt(riga, tabella.Nome()->fieldNo()).toString() == nome)
                return tabella.valueAt(riga, tabella.Condizione()->fieldNo()).toString();
        }
        ADD_FAILURE() << "no row " << nome.toStdString();
        return {};
    }

    // Runs InserisciFormule with the dialog filled as given and OK pressed.
    bool inserisci(const QString& formula, const QString& nomeRisposta)
    {
        // The form is filled and OK pressed from the handler, which runs once InserisciFormule
        // shows the dialog.
        script.expectModal(QStringLiteral("TFormuleForm"), [&](ui::Form& form) {
            form.findChild<QLineEdit*>(QStringLiteral("EditFormula"))->setText(formula);
            form.findChild<QLineEdit*>(QStringLiteral("EditNomeCampoRisposta"))->setText(nomeRisposta);
            form.findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
        });
        // True only when a formula was written into the current row.
        return query::InserisciFormule(nullptr, tabella);
    }

    ui::testing::Script script; // any message box not expected fails the test
    // The query definition rows that InserisciFormule reads and writes.
    query::TTabIntTmp tabella;
};

TEST_F(FormuleTest, FormulaBecomesTheConditionOfTheCurrentRow)
{
    const struct {
        const char* formula;
        const char* nome;
        const char* condizione;
    } casi[] = {
        {"A+B", "TOT", "(CALC (A+B) AS TOT)"},
        {"A+B", "", "(CALC (A+B))"},
        {"SUM(ENTRATA-USCITA)", "SALDO", "(CALC (SUM(ENTRATA-USCITA)) AS SALDO)"},
    };
    for (const auto& caso : casi) {
        // The same ENTRATA row is reused, so each case overwrites the condition the previous case
        // posted.
        SCOPED_TRACE(caso.condizione);
        vaiA(QStringLiteral("ENTRATA"));
        ASSERT_TRUE(inserisci(QLatin1String(caso.formula), QLatin1String(caso.nome)));
        // Left in edit state on the same row, posted when the cursor moves.
        EXPECT_EQ(tabella.state(), db::DataSet::State::Edit);
        EXPECT_EQ(tabella.Nome()->asString(), QStringLiteral("ENTRATA"));
        EXPECT_EQ(tabella.Condizione()->asString(), QLatin1String(caso.condizione));
        // Moving the cursor posts the edit; condizioneSalvata then proves the text was stored, not
        // just buffered.
        tabella.next();
        EXPECT_EQ(condizioneSalvata(QStringLiteral("ENTRATA")), QLatin1String(caso.condizione));
    }
    EXPECT_EQ(script.pending(), 0);
}

// Only field rows are offered, whether main or joined. The header, link and lock rows are left
// out, and the current row is preselected without moving the cursor.
TEST_F(FormuleTest, DialogOffersTheFieldRowsAndStartsOnTheCurrentOne)
{
    vaiA(QStringLiteral("A.DESCRIZIONE"));
    const int riga = tabella.recNo();
    script.expectModal(QStringLiteral("FormuleForm"), [&](ui::Form& form) {
        auto* nomi = form.findChild<QComboBox*>(QStringLiteral("EditNomiCampi"));
        QStringList offerti;
        for (int i = 0; i < nomi->count(); ++i)
            offerti << nomi->itemText(i);
        // A.DESCRIZIONE is listed though it is a hidden field, so being shown is not what puts a
        // row on the list.
        EXPECT_EQ(offerti, QStringList({"ID", "CONTO", "ENTRATA", "USCITA", "A.DESCRIZIONE"}));
        EXPECT_EQ(nomi->currentText(), QStringLiteral("A.DESCRIZIONE"));
        EXPECT_EQ(tabella.recNo(), riga);
        EXPECT_EQ(QApplication::focusWidget(), form.findChild<QLineEdit*>(QStringLiteral("EditFormula")));
        EXPECT_TRUE(form.findChild<QLineEdit*>(QStringLiteral("EditFormula"))->text().isEmpty());
        EXPECT_TRUE(form.findChild<QLineEdit*>(QStringLiteral("EditNomeCampoRisposta"))->text().isEmpty());
        form.findChild<QPushButton*>(QStringLiteral("CancelBtn"))->click();
    });
    // Cancel writes nothing, returns false and leaves the table out of edit.
    EXPECT_FALSE(query::InserisciFormule(nullptr, tabella));
    EXPECT_EQ(tabella.recNo(), riga);
    EXPECT_EQ(tabella.state(), db::DataSet::State::Browse);
    EXPECT_TRUE(condizioneSalvata(QStringLiteral("A.DESCRIZIONE")).isEmpty());
}

// Each press of ButtonAggiungiCampo appends the selected name as it is. The first press adds
// ENTRATA, the current row; after the typed "-", USCITA follows, giving ENTRATA-USCITA.
TEST_F(FormuleTest, AddingAFieldAppendsItWithoutASeparator)
{
    vaiA(QStringLiteral("ENTRATA"));
    script.expectModal(QStringLiteral("FormuleForm"), [&](ui::Form& form) {
        auto* formula = form.findChild<QLineEdit*>(QStringLiteral("EditFormula"));
        auto* nomi = form.findChild<QComboBox*>(QStringLiteral("EditNomiCampi"));
        auto* aggiungi = form.findChild<QPushButton*>(QStringLiteral("ButtonAggiungiCampo"));
        aggiungi->click();
        formula->setText(formula->text() + QStringLiteral("-"));
        nomi->setCurrentIndex(nomi->findText(QStringLiteral("USCITA")));
        aggiungi->click();
        EXPECT_EQ(formula->text(), QStringLiteral("ENTRATA-USCITA"));
        EXPECT_EQ(QApplication::focusWidget(), formula);
        form.findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
    });
    ASSERT_TRUE(query::InserisciFormule(nullptr, tabella));
    // The answer name was left empty, so the condition has no AS part.
    EXPECT_EQ(tabella.Condizione()->asString(), QStringLiteral("(CALC (ENTRATA-USCITA))"));
}

TEST_F(FormuleTest, EmptyFormulaIsRefusedAndTheRowKeepsItsCondition)
{
    vaiA(QStringLiteral("CONTO"));
    ASSERT_TRUE(tabella.edit());
    tabella.Condizione()->setAsString(QStringLiteral("CASSA"));
    tabella.post();

    // With only an answer name, OK brings up the plain message and the dialog still closes.
    script.expectModal(QStringLiteral("FormuleForm"), [&](ui::Form& form) {
        form.findChild<QLineEdit*>(QStringLiteral("EditNomeCampoRisposta"))->setText(QStringLiteral("TOT"));
        script.expectMessage(kFormulaNonImpostata, ui::MessageKind::Plain);
        form.findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
        EXPECT_FALSE(form.isVisible());
    });
    // The refusal returns false, and the condition stored before, CASSA, is kept.
    EXPECT_FALSE(query::InserisciFormule(nullptr, tabella));
    EXPECT_EQ(tabella.state(), db::DataSet::State::Browse);
    EXPECT_EQ(condizioneSalvata(QStringLiteral("CONTO")), QStringLiteral("CASSA"));
    EXPECT_EQ(script.pending(), 0);
}

// The header, link and lock rows take no formula. InserisciFormule returns false without any
// message box, and the stored condition stays as it was.
TEST_F(FormuleTest, StructureRowIsRefusedSilently)
{
    for (const char* nome : {"VRUNCONTI = A", "A.CODICE", "QUERY BLOCCATA"}) {
        SCOPED_TRACE(nome);
        vaiA(QLatin1String(nome));
        const QString prima = condizioneSalvata(QLatin1String(nome));
        EXPECT_FALSE(inserisci(QStringLiteral("A+B"), QStringLiteral("TOT")));
        EXPECT_EQ(tabella.state(), db::DataSet::State::Browse);
        EXPECT_EQ(condizioneSalvata(QLatin1String(nome)), prima);
    }
    // Zero pending means each queued dialog was shown and answered, so the refusal comes after OK
    // is pressed.
    EXPECT_EQ(script.pending(), 0);
}

TEST_F(FormuleTest, PendingEditIsPostedBeforeTheFormulaIsWritten)
{
    vaiA(QStringLiteral("USCITA"));
    ASSERT_TRUE(tabella.edit());
    tabella.Condizione()->setAsString(QStringLiteral("(USCITA>0)"));
    // The edit made before F7 is posted first, and the formula is then written in a new edit of
    // the same row.
    ASSERT_TRUE(inserisci(QStringLiteral("USCITA*2"), QString()));
    // What the user typed before F7 was stored: dropping the formula's edit
    // goes back to it, not to the empty condition.
    tabella.cancel();
    EXPECT_EQ(condizioneSalvata(QStringLiteral("USCITA")), QStringLiteral("(USCITA>0)"));
}

TEST_F(FormuleTest, WindowShowsEveryHelpTextWhole)
{
    vaiA(QStringLiteral("ID"));
    query::TFormuleForm form(nullptr, tabella);
    form.show();
    EXPECT_EQ(form.caption(), QStringLiteral("Inserisci Formule"));
    // The fixed size is 632 by 453, centred on the available screen area. For a 1920 by 1040 area
    // at the origin, the top-left corner is at (644, 293), since the division truncates.
    EXPECT_EQ(form.size(), QSize(632, 453));
    const QRect area = form.screen()->availableGeometry();
    EXPECT_EQ(form.pos(), area.topLeft() + QPoint((area.width() - 632) / 2, (area.height() - 453) / 2));

    QStringList mostrati;
    // findChildren searches recursively, so widgets nested in groups are checked too.
    for (QWidget* figlio : form.findChildren<QWidget*>()) {
        if (!figlio->isVisible())
            continue;
        // The child's rectangle in the form's own coordinates, to check it lies wholly inside the
        // form.
        const QRect dove(figlio->mapTo(&form, QPoint()), figlio->size());
        EXPECT_TRUE(form.rect().contains(dove)) << figlio->objectName().toStdString();
        if (auto* label = qobject_cast<QLabel*>(figlio)) {
            mostrati << label->text();
            EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
            EXPECT_GE(label->height(), label->sizeHint().height()) << label->text().toStdString();
        } else if (auto* pulsante = qobject_cast<QPushButton*>(figlio)) {
            // A button must be at least its text's width plus 8 pixels, so no caption is clipped.
            EXPECT_GE(pulsante->width(), pulsante->fontMetrics().horizontalAdvance(pulsante->text()) + 8)
                << pulsante->text().toStdString();
        }
    }
    const QStringList attesi = {
        "Formula:", "Nome campo di risposta:", "Operatori", "fra numeri:", "x+y", "x-y", "x/y", "x*y", "fra date:",
        "x+n", "x-n", "fra stringhe:", "Funzioni:", "SUM", "COUNT", "MIN", "MAX", "AVG", "UPPER()", "SUMNOGROUP",
        "Funzioni procedurali:*", "INTEROKVX", "SOMMAPROG",
        "Parametri SOMMAPROG: (CampoDaSommare,CampoOrdinamento1,..CampoOrdinamentoN)",
        "* Le funzioni procedurali non sono implementate avvalendosi del solo motore",
        "SQL. Presentano pertanto dei limiti:", "- Non sono abbinabili ad altre funzioni in una espressione;",
        "- Il campo a cui si applica la funzione procedurale deve risultare", "selezionato;",
        "- In generale si consiglia di usare una funzione procedurale da sola ",
        "nell'ambito di una query e usare altre funzioni nelle query successive."};
    for (const QString& atteso : attesi)
        EXPECT_TRUE(mostrati.contains(atteso)) << atteso.toStdString();
    // Operatori heads three groups and SUMNOGROUP is listed twice, so contains alone would not
    // prove every copy is shown.
    EXPECT_EQ(mostrati.count(QStringLiteral("Operatori")), 3);
    EXPECT_EQ(mostrati.count(QStringLiteral("SUMNOGROUP")), 2);
}

} // namespace

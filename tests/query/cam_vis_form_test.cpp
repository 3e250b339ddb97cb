// The visible-fields dialog on a real archive, driven as a user would: the
// table list, the field list with its states and colours, the toggles, and
// a rewritten definition that the generator then runs.
#include "query_fixture.h"

#include "query/cam_vis_form.h"
#include "query/visible_fields.h"
#include "ui/db_grid.h"
#include "ui/windows_color.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

namespace {

const QString kNessunaTabella = QStringLiteral("Selezionare almeno una tabella per proseguire");

// "Numero Nome Mostra Condizione" per row.
QStringList testo(const std::vector<query::RigaDefinizione>& righe)
{
    QStringList linee;
    for (const query::RigaDefinizione& riga : righe)
        linee << QStringLiteral("%1 %2 %3 %4").arg(riga.numero).arg(riga.nome).arg(riga.mostra).arg(riga.condizione).trimmed();
    return linee;
}

QColor pixel(QWidget* widget, const QPoint& point)
{
    return widget->grab().toImage().pixelColor(point * widget->devicePixelRatioF());
}

// How far apart two colours are: the style shades a focused selection a
// little, so colours are compared with some room.
int distanza(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// A user's double click on a data row of a grid.
void doppioClic(ui::DBGrid& griglia, int riga)
{
    const QPoint punto = griglia.cellRect(ui::GridCoord{1, riga + 1}).center();
    QWidget* bersaglio = griglia.childAt(punto);
    ASSERT_NE(bersaglio, nullptr);
    const QPointF locale = bersaglio->mapFrom(&griglia, punto);
    const QPointF globale = griglia.mapToGlobal(punto);
    const auto invia = [&](QEvent::Type tipo, Qt::MouseButtons pulsanti) {
        QMouseEvent evento(tipo, locale, globale, Qt::LeftButton, pulsanti, Qt::NoModifier);
        QApplication::sendEvent(bersaglio, &evento);
    };
    invia(QEvent::MouseButtonPress, Qt::LeftButton);
    invia(QEvent::MouseButtonRelease, Qt::NoButton);
    invia(QEvent::MouseButtonDblClick, Qt::LeftButton);
    invia(QEvent::MouseButtonRelease, Qt::NoButton);
}

class CamVisTest : public QueryTest {
protected:
    // VRUNCONTI joined by LEFT JOIN as A on the account, its description
    // shown; the journal again by RIGHT JOIN as B on the ID, its date shown.
    void uniscoTabelle()
    {
        query::TTabIntTmp::Scrittura scrittura(tabella);
        aggiungi(QStringLiteral("VRUNCONTI = A"), query::TestataLeft);
        aggiungi(QStringLiteral("A.CODICE"), query::Collegamento, QStringLiteral("CONTO"));
        aggiungi(QStringLiteral("A.DESCRIZIONE"), query::CampoMostrato);
        aggiungi(QStringLiteral("VRUNPNOTA = B"), query::TestataRight);
        aggiungi(QStringLiteral("B.ID"), query::Collegamento, QStringLiteral("ID"));
        aggiungi(QStringLiteral("B.DATA"), query::CampoMostrato);
    }

    QStringList definizioneTesto() { return testo(query::LeggiDefinizione(tabella)); }

    // The list's rows as "text|Selezione" (the table list with its letter).
    static QStringList lista(db::DataSet& dati)
    {
        QStringList righe;
        dati.fetchAll();
        for (int r = 0; r < dati.recordCount(); ++r) {
            QStringList valori;
            for (int i = 0; i < dati.fieldCount(); ++i) {
                if (dati.field(i)->visible())
                    valori << dati.valueAt(r, dati.field(i)->fieldNo()).toString();
            }
            righe << valori.join(QLatin1Char('|'));
        }
        return righe;
    }

    static query::TIBCamVisForm& dialogo(ui::Form& form) { return static_cast<query::TIBCamVisForm&>(form); }

    // F3 on the row of the grid's list whose first field has this text.
    static void f3(ui::DBGrid& griglia, const QString& testo)
    {
        db::DataSet* dati = griglia.dataSet();
        ASSERT_TRUE(dati->locate(dati->field(0)->fieldName(), {testo})) << testo.toStdString();
        griglia.setFocus();
        QTest::keyClick(&griglia, Qt::Key_F3);
    }

    static int riga(ui::DBGrid& griglia, const QString& testo)
    {
        db::DataSet* dati = griglia.dataSet();
        for (int r = 0; r < dati->recordCount(); ++r) {
            if (dati->valueAt(r, dati->field(0)->fieldNo()).toString() == testo)
                return r;
        }
        ADD_FAILURE() << "no row " << testo.toStdString();
        return 0;
    }

    bool campiVisibili(std::function<void(query::TIBCamVisForm&)> gestore)
    {
        script.expectModal(QStringLiteral("TIBCamVisForm"), [gestore](ui::Form& form) { gestore(dialogo(form)); });
        return query::CampiVisibili(nullptr, tabella, database, principale, QStringLiteral("DITTA"));
    }
};

TEST_F(CamVisTest, OpensOnTheMainTableAndItsLeftJoins)
{
    uniscoTabelle();
    const QStringList prima = definizioneTesto();
    EXPECT_FALSE(campiVisibili([](query::TIBCamVisForm& form) {
        EXPECT_EQ(form.caption(), QStringLiteral("Elaborazione Campi Visibili - Ditta: DITTA"));
        EXPECT_EQ(form.formWidth(), 250);
        EXPECT_EQ(form.formHeight(), 300);
        // The RIGHT JOIN table is not listed.
        EXPECT_EQ(lista(form.TabCVTmp1), QStringList({"VRUNPNOTA||0", "VRUNCONTI|A|0"}));
        EXPECT_FALSE(form.PanelCampi->isVisible());
        EXPECT_TRUE(form.ButtonMostraCampi->isVisible());
        // The current row is not chosen, and does not look chosen.
        QApplication::processEvents();
        const QRect cella = form.DBGrid1->visualRect(form.DBGrid1->model()->index(0, 0));
        EXPECT_EQ(form.DBGrid1->currentIndex(), form.DBGrid1->model()->index(0, 0));
        EXPECT_GT(distanza(pixel(form.DBGrid1->viewport(), QPoint(cella.right() - 4, cella.center().y())),
                           ui::colorFromWindows(ui::clBackground)),
                  100);
        form.ButtonChiudi->click();
    }));
    EXPECT_EQ(definizioneTesto(), prima);
    EXPECT_EQ(script.pending(), 0);
}

TEST_F(CamVisTest, FieldListShowsTheChosenTablesInTheirColours)
{
    uniscoTabelle();
    mostraSolo({"ID", "A.DESCRIZIONE", "B.DATA"});
    condizione(QStringLiteral("CONTO"), QStringLiteral("(CONTO = 'CASSA')"));
    EXPECT_FALSE(campiVisibili([&](query::TIBCamVisForm& form) {
        script.expectMessage(kNessunaTabella, ui::MessageKind::Plain);
        form.ButtonMostraCampi->click();
        EXPECT_FALSE(form.PanelCampi->isVisible());

        // F3 and a double click choose a table; a second F3 lets it go.
        f3(*form.DBGrid1, QStringLiteral("VRUNPNOTA"));
        f3(*form.DBGrid1, QStringLiteral("VRUNPNOTA"));
        EXPECT_EQ(lista(form.TabCVTmp1), QStringList({"VRUNPNOTA||0", "VRUNCONTI|A|0"}));
        doppioClic(*form.DBGrid1, 1);
        f3(*form.DBGrid1, QStringLiteral("VRUNPNOTA"));
        EXPECT_EQ(lista(form.TabCVTmp1), QStringList({"VRUNPNOTA||1", "VRUNCONTI|A|1"}));

        form.ButtonMostraCampi->click();
        EXPECT_EQ(form.formWidth(), 640);
        EXPECT_EQ(form.formHeight(), 480);
        EXPECT_TRUE(form.PanelCampi->isVisible());
        EXPECT_FALSE(form.ButtonMostraCampi->isVisible());
        EXPECT_FALSE(form.ButtonChiudi->isVisible());
        EXPECT_FALSE(form.DBGrid1->isEnabled());
        EXPECT_EQ(lista(form.TabCVTmp2),
                  QStringList({"VRUNPNOTA|9", "ID|2", "CONTO|2", "DATA|1", "DESCRIZIONE|1", "ENTRATA|1", "USCITA|1",
                               "PROGRESSIVO|1", "VRUNCONTI = A|9", "A.CODICE|0", "A.DESCRIZIONE|2",
                               "A.DATABLOCCO|0"}));

        // Each state in its colour, looked at on rows other than the current one.
        form.TabCVTmp2.first();
        QApplication::processEvents();
        const struct {
            const char* campo;
            QColor colore;
        } colori[] = {
            {"VRUNCONTI = A", QColor(255, 0, 0)},
            {"ID", QColor(0, 255, 0)},
            {"DATA", ui::colorFromWindows(ui::clBackground)},
            {"A.CODICE", form.DBGrid2->palette().color(QPalette::Base)},
        };
        for (const auto& caso : colori) {
            SCOPED_TRACE(caso.campo);
            const QRect cella = form.DBGrid2->visualRect(form.DBGrid2->model()->index(riga(*form.DBGrid2, QLatin1String(caso.campo)), 0));
            EXPECT_EQ(pixel(form.DBGrid2->viewport(), QPoint(cella.right() - 4, cella.center().y())), caso.colore);
        }
        form.ButtonAnnulla->click();
    }));
    EXPECT_EQ(script.pending(), 0);
}

// Whichever way the dialog is left without "Aggiorna e chiudi", the
// definition stays as it was, whatever was toggled.
TEST_F(CamVisTest, ClosingWithoutUpdatingChangesNothing)
{
    uniscoTabelle();
    mostraSolo({"ID"});
    const QStringList prima = definizioneTesto();
    const struct {
        const char* come;
        std::function<void(query::TIBCamVisForm&)> chiudi;
    } casi[] = {
        {"Chiudi", [](query::TIBCamVisForm& form) { form.ButtonChiudi->click(); }},
        {"Annulla e chiudi", [](query::TIBCamVisForm& form) {
             form.ButtonMostraCampi->click();
             form.ButtonRendiInvisibili->click();
             form.ButtonAnnulla->click();
         }},
        {"Esc", [](query::TIBCamVisForm& form) {
             form.ButtonMostraCampi->click();
             form.ButtonRendiInvisibili->click();
             QTest::keyClick(form.DBGrid2, Qt::Key_Escape);
         }},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.come);
        EXPECT_FALSE(campiVisibili([&](query::TIBCamVisForm& form) {
            f3(*form.DBGrid1, QStringLiteral("VRUNPNOTA"));
            caso.chiudi(form);
            EXPECT_FALSE(form.isVisible());
            EXPECT_EQ(form.Scelta, 2);
        }));
        EXPECT_EQ(definizioneTesto(), prima);
    }
    EXPECT_EQ(script.pending(), 0);
}

// The whole way: fields dropped and added through the dialog, the RIGHT
// JOIN table kept, rows renumbered, and the archive answering the rewritten
// definition as it answered the old one.
TEST_F(CamVisTest, UpdatedDefinitionRunsOnTheArchive)
{
    uniscoTabelle();
    mostraSolo({"ID", "A.DESCRIZIONE", "B.DATA"});
    condizione(QStringLiteral("CONTO"), QStringLiteral("(CONTO = 'CASSA')"));
    const QStringList attese = {"1|Cassa contanti|15/01/2024", "2|Cassa contanti|01/02/2024",
                                "4|Cassa contanti|05/03/2024"};
    ASSERT_TRUE(esegui());
    QStringList risposte = righeTesto(risposta);
    risposte.sort();
    EXPECT_EQ(risposte, attese);

    EXPECT_TRUE(campiVisibili([&](query::TIBCamVisForm& form) {
        f3(*form.DBGrid1, QStringLiteral("VRUNPNOTA"));
        f3(*form.DBGrid1, QStringLiteral("VRUNCONTI"));
        form.ButtonMostraCampi->click();
        ASSERT_TRUE(form.TabCVTmp2.locate(QStringLiteral("NomeCampo"), {QStringLiteral("ENTRATA")}));
        form.ButtonRendiInvisibili->click();
        EXPECT_EQ(form.TabCVTmp2.fieldByName(QStringLiteral("NomeCampo"))->asString(), QStringLiteral("ENTRATA"));
        doppioClic(*form.DBGrid2, riga(*form.DBGrid2, QStringLiteral("DATA")));
        f3(*form.DBGrid2, QStringLiteral("A.CODICE"));
        // A shown field and a heading do not toggle.
        f3(*form.DBGrid2, QStringLiteral("A.DESCRIZIONE"));
        f3(*form.DBGrid2, QStringLiteral("VRUNCONTI = A"));
        EXPECT_EQ(lista(form.TabCVTmp2),
                  QStringList({"VRUNPNOTA|9", "ID|2", "CONTO|2", "DATA|1", "DESCRIZIONE|0", "ENTRATA|0", "USCITA|0",
                               "PROGRESSIVO|0", "VRUNCONTI = A|9", "A.CODICE|1", "A.DESCRIZIONE|2",
                               "A.DATABLOCCO|0"}));
        form.ButtonAggiorna->click();
        EXPECT_EQ(form.Scelta, 1);
    }));
    EXPECT_EQ(definizioneTesto(),
              QStringList({"1 ID 1", "2 CONTO 0 (CONTO = 'CASSA')", "3 DATA 0", "4 VRUNCONTI = A 9",
                           "5 A.CODICE 8 CONTO", "6 A.CODICE 0", "7 A.DESCRIZIONE 1", "8 VRUNPNOTA = B 3",
                           "9 B.ID 8 ID", "10 B.DATA 1"}));
    EXPECT_FALSE(tabella.InScrittura);
    EXPECT_TRUE(tabella.Nome()->readOnly());

    ASSERT_TRUE(esegui());
    EXPECT_EQ(risposta.sql().mid(0, 4), QStringList({"SELECT", "XX.ID,", "A.DESCRIZIONE,", "B.DATA"}));
    risposte = righeTesto(risposta);
    risposte.sort();
    EXPECT_EQ(risposte, attese);
    EXPECT_EQ(script.pending(), 0);
}

// A locked query, and a side-by-side one, never reach the dialog: the
// tool's message, and every row stays.
TEST_F(CamVisTest, LockedDefinitionIsRefusedWithoutTheDialog)
{
    const std::vector<std::vector<std::pair<const char*, const char*>>> strutture = {
        {{"QUERY BLOCCATA", ""}},
        {{"QUERY BLOCCATA", ""}, {"VRUNPNOTA", "UNION"}, {"ID", ""}, {"QUERY BLOCCATA", "UNION"}},
    };
    for (const auto& struttura : strutture) {
        apriTabellaPrincipale(QStringLiteral("VRUNPNOTA"));
        mostraSolo({"ID"});
        {
            query::TTabIntTmp::Scrittura scrittura(tabella);
            for (const auto& [nome, testoCondizione] : struttura) {
                const QString n = QLatin1String(nome);
                const int tipo = n == QLatin1String("QUERY BLOCCATA") ? query::FineParte
                                 : n == QLatin1String("ID")            ? query::CampoMostrato
                                                                       : query::TestataLeft;
                aggiungi(n, tipo, QLatin1String(testoCondizione));
            }
        }
        const QStringList prima = definizioneTesto();
        SCOPED_TRACE(prima.join(QLatin1Char('|')).toStdString());
        script.expectMessage(QStringLiteral("Attenzione: operazione non possibile, la Query è bloccata!"),
                             ui::MessageKind::Warning);
        EXPECT_FALSE(query::CampiVisibili(nullptr, tabella, database, principale, QStringLiteral("DITTA")));
        EXPECT_EQ(definizioneTesto(), prima);
    }
    EXPECT_EQ(script.pending(), 0);
}

// A joined table the archive does not have: the engine's reason in an
// Italian message, and the dialog stays on the table list.
TEST_F(CamVisTest, ATableThatCannotBeOpenedLeavesTheListAsItWas)
{
    {
        query::TTabIntTmp::Scrittura scrittura(tabella);
        aggiungi(QStringLiteral("NONESISTE = A"), query::TestataLeft);
        aggiungi(QStringLiteral("A.CODICE"), query::Collegamento, QStringLiteral("CONTO"));
    }
    const QStringList prima = definizioneTesto();
    EXPECT_FALSE(campiVisibili([&](query::TIBCamVisForm& form) {
        f3(*form.DBGrid1, QStringLiteral("NONESISTE"));
        script.expectMessageContaining(QStringLiteral("Impossibile aprire la tabella NONESISTE: "),
                                       ui::MessageKind::Error);
        form.ButtonMostraCampi->click();
        EXPECT_FALSE(form.PanelCampi->isVisible());
        EXPECT_TRUE(form.DBGrid1->isEnabled());
        EXPECT_TRUE(form.ButtonMostraCampi->isVisible());
        EXPECT_EQ(form.formWidth(), 250);
        form.ButtonChiudi->click();
    }));
    EXPECT_EQ(definizioneTesto(), prima);
    EXPECT_EQ(script.pending(), 0);
}

// A table whose name is longer than twelve characters is listed and opened
// by its whole name.
TEST_F(CamVisTest, ALongTableNameIsOpenedWhole)
{
    {
        auto archive = host.archive();
        archive.execute(QStringLiteral("CREATE TABLE MOVIMENTI_STORICI (CODICE VARCHAR(20), NOTA VARCHAR(40))"));
        archive.execute(QStringLiteral("INSERT INTO MOVIMENTI_STORICI VALUES ('CASSA', 'vecchia cassa')"));
    }
    // A new snapshot sees the table just made.
    transaction.commit();
    apriTabellaPrincipale(QStringLiteral("VRUNPNOTA"));
    mostraSolo({"ID"});
    {
        query::TTabIntTmp::Scrittura scrittura(tabella);
        aggiungi(QStringLiteral("MOVIMENTI_STORICI = A"), query::TestataLeft);
        aggiungi(QStringLiteral("A.CODICE"), query::Collegamento, QStringLiteral("CONTO"));
    }
    EXPECT_TRUE(campiVisibili([&](query::TIBCamVisForm& form) {
        EXPECT_EQ(lista(form.TabCVTmp1).last(), QStringLiteral("MOVIMENTI_STORICI|A|0"));
        f3(*form.DBGrid1, QStringLiteral("MOVIMENTI_STORICI"));
        form.ButtonMostraCampi->click();
        EXPECT_EQ(lista(form.TabCVTmp2),
                  QStringList({"MOVIMENTI_STORICI = A|9", "A.CODICE|0", "A.NOTA|0"}));
        f3(*form.DBGrid2, QStringLiteral("A.NOTA"));
        form.ButtonAggiorna->click();
    }));
    condizione(QStringLiteral("A.NOTA"), QStringLiteral("vecchia"));
    ASSERT_TRUE(esegui());
    QStringList risposte = righeTesto(risposta);
    risposte.sort();
    EXPECT_EQ(risposte, QStringList({"1", "2", "4"}));
    EXPECT_EQ(script.pending(), 0);
}

} // namespace

// "&Aggiungi tabella" and "E&limina tabella " through their dialogs on a
// real archive: the table chooser, the refusals, the join panel, the rows
// written, and the answers the generator gives before, with and after a
// joined table.
#include "query_fixture.h"

#include "query/elimina_form.h"
#include "query/ibagg_form.h"
#include "query/join_dialogs.h"
#include "query/joined_tables.h"
#include "query/list_tab_form.h"
#include "ui/db_grid.h"
#include "ui/db_navigator.h"
#include "ui/windows_color.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <utility>
#include <vector>

namespace {

// The exact wording the dialog shows when "&Riporta" is pressed too early. script.expectMessage
// compares these texts verbatim, so any change to the dialog's text must be made here as well.
const QString kScegliTabella = QStringLiteral("Si prega di scegliere una tabella da collegare!!");
const QString kCreaCollegamento = QStringLiteral("Si prega di creare almeno un collegamento!!");
const QString kScegliCampo = QStringLiteral("Si prega di scegliere almeno un campo da visualizzare!!");

using Coppie = std::vector<std::pair<QString, QString>>;

// Finds the button by object name, requires it to exist and be visible, then clicks it. The
// visibility check makes a click on a button hidden in the dialog's current shape (such as
// "&Riporta" before a table is chosen) fail, instead of taking effect silently. An ASSERT failure
// only returns from this helper; the test still records the failure.
void clicca(QWidget& finestra, const char* nome)
{
    auto* button = finestra.findChild<QAbstractButton*>(QLatin1String(nome));
    ASSERT_NE(button, nullptr) << nome;
    ASSERT_TRUE(button->isVisible()) << nome;
    button->click();
}

// A reference dynamic_cast throws std::bad_cast if the modal form is not a TIBAggForm, so a wrong
// dialog stops the handler at once.
query::TIBAggForm& aggiunta(ui::Form& form)
{
    return dynamic_cast<query::TIBAggForm&>(form);
}

// The table chooser's answer: the named table, opened with "Apri".
std::function<void(ui::Form&)> scegli(const QString& tabella)
{
    // The table name is captured by value because the handler runs later, when the chooser opens
    // during AggiungiTabella. Exactly one exact match is required, so a duplicated name or a name
    // missing from the list both fail.
    return [tabella](ui::Form& form) {
        auto* elenco = form.findChild<QListWidget*>(QStringLiteral("ListBox1"));
        ASSERT_NE(elenco, nullptr);
        const QList<QListWidgetItem*> trovate = elenco->findItems(tabella, Qt::MatchExactly);
        ASSERT_EQ(trovate.size(), 1) << tabella.toStdString();
        elenco->setCurrentItem(trovate.first());
        clicca(form, "ButtonApri");
    };
}

// A double click as the user's mouse delivers it: press, release, double
// click, release.
void doppioClic(QWidget* bersaglio, const QPoint& punto)
{
    // Each event carries the local point and its global equivalent. The button is always the left
    // one, while the held-buttons state is LeftButton for press and double click and NoButton for
    // release. sendEvent delivers the event synchronously, so the effect is visible as soon as
    // doppioClic returns.
    const auto invia = [&](QEvent::Type tipo, Qt::MouseButtons pulsanti) {
        QMouseEvent evento(tipo, QPointF(punto), bersaglio->mapToGlobal(QPointF(punto)), Qt::LeftButton, pulsanti,
                           Qt::NoModifier);
        QApplication::sendEvent(bersaglio, &evento);
    };
    invia(QEvent::MouseButtonPress, Qt::LeftButton);
    invia(QEvent::MouseButtonRelease, Qt::NoButton);
    invia(QEvent::MouseButtonDblClick, Qt::LeftButton);
    invia(QEvent::MouseButtonRelease, Qt::NoButton);
}

// The combo's item texts in their display order, so a comparison also checks ordering.
QStringList testi(const QComboBox& combo)
{
    QStringList voci;
    for (int i = 0; i < combo.count(); ++i)
        voci << combo.itemText(i);
    return voci;
}

// Every control shown lies inside the window and has room for its text.
void nienteTagliato(QWidget& finestra)
{
    // Only visible direct children are checked. A nested widget's geometry is relative to its own
    // parent, not to the window, so testing it against the window's rect would be meaningless.
    const QRect area = finestra.rect();
    for (QWidget* controllo : finestra.findChildren<QWidget*>()) {
        if (!controllo->isVisibleTo(&finestra) || controllo->parentWidget() != &finestra)
            continue;
        const QString nome = controllo->objectName();
        EXPECT_TRUE(area.contains(controllo->geometry())) << nome.toStdString() << " lies outside the window";
        // Only buttons, labels and group boxes carry text that can be clipped. Width is compared
        // with sizeHint and height with minimumSizeHint, so a control narrower than its text
        // fails.
        if (qobject_cast<QAbstractButton*>(controllo) || qobject_cast<QLabel*>(controllo)
            || qobject_cast<QGroupBox*>(controllo)) {
            EXPECT_LE(controllo->sizeHint().width(), controllo->width()) << nome.toStdString() << " is cut";
            EXPECT_LE(controllo->minimumSizeHint().height(), controllo->height()) << nome.toStdString() << " is cut";
        }
    }
}

// Each test starts from the fixture's archive plus the two rows below, with VRUNPNOTA as the main
// table and only ID shown. The generator's answer is therefore one ID per movement before any
// join.
class JoinDialogsTest : public QueryTest {
protected:
    void SetUp() override
    {
        QueryTest::SetUp();
        // An account without movements and a movement without its account:
        // the two joins answer differently.
        auto archive = host.archive();
        // POSTA has no movements, and movement 6 refers to account ALTRO, which does not exist. A
        // left join keeps movement 6 with an empty description, while a right join keeps POSTA
        // with an empty ID.
        archive.execute(QStringLiteral("INSERT INTO VRUNCONTI (CODICE, DESCRIZIONE) VALUES ('POSTA', 'Conto postale')"));
        archive.execute(QStringLiteral("INSERT INTO VRUNPNOTA (ID, CONTO, DATA, DESCRIZIONE, ENTRATA) "
                                       "VALUES (6, 'ALTRO', '2024-04-01', 'Senza conto', 1)"));
        // A new snapshot sees the rows just written.
        transaction.commit();
        // The main table is opened only after the commit, so the definition and the chooser are
        // read from the snapshot that includes the inserted rows.
        apriTabellaPrincipale(QStringLiteral("VRUNPNOTA"));
        // With only ID shown, every answer row before a join is a bare number, such as "6".
        mostraSolo({"ID"});
    }

    bool aggiungiTabella(bool bloccata = false)
    {
        // "DITTA" is the company name shown in the dialog caption ("Aggiungi tabella - Ditta:
        // DITTA"). With bloccata true, both this call and EliminaTabella refuse with a warning
        // before any dialog opens.
        return query::AggiungiTabella(nullptr, tabella, database, principale, QStringLiteral("DITTA"), bloccata);
    }

    bool eliminaTabella(bool bloccata = false)
    {
        return query::EliminaTabella(nullptr, tabella, bloccata);
    }

    // The script of a whole join through the dialog: table, links, shown
    // fields (marked with F3), join mode, "&Riporta".
    void scriviAggiunta(const QString& nome, const Coppie& collegamenti, const QStringList& campi, bool right)
    {
        // The handler runs during a later AggiungiTabella call, after this method has returned, so
        // the arguments are copied ([=]) rather than referenced. The chooser that ButtonTabella
        // opens inside the handler is answered by the TListTabForm expectation registered at the
        // end of this method.
        script.expectModal(QStringLiteral("TIBAggForm"), [=, this](ui::Form& form) {
            query::TIBAggForm& dialogo = aggiunta(form);
            clicca(form, "ButtonTabella");
            // PannelloJoin is set only once a chosen table has been accepted; a refused table
            // leaves it unset (see TablesTheQueryHoldsAlreadyAreRefused).
            ASSERT_TRUE(dialogo.PannelloJoin);
            for (const auto& [campoQuery, campoTabella] : collegamenti) {
                dialogo.ComboCampiPrincipale->setCurrentText(campoQuery);
                dialogo.ComboCampiCollegata->setCurrentText(campoTabella);
                // A link is added only when both combos have a current text; the same pair twice
                // is kept once.
                clicca(form, "ButtonAggiungiAllaTabella");
            }
            for (const QString& campo : campi) {
                // F3 flips the Mostra flag of the current row of TabQuTmp2, so locate must first
                // make the field's row current.
                ASSERT_TRUE(dialogo.TabQuTmp2.locate(QStringLiteral("NomeCampo"), {campo}));
                dialogo.DBGrid2->setFocus();
                QTest::keyClick(dialogo.DBGrid2, Qt::Key_F3);
            }
            // Left is the default join mode, so only a right join needs a click.
            if (right)
                dialogo.RadioRight->click();
            clicca(form, "ButtonRiporta");
        });
        script.expectModal(QStringLiteral("TListTabForm"), scegli(nome));
    }

    // One row of the query definition. Mostra holds the row kind (TestataLeft or TestataRight for
    // a join header, Collegamento for a link, CampoMostrato for a shown field). For a link,
    // Condizione holds the field of the query it joins to. The defaulted == lets whole definitions
    // be compared with EXPECT_EQ.
    struct RigaDefinizione {
        QString nome;
        int mostra;
        QString condizione;
        friend bool operator==(const RigaDefinizione&, const RigaDefinizione&) = default;
    };

    // Reads the whole definition from the first row to eof. Along the way it checks that Numero
    // runs 1, 2, 3… without gaps, so any insertion or removal must keep the rows renumbered. The
    // cursor is left at eof.
    std::vector<RigaDefinizione> definizione()
    {
        std::vector<RigaDefinizione> righe;
        int numero = 0;
        for (tabella.first(); !tabella.eof(); tabella.next()) {
            // EXPECT rather than ASSERT, so a numbering gap is reported while the rows are still
            // collected.
            EXPECT_EQ(tabella.Numero()->asInteger(), ++numero);
            righe.push_back({tabella.Nome()->asString(), tabella.Mostra()->asInteger(), tabella.Condizione()->asString()});
        }
        return righe;
    }

    QStringList risposteOrdinate()
    {
        // fetchAll makes sure every answer row is read, not just the first fetched batch.
        risposta.fetchAll();
        QStringList righe = righeTesto(risposta);
        // Sorted because the join's row order is not fixed; the expected lists are written in
        // sorted order.
        righe.sort();
        return righe;
    }
};

TEST_F(JoinDialogsTest, MovementsJoinedLeftToTheirAccount)
{
    ASSERT_TRUE(esegui());
    const QStringList prima = risposteOrdinate();
    // IDs 1 to 5 plus the movement 6 written in SetUp; with only ID shown, each answer row is just
    // the number.
    EXPECT_EQ(prima, QStringList({"1", "2", "3", "4", "5", "6"}));

    scriviAggiunta(QStringLiteral("VRUNCONTI"), {{"CONTO", "CODICE"}}, {"DESCRIZIONE"}, false);
    ASSERT_TRUE(aggiungiTabella());
    EXPECT_FALSE(tabella.InScrittura);
    const std::vector<RigaDefinizione> righe = definizione();
    // The 7 rows of the starting definition (see the count after removal) plus 3 for the join: the
    // header "VRUNCONTI = A", the link A.CODICE = CONTO and the shown A.DESCRIZIONE. The first
    // joined table gets alias A.
    ASSERT_EQ(righe.size(), 10u);
    EXPECT_EQ(righe[7], (RigaDefinizione{"VRUNCONTI = A", query::TestataLeft, ""}));
    EXPECT_EQ(righe[8], (RigaDefinizione{"A.CODICE", query::Collegamento, "CONTO"}));
    EXPECT_EQ(righe[9], (RigaDefinizione{"A.DESCRIZIONE", query::CampoMostrato, ""}));

    ASSERT_TRUE(esegui());
    // The generated SQL puts two spaces between the quoted table name and its alias, and the check
    // matches that text exactly.
    EXPECT_TRUE(risposta.sql().contains(QStringLiteral("LEFT JOIN \"VRUNCONTI\"  A")));
    // Movement 6 stays with an empty description because account ALTRO does not exist, and POSTA
    // is absent because a left join keeps only movements.
    EXPECT_EQ(risposteOrdinate(), QStringList({"1|Cassa contanti", "2|Cassa contanti", "3|Conto corrente",
                                               "4|Cassa contanti", "5|Conto corrente", "6|"}));

    // Removing the table gives the query back as it was.
    script.expectModal(QStringLiteral("TEliminaForm"), [](ui::Form& form) {
        auto& dialogo = dynamic_cast<query::TEliminaForm&>(form);
        // Only the join headers are offered for removal, not the link or field rows.
        EXPECT_EQ(testi(*dialogo.ComboBox1), QStringList({"VRUNCONTI = A"}));
        dialogo.ComboBox1->setCurrentIndex(0);
        clicca(form, "OKBtn");
    });
    // The confirmation is answered with OK, so the table's three rows are removed.
    script.expectMessage(query::kConfermaEliminazione, ui::MessageKind::Confirmation, ui::mrOk);
    ASSERT_TRUE(eliminaTabella());
    // Back to the 7 starting rows, which is why the answer then equals prima again.
    EXPECT_EQ(definizione().size(), 7u);
    ASSERT_TRUE(esegui());
    EXPECT_EQ(risposteOrdinate(), prima);
}

TEST_F(JoinDialogsTest, MovementsJoinedRightKeepTheAccountWithoutMovements)
{
    scriviAggiunta(QStringLiteral("VRUNCONTI"), {{"CONTO", "CODICE"}}, {"DESCRIZIONE"}, true);
    ASSERT_TRUE(aggiungiTabella());
    tabella.locate(QStringLiteral("Nome"), {QStringLiteral("VRUNCONTI = A")});
    EXPECT_EQ(tabella.Mostra()->asInteger(), query::TestataRight);

    ASSERT_TRUE(esegui());
    EXPECT_TRUE(risposta.sql().contains(QStringLiteral("RIGHT JOIN \"VRUNCONTI\"  A")));
    // The right join drops movement 6 and adds POSTA with an empty ID, which sorts last.
    EXPECT_EQ(risposteOrdinate(), QStringList({"1|Cassa contanti", "2|Cassa contanti", "3|Conto corrente",
                                               "4|Cassa contanti", "5|Conto corrente", "|Conto postale"}));

    // Only left joins are offered for removal.
    script.expectModal(QStringLiteral("TEliminaForm"), [](ui::Form& form) {
        // Nothing is offered for removal, so pressing OK with no choice makes EliminaTabella
        // return false and leaves all 10 rows.
        EXPECT_EQ(dynamic_cast<query::TEliminaForm&>(form).ComboBox1->count(), 0);
        clicca(form, "OKBtn");
    });
    EXPECT_FALSE(eliminaTabella());
    EXPECT_EQ(definizione().size(), 10u);
}

TEST_F(JoinDialogsTest, SecondTableGetsBAndTheFirstCannotGoWhileLinkedThrough)
{
    scriviAggiunta(QStringLiteral("VRUNCONTI"), {{"CONTO", "CODICE"}}, {"DESCRIZIONE"}, false);
    ASSERT_TRUE(aggiungiTabella());
    // The first table's fields are offered as fields of the query.
    script.expectModal(QStringLiteral("TIBAggForm"), [this](ui::Form& form) {
        query::TIBAggForm& dialogo = aggiunta(form);
        // After the first join, the main combo offers the query's own columns followed by the
        // shown fields of the joined table (A.DESCRIZIONE), so a second table can be linked
        // through the first.
        EXPECT_EQ(testi(*dialogo.ComboCampiPrincipale),
                  QStringList({"ID", "CONTO", "DATA", "DESCRIZIONE", "ENTRATA", "USCITA", "PROGRESSIVO",
                               "A.DESCRIZIONE"}));
        clicca(form, "ButtonTabella");
        dialogo.ComboCampiPrincipale->setCurrentText(QStringLiteral("A.DESCRIZIONE"));
        // The second table's link goes through A.DESCRIZIONE, which is what later blocks the
        // removal of VRUNCONTI.
        dialogo.ComboCampiCollegata->setCurrentText(QStringLiteral("NOME"));
        clicca(form, "ButtonAggiungiAllaTabella");
        // "Seleziona tutto" marks every field of TABX, giving the 12 shown-field rows counted
        // below.
        clicca(form, "ButtonSelezionaTutto");
        clicca(form, "ButtonRiporta");
    });
    script.expectModal(QStringLiteral("TListTabForm"), scegli(QStringLiteral("TABX")));
    ASSERT_TRUE(aggiungiTabella());
    ASSERT_TRUE(tabella.locate(QStringLiteral("Nome"), {QStringLiteral("TABX = B")}));
    // The row after a join header is its link: the B-side field in Nome and the query-side field
    // in Condizione.
    tabella.next();
    EXPECT_EQ(tabella.Nome()->asString(), QStringLiteral("B.NOME"));
    EXPECT_EQ(tabella.Condizione()->asString(), QStringLiteral("A.DESCRIZIONE"));
    const std::vector<RigaDefinizione> prima = definizione();
    // 10 rows from the first join, plus 2 for TABX's header and link, plus 12 for its marked
    // fields. The second joined table gets alias B.
    ASSERT_EQ(prima.size(), 10u + 2u + 12u);

    // Refused while TABX is linked through it, and untouched.
    const auto scegliConti = [](ui::Form& form) {
        auto& dialogo = dynamic_cast<query::TEliminaForm&>(form);
        EXPECT_EQ(testi(*dialogo.ComboBox1), QStringList({"VRUNCONTI = A", "TABX = B"}));
        dialogo.ComboBox1->setCurrentText(QStringLiteral("VRUNCONTI = A"));
        clicca(form, "OKBtn");
    };
    script.expectModal(QStringLiteral("TEliminaForm"), scegliConti);
    // VRUNCONTI cannot go while B's link condition refers to A.DESCRIZIONE; the refusal is shown
    // and EliminaTabella returns false.
    script.expectMessage(query::kCancellazioneImpossibile);
    EXPECT_FALSE(eliminaTabella());
    EXPECT_EQ(definizione(), prima);

    // TABX may go; a "no" to the question leaves it.
    const auto scegliTabx = [](ui::Form& form) {
        dynamic_cast<query::TEliminaForm&>(form).ComboBox1->setCurrentText(QStringLiteral("TABX = B"));
        clicca(form, "OKBtn");
    };
    script.expectModal(QStringLiteral("TEliminaForm"), scegliTabx);
    // A Cancel answer to the confirmation removes nothing.
    script.expectMessage(query::kConfermaEliminazione, ui::MessageKind::Confirmation, ui::mrCancel);
    EXPECT_FALSE(eliminaTabella());
    EXPECT_EQ(definizione(), prima);
    script.expectModal(QStringLiteral("TEliminaForm"), scegliTabx);
    script.expectMessage(query::kConfermaEliminazione, ui::MessageKind::Confirmation, ui::mrOk);
    EXPECT_TRUE(eliminaTabella());
    // Removing TABX drops its 14 rows and leaves the first 10 rows exactly as they were, numbering
    // included.
    EXPECT_EQ(definizione(), std::vector<RigaDefinizione>(prima.begin(), prima.begin() + 10));
}

TEST_F(JoinDialogsTest, TablesTheQueryHoldsAlreadyAreRefused)
{
    scriviAggiunta(QStringLiteral("VRUNCONTI"), {{"CONTO", "CODICE"}}, {"DESCRIZIONE"}, false);
    ASSERT_TRUE(aggiungiTabella());
    const std::vector<RigaDefinizione> prima = definizione();

    struct Caso {
        QString tabella;
        QString messaggio;
    };
    // Choosing the main table or a table already joined is refused, each with its own message.
    const Caso casi[] = {
        {QStringLiteral("VRUNPNOTA"), query::kTabellaPrincipale},
        {QStringLiteral("VRUNCONTI"), query::kTabellaGiaPresente},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.tabella.toStdString());
        // The handler is the same for both cases, since the refusal happens inside the chooser
        // step.
        script.expectModal(QStringLiteral("TIBAggForm"), [](ui::Form& form) {
            query::TIBAggForm& dialogo = aggiunta(form);
            clicca(form, "ButtonTabella");
            // A refused table leaves the name empty, no panel, the compact height and "&Riporta"
            // hidden.
            EXPECT_TRUE(dialogo.EditNomeTabella->text().isEmpty());
            EXPECT_FALSE(dialogo.PannelloJoin);
            EXPECT_EQ(dialogo.formHeight(), query::TIBAggForm::kAltezzaCompatta);
            EXPECT_FALSE(dialogo.ButtonRiporta->isVisible());
            clicca(form, "ButtonChiudi");
        });
        script.expectModal(QStringLiteral("TListTabForm"), scegli(caso.tabella));
        script.expectMessage(caso.messaggio);
        EXPECT_FALSE(aggiungiTabella());
        EXPECT_EQ(definizione(), prima);
    }
}

TEST_F(JoinDialogsTest, RiportaRefusesAnIncompleteJoin)
{
    script.expectModal(QStringLiteral("TIBAggForm"), [this](ui::Form& form) {
        query::TIBAggForm& dialogo = aggiunta(form);
        // Before a table is chosen "&Riporta" is out of sight; called all
        // the same it refuses.
        dialogo.Riporta();
        clicca(form, "ButtonTabella");
        // Table chosen but no link yet: kCreaCollegamento.
        clicca(form, "ButtonRiporta");
        dialogo.ComboCampiPrincipale->setCurrentText(QStringLiteral("CONTO"));
        // The combo for the linked table starts with no current item (index -1), so only one side
        // is set and no link is added.
        clicca(form, "ButtonAggiungiAllaTabella");
        EXPECT_EQ(dialogo.TabQuTmp1.recordCount(), 0) << "a link needs both fields";
        dialogo.ComboCampiCollegata->setCurrentText(QStringLiteral("CODICE"));
        clicca(form, "ButtonAggiungiAllaTabella");
        // Link present but no field marked: the first kScegliCampo.
        clicca(form, "ButtonRiporta");
        clicca(form, "ButtonSelezionaTutto");
        clicca(form, "ButtonDeselezionaTutto");
        // Selecting all and then deselecting all leaves no marked field, so the second
        // kScegliCampo follows.
        clicca(form, "ButtonRiporta");
        EXPECT_EQ(dialogo.Scelta, 2);
        clicca(form, "ButtonChiudi");
    });
    // The expectations are registered in the order the handler triggers them: the early Riporta,
    // the chooser opened by ButtonTabella, then the two kinds of refusal.
    script.expectMessage(kScegliTabella);
    script.expectModal(QStringLiteral("TListTabForm"), scegli(QStringLiteral("VRUNCONTI")));
    script.expectMessage(kCreaCollegamento);
    script.expectMessage(kScegliCampo);
    script.expectMessage(kScegliCampo);
    const std::vector<RigaDefinizione> prima = definizione();
    // Every Riporta was refused and the dialog was closed with "Chiudi", so the definition is
    // unchanged.
    EXPECT_FALSE(aggiungiTabella());
    EXPECT_EQ(definizione(), prima);
}

TEST_F(JoinDialogsTest, TheSameLinkTwiceIsKeptOnce)
{
    script.expectModal(QStringLiteral("TIBAggForm"), [](ui::Form& form) {
        query::TIBAggForm& dialogo = aggiunta(form);
        clicca(form, "ButtonTabella");
        const std::pair<const char*, const char*> coppie[] = {
            {"CONTO", "CODICE"}, {"CONTO", "CODICE"}, {"DESCRIZIONE", "CODICE"}, {"CONTO", "CODICE"}};
        for (const auto& [campoQuery, campoTabella] : coppie) {
            dialogo.ComboCampiPrincipale->setCurrentText(QLatin1String(campoQuery));
            dialogo.ComboCampiCollegata->setCurrentText(QLatin1String(campoTabella));
            clicca(form, "ButtonAggiungiAllaTabella");
        }
        EXPECT_EQ(righeTesto(dialogo.TabQuTmp1), QStringList({"CONTO|CODICE", "DESCRIZIONE|CODICE"}));
        clicca(form, "ButtonChiudi");
    });
    script.expectModal(QStringLiteral("TListTabForm"), scegli(QStringLiteral("VRUNCONTI")));
    // Closing with "Chiudi" discards the links, so nothing is written.
    EXPECT_FALSE(aggiungiTabella());
}

TEST_F(JoinDialogsTest, ALockedQueryRefusesBothButtons)
{
    const std::vector<RigaDefinizione> prima = definizione();
    // No modal expectation is registered: a locked query refuses with the warning before either
    // dialog opens.
    script.expectMessage(query::kQueryBloccataJoin, ui::MessageKind::Warning);
    EXPECT_FALSE(aggiungiTabella(true));
    script.expectMessage(query::kQueryBloccataJoin, ui::MessageKind::Warning);
    EXPECT_FALSE(eliminaTabella(true));
    EXPECT_EQ(definizione(), prima);
}

TEST_F(JoinDialogsTest, PendingEditIsPostedBeforeTheDialog)
{
    vaiA(QStringLiteral("DESCRIZIONE"));
    // An edit left pending on the main definition's DESCRIZIONE row.
    ASSERT_TRUE(tabella.edit());
    tabella.Condizione()->setAsString(QStringLiteral("rossi"));
    script.expectModal(QStringLiteral("TIBAggForm"), [](ui::Form& form) { clicca(form, "ButtonChiudi"); });
    EXPECT_FALSE(aggiungiTabella());
    // The pending edit is posted before the dialog opens, so the set goes back to Browse even
    // though the dialog was closed.
    EXPECT_EQ(tabella.state(), db::DataSet::State::Browse);
    // The cursor is moved to DESCRIZIONE again to read back the value that was posted.
    vaiA(QStringLiteral("DESCRIZIONE"));
    EXPECT_EQ(tabella.Condizione()->asString(), QStringLiteral("rossi"));
}

// The dialog's two shapes, the chooser's list and the field list's keys
// and colours.
TEST_F(JoinDialogsTest, CompactAndGrownDialog)
{
    script.expectModal(QStringLiteral("TIBAggForm"), [this](ui::Form& form) {
        query::TIBAggForm& dialogo = aggiunta(form);
        EXPECT_EQ(dialogo.caption(), QStringLiteral("Aggiungi tabella - Ditta: DITTA"));
        EXPECT_EQ(dialogo.formHeight(), 120);
        // In the compact shape only the name row and its buttons fit: height 120, with "Chiudi" at
        // y 50. The grown shape is 480 high, with "Chiudi" at y 408.
        EXPECT_EQ(dialogo.ButtonChiudi->y(), 50);
        EXPECT_TRUE(dialogo.EditNomeTabella->isReadOnly());
        EXPECT_FALSE(dialogo.DBGrid1->isVisible());
        EXPECT_FALSE(dialogo.ComboCampiPrincipale->isVisible());
        nienteTagliato(dialogo);

        clicca(form, "ButtonTabella");
        EXPECT_EQ(dialogo.EditNomeTabella->text(), QStringLiteral("VRUNCONTI"));
        EXPECT_EQ(dialogo.formHeight(), 480);
        EXPECT_EQ(dialogo.top(), 157);
        EXPECT_EQ(dialogo.ButtonChiudi->y(), 408);
        for (QWidget* controllo : std::initializer_list<QWidget*>{
                 dialogo.LabelImpostazioneJoin, dialogo.ComboCampiPrincipale, dialogo.ComboCampiCollegata,
                 dialogo.DBGrid1, dialogo.DBGrid2, dialogo.DBNavigator1, dialogo.DBNavigator2, dialogo.RadioGroupJoin,
                 dialogo.ButtonRiporta, dialogo.ButtonAnnulla, dialogo.ButtonSelezionaTutto,
                 dialogo.ButtonDeselezionaTutto, dialogo.ButtonAggiungiAllaTabella})
            EXPECT_TRUE(controllo->isVisible()) << controllo->objectName().toStdString();
        EXPECT_TRUE(dialogo.RadioLeft->isChecked());
        // The linked table's fields in column order, with no current item, so a link always needs
        // an explicit choice.
        EXPECT_EQ(testi(*dialogo.ComboCampiCollegata), QStringList({"CODICE", "DESCRIZIONE", "DATABLOCCO"}));
        EXPECT_EQ(dialogo.ComboCampiCollegata->currentIndex(), -1);
        // Each TabQuTmp2 row is field|Mostra, and every field starts unmarked.
        EXPECT_EQ(righeTesto(dialogo.TabQuTmp2), QStringList({"CODICE|0", "DESCRIZIONE|0", "DATABLOCCO|0"}));
        nienteTagliato(dialogo);

        // F3 and a double click flip a field; marked rows are painted.
        QApplication::processEvents();
        // setRecNo counts from 1, so record 2 is DESCRIZIONE; F3 marks it. The double click then
        // hits model row 2 (counted from 0), which is DATABLOCCO, and marks it as well.
        dialogo.TabQuTmp2.setRecNo(2);
        dialogo.DBGrid2->setFocus();
        QTest::keyClick(dialogo.DBGrid2, Qt::Key_F3);
        const QRect terza = dialogo.DBGrid2->visualRect(dialogo.DBGrid2->model()->index(2, 0));
        doppioClic(dialogo.DBGrid2->viewport(), terza.center());
        EXPECT_EQ(righeTesto(dialogo.TabQuTmp2), QStringList({"CODICE|0", "DESCRIZIONE|1", "DATABLOCCO|1"}));
        // The double click made DATABLOCCO current, so this F3 unmarks it again, leaving only
        // DESCRIZIONE marked.
        QTest::keyClick(dialogo.DBGrid2, Qt::Key_F3);
        EXPECT_EQ(righeTesto(dialogo.TabQuTmp2), QStringList({"CODICE|0", "DESCRIZIONE|1", "DATABLOCCO|0"}));
        const QImage immagine = dialogo.DBGrid2->viewport()->grab().toImage();
        // Samples one pixel 3 pixels inside the right edge of a row's first cell, at its vertical
        // centre.
        const auto colore = [&](int riga) {
            const QRect cella = dialogo.DBGrid2->visualRect(dialogo.DBGrid2->model()->index(riga, 0));
            return immagine.pixelColor(cella.right() - 3, cella.center().y());
        };
        // Row 1 (DESCRIZIONE, marked) is painted with clBackground, while row 0 (unmarked) is not.
        EXPECT_EQ(colore(1), ui::colorFromWindows(ui::clBackground));
        EXPECT_NE(colore(0), ui::colorFromWindows(ui::clBackground));

        // "&Annulla" keeps the table and the lists; choosing the table
        // again brings the panel back.
        dialogo.ComboCampiPrincipale->setCurrentText(QStringLiteral("CONTO"));
        dialogo.ComboCampiCollegata->setCurrentText(QStringLiteral("CODICE"));
        clicca(form, "ButtonAggiungiAllaTabella");
        // "&Annulla" shrinks the dialog back and empties the linked-field combo, but keeps the
        // table name and the one link already added.
        clicca(form, "ButtonAnnulla");
        EXPECT_EQ(dialogo.formHeight(), 120);
        EXPECT_EQ(dialogo.ButtonChiudi->y(), 50);
        EXPECT_FALSE(dialogo.DBGrid1->isVisible());
        EXPECT_EQ(dialogo.ComboCampiCollegata->count(), 0);
        EXPECT_EQ(dialogo.EditNomeTabella->text(), QStringLiteral("VRUNCONTI"));
        EXPECT_EQ(dialogo.TabQuTmp1.recordCount(), 1);
        // Choosing the same table again rebuilds the panel with its 3 fields; this is the second
        // chooser, answered at the end of the test.
        clicca(form, "ButtonTabella");
        EXPECT_EQ(dialogo.formHeight(), 480);
        EXPECT_EQ(dialogo.ComboCampiCollegata->count(), 3);
        clicca(form, "ButtonChiudi");
    });
    script.expectModal(QStringLiteral("TListTabForm"), [](ui::Form& form) {
        auto& elenco = dynamic_cast<query::TListTabForm&>(form);
        QStringList nomi;
        for (int i = 0; i < elenco.ListBox1->count(); ++i)
            nomi << elenco.ListBox1->item(i)->text();
        // The chooser lists the archive's tables by name, in alphabetical order.
        EXPECT_EQ(nomi, QStringList({"SETGRID", "STOASP1", "STOPOS1", "TABX", "VRUNCONTI", "VRUNPNOTA"}));
        nienteTagliato(elenco);
        // A double click opens the name under the mouse, once the list
        // has laid out its items.
        QApplication::processEvents();
        // Looks up VRUNCONTI by the index its name has in the list just read.
        QListWidgetItem* conti = elenco.ListBox1->item(nomi.indexOf(QStringLiteral("VRUNCONTI")));
        const QRect voce = elenco.ListBox1->visualItemRect(conti);
        doppioClic(elenco.ListBox1->viewport(), voce.center());
        // The double click confirms the chooser as "Apri" does, with Scelta 1.
        EXPECT_EQ(elenco.Scelta, 1);
    });
    script.expectModal(QStringLiteral("TListTabForm"), scegli(QStringLiteral("VRUNCONTI")));
    EXPECT_FALSE(aggiungiTabella());
}

// Choosing again the table the panel was made for, with the panel shown or
// after "&Annulla", keeps its links, marks and join mode; another table
// starts from empty lists.
TEST_F(JoinDialogsTest, ChoosingTheSameTableAgainKeepsLinksAndMarks)
{
    script.expectModal(QStringLiteral("TIBAggForm"), [this](ui::Form& form) {
        query::TIBAggForm& dialogo = aggiunta(form);
        // The first of three choosers; the loop below opens two more, which is why three
        // TListTabForm expectations are queued.
        clicca(form, "ButtonTabella");
        dialogo.ComboCampiPrincipale->setCurrentText(QStringLiteral("CONTO"));
        dialogo.ComboCampiCollegata->setCurrentText(QStringLiteral("CODICE"));
        clicca(form, "ButtonAggiungiAllaTabella");
        ASSERT_TRUE(dialogo.TabQuTmp2.locate(QStringLiteral("NomeCampo"), {QStringLiteral("DESCRIZIONE")}));
        // InvertiMostra flips the current row's mark, here DESCRIZIONE, as F3 does.
        dialogo.InvertiMostra();
        dialogo.RadioRight->click();
        const QStringList collegamenti{"CONTO|CODICE"};
        const QStringList segnati{"CODICE|0", "DESCRIZIONE|1", "DATABLOCCO|0"};

        const struct {
            const char* passo;
            bool annulla;
        } passi[] = {{"chosen again with the panel shown", false}, {"chosen again after Annulla", true}};
        for (const auto& passo : passi) {
            SCOPED_TRACE(passo.passo);
            if (passo.annulla)
                clicca(form, "ButtonAnnulla");
            clicca(form, "ButtonTabella");
            EXPECT_EQ(dialogo.formHeight(), 480);
            EXPECT_EQ(dialogo.ComboCampiCollegata->count(), 3);
            // Links, marks and the right join mode all survive choosing the same table again,
            // whether the panel is shown or was dismissed with "&Annulla".
            EXPECT_EQ(righeTesto(dialogo.TabQuTmp1), collegamenti);
            EXPECT_EQ(righeTesto(dialogo.TabQuTmp2), segnati);
            EXPECT_TRUE(dialogo.RadioRight->isChecked());
        }
        clicca(form, "ButtonRiporta");
    });
    for (int volta = 0; volta < 3; ++volta)
        script.expectModal(QStringLiteral("TListTabForm"), scegli(QStringLiteral("VRUNCONTI")));
    ASSERT_TRUE(aggiungiTabella());
    const std::vector<RigaDefinizione> righe = definizione();
    ASSERT_EQ(righe.size(), 10u);
    // The kept right mode is written into the header row as TestataRight.
    EXPECT_EQ(righe[7], (RigaDefinizione{"VRUNCONTI = A", query::TestataRight, ""}));
    EXPECT_EQ(righe[8], (RigaDefinizione{"A.CODICE", query::Collegamento, "CONTO"}));
    EXPECT_EQ(righe[9], (RigaDefinizione{"A.DESCRIZIONE", query::CampoMostrato, ""}));

    // Another table brings its own fields, none marked, and no link.
    script.expectModal(QStringLiteral("TIBAggForm"), [](ui::Form& form) {
        query::TIBAggForm& dialogo = aggiunta(form);
        // The first of two choosers, answered with STOPOS1; the second, at the later
        // ButtonTabella, is answered with TABX.
        clicca(form, "ButtonTabella");
        dialogo.ComboCampiPrincipale->setCurrentText(QStringLiteral("ID"));
        dialogo.ComboCampiCollegata->setCurrentIndex(0);
        clicca(form, "ButtonAggiungiAllaTabella");
        // A mark and a link are set on STOPOS1 so that their loss is visible once another table is
        // chosen.
        dialogo.InvertiMostra();
        clicca(form, "ButtonTabella");
        EXPECT_EQ(dialogo.TabQuTmp1.recordCount(), 0);
        // fetchAll first, so the loop checks every field row of TABX, not just a fetched batch.
        dialogo.TabQuTmp2.fetchAll();
        for (dialogo.TabQuTmp2.first(); !dialogo.TabQuTmp2.eof(); dialogo.TabQuTmp2.next())
            EXPECT_EQ(dialogo.TabQuTmp2.fieldByName(QStringLiteral("Mostra"))->asInteger(), 0);
        // The join mode also goes back to left for a new table.
        EXPECT_TRUE(dialogo.RadioLeft->isChecked());
        clicca(form, "ButtonChiudi");
    });
    script.expectModal(QStringLiteral("TListTabForm"), scegli(QStringLiteral("STOPOS1")));
    script.expectModal(QStringLiteral("TListTabForm"), scegli(QStringLiteral("TABX")));
    EXPECT_FALSE(aggiungiTabella());
}

TEST_F(JoinDialogsTest, CancelOfTheChooserChangesNothing)
{
    script.expectModal(QStringLiteral("TIBAggForm"), [](ui::Form& form) {
        query::TIBAggForm& dialogo = aggiunta(form);
        clicca(form, "ButtonTabella");
        EXPECT_TRUE(dialogo.EditNomeTabella->text().isEmpty());
        EXPECT_EQ(dialogo.formHeight(), 120);
        clicca(form, "ButtonChiudi");
    });
    // Cancelling the chooser leaves the name empty and the dialog compact; "Chiudi" then returns
    // false.
    script.expectModal(QStringLiteral("TListTabForm"), [](ui::Form& form) { clicca(form, "ButtonAnnulla"); });
    EXPECT_FALSE(aggiungiTabella());
}

// A table whose header would not fit a definition row is refused with
// the error box, before its panel is built.
TEST_F(JoinDialogsTest, ATableNameTooLongForTheDefinition)
{
    const QString lungo = QStringLiteral("TABELLA_CON_UN_NOME_MOLTO_LUNGO");
    // The length is asserted so the test fails plainly if the name is edited.
    ASSERT_EQ(lungo.size(), 31);
    host.archive().execute(QStringLiteral("CREATE TABLE %1 (CODICE VARCHAR(20))").arg(lungo));
    // The commit and the reopening of the main table let the chooser see the new table.
    transaction.commit();
    apriTabellaPrincipale(QStringLiteral("VRUNPNOTA"));

    script.expectModal(QStringLiteral("TIBAggForm"), [](ui::Form& form) {
        query::TIBAggForm& dialogo = aggiunta(form);
        clicca(form, "ButtonTabella");
        EXPECT_TRUE(dialogo.EditNomeTabella->text().isEmpty());
        EXPECT_EQ(dialogo.formHeight(), 120);
        EXPECT_FALSE(dialogo.PannelloJoin);
        clicca(form, "ButtonChiudi");
    });
    script.expectModal(QStringLiteral("TListTabForm"), scegli(lungo));
    // An error box whose text contains the name followed by " è troppo lungo".
    script.expectMessageContaining(lungo + QStringLiteral(" è troppo lungo"), ui::MessageKind::Error);
    EXPECT_FALSE(aggiungiTabella());
    // Nothing was written: the starting 7 rows remain.
    EXPECT_EQ(definizione().size(), 7u);
}

// A table that can no longer be read gives the database's message and
// leaves no name behind for "&Riporta".
TEST_F(JoinDialogsTest, ATableGoneAfterTheListGivesTheDatabaseMessage)
{
    host.archive().execute(QStringLiteral("CREATE TABLE EFFIMERA (CODICE VARCHAR(20))"));
    transaction.commit();
    apriTabellaPrincipale(QStringLiteral("VRUNPNOTA"));

    script.expectModal(QStringLiteral("TIBAggForm"), [this](ui::Form& form) {
        query::TIBAggForm& dialogo = aggiunta(form);
        clicca(form, "ButtonTabella");
        // VRUNCONTI was accepted and the panel is shown when the second choice is made.
        EXPECT_EQ(dialogo.formHeight(), 480);
        // Another table chosen in the same dialog, dropped meanwhile.
        clicca(form, "ButtonTabella");
        // The failed read clears the name and shrinks the dialog, so the earlier VRUNCONTI panel
        // is not left behind for "&Riporta".
        EXPECT_TRUE(dialogo.EditNomeTabella->text().isEmpty());
        EXPECT_EQ(dialogo.formHeight(), 120);
        clicca(form, "ButtonChiudi");
    });
    script.expectModal(QStringLiteral("TListTabForm"), scegli(QStringLiteral("VRUNCONTI")));
    script.expectModal(QStringLiteral("TListTabForm"), [this](ui::Form& form) {
        // The test's transaction is committed before the drop. The list was filled before the
        // drop, so it still shows EFFIMERA, which is then chosen.
        transaction.commit();
        host.archive().execute(QStringLiteral("DROP TABLE EFFIMERA"));
        scegli(QStringLiteral("EFFIMERA"))(form);
    });
    // The error box carries the database's message, which names the missing table.
    script.expectMessageContaining(QStringLiteral("EFFIMERA"), ui::MessageKind::Error);
    EXPECT_FALSE(aggiungiTabella());
    // Neither choice was confirmed, so the definition keeps its 7 starting rows.
    EXPECT_EQ(definizione().size(), 7u);
}

} // namespace

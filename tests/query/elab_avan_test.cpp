// The advanced-processing menu: what each button hands back or refuses in
// each state of the query, and the commands run on a real archive's query
// definition through the lock, visible-fields and side-by-side operations.
#include "query_fixture.h"

#include "query/blocca_form.h"
#include "query/cam_vis_form.h"
#include "query/elab_avan_form.h"
#include "query/query_lock.h"
#include "query/side_by_side.h"
#include "query/visible_fields.h"

#include <QCheckBox>
#include <QPushButton>

namespace {

using query::ComandoElab;

// The four inputs ScegliElaborazione takes besides the parent and the company name: chain level,
// whether the query is a following one, whether it has side-by-side parts, and whether it is
// locked. The defaults describe a free initial query.
struct Stato {
    int livello = 0;
    bool successiva = false;
    bool affiancata = false;
    bool bloccata = false;
};

} // namespace

TEST(ElabAvanMenu, EachButtonHandsBackItsCommandOrSaysWhyNot)
{
    using F = query::TElabAvanForm;
    const Stato libera;
    const Stato bloccata{0, false, false, true};
    // A side-by-side state is also locked, since adding a part is refused unless the query is
    // locked.
    const Stato affiancata{0, false, true, true};
    const Stato successiva{0, true, false, false};
    const Stato successivaInCatena{1, true, false, false};
    const Stato successivaBloccata{1, true, false, true};
    const struct {
        const char* nome;
        // A pointer to member picks which button of the menu to press, so one table drives every
        // button.
        QPushButton* F::*pulsante;
        Stato stato;
        ComandoElab comando; // Nessuno with a refusal
        // nullptr when the button is accepted; otherwise the exact warning text expected.
        const char* rifiuto;
    } casi[] = {
        {"campi", &F::ButtonCampiVisibili, libera, ComandoElab::CampiVisibili, nullptr},
        {"campi bloccata", &F::ButtonCampiVisibili, bloccata, ComandoElab::Nessuno,
         "Attenzione: operazione non possibile, la Query è bloccata!"},
        {"campi successiva", &F::ButtonCampiVisibili, successiva, ComandoElab::Nessuno,
         "Attenzione: operazione non possibile, la Query è successiva!"},
        {"blocca", &F::ButtonBloccaQuery, libera, ComandoElab::BloccaQuery, nullptr},
        {"sblocca", &F::ButtonBloccaQuery, bloccata, ComandoElab::BloccaQuery, nullptr},
        {"blocca affiancata", &F::ButtonBloccaQuery, affiancata, ComandoElab::Nessuno,
         "Attenzione: operazione non possibile, la Query è affiancata!"},
        {"affianca", &F::ButtonAggiungiQueryAffiancata, bloccata, ComandoElab::QueryAffiancata, nullptr},
        {"affianca ancora", &F::ButtonAggiungiQueryAffiancata, affiancata, ComandoElab::QueryAffiancata, nullptr},
        {"affianca libera", &F::ButtonAggiungiQueryAffiancata, libera, ComandoElab::Nessuno,
         "Attenzione: operazione non possibile, la Query deve essere bloccata!"},
        {"togli", &F::ButtonTogliQueryAffiancata, affiancata, ComandoElab::TogliQueryAffiancata, nullptr},
        {"togli senza parti", &F::ButtonTogliQueryAffiancata, bloccata, ComandoElab::Nessuno,
         "Attenzione: operazione non possibile, la Query deve avere almeno un affiancamento!"},
        {"precedente", &F::ButtonPassaPrecedente, libera, ComandoElab::Nessuno,
         "Attenzione: operazione non possibile, la Query non è successiva!"},
        {"precedente iniziale", &F::ButtonPassaPrecedente, successiva, ComandoElab::Nessuno,
         "Attenzione: operazione non possibile, nessuna query precedente!"},
        {"precedente in catena", &F::ButtonPassaPrecedente, successivaInCatena, ComandoElab::PassaPrecedente, nullptr},
        {"successiva", &F::ButtonPassaSuccessiva, libera, ComandoElab::PassaSuccessiva, nullptr},
        {"successiva bloccata", &F::ButtonPassaSuccessiva, affiancata, ComandoElab::PassaSuccessiva, nullptr},
        {"elimina", &F::ButtonEliminaSuccessiva, libera, ComandoElab::Nessuno,
         "Attenzione: operazione non possibile, nessuna query successiva presente!"},
        {"elimina iniziale", &F::ButtonEliminaSuccessiva, successiva, ComandoElab::Nessuno,
         "Attenzione: operazione non possibile, query iniziale!"},
        {"elimina bloccata", &F::ButtonEliminaSuccessiva, successivaBloccata, ComandoElab::Nessuno,
         "Attenzione: operazione non possibile, query bloccata!"},
        {"elimina in catena", &F::ButtonEliminaSuccessiva, successivaInCatena, ComandoElab::EliminaSuccessiva, nullptr},
        {"chiudi", &F::ButtonChiudi, affiancata, ComandoElab::Nessuno, nullptr},
    };
    // The cases show that going back needs level 1 or more even for a following query. Deleting
    // needs a following, unlocked query above level 0. Moving forward is allowed even when side by
    // side. Chiudi answers Nessuno with no message.
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // A fresh script per case keeps a leftover expectation of one case from being consumed by
        // the next.
        ui::testing::Script script;
        script.expectModal(QStringLiteral("ElabAvanForm"), [&](ui::Form& form) {
            auto& menu = static_cast<F&>(form);
            // The caption carries the company name passed below, here DITTA.
            EXPECT_EQ(menu.caption(), QStringLiteral("Elaborazioni avanzate - Ditta: DITTA"));
            EXPECT_EQ(menu.ButtonAggiungiQueryAffiancata->text(), QStringLiteral("Affiancamento tramite UNION"));
            // The warning is expected before the click, because it is shown while the click is
            // handled.
            if (caso.rifiuto)
                script.expectMessage(QString::fromUtf8(caso.rifiuto), ui::MessageKind::Warning);
            (menu.*caso.pulsante)->click();
            // An accepted button closes the menu with its command, so nothing more is pressed.
            if (!caso.rifiuto)
                return;
            // A refusal leaves the menu open for another choice.
            EXPECT_EQ(menu.modalResult(), ui::mrNone);
            EXPECT_EQ(menu.Comando, ComandoElab::Nessuno);
            // Closing after a refusal is what makes ScegliElaborazione return Nessuno for the
            // refused cases.
            menu.ButtonChiudi->click();
        });
        EXPECT_EQ(query::ScegliElaborazione(nullptr, QStringLiteral("DITTA"), caso.stato.livello, caso.stato.successiva,
                                            caso.stato.affiancata, caso.stato.bloccata),
                  caso.comando);
        // Zero pending proves the menu and any expected warning were actually shown.
        EXPECT_EQ(script.pending(), 0);
    }
}

TEST(ElabAvanMenu, CommandTexts)
{
    // Nessuno maps to an empty text; every other command maps to its own name.
    const struct {
        ComandoElab comando;
        const char* testo;
    } casi[] = {
        {ComandoElab::Nessuno, ""},
        {ComandoElab::CampiVisibili, "CampiVisibili"},
        {ComandoElab::BloccaQuery, "BloccaQuery"},
        {ComandoElab::QueryAffiancata, "QueryAffiancata"},
        {ComandoElab::TogliQueryAffiancata, "TogliQueryAffiancata"},
        {ComandoElab::PassaPrecedente, "PassaPrecedente"},
        {ComandoElab::PassaSuccessiva, "PassaSuccessiva"},
        {ComandoElab::EliminaSuccessiva, "EliminaSuccessiva"},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(query::TestoComando(caso.comando), QString::fromUtf8(caso.testo)) << caso.testo;
}

namespace {

// Adds to the query fixture a textual view of the definition rows, a way to queue the menu's
// answer, and the lock and side-by-side flags carried from one run to the next.
class ElabAvanRunTest : public QueryTest {
protected:
    // Each row becomes "numero nome mostra condizione". The trim drops the trailing space of an
    // empty condition, so the lock row reads "8 QUERY BLOCCATA 7".
    QStringList righe()
    {
        QStringList linee;
        for (const query::RigaDefinizione& riga : query::LeggiDefinizione(tabella))
            linee << QStringLiteral("%1 %2 %3 %4").arg(riga.numero).arg(riga.nome).arg(riga.mostra).arg(riga.condizione).trimmed();
        return linee;
    }

    // The menu, answered by pressing one of its buttons.
    void scegli(QPushButton* query::TElabAvanForm::*pulsante, const QString& rifiuto = QString())
    {
        // rifiuto is captured by value because the handler runs later, inside elabora, after
        // scegli has returned and its reference parameter is gone.
        script.expectModal(QStringLiteral("ElabAvanForm"), [this, pulsante, rifiuto](ui::Form& form) {
            auto& menu = static_cast<query::TElabAvanForm&>(form);
            if (!rifiuto.isEmpty())
                script.expectMessage(rifiuto, ui::MessageKind::Warning);
            (menu.*pulsante)->click();
            if (!rifiuto.isEmpty())
                menu.ButtonChiudi->click();
        });
    }

    ComandoElab elabora()
    {
        // bloccata and affiancata are passed so ElaborazioniAvanzate can change them; the test
        // reads them back after each call.
        return query::ElaborazioniAvanzate(nullptr, tabella, database, principale, QStringLiteral("DITTA"), bloccata,
                                           affiancata);
    }

    // Both start false, matching a definition with no lock row and no parts.
    bool bloccata = false;
    bool affiancata = false;
};

} // namespace

TEST_F(ElabAvanRunTest, LockPartsAndChainCommandsThroughTheMenu)
{
    // The untouched definition, used to check that unlocking restores it exactly.
    const QStringList iniziali = righe();

    // Lock: the lock dialog runs and appends the lock row.
    scegli(&query::TElabAvanForm::ButtonBloccaQuery);
    // Each dialog's answer is queued before elabora, in the order the dialogs open: first the
    // menu, then this one.
    script.expectModal(QStringLiteral("BloccaQForm"), [](ui::Form& form) {
        auto& dialogo = static_cast<query::TBloccaQForm&>(form);
        dialogo.CheckBoxBloccata->click();
        dialogo.ButtonOk->click();
    });
    EXPECT_EQ(elabora(), ComandoElab::BloccaQuery);
    EXPECT_TRUE(bloccata);
    // Locking adds one row after the seven initial ones, numbered 8 with 7 as its mostra value.
    const QStringList bloccate = iniziali + QStringList{QStringLiteral("8 QUERY BLOCCATA 7")};
    EXPECT_EQ(righe(), bloccate);

    // A locked query takes no visible-field changes.
    scegli(&query::TElabAvanForm::ButtonCampiVisibili,
           QStringLiteral("Attenzione: operazione non possibile, la Query è bloccata!"));
    EXPECT_EQ(elabora(), ComandoElab::Nessuno);
    EXPECT_EQ(righe(), bloccate);

    scegli(&query::TElabAvanForm::ButtonAggiungiQueryAffiancata);
    EXPECT_EQ(elabora(), ComandoElab::QueryAffiancata);
    EXPECT_TRUE(affiancata);
    const QStringList affiancate = righe();
    // 8 locked rows, then one UNION header row, then 8 rows for the part. That is 17, with the
    // header at index 8.
    ASSERT_EQ(affiancate.size(), 8 + 1 + 8);
    EXPECT_EQ(affiancate.at(8), QStringLiteral("9 VRUNPNOTA 9 UNION"));

    // A side-by-side query can be neither unlocked nor locked again.
    scegli(&query::TElabAvanForm::ButtonBloccaQuery,
           QStringLiteral("Attenzione: operazione non possibile, la Query è affiancata!"));
    EXPECT_EQ(elabora(), ComandoElab::Nessuno);
    EXPECT_EQ(righe(), affiancate);
    EXPECT_TRUE(bloccata);

    // Removing the part asks first.
    scegli(&query::TElabAvanForm::ButtonTogliQueryAffiancata);
    // Cancel on the confirmation still reports the command but removes nothing.
    script.expectMessage(query::kConfermaTogliAffiancata, ui::MessageKind::Confirmation, ui::mrCancel);
    EXPECT_EQ(elabora(), ComandoElab::TogliQueryAffiancata);
    EXPECT_EQ(righe(), affiancate);
    EXPECT_TRUE(affiancata);
    scegli(&query::TElabAvanForm::ButtonTogliQueryAffiancata);
    script.expectMessage(query::kConfermaTogliAffiancata, ui::MessageKind::Confirmation, ui::mrOk);
    EXPECT_EQ(elabora(), ComandoElab::TogliQueryAffiancata);
    // Confirming removes the header and the part's rows together, leaving exactly the locked
    // definition.
    EXPECT_EQ(righe(), bloccate);
    EXPECT_FALSE(affiancata);

    // The chain has one query in this module.
    scegli(&query::TElabAvanForm::ButtonPassaSuccessiva);
    // With a single-query chain, moving forward only informs the user, and the rows stay as they
    // were.
    script.expectMessage(query::kSoloArchivioStorico, ui::MessageKind::Information);
    EXPECT_EQ(elabora(), ComandoElab::PassaSuccessiva);
    EXPECT_EQ(righe(), bloccate);

    // Unlocked again, the visible-fields dialog opens.
    scegli(&query::TElabAvanForm::ButtonBloccaQuery);
    // Clicking the checkbox again unchecks it, so OK unlocks and the lock row goes away.
    script.expectModal(QStringLiteral("BloccaQForm"), [](ui::Form& form) {
        auto& dialogo = static_cast<query::TBloccaQForm&>(form);
        dialogo.CheckBoxBloccata->click();
        dialogo.ButtonOk->click();
    });
    EXPECT_EQ(elabora(), ComandoElab::BloccaQuery);
    EXPECT_FALSE(bloccata);
    EXPECT_EQ(righe(), iniziali);
    scegli(&query::TElabAvanForm::ButtonCampiVisibili);
    // The dialog is closed without changes, so the rows must match the initial ones.
    script.expectModal(QStringLiteral("TIBCamVisForm"),
                       [](ui::Form& form) { static_cast<query::TIBCamVisForm&>(form).ButtonChiudi->click(); });
    EXPECT_EQ(elabora(), ComandoElab::CampiVisibili);
    EXPECT_EQ(righe(), iniziali);
    EXPECT_EQ(script.pending(), 0);
}

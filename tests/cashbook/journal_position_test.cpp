/*
 * Checks that the journal keeps its place in a long journal that is only partly fetched.
 * ordineConChiave tells from a statement's lines whether its outer ORDER BY names the ID column,
 * which gives every movement one place. LargeJournal loads 3005 movements, opens the journal once
 * so its layout is stored, adds the settings row that sorts on date and ID, and then opens it
 * again. The test stores, edits and deletes, and compares each row number with the archive's own
 * count of earlier movements while more than 2000 rows stay unread.
 */
#include "cash_journal_fixture.h"

#include "cashbook/journal_position.h"
#include "cashbook/vrunpnota_form.h"
#include "cashbook/vrunpnota_frames.h"
#include "db/query.h"

#include <QLineEdit>
#include <QPushButton>

using cashbook::TVrunPNotaForm;

// Each case is a list of lines. The ORDER BY may be split across lines, and the key may appear as
// UPPER(...), in lower case or with DESC. IDX is not ID, and no ORDER BY gives false.
TEST(JournalOrder, OnlyAnOrderWithTheIdGivesEveryMovementOnePlace)
{
    const QString base = QStringLiteral("SELECT ID, CONTO, DATA FROM VRUNPNOTA WHERE CONTO='CASSA'");
    const struct {
        QStringList order;
        bool total;
    } cases[] = {
        {{QStringLiteral("ORDER BY VRUNPNOTA.DATA"), QStringLiteral(",VRUNPNOTA.ID")}, true},
        {{QStringLiteral("ORDER BY UPPER(VRUNPNOTA.DATA) DESC"), QStringLiteral(", UPPER(VRUNPNOTA.ID) DESC")}, true},
        {{QStringLiteral("order by id")}, true},
        {{QStringLiteral("ORDER BY VRUNPNOTA.DESCRIZIONE")}, false},
        {{QStringLiteral("ORDER BY VRUNPNOTA.IDX")}, false},
        {{}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order.join(QLatin1Char(' ')).toStdString());
        // Puts the base SELECT first and the case's ORDER BY lines after it, as one statement.
        EXPECT_EQ(cashbook::ordineConChiave(QStringList{base} + c.order), c.total);
    }
    // Only the statement's own ORDER BY counts, not one inside it.
    EXPECT_FALSE(cashbook::ordineConChiave({QStringLiteral("SELECT * FROM (SELECT ID, DATA FROM VRUNPNOTA ORDER BY ID ROWS 5)"),
                                             QStringLiteral("ORDER BY DATA")}));
}

namespace {

// The cash account with three thousand movements more, and the journal
// opened on its last movement.
class LargeJournal : public CashJournalTest {
protected:
    // IDs 6 to 3005 join the five existing movements, giving the 3005 that recordCount must
    // report.
    static constexpr int kMovimenti = 3005;

    void SetUp() override
    {
        CashJournalTest::SetUp();
        auto archivio = archive();
        // Dates are 1 January plus MOD(I*37, 360) days. For example, I=6 gives 222 days, which is
        // 10 August 2024. Dates repeat and do not follow ID order, so ID has to break the ties.
        archivio.execute(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 6; BEGIN WHILE (I <= %1) DO BEGIN "
            "INSERT INTO VRUNPNOTA VALUES (:I, 'CASSA', DATE '2024-01-01' + MOD(:I * 37, 360), 'Movimento ' || :I, 1, NULL, 0); "
            "I = I + 1; END END")
                             .arg(kMovimenti));
        archivio.execute(QStringLiteral("SET GENERATOR IDVRUNPNOTACOUNTER TO %1").arg(kMovimenti));
        // A first visit stores the journal's layout, which the setting then
        // sorts on date and ID at every start.
        TVrunPNotaForm* primo = apriCassa();
        ASSERT_NE(primo, nullptr);
        primo->close();
        // Flushes the pending deletes so that the first form is really gone before the settings
        // row is added and the journal is opened again.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Adds user 1's row for this setting with the value '1', which the second opening reads.
        archivio.execute(QStringLiteral("INSERT INTO TABX (CODICE, NOME, TESTO, UTENTE) VALUES (GEN_ID(CODICETABXCOUNTER,1), 'ModoAperturaGrigliaVrunda', '1', 1)"));
        form = apriCassa();
        ASSERT_NE(form, nullptr);
    }

    qint64 idCorrente() const { return form->QueryPNota.fieldByName(QStringLiteral("ID"))->asInteger(); }

    // Where a movement comes in date and ID order, asked of the archive.
    int posizione(qint64 id)
    {
        // Counts the CASSA movements strictly before the given one in (DATA, ID) order. That is a
        // 0-based place: a movement with two movements before it sits at recNo 3.
        return archive()
            .value(QStringLiteral("SELECT COUNT(*) FROM VRUNPNOTA A, VRUNPNOTA B WHERE B.ID=%1 AND A.CONTO='CASSA' "
                                  "AND (A.DATA < B.DATA OR (A.DATA = B.DATA AND A.ID < B.ID))")
                       .arg(id))
            .toInt();
    }

    TVrunPNotaForm* form = nullptr;
};

} // namespace

TEST_F(LargeJournal, StoresAndDeletesFindTheirPlaceWithoutReadingTheJournal)
{
    db::Query& giornale = form->QueryPNota;
    // The last movement in date-then-ID order, taken straight from the archive to compare with the
    // opening position.
    const qint64 ultimo = archive().value(QStringLiteral("SELECT FIRST 1 ID FROM VRUNPNOTA WHERE CONTO='CASSA' ORDER BY DATA DESC, ID DESC")).toLongLong();
    ASSERT_TRUE(giornale.sql().contains(QStringLiteral("ORDER BY VRUNPNOTA.DATA")));
    EXPECT_EQ(idCorrente(), ultimo) << "opened on the last movement";
    EXPECT_EQ(giornale.recordCount(), kMovimenti);
    // recordCount still reports 3005 while more than 2000 rows are unread, so the count does not
    // come from reading every row.
    EXPECT_GT(giornale.unreadCount(), 2000u) << "without reading the journal";

    // A new movement in the middle of the year.
    cashbook::TVrunPNotaEdit2Frame* edit = form->VrunPNotaEdit2Frame1;
    form->VrunPNotaEdit1Frame1->ButtonNuovo->click();
    const qint64 nuovo = edit->EditID->text().toLongLong();
    edit->EditData->setText(QStringLiteral("15/06/2024"));
    edit->EditDescrizione->setText(QStringLiteral("In mezzo"));
    edit->EditEntrata->setText(QStringLiteral("7"));
    edit->ButtonMemorizza->click();
    ASSERT_EQ(form->ModoEdit, 0);
    EXPECT_EQ(idCorrente(), nuovo);
    // The new movement, dated 15/06/2024, falls in the middle of the journal. Its row number must
    // equal its predecessors plus one.
    EXPECT_EQ(giornale.recNo(), posizione(nuovo) + 1);
    EXPECT_EQ(giornale.fieldByName(QStringLiteral("DESCRIZIONE"))->asString(), QStringLiteral("In mezzo"));
    EXPECT_GT(giornale.unreadCount(), 2000u);

    // An edit comes back to the place it was at.
    giornale.setRecNo(1200);
    const qint64 modificato = idCorrente();
    form->VrunPNotaEdit1Frame1->ButtonEditX->click();
    edit->EditDescrizione->setText(QStringLiteral("Modificato"));
    edit->ButtonMemorizza->click();
    // The date is unchanged, so the edited movement keeps row number 1200.
    EXPECT_EQ(giornale.recNo(), 1200);
    EXPECT_EQ(idCorrente(), modificato);
    EXPECT_EQ(giornale.fieldByName(QStringLiteral("DESCRIZIONE"))->asString(), QStringLiteral("Modificato"));

    // A delete stays where it was: the next movement takes the place.
    giornale.setRecNo(2500);
    const qint64 eliminato = idCorrente();
    // Reads the ID at index 2500, the row after the current one, which the delete then moves into
    // row 2500.
    const qint64 seguente = giornale.valueAt(2500, giornale.fieldByName(QStringLiteral("ID"))->fieldNo()).toLongLong();
    script.expectMessage(QStringLiteral("Eliminare il record selezionato?"), ui::MessageKind::Confirmation, ui::mrYes);
    form->VrunPNotaEdit1Frame1->ButtonElimina->click();
    EXPECT_EQ(archive().value(QStringLiteral("SELECT COUNT(*) FROM VRUNPNOTA WHERE ID=%1").arg(eliminato)).toInt(), 0);
    EXPECT_EQ(giornale.recNo(), 2500);
    EXPECT_EQ(idCorrente(), seguente);
    EXPECT_GT(giornale.unreadCount(), 2000u);
}

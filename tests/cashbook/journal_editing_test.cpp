/*
 * Tests editing in the cash journal window. The fixture opens it with apriCassa, and each test
 * drives the list frame's buttons (Nuovo, EditX, Elimina) and the edit frame's buttons (Memorizza,
 * Annula), answering the expected messages through script. It then checks ModoEdit, the notebook
 * page and the VRUNPNOTA rows read straight from the archive. The last two tests insert rows by
 * SQL and call CalcolaProressivi directly, to check how running balances are rounded, ordered by
 * date then ID, and limited by each account's block date in VRUNCONTI. The seed journal holds five
 * movements.
 */
#include "cash_journal_fixture.h"

#include "cashbook/vrunpnota_form.h"
#include "cashbook/vrunpnota_frames.h"
#include "db/query.h"
#include "grid/zevazaz.h"
#include "os/format_settings.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

using cashbook::TVrunPNotaForm;

namespace {

// Opens the journal window once per test. A fatal failure in SetUp skips the test body, so every
// test can use form and edit without checking them.
class JournalEditing : public CashJournalTest {
protected:
    void SetUp() override
    {
        CashJournalTest::SetUp();
        form = apriCassa();
        ASSERT_NE(form, nullptr);
        // The edit frame is the second notebook page, shown while ModoEdit is not 0.
        edit = form->VrunPNotaEdit2Frame1;
    }

    // Sets the texts directly, with no key events; an empty QString clears the field. The
    // table-driven test types key by key instead.
    void fill(const QString& data, const QString& descrizione, const QString& entrata, const QString& uscita)
    {
        edit->EditData->setText(data);
        edit->EditDescrizione->setText(descrizione);
        edit->EditEntrata->setText(entrata);
        edit->EditUscita->setText(uscita);
    }

    TVrunPNotaForm* form = nullptr;
    cashbook::TVrunPNotaEdit2Frame* edit = nullptr;
};

} // namespace

TEST_F(JournalEditing, NewThenCancelLeavesNothingButTheGenerator)
{
    // The generator is set to 100, so Nuovo is handed ID 101. After the cancel, no row 101 exists,
    // yet the generator stays at 101: the ID used up by Nuovo is not given back.
    archive().execute(QStringLiteral("SET GENERATOR IDVRUNPNOTACOUNTER TO 100"));
    form->VrunPNotaEdit1Frame1->ButtonNuovo->click();
    // ModoEdit 1 marks a new movement, and the grid stays disabled until the edit ends.
    EXPECT_EQ(form->ModoEdit, 1);
    EXPECT_EQ(form->NotebookPNota->currentIndex(), 1);
    EXPECT_FALSE(form->GridPNota->isEnabled());
    EXPECT_EQ(edit->EditID->text(), QStringLiteral("101"));
    edit->ButtonAnnula->click();
    EXPECT_EQ(form->ModoEdit, 0);
    EXPECT_EQ(form->NotebookPNota->currentIndex(), 0);
    // All rows are fetched before counting, so the count covers the whole journal.
    form->QueryPNota.fetchAll();
    EXPECT_EQ(form->QueryPNota.recordCount(), 5);
    EXPECT_EQ(archive().value(QStringLiteral("SELECT COUNT(*) FROM VRUNPNOTA WHERE ID=101")).toInt(), 0);
    EXPECT_EQ(archive().value(QStringLiteral("SELECT GEN_ID(IDVRUNPNOTACOUNTER, 0) FROM RDB$DATABASE")).toInt(), 101);
}

TEST_F(JournalEditing, StoreValidatesAndWritesTheStatement)
{
    form->VrunPNotaEdit1Frame1->ButtonNuovo->click();
    const QString id = edit->EditID->text();

    // The amount check comes first; the second attempt fills an amount so that only the impossible
    // date 31/02 is refused.
    fill(QStringLiteral("01/03/2024"), QStringLiteral("x"), QString(), QString());
    script.expectMessage(QStringLiteral("Specificare un entrata o un uscita"));
    edit->ButtonMemorizza->click();
    fill(QStringLiteral("31/02/2024"), QStringLiteral("x"), QStringLiteral("1"), QString());
    script.expectMessage(QStringLiteral("Specificare una data valida"));
    edit->ButtonMemorizza->click();
    // Zero pending means both expected messages were shown.
    EXPECT_EQ(script.pending(), 0);
    EXPECT_EQ(form->ModoEdit, 1) << "failures keep the edit frame";

    // The apostrophe is stored as the acute accent U+00B4, as the check on the description shows.
    fill(QStringLiteral("01/03/2024"), QStringLiteral("l'acqua"), QStringLiteral("12,5"), QString());
    edit->ButtonMemorizza->click();
    EXPECT_EQ(form->ModoEdit, 0);
    const auto row = archive().rows(QStringLiteral("SELECT DATA, DESCRIZIONE, ENTRATA, USCITA, PROGRESSIVO FROM VRUNPNOTA WHERE ID=") + id);
    ASSERT_EQ(row.size(), 1);
    EXPECT_EQ(row[0][0].toDate(), QDate(2024, 3, 1));
    EXPECT_EQ(row[0][1].toString(), QStringLiteral("l\u00B4acqua"));
    EXPECT_DOUBLE_EQ(row[0][2].toDouble(), 12.5);
    EXPECT_FALSE(row[0][3].isValid());
    EXPECT_DOUBLE_EQ(row[0][4].toDouble(), 12.5) << "first movement after the block date";
    EXPECT_EQ(form->QueryPNota.fieldByName(QStringLiteral("ID"))->asString(), id) << "back on the new movement";
    // The new 01/03 movement comes before ID 1 (10/03, balance 50), so ID 1 rises by 12.5 to 62.5.
    EXPECT_DOUBLE_EQ(archive().value(QStringLiteral("SELECT PROGRESSIVO FROM VRUNPNOTA WHERE ID=1")).toDouble(), 62.5);
}

// What the user types in the edit frame is stored exactly as typed, or
// refused at its field with the field's message, the movement still in edit
// with the text as typed and nothing written.
TEST_F(JournalEditing, TypedDatesAndAmountsAreStoredExactlyOrRefused)
{
    // 256 characters, one more than the 255 the description field takes.
    const QString lunga(256, QLatin1Char('d'));
    struct Case {
        const char* data;
        QString descrizione;
        const char* entrata;
        const char* uscita;
        const char* stored;  // "DATA|ENTRATA|USCITA" as the archive holds them; null: refused
        QString message;     // the refusal
        ui::MessageKind kind;
    };
    const QString dataNonValida = QStringLiteral("Specificare una data valida");
    // Accepted amounts use the dot for thousands and the comma for decimals, so "1.234,56" is
    // stored as 1234.56. A two-digit year such as 24 becomes 2024, surrounding spaces are dropped,
    // and the archive keeps two decimals ("-3" gives -3.00). "1.5" is refused because the dot is
    // not a decimal point. Thirteen integer digits is the largest size taken, while fourteen is
    // refused.
    const Case cases[] = {
        {"01/03/2024", "x", "1.234,56", "", "2024-03-01|1234.56|", {}, {}},
        {"1/3/2024", "x", "12,5", "", "2024-03-01|12.50|", {}, {}},
        {"31/12/24", "x", "", "-3", "2024-12-31||-3.00", {}, {}},
        {"01/03/2024", "x", "1234,5", "", "2024-03-01|1234.50|", {}, {}},
        {"01/03/2024", "x", "9.999.999.999.999,99", "", "2024-03-01|9999999999999.99|", {}, {}},
        {"01/03/2024", "x", "  7  ", "", "2024-03-01|7.00|", {}, {}},
        {"32/13/2026", "x", "5", "", nullptr, dataNonValida, ui::MessageKind::Plain},
        {"29/02/2023", "x", "5", "", nullptr, dataNonValida, ui::MessageKind::Plain},
        {"", "x", "5", "", nullptr, dataNonValida, ui::MessageKind::Plain},
        {"01/03/20245", "x", "5", "", nullptr, dataNonValida, ui::MessageKind::Plain},
        {"01/03/2024", "x", "", "", nullptr, QStringLiteral("Specificare un entrata o un uscita"), ui::MessageKind::Plain},
        {"01/03/2024", "x", "   ", "", nullptr, QStringLiteral("Specificare un entrata o un uscita"), ui::MessageKind::Plain},
        {"01/03/2024", "x", "1.5", "", nullptr,
         QStringLiteral("Importo non valido in Entrata: \"1.5\". Scrivere l'importo come 1.234,56"), ui::MessageKind::Warning},
        {"01/03/2024", "x", "", "dieci", nullptr,
         QStringLiteral("Importo non valido in Uscita: \"dieci\". Scrivere l'importo come 1.234,56"), ui::MessageKind::Warning},
        {"01/03/2024", "x", "1,234", "", nullptr,
         QStringLiteral("Importo non valido in Entrata: \"1,234\" ha più di 2 decimali"), ui::MessageKind::Warning},
        {"01/03/2024", "x", "12345678901234", "", nullptr,
         QStringLiteral("Importo troppo grande in Entrata: \"12345678901234\" (al massimo 13 cifre prima della virgola)"),
         ui::MessageKind::Warning},
        {"01/03/2024", lunga, "5", "", nullptr,
         QStringLiteral("Errore interno: impossibile salvare il record\n"
                        "Il testo è troppo lungo per il campo (al massimo 255 caratteri, ne sono stati scritti 256)."),
         ui::MessageKind::Error},
    };
    // Each case starts with its own Nuovo, so each has a fresh ID. Refused cases end with Annula,
    // so that the next Nuovo starts from the list.
    for (const Case& c : cases) {
        // Labels any failure with the case's date and amounts.
        SCOPED_TRACE(std::string(c.data) + " " + c.entrata + " " + c.uscita);
        form->VrunPNotaEdit1Frame1->ButtonNuovo->click();
        const QString id = edit->EditID->text();
        // Typed key by key, through the date edit's guidance.
        QTest::keyClicks(edit->EditData, QString::fromUtf8(c.data));
        edit->EditDescrizione->setText(c.descrizione);
        QTest::keyClicks(edit->EditEntrata, QString::fromUtf8(c.entrata));
        QTest::keyClicks(edit->EditUscita, QString::fromUtf8(c.uscita));
        // Only refusals expect a message. Zero pending afterwards proves the expected one was
        // shown.
        if (!c.stored)
            script.expectMessage(c.message, c.kind);
        edit->ButtonMemorizza->click();
        EXPECT_EQ(script.pending(), 0);
        const auto rows = archive().rows(
            QStringLiteral("SELECT DATA, CAST(ENTRATA AS VARCHAR(30)), CAST(USCITA AS VARCHAR(30)) FROM VRUNPNOTA WHERE ID=") + id);
        if (c.stored) {
            EXPECT_EQ(form->ModoEdit, 0);
            ASSERT_EQ(rows.size(), 1);
            const QString stored = rows[0][0].toDate().toString(Qt::ISODate) + QLatin1Char('|') + rows[0][1].toString()
                                   + QLatin1Char('|') + rows[0][2].toString();
            EXPECT_EQ(stored, QString::fromUtf8(c.stored));
            continue;
        }
        EXPECT_TRUE(rows.isEmpty()) << "nothing stored";
        EXPECT_EQ(form->ModoEdit, 1) << "still in edit";
        EXPECT_EQ(edit->EditData->text(), QString::fromUtf8(c.data)) << "the date as typed";
        // Only one amount is filled in each case, so joining both fields checks them together.
        EXPECT_EQ(edit->EditEntrata->text() + edit->EditUscita->text(), QString::fromUtf8(c.entrata) + QString::fromUtf8(c.uscita));
        edit->ButtonAnnula->click();
    }
}

// A movement entering the account's closed period (CASSA: up to 31/12/2023)
// is stored only when the user confirms, and never shows a balance there.
TEST_F(JournalEditing, ClosedPeriodAsksAndKeepsNoBalance)
{
    // CASSA is closed up to 31/12/2023, and 15/12/2023 falls inside that period.
    const QString domanda = QStringLiteral("La data 15/12/2023 è nel periodo chiuso del conto (fino al 31/12/2023): il "
                                           "movimento non avrà un saldo progressivo. Memorizzare comunque?");
    form->VrunPNotaEdit1Frame1->ButtonNuovo->click();
    const QString id = edit->EditID->text();
    fill(QStringLiteral("15/12/2023"), QStringLiteral("chiuso"), QStringLiteral("40"), QString());
    // Answering No keeps the fields as filled, so the second Memorizza sends the same movement
    // again and this time gets Yes.
    script.expectMessage(domanda, ui::MessageKind::Confirmation, ui::mrNo);
    edit->ButtonMemorizza->click();
    EXPECT_EQ(form->ModoEdit, 1) << "No leaves it in edit";
    EXPECT_EQ(archive().value(QStringLiteral("SELECT COUNT(*) FROM VRUNPNOTA WHERE ID=") + id).toInt(), 0);

    script.expectMessage(domanda, ui::MessageKind::Confirmation, ui::mrYes);
    edit->ButtonMemorizza->click();
    EXPECT_EQ(form->ModoEdit, 0);
    // A NULL PROGRESSIVO reads as an invalid QVariant.
    EXPECT_EQ(archive().rows(QStringLiteral("SELECT PROGRESSIVO FROM VRUNPNOTA WHERE ID=") + id).value(0).value(0), QVariant())
        << "no balance in the closed period";

    // An open movement (ID 1, 10/03/2024, balance 50) moved into the closed
    // period loses its balance instead of keeping the old one.
    ASSERT_TRUE(form->QueryPNota.locate(QStringLiteral("ID"), {1}));
    // EditX edits the located row, and only its date changes.
    form->VrunPNotaEdit1Frame1->ButtonEditX->click();
    edit->EditData->setText(QStringLiteral("15/12/2023"));
    script.expectMessage(domanda, ui::MessageKind::Confirmation, ui::mrYes);
    edit->ButtonMemorizza->click();
    EXPECT_EQ(form->ModoEdit, 0);
    EXPECT_EQ(archive().rows(QStringLiteral("SELECT PROGRESSIVO FROM VRUNPNOTA WHERE ID=1")).value(0).value(0), QVariant());
    EXPECT_EQ(script.pending(), 0);
}

TEST_F(JournalEditing, IncomeAndExpenseExcludeEachOther)
{
    // EditX opens the current row, the movement with 10 in Entrata.
    form->VrunPNotaEdit1Frame1->ButtonEditX->click();
    EXPECT_EQ(edit->EditEntrata->text(), QStringLiteral("10"));
    EXPECT_FALSE(edit->EditUscita->isEnabled()) << "the filled amount disables the other";
    edit->EditEntrata->clear();
    // clear() empties the field, and the Backspace then sends a real key event on it before
    // Uscita's state is checked.
    QTest::keyClick(edit->EditEntrata, Qt::Key_Backspace);
    EXPECT_TRUE(edit->EditUscita->isEnabled());
    QTest::keyClicks(edit->EditUscita, QStringLiteral("7"));
    EXPECT_FALSE(edit->EditEntrata->isEnabled());
    edit->ButtonAnnula->click();
    EXPECT_EQ(form->ModoEdit, 0);
}

TEST_F(JournalEditing, DeleteAsksRecomputesAndReloads)
{
    ASSERT_TRUE(form->QueryPNota.locate(QStringLiteral("ID"), {5}));
    // Answering No leaves all five movements in place.
    script.expectMessage(QStringLiteral("Eliminare il record selezionato?"), ui::MessageKind::Confirmation, ui::mrNo);
    form->VrunPNotaEdit1Frame1->ButtonElimina->click();
    EXPECT_EQ(archive().value(QStringLiteral("SELECT COUNT(*) FROM VRUNPNOTA")).toInt(), 5);

    script.expectMessage(QStringLiteral("Eliminare il record selezionato?"), ui::MessageKind::Confirmation, ui::mrYes);
    form->VrunPNotaEdit1Frame1->ButtonElimina->click();
    EXPECT_EQ(archive().value(QStringLiteral("SELECT COUNT(*) FROM VRUNPNOTA")).toInt(), 4);
    form->QueryPNota.fetchAll();
    EXPECT_EQ(form->QueryPNota.recordCount(), 4);
    // Closing and running the deferred deletes destroys the window before the stored balances are
    // read.
    form->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The balances after the delete are kept when the window closes: ID 4 is
    // now the earliest movement (6 March).
    EXPECT_DOUBLE_EQ(archive().value(QStringLiteral("SELECT PROGRESSIVO FROM VRUNPNOTA WHERE ID=4")).toDouble(), 10);
    // ID 1 drops from 50 to 40, because the 10 that the deleted movement added before it is no
    // longer counted.
    EXPECT_DOUBLE_EQ(archive().value(QStringLiteral("SELECT PROGRESSIVO FROM VRUNPNOTA WHERE ID=1")).toDouble(), 40);
}

TEST_F(JournalEditing, ClosingDuringANewMovementLeavesNoRow)
{
    form->VrunPNotaEdit1Frame1->ButtonNuovo->click();
    const QString id = edit->EditID->text();
    // Closing while ModoEdit is 1 leaves no row for the reserved ID, and the journal keeps its
    // five movements.
    form->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(archive().value(QStringLiteral("SELECT COUNT(*) FROM VRUNPNOTA WHERE ID=") + id).toInt(), 0);
    EXPECT_EQ(archive().value(QStringLiteral("SELECT COUNT(*) FROM VRUNPNOTA")).toInt(), 5);
}

TEST_F(JournalEditing, BalancesRoundHalfAwayFromZero)
{
    // Amounts with a third decimal, as another archive may keep them, show
    // the rounding of the balances.
    auto db = archive();
    // The columns are widened to three decimals so that amounts like 0.125 can be stored. Emptying
    // the journal then leaves each test account with exactly one movement.
    db.execute(QStringLiteral("ALTER TABLE VRUNPNOTA ALTER ENTRATA TYPE NUMERIC(18,3)"));
    db.execute(QStringLiteral("ALTER TABLE VRUNPNOTA ALTER USCITA TYPE NUMERIC(18,3)"));
    db.execute(QStringLiteral("DELETE FROM VRUNPNOTA"));
    struct Case {
        const char* conto;
        const char* entrata;
        const char* uscita;
        double saldo;
    };
    // 0.125 and -0.125 round to 0.13 and -0.13, away from zero. The value 2.675 has no exact
    // binary double and sits just below the half, so reaching 2.68 needs it rounded as the decimal
    // the archive holds.
    const Case cases[] = {
        {"R1", "0.125", "NULL", 0.13}, {"R2", "NULL", "0.125", -0.13}, {"R3", "2.675", "NULL", 2.68},
        {"R4", "1234.5", "NULL", 1234.5}, {"R5", "NULL", "0", 0},
    };
    int id = 100;
    for (const Case& c : cases) {
        // The block date 31/12/2023 lies before each movement's 01/03/2024, so every account's
        // movement gets a balance.
        db.execute(QStringLiteral("INSERT INTO VRUNCONTI VALUES ('%1', 'Prova', '2023-12-31')").arg(QLatin1String(c.conto)));
        // "NULL" goes into the SQL as written and becomes a SQL NULL. After .arg(++id) replaces %1
        // with 101 to 105, the three strings fill %2 to %4.
        db.execute(QStringLiteral("INSERT INTO VRUNPNOTA VALUES (%1, '%2', '2024-03-01', 'x', %3, %4, NULL)")
                       .arg(++id)
                       .arg(QLatin1String(c.conto), QLatin1String(c.entrata), QLatin1String(c.uscita)));
    }
    for (const Case& c : cases) {
        form->CalcolaProressivi(QLatin1String(c.conto));
        EXPECT_DOUBLE_EQ(db.value(QStringLiteral("SELECT PROGRESSIVO FROM VRUNPNOTA WHERE CONTO='%1'").arg(QLatin1String(c.conto))).toDouble(),
                         c.saldo)
            << c.conto;
    }
}

TEST_F(JournalEditing, BalancesFollowDateThenIdAfterTheBlockDate)
{
    auto db = archive();
    db.execute(QStringLiteral("DELETE FROM VRUNPNOTA"));
    // With the block date at 29/02/2024, ID 1, dated on that day, keeps its stored balance of 7.
    db.execute(QStringLiteral("UPDATE VRUNCONTI SET DATABLOCCO='2024-02-29' WHERE CODICE='CASSA'"));
    db.execute(QStringLiteral("INSERT INTO VRUNPNOTA VALUES (1, 'CASSA', '2024-02-29', 'chiuso', 1000, NULL, 7)"));
    db.execute(QStringLiteral("INSERT INTO VRUNPNOTA VALUES (3, 'CASSA', '2024-03-01', 'a', 100, NULL, NULL)"));
    db.execute(QStringLiteral("INSERT INTO VRUNPNOTA VALUES (2, 'CASSA', '2024-03-02', 'b', NULL, 30, NULL)"));
    db.execute(QStringLiteral("INSERT INTO VRUNPNOTA VALUES (5, 'CASSA', '2024-03-03', 'c', 0.1, NULL, NULL)"));
    db.execute(QStringLiteral("INSERT INTO VRUNPNOTA VALUES (4, 'CASSA', '2024-03-03', 'd', 0.2, NULL, NULL)"));
    db.execute(QStringLiteral("INSERT INTO VRUNPNOTA VALUES (6, 'BANCA', '2024-03-03', 'e', 5, NULL, NULL)"));
    form->CalcolaProressivi(QStringLiteral("CASSA"));
    form->CalcolaProressivi(QStringLiteral("BANCA"));
    const auto rows = db.rows(QStringLiteral("SELECT ID, PROGRESSIVO FROM VRUNPNOTA ORDER BY ID"));
    ASSERT_EQ(rows.size(), 6);
    // Rows are in ID order. The count starts from zero after the block date, not from ID 1's 1000
    // or 7. So ID 3 gives 100, ID 2 gives 100 - 30 = 70, and on 03/03 ID 4 comes before ID 5,
    // giving 70.2 and then 70.3.
    EXPECT_DOUBLE_EQ(rows[0][1].toDouble(), 7) << "on the block date: never touched";
    EXPECT_DOUBLE_EQ(rows[2][1].toDouble(), 100);
    EXPECT_DOUBLE_EQ(rows[1][1].toDouble(), 70);
    EXPECT_DOUBLE_EQ(rows[3][1].toDouble(), 70.2) << "same date: the lower ID first";
    EXPECT_DOUBLE_EQ(rows[4][1].toDouble(), 70.3);
    EXPECT_FALSE(rows[5][1].isValid()) << "no block date: no recalculation";
    // The format settings use the comma as the decimal separator, the same one the typed amounts
    // above are written with.
    EXPECT_EQ(os::formatSettings().decimalSeparator, QLatin1Char(','));
}

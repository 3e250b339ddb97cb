// The running balances after stores, deletes and imports: equal to the
// one-update-per-row computation from zero, and never half-written.
#include "balance_reference.h"
#include "cash_journal_fixture.h"

#include "cashbook/import_file_form.h"
#include "cashbook/vrunpnota_frames.h"
#include "db/query.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRandomGenerator>

using cashbook::TVrunPNotaForm;

namespace {

// Helpers for the tests below: a balance check, the closed-period confirmation, a snapshot of the
// whole table and a bulk fill of random movements.
class Balances : public CashJournalTest {
protected:
    // Fails without stopping the test, through saldiSbagliati, so an account with no open movement
    // fails too; the message shows at most five wrong movements.
    void expectBalancesRight(const QString& conto)
    {
        auto db = archive();
        int aperti = 0;
        const QStringList sbagliati = saldiSbagliati(db, conto, aperti);
        EXPECT_TRUE(sbagliati.isEmpty()) << sbagliati.size() << " of " << aperti << " open movements, first: "
                                         << sbagliati.mid(0, 5).join(QStringLiteral("; ")).toStdString();
    }

    // A movement that enters CASSA's closed period (up to 31/12/2023) is
    // stored once the user confirms it.
    void confermaSeChiusa(const QDate& data, const QDate& caricata)
    {
        // No question when the date is after the closed period, or when an edited movement keeps
        // the date it was loaded with; a new movement passes a null date, which never equals a
        // valid one.
        if (data > QDate(2023, 12, 31) || data == caricata)
            return;
        // The confirmation is expected before the store click and answered Yes, so the movement is
        // stored.
        script.expectMessage(QStringLiteral("La data %1 è nel periodo chiuso del conto (fino al 31/12/2023): il movimento "
                                            "non avrà un saldo progressivo. Memorizzare comunque?")
                                 .arg(data.toString(QStringLiteral("dd/MM/yyyy"))),
                             ui::MessageKind::Confirmation, ui::mrYes);
    }

    // Every movement of every account in ID order, so two snapshots compare equal only when no row
    // and no balance changed.
    QList<QVariantList> fotografia()
    {
        return archive().rows(QStringLiteral("SELECT ID, CONTO, DATA, DESCRIZIONE, ENTRATA, USCITA, PROGRESSIVO "
                                             "FROM VRUNPNOTA ORDER BY ID"));
    }

    // Inserts `quanti` movements with IDs from `primoId`, dates within 200 days of 1/11/2023 and
    // amounts up to 999.99, each either an income or an expense, all with a NULL balance; the seed
    // makes the rows the same on every run.
    void riempi(const QString& conto, int quanti, int primoId, quint32 seme)
    {
        QRandomGenerator caso(seme);
        auto db = archive();
        // In blocks of 200 inserts per statement: 3000 rows take 15 executions.
        for (int inizio = 0; inizio < quanti; inizio += 200) {
            QString blocco = QStringLiteral("EXECUTE BLOCK AS BEGIN\n");
            for (int i = inizio; i < std::min(quanti, inizio + 200); ++i) {
                const QDate data = QDate(2023, 11, 1).addDays(caso.bounded(200));
                // Whole cents over 100 and printed with two decimals, so the SQL literal is an
                // exact amount.
                const double importo = caso.bounded(100000) / 100.0;
                const bool entrata = caso.bounded(2) == 0;
                blocco += QStringLiteral("INSERT INTO VRUNPNOTA VALUES (%1, '%2', '%3', 'Movimento %1', %4, %5, NULL);\n")
                              .arg(primoId + i)
                              .arg(conto, data.toString(Qt::ISODate))
                              .arg(entrata ? QString::number(importo, 'f', 2) : QStringLiteral("NULL"),
                                   entrata ? QStringLiteral("NULL") : QString::number(importo, 'f', 2));
            }
            db.execute(blocco + QStringLiteral("END"));
        }
        // Moves the ID generator to the end of the inserted range (100 + 3000 = 3100 for the test
        // below), so movements the form creates get IDs that do not collide with the filled ones.
        db.execute(QStringLiteral("SET GENERATOR IDVRUNPNOTACOUNTER TO %1").arg(primoId + quanti));
    }
};

} // namespace

TEST_F(Balances, StoresDeletesAndAnImportLeaveEveryBalanceRight)
{
    // 3000 movements with IDs 100 to 3099 straddle CASSA's block date.
    riempi(QStringLiteral("CASSA"), 3000, 100, 20241212);
    TVrunPNotaForm* form = apriCassa();
    ASSERT_NE(form, nullptr);
    auto* edit = form->VrunPNotaEdit2Frame1;
    QRandomGenerator caso(7);
    // Each round stores a new movement, edits another one to a new date and deletes a third, all
    // through the form's buttons.
    for (int i = 0; i < 12; ++i) {
        // A new movement somewhere in the period, before or after the block
        // date, and an edit of an existing one that moves it.
        form->VrunPNotaEdit1Frame1->ButtonNuovo->click();
        const QDate nuova = QDate(2023, 11, 1).addDays(caso.bounded(200));
        edit->EditData->setText(nuova.toString(QStringLiteral("dd/MM/yyyy")));
        edit->EditDescrizione->setText(QStringLiteral("Nuovo %1").arg(i));
        edit->EditEntrata->setText(QStringLiteral("%1,%2").arg(caso.bounded(500)).arg(caso.bounded(100), 2, 10, QLatin1Char('0')));
        confermaSeChiusa(nuova, QDate());
        edit->ButtonMemorizza->click();
        ASSERT_EQ(form->ModoEdit, 0);

        // Any ID of the filled range, found in the form's query.
        ASSERT_TRUE(form->QueryPNota.locate(QStringLiteral("ID"), {100 + caso.bounded(3000)}));
        const QDate prima = form->QueryPNota.fieldByName(QStringLiteral("DATA"))->asDate();
        form->VrunPNotaEdit1Frame1->ButtonEditX->click();
        const QDate spostata = QDate(2023, 11, 1).addDays(caso.bounded(200));
        edit->EditData->setText(spostata.toString(QStringLiteral("dd/MM/yyyy")));
        // The loaded date is passed, so an edit that leaves a closed date unchanged expects no
        // question.
        confermaSeChiusa(spostata, prima);
        edit->ButtonMemorizza->click();
        ASSERT_EQ(form->ModoEdit, 0);

        ASSERT_TRUE(form->QueryPNota.locate(QStringLiteral("ID"), {100 + caso.bounded(3000)}));
        // The delete asks first; Yes lets it go ahead.
        script.expectMessage(QStringLiteral("Eliminare il record selezionato?"), ui::mrYes);
        form->VrunPNotaEdit1Frame1->ButtonElimina->click();
    }
    // An import that stops at a bad line keeps the rows before it.
    const QString file = host.writeFile(QStringLiteral("estratto.csv"), "intestazione\n"
                                                                         "1,15/01/2024,Bonifico,,150000\n"
                                                                         "2,02/12/2023,Spesa,1999,\n"
                                                                         "3,31/02/2024,Errata,,1\n");
    // Runs when the import button opens the dialog: it names the file and imports before BitBtn2
    // is clicked.
    script.expectModal(QStringLiteral("VrunPNotaImportFileForm"), [&](ui::Form& f) {
        auto& dialog = dynamic_cast<cashbook::TVrunPNotaImportFileForm&>(f);
        dialog.EditFile->setText(file);
        dialog.BitBtnImporta->click();
        dialog.BitBtn2->click();
    });
    script.expectMessage(QStringLiteral("Errore alla riga 4: data non valida \"31/02/2024\""))
        .expectMessage(QStringLiteral("Importazione interrotta alla riga 4: record importati 2; le righe seguenti non "
                                      "sono state lette\nRecord nel periodo chiuso (fino al 31/12/2023), senza saldo "
                                      "progressivo: 1"),
                       ui::MessageKind::Warning);
    form->VrunPNotaEdit1Frame1->ButtonImportFile->click();
    // The rows read before the bad line stay in the archive.
    EXPECT_EQ(archive().value(QStringLiteral("SELECT COUNT(*) FROM VRUNPNOTA WHERE DESCRIZIONE IN ('Bonifico', 'Spesa')")).toInt(), 2);
    // After all the stores, edits, deletes and the import, every open balance must be the exact
    // sum from zero.
    expectBalancesRight(QStringLiteral("CASSA"));
}

// A trigger rejects any update that sets the balance of movement 1, so every store, edit or delete
// whose recalculation reaches it must fail and leave the table untouched.
TEST_F(Balances, AFailingRecalculationWritesNothing)
{
    auto db = archive();
    db.execute(QStringLiteral("CREATE EXCEPTION RICALCOLO_NEGATO 'ricalcolo negato'"));
    // The recalculation cannot write the balance of the latest movement.
    db.execute(QStringLiteral("CREATE TRIGGER VRUNPNOTA_NEGA FOR VRUNPNOTA BEFORE UPDATE AS "
                              "BEGIN IF (NEW.ID = 1 AND NEW.PROGRESSIVO IS NOT NULL) THEN EXCEPTION RICALCOLO_NEGATO; END"));
    // Taken before the form opens, as the state each failed operation must leave behind.
    const QList<QVariantList> prima = fotografia();
    TVrunPNotaForm* form = apriCassa();
    ASSERT_NE(form, nullptr);
    auto* edit = form->VrunPNotaEdit2Frame1;
    // The reason is the archive's own text for its exception.
    const QString rifiuto = QStringLiteral("\nL'archivio ha rifiutato l'operazione: ricalcolo negato.");
    // The form's own text followed by the reason the archive gave.
    const QString fallito = QStringLiteral("Errore interno: impossibile salvare il record") + rifiuto;

    form->VrunPNotaEdit1Frame1->ButtonNuovo->click();
    edit->EditData->setText(QStringLiteral("01/03/2024"));
    edit->EditDescrizione->setText(QStringLiteral("Prima di tutti"));
    edit->EditEntrata->setText(QStringLiteral("5"));
    script.expectMessage(fallito, ui::MessageKind::Error);
    edit->ButtonMemorizza->click();
    // The failed store keeps the frame in edit mode, so Annulla is needed before the next step.
    EXPECT_EQ(form->ModoEdit, 1) << "the user's typing stays in the edit frame";
    EXPECT_EQ(fotografia(), prima) << "neither the movement nor any balance";
    edit->ButtonAnnula->click();

    ASSERT_TRUE(form->QueryPNota.locate(QStringLiteral("ID"), {5}));
    form->VrunPNotaEdit1Frame1->ButtonEditX->click();
    edit->EditEntrata->setText(QStringLiteral("99"));
    script.expectMessage(fallito, ui::MessageKind::Error);
    edit->ButtonMemorizza->click();
    EXPECT_EQ(fotografia(), prima);
    edit->ButtonAnnula->click();

    ASSERT_TRUE(form->QueryPNota.locate(QStringLiteral("ID"), {5}));
    // Two messages in order: the delete question, answered Yes, then the error of the rejected
    // recalculation.
    script.expectMessage(QStringLiteral("Eliminare il record selezionato?"), ui::mrYes)
        .expectMessage(QStringLiteral("Errore interno: impossibile eliminare il record selezionato") + rifiuto,
                       ui::MessageKind::Error);
    form->VrunPNotaEdit1Frame1->ButtonElimina->click();
    EXPECT_EQ(fotografia(), prima);
    // Every expected message was shown; none was left waiting.
    EXPECT_EQ(script.pending(), 0);
}

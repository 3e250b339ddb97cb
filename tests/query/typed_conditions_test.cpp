// Values typed into the condition dialogs (F6, F10, F7, F9) on number, date
// and text fields of a query whose joined table shares a field name with
// the journal: each is refused where it was typed, or the answer holds
// exactly the rows isql-fb finds with the condition the user meant; and the
// archive is left as it was.
#include "isql_answer.h"

#include "db/database.h"
#include "db/table.h"
#include "db/transaction.h"
#include "os/format_settings.h"
#include "environment/edit_data.h"
#include "query/edit_cond_form.h"
#include "query/formule_form.h"
#include "query/iblquery_form.h"
#include "query/orvdata_form.h"
#include "query/orvin1_form.h"
#include "query/range_form.h"
#include "support/temp_host.h"
#include "ui/testing.h"

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Checks each kind of typed condition end to end against an independent reader. SetUp fills a
// fresh archive with accounts and journal rows and copies it to giudice for isql-fb. It then opens
// a TIBLQueryForm whose definition joins VRUNCONTI as A. For each Caso, premi presses that case's
// dialog on the case's row and answers it through script. The test then takes one of three paths:
// it finds nothing written, or it expects the run to fail with the syntax message, or it runs the
// query and compares the sorted IDs with those isql-fb returns for intesa on the copy. Each case
// clears its row's condition before and after. At the end the test rolls back and checks that the
// archive's rows are unchanged.
enum class Tasto { F6Valori, F6Date, F10, F9, F7 };

// One typed input and its expected outcome. A null intesa means a refusal, and rifiuto then tells
// where it happens. kSintassi means the condition is written but its run is refused. Any other
// text means the dialog itself refused the value.
struct Caso {
    const char* descrizione;
    Tasto tasto;
    const char* campo; // the definition row the key is pressed on
    const char* primo; // F10 value, F6 start, F9 condition, F7 formula
    const char* secondo; // F6 end, F7 answer name
    // The condition the user meant, as isql-fb runs it (XX the journal, A
    // the accounts); nullptr when the value must be refused.
    const char* intesa;
    // The message of the refusal (its start), or of the engine's refusal
    // when the condition runs and the archive refuses it.
    const char* rifiuto;
};

// Cases hold this very pointer, not a copy of the text, because the test tells an engine refusal
// from a dialog refusal by comparing rifiuto with this pointer.
const char* const kSintassi = "Si prega di verificare la sintassi delle condizioni o dei collegamenti";

class CondizioniDigitate : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Sets the module's formats before any dialog parses, so that typed numbers read as
        // grouped with points and a decimal comma, and dates read day first, as the cases expect.
        os::setModuleFormats();
        archivio = host.createArchive();
        {
            auto dati = host.archive();
            // This account's description equals one journal row's description. A DESCRIZIONE
            // condition taken as A.DESCRIZIONE would therefore select different rows.
            dati.execute(QStringLiteral("INSERT INTO VRUNCONTI (CODICE, DESCRIZIONE) VALUES ('CASSA', 'Cassa contanti')"));
            dati.execute(QStringLiteral("INSERT INTO VRUNCONTI (CODICE, DESCRIZIONE) VALUES ('BANCA', 'Sig. Rossi')"));
            // Each row serves at least one case with a near miss: texts that look like numbers,
            // dates, formulas or SQL, an apostrophe, a negative amount and amounts with decimals.
            // Each condition then selects some rows but not all.
            const char* movimenti[] = {
                "(1, 'CASSA', '2024-01-15', 'Affitto Rossi', 100, NULL)",
                "(2, 'CASSA', '2024-02-01', 'Carta rosa', 50.5, NULL)",
                "(3, 'BANCA', '2024-02-20', 'Bianchi', 200.25, NULL)",
                "(4, 'CASSA', '2024-03-05', 'l''acqua', -2.75, NULL)",
                "(5, 'BANCA', '2024-01-10', 'Verdi', 10, 5)",
                "(6, 'CASSA', '2026-02-01', 'Sig. Rossi', 1000, NULL)",
                "(7, 'CASSA', '2026-01-02', '01/02/2026', 1500, NULL)",
                "(8, 'BANCA', '2026-02-01', 'fatt. n. 12', 685.6, NULL)",
                "(9, 'CASSA', '2026-02-10', 'extract calc', 2000, NULL)",
                "(10, 'CASSA', '2026-02-11', 'x calc (1), --', 1, NULL)",
                "(11, 'BANCA', '2026-02-12', '1/2/2003', 0.5, NULL)",
                "(12, 'CASSA', '2026-02-13', '1) OR (1=1', 3, NULL)",
            };
            for (const char* valori : movimenti) {
                // The values are pasted after VALUES as they stand. The doubled apostrophe in the
                // fourth row is how SQL writes one quote inside a string.
                dati.execute(QStringLiteral("INSERT INTO VRUNPNOTA (ID, CONTO, DATA, DESCRIZIONE, ENTRATA, USCITA) VALUES ")
                             + QLatin1String(valori));
            }
        }
        // The judge reads a copy: the engine of this process locks the file
        // it has open.
        giudice = host.filePath(QStringLiteral("dati/giudice.fdb"));
        // Copied after the dati block has ended, so all the inserts are in the file the judge
        // reads.
        ASSERT_TRUE(QFile::copy(archivio, giudice));
        contenutoIniziale = contenuto(giudice);
        // Twelve rows: the loop below uses this count to reject a condition that selects every
        // row.
        ASSERT_EQ(contenutoIniziale.size(), 12);

        // Snapshot transaction for everything the form does, rolled back at the end so that the
        // archive can be compared with contenutoIniziale.
        test_support::openWithSnapshotTransaction(database, transaction, archivio);
        principale.setDatabase(&database);
        principale.setTableName(QStringLiteral("VRUNPNOTA"));
        principale.open();
        form = std::make_unique<query::TIBLQueryForm>(nullptr, 0, &database, QStringLiteral("DITTA"),
                                                      QStringLiteral("C:\\LAVORO\\"), host.path(), &principale);
        // The accounts joined as A on the journal's account, their
        // description shown beside the journal's own.
        query::TTabIntTmp& definizione = form->TabIntTmp;
        query::TTabIntTmp::Scrittura scrittura(definizione);
        definizione.AggiungiRiga(QStringLiteral("VRUNCONTI = A"), query::TestataLeft, QString());
        // Links A.CODICE to the journal's CONTO. rispostaIsql writes the same join by hand as its
        // ON clause.
        definizione.AggiungiRiga(QStringLiteral("A.CODICE"), query::Collegamento, QStringLiteral("CONTO"));
        definizione.AggiungiRiga(QStringLiteral("A.DESCRIZIONE"), query::CampoMostrato, QString());
    }

    // Every row of the journal as isql-fb prints it.
    static QStringList contenuto(const QString& database)
    {
        // PROGRESSIVO is included, so a change made by any case to any column of any row shows in
        // the final comparison.
        return isqlRighe(database, QStringLiteral("SELECT ID, CONTO, DATA, DESCRIZIONE, ENTRATA, USCITA, PROGRESSIVO "
                                                  "FROM VRUNPNOTA ORDER BY ID;"));
    }

    // Runs intesa in the join the form builds, with the journal aliased XX, and returns the IDs in
    // order. A non-empty errore fails the case, because a mistyped intesa would otherwise look
    // like an empty answer.
    static QStringList rispostaIsql(const QString& database, const QString& intesa)
    {
        QString errore;
        const QStringList righe = isqlRighe(database,
                                            QStringLiteral("SELECT XX.ID FROM VRUNPNOTA XX LEFT JOIN VRUNCONTI A "
                                                           "ON A.CODICE = XX.CONTO WHERE %1 ORDER BY XX.ID;")
                                                .arg(intesa),
                                            &errore);
        EXPECT_TRUE(errore.isEmpty()) << errore.toStdString();
        return righe;
    }

    QStringList rispostaModulo()
    {
        db::DataSet* risposta = form->Risposta();
        // Fetches everything first, so the walk below sees every row and not only those already
        // loaded.
        risposta->fetchAll();
        QList<int> id;
        for (risposta->first(); !risposta->eof(); risposta->next())
            id << risposta->fieldByName(QStringLiteral("ID"))->asInteger();
        // Sorted as integers before being turned into text, to match isql-fb's ORDER BY XX.ID. For
        // example 9 comes before 10, which a text sort would reverse.
        std::sort(id.begin(), id.end());
        QStringList testo;
        for (int n : id)
            testo << QString::number(n);
        return testo;
    }

    void riga(const QString& nome)
    {
        // An ASSERT in a void helper only ends the helper. The failure is still recorded, with the
        // missing row's name.
        ASSERT_TRUE(form->TabIntTmp.locate(QStringLiteral("Nome"), {nome})) << nome.toStdString();
    }

    // Presses the case's key on its row, answering the dialog as the user
    // would; a refused value is cancelled after its message.
    void premi(const Caso& caso)
    {
        const QString primo = QString::fromUtf8(caso.primo);
        const QString secondo = QString::fromUtf8(caso.secondo ? caso.secondo : "");
        // This is also true for kSintassi cases. Those are F9 and F7 cases, though, whose handlers
        // click OK without conferma, so no dialog refusal is queued for them.
        const bool rifiutoNelDialogo = caso.intesa == nullptr;
        // OK, and after a refusal's message (the dialog stays) Cancel.
        const auto conferma = [&](QPushButton* ok, QPushButton* annulla, ui::MessageKind tipo) {
            // Queued before OK, because the refusal's message is shown during the click.
            if (rifiutoNelDialogo)
                script.expectMessageContaining(QString::fromUtf8(caso.rifiuto), tipo);
            ok->click();
            // A refused value keeps the dialog open, so Cancel is what ends the modal call.
            if (rifiutoNelDialogo)
                annulla->click();
        };
        switch (caso.tasto) {
        case Tasto::F6Valori:
        case Tasto::F6Date:
            script.expectModal(QStringLiteral("TRangeForm"), [&](ui::Form& dialogo) {
                auto& range = static_cast<query::TRangeForm&>(dialogo);
                // Date mode types into the EditData edits, value mode into the plain ones. Each
                // edit is cast to QLineEdit so either kind can be chosen in one expression.
                const bool date = caso.tasto == Tasto::F6Date;
                (date ? static_cast<QLineEdit*>(range.EditData1) : range.Edit1)->setText(primo);
                (date ? static_cast<QLineEdit*>(range.EditData2) : range.Edit2)->setText(secondo);
                // The range dialog refuses with a Plain message, while the one-value dialogs below
                // use Warning.
                conferma(range.OKBtn, range.CancelBtn, ui::MessageKind::Plain);
            });
            form->InserisciRange();
            break;
        case Tasto::F10: {
            // The choice rests on the row's name: only the row named DATA opens the date dialog,
            // and every other row opens TOrvIn1Form.
            const bool data = QLatin1String(caso.campo) == QLatin1String("DATA");
            script.expectModal(data ? QStringLiteral("TOrvDataForm") : QStringLiteral("TOrvIn1Form"),
                               [&](ui::Form& dialogo) {
                                   // The common DialogoValore base gives both one-value dialogs
                                   // the same OK and Cancel buttons, so conferma needs no branch.
                                   auto& valore = static_cast<query::DialogoValore&>(dialogo);
                                   QLineEdit* edit = data ? static_cast<QLineEdit*>(
                                                                static_cast<query::TOrvDataForm&>(dialogo).EditData1)
                                                          : static_cast<query::TOrvIn1Form&>(dialogo).Edit1;
                                   edit->setText(primo);
                                   conferma(valore.OKBtn, valore.CancelBtn, ui::MessageKind::Warning);
                               });
            // The handler queued above runs inside this call, while the dialog is modal.
            form->InserisciValore();
            break;
        }
        case Tasto::F9:
            script.expectModal(QStringLiteral("TEditCondForm"), [&](ui::Form& dialogo) {
                auto& editor = static_cast<query::TEditCondForm&>(dialogo);
                editor.Memo1->setPlainText(primo);
                editor.OKBtn->click();
            });
            form->EditorCondizione();
            break;
        case Tasto::F7:
            script.expectModal(QStringLiteral("TFormuleForm"), [&](ui::Form& dialogo) {
                auto& formule = static_cast<query::TFormuleForm&>(dialogo);
                formule.EditFormula->setText(primo);
                formule.EditNomeCampoRisposta->setText(secondo);
                formule.OKBtn->click();
            });
            // Unlike the other keys, this is a free function taking the form and its definition
            // table.
            query::InserisciFormule(form.get(), form->TabIntTmp);
            break;
        }
    }

    test_support::TempHost host;
    ui::testing::Script script;
    QString archivio;
    QString giudice;
    QStringList contenutoIniziale;
    db::Database database;
    db::Transaction transaction;
    db::Table principale;
    // Declared last, so if a test ends early it is destroyed before the table, transaction and
    // database it uses.
    std::unique_ptr<query::TIBLQueryForm> form;
};

TEST_F(CondizioniDigitate, EachValueIsRefusedOrAnsweredAsTheArchiveAnswersTheConditionMeant)
{
    // Each expectation is written as the condition the user meant. For example, 685,6 typed short
    // must match the stored 685.60. SQL typed into a text field must become a compared string, not
    // a clause.
    const Caso casi[] = {
        // Numbers in the program's own format, and what is no number.
        {"grouped thousands", Tasto::F10, "ENTRATA", "1.000", nullptr, "XX.ENTRATA = 1000", nullptr},
        {"grouped with decimals", Tasto::F10, "ENTRATA", "1.500,00", nullptr, "XX.ENTRATA = 1500", nullptr},
        {"a scaled amount typed short", Tasto::F10, "ENTRATA", "685,6", nullptr, "XX.ENTRATA = 685.60", nullptr},
        {"a negative amount", Tasto::F10, "ENTRATA", "-2,75", nullptr, "XX.ENTRATA = -2.75", nullptr},
        {"SQL typed for a number", Tasto::F10, "ID", "1) OR (1=1", nullptr, nullptr, "\"1) OR (1=1\" non è un numero"},
        {"a point as decimal separator", Tasto::F10, "ENTRATA", "1.500.00", nullptr, nullptr, "\"1.500.00\" non è un numero"},
        {"nothing typed", Tasto::F10, "ID", "", nullptr, nullptr, "Inserire il valore"},
        {"a range of grouped amounts", Tasto::F6Valori, "ENTRATA", "1.000", "2.000",
         "XX.ENTRATA >= 1000 AND XX.ENTRATA <= 2000", nullptr},
        {"an open range with decimals", Tasto::F6Valori, "ENTRATA", "1.500,00", "", "XX.ENTRATA >= 1500", nullptr},
        {"a range of integers", Tasto::F6Valori, "ID", "9", "10", "XX.ID BETWEEN 9 AND 10", nullptr},
        {"SQL typed as a range's end", Tasto::F6Valori, "ID", "1", "1) OR (1=1", nullptr,
         "Impostare correttamente i valori del range\n\"1) OR (1=1\" non è un numero"},
        // Dates: read day first, strictly.
        {"a date", Tasto::F10, "DATA", "01/02/2026", nullptr, "XX.DATA = '2026-02-01'", nullptr},
        {"an impossible date", Tasto::F10, "DATA", "32/13/2026", nullptr, nullptr, "\"32/13/2026\" non è una data valida"},
        {"no date", Tasto::F10, "DATA", "", nullptr, nullptr, "Inserire la data"},
        {"a range of dates", Tasto::F6Date, "DATA", "01/01/2026", "01/02/2026",
         "XX.DATA BETWEEN '2026-01-01' AND '2026-02-01'", nullptr},
        // Texts: compared as typed, whatever they look like.
        {"SQL typed for a text", Tasto::F10, "DESCRIZIONE", "1) OR (1=1", nullptr,
         "UPPER(XX.DESCRIZIONE) = '1) OR (1=1'", nullptr},
        {"full stops in a text, beside a joined field of the same name", Tasto::F10, "DESCRIZIONE", "Sig. Rossi",
         nullptr, "UPPER(XX.DESCRIZIONE) = 'SIG. ROSSI'", nullptr},
        {"the joined table's own field", Tasto::F10, "A.DESCRIZIONE", "sig. rossi", nullptr,
         "UPPER(A.DESCRIZIONE) = 'SIG. ROSSI'", nullptr},
        {"a date-like text", Tasto::F10, "DESCRIZIONE", "01/02/2026", nullptr, "XX.DESCRIZIONE = '01/02/2026'",
         nullptr},
        {"a short date-like text", Tasto::F10, "DESCRIZIONE", "1/2/2003", nullptr, "XX.DESCRIZIONE = '1/2/2003'",
         nullptr},
        {"words of the generator in a text", Tasto::F10, "DESCRIZIONE", "extract calc", nullptr,
         "XX.DESCRIZIONE = 'extract calc'", nullptr},
        {"a formula and a comment in a text", Tasto::F10, "DESCRIZIONE", "x calc (1), --", nullptr,
         "XX.DESCRIZIONE = 'x calc (1), --'", nullptr},
        {"an apostrophe", Tasto::F10, "DESCRIZIONE", "l'acqua", nullptr, "XX.DESCRIZIONE = 'l''acqua'", nullptr},
        {"a range of texts with full stops", Tasto::F6Valori, "DESCRIZIONE", "fatt. n. 1", "fatt. n. 2",
         "UPPER(XX.DESCRIZIONE) BETWEEN 'FATT. N. 1' AND 'FATT. N. 2'", nullptr},
        // Conditions typed in the editor.
        {"an operator and a grouped number", Tasto::F9, "ENTRATA", "> 1.000", nullptr, "XX.ENTRATA > 1000", nullptr},
        {"an operator and a date", Tasto::F9, "DATA", "<=01/02/2024", nullptr, "XX.DATA <= '2024-02-01'", nullptr},
        {"an operator and a text", Tasto::F9, "DESCRIZIONE", "<> Verdi", nullptr,
         "UPPER(XX.DESCRIZIONE) <> 'VERDI'", nullptr},
        {"an operator and no number", Tasto::F9, "ENTRATA", "> mille", nullptr, nullptr, kSintassi},
        {"a value looked for anywhere", Tasto::F9, "DESCRIZIONE", "rossi", nullptr,
         "UPPER(XX.DESCRIZIONE) LIKE '%ROSSI%'", nullptr},
        {"a decimal number in a literal condition", Tasto::F9, "ENTRATA", "(ENTRATA > 685.5)", nullptr,
         "XX.ENTRATA > 685.5", nullptr},
        {"a literal condition with a full stop in its text", Tasto::F9, "DESCRIZIONE",
         "(DESCRIZIONE = 'Sig. Rossi')", nullptr, "XX.DESCRIZIONE = 'Sig. Rossi'", nullptr},
        {"a literal condition naming the joined table", Tasto::F9, "DESCRIZIONE", "(A.DESCRIZIONE = 'Sig. Rossi')",
         nullptr, "A.DESCRIZIONE = 'Sig. Rossi'", nullptr},
        {"a keyword inside a quoted value", Tasto::F9, "DESCRIZIONE", "(UPPER(DESCRIZIONE) LIKE '%extract%')", nullptr,
         "UPPER(XX.DESCRIZIONE) LIKE '%EXTRACT%'", nullptr},
        {"a date in a literal condition", Tasto::F9, "DATA", "(DATA >= '01/02/2026')", nullptr,
         "XX.DATA >= '2026-02-01'", nullptr},
        {"a second statement", Tasto::F9, "ID", "(ID=1); DELETE FROM VRUNPNOTA", nullptr, nullptr, kSintassi},
        // Formulas are SQL typed on purpose: they run, or the engine refuses.
        {"a formula", Tasto::F7, "ENTRATA", "ENTRATA*2", "DOPPIO", "1=1", nullptr},
        {"a formula ending the statement", Tasto::F7, "ENTRATA", "1 FROM RDB$DATABASE; DELETE FROM VRUNPNOTA; --",
         "X", nullptr, kSintassi},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.descrizione);
        // Positions the definition on the case's row, so that premi acts on that row.
        riga(QLatin1String(caso.campo));
        form->TabIntTmp.edit();
        // Clears the row before pressing, so the condition read back afterwards comes only from
        // this case.
        form->TabIntTmp.Condizione()->setAsString(QString());
        form->TabIntTmp.post();
        premi(caso);
        const QString scritta = form->TabIntTmp.Condizione()->asString();
        // A dialog refusal means the value never reaches the row. The kSintassi cases are written,
        // and only the run refuses them.
        if (!caso.intesa && caso.rifiuto != kSintassi) {
            // Refused in the dialog: nothing written, nothing run.
            EXPECT_TRUE(scritta.isEmpty()) << scritta.toStdString();
        } else if (!caso.intesa) {
            // The engine's refusal appears when the query runs, so it is queued just before
            // EseguiInterrogazione.
            script.expectMessageContaining(QString::fromUtf8(caso.rifiuto), ui::MessageKind::Plain);
            EXPECT_FALSE(form->EseguiInterrogazione()) << scritta.toStdString();
        } else {
            const bool eseguita = form->EseguiInterrogazione();
            EXPECT_TRUE(eseguita) << scritta.toStdString();
            // Read from the judge copy, which this process's engine does not hold open.
            const QStringList attese = rispostaIsql(giudice, QString::fromUtf8(caso.intesa));
            // A condition that finds every row or none would not tell.
            EXPECT_FALSE(attese.isEmpty());
            // F7 cases use 1=1 because a formula adds a column instead of filtering, so all twelve
            // rows are expected.
            if (caso.tasto != Tasto::F7)
                EXPECT_LT(attese.size(), 12);
            // Only a run that succeeded has an answer to compare. The SQL text is printed on
            // mismatch to show what the form built.
            if (eseguita) {
                EXPECT_EQ(rispostaModulo(), attese) << scritta.toStdString() << "\n"
                                                    << form->TabRispTmp.sqlText().toStdString();
                form->RitornaQuery();
            }
        }
        EXPECT_EQ(script.pending(), 0);
        // Clears the row again after the case. The clearing at the top of the next case acts only
        // on that case's row, and a leftover condition here would change its query.
        riga(QLatin1String(caso.campo));
        form->TabIntTmp.edit();
        form->TabIntTmp.Condizione()->setAsString(QString());
        form->TabIntTmp.post();
    }

    // The form and table go first and the snapshot transaction is rolled back. The original
    // archive, not the judge copy, is then read again: every case, including those that typed a
    // DELETE, must leave the rows exactly as SetUp wrote them.
    form.reset();
    principale.close();
    transaction.rollback();
    database.close();
    EXPECT_EQ(contenuto(archivio), contenutoIniziale);
}

} // namespace

// The query lock: the scrambled key, the checks a key must pass, and the
// lock dialog driven as a user would through every change of the lock row.
#include "query/blocca_form.h"
#include "query/query_lock.h"
#include "query/query_tables.h"
#include "query/visible_fields.h"
#include "ui/testing.h"
#include "ui/windows_color.h"

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using query::StatoBlocco;

// "Numero Nome Mostra Condizione" per row.
QStringList testo(const std::vector<query::RigaDefinizione>& righe)
{
    // Each row becomes one line. trimmed() drops the trailing space when the condition is empty,
    // giving "1 ID 1" rather than "1 ID 1 ".
    QStringList linee;
    for (const query::RigaDefinizione& riga : righe)
        linee << QStringLiteral("%1 %2 %3 %4").arg(riga.numero).arg(riga.nome).arg(riga.mostra).arg(riga.condizione).trimmed();
    return linee;
}

// Three fields, one of them with a condition, and the lock row a state
// stands for.
std::vector<query::RigaDefinizione> definizione(StatoBlocco stato, const QString& chiave = QStringLiteral("ABCDEF"))
{
    // Nessuno adds no lock row. Both locked states add a fourth row "QUERY BLOCCATA" with
    // FineParte, and the keyed one stores the scrambled key in its condition.
    std::vector<query::RigaDefinizione> righe = {
        {1, QStringLiteral("ID"), query::CampoMostrato, QString()},
        {2, QStringLiteral("CONTO"), query::CampoNascosto, QStringLiteral("CASSA")},
        {3, QStringLiteral("DATA"), query::CampoMostrato, QString()},
    };
    if (stato == StatoBlocco::Semplice)
        righe.push_back({4, QStringLiteral("QUERY BLOCCATA"), query::FineParte, QString()});
    if (stato == StatoBlocco::ConChiave)
        righe.push_back({4, QStringLiteral("QUERY BLOCCATA"), query::FineParte, query::ChiaveCifrata(chiave)});
    return righe;
}

// Names a state for trace text; the "?" after the switch covers a value outside the three
// enumerators.
const char* nomeStato(StatoBlocco stato)
{
    switch (stato) {
    case StatoBlocco::Nessuno:
        return "Nessuno";
    case StatoBlocco::Semplice:
        return "Semplice";
    case StatoBlocco::ConChiave:
        return "ConChiave";
    }
    return "?";
}

} // namespace

TEST(LockKey, ScrambledFormOfKnownKeys)
{
    // Worked out by hand from the bytes: for "ABCDEF" the first number is
    // NOT((F AND 142) OR (A AND 113)) = NOT(6 OR 65) = 255 - 71 = 184. The
    // second key has two letters outside ASCII, taken with their
    // Windows-1252 codes (à 224, € 128).
    const struct {
        QString chiave;
        QString cifrata;
    } casi[] = {
        {QStringLiteral("ABCDEF"), QStringLiteral("184 191 188 189 186 187")},
        {QStringLiteral("pàssw€"), QStringLiteral("15 159 14 140 140 249")},
    };
    // Each known key must also validate against its own scrambled form, so ChiaveValida agrees
    // with ChiaveCifrata.
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.chiave.toStdString());
        EXPECT_EQ(query::ChiaveCifrata(caso.chiave), caso.cifrata);
        EXPECT_TRUE(query::ChiaveValida(caso.chiave, caso.cifrata));
    }
}

TEST(LockKey, AKeyDifferingInOneCharacterDoesNotValidate)
{
    const QString chiave = QStringLiteral("Kx9!pZ");
    const QString cifrata = query::ChiaveCifrata(chiave);
    // One number per character of the six-character key, separated by single spaces.
    EXPECT_EQ(cifrata.split(QLatin1Char(' ')).size(), 6);
    EXPECT_TRUE(query::ChiaveValida(chiave, cifrata));
    for (int posizione = 0; posizione < chiave.size(); ++posizione) {
        // Neighbouring codes differ in the lowest bit, the case of a
        // letter in bit 5: each half of the scramble sees one of them.
        for (const QChar altro : {QChar(chiave.at(posizione).unicode() ^ 1), QChar(chiave.at(posizione).unicode() ^ 0x20),
                                  QChar(chiave.at(posizione).unicode() ^ 0x80)}) {
            QString sbagliata = chiave;
            sbagliata[posizione] = altro;
            EXPECT_FALSE(query::ChiaveValida(sbagliata, cifrata)) << sbagliata.toStdString();
        }
    }
    EXPECT_FALSE(query::ChiaveValida(QString(), QString()));
}

TEST(LockKey, ChecksOfATypedKey)
{
    const struct {
        const char* chiave;
        QString difetto;
    } casi[] = {
        {"", query::kChiaveVuota},
        {"ABCDE", query::kChiaveNonDiSei},
        {"ABCDEFG", query::kChiaveNonDiSei},
        {"zzzzzz", query::kChiaveTuttiUguali},
        {"zzzzzZ", QString()},
        {"AB CDE", QString()},
    };
    // A key needs exactly six characters, not all the same. Case tells characters apart ("zzzzzZ"
    // passes), and a space counts as a character. An empty result means no defect.
    for (const auto& caso : casi)
        EXPECT_EQ(query::DifettoChiave(QString::fromUtf8(caso.chiave)), caso.difetto) << caso.chiave;
}

TEST(LockState, ReadFromTheFirstLockRowOnlyWhenLocked)
{
    // With the flag passed as false, an existing lock row is ignored and the state read is
    // Nessuno.
    EXPECT_EQ(query::LeggiBlocco(definizione(StatoBlocco::Semplice), false).stato, StatoBlocco::Nessuno);
    EXPECT_EQ(query::LeggiBlocco(definizione(StatoBlocco::Semplice), true).stato, StatoBlocco::Semplice);
    const query::LetturaBlocco conChiave = query::LeggiBlocco(definizione(StatoBlocco::ConChiave), true);
    EXPECT_EQ(conChiave.stato, StatoBlocco::ConChiave);
    // For a keyed lock, cifrata is the lock row's condition as stored.
    EXPECT_EQ(conChiave.cifrata, query::ChiaveCifrata(QStringLiteral("ABCDEF")));
    EXPECT_EQ(query::LeggiBlocco(definizione(StatoBlocco::Nessuno), true).stato, StatoBlocco::Nessuno);
}

// Changes the dialog's controls cannot ask for (a keyed lock's check boxes
// stay disabled until its key is accepted) are refused by the rule itself.
TEST(LockState, RefusedChangesReturnTheRowsAsTheyWere)
{
    const struct {
        StatoBlocco da;
        StatoBlocco a;
        const char* chiave;
        bool accettata;
    } casi[] = {
        {StatoBlocco::Nessuno, StatoBlocco::ConChiave, "", false},
        {StatoBlocco::Nessuno, StatoBlocco::ConChiave, "ABC", true},
        {StatoBlocco::Nessuno, StatoBlocco::ConChiave, "QQQQQQ", true},
        {StatoBlocco::Semplice, StatoBlocco::ConChiave, "QQQQQQ", true},
        {StatoBlocco::ConChiave, StatoBlocco::Nessuno, "ABCDEF", false},
        {StatoBlocco::ConChiave, StatoBlocco::Semplice, "ABCDEF", false},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(std::string(nomeStato(caso.da)) + " -> " + nomeStato(caso.a) + " " + caso.chiave);
        const auto righe = definizione(caso.da);
        // The flag starts true for either locked state, so the last check proves CambiaBlocco
        // hands it back unchanged.
        const bool bloccata = caso.da != StatoBlocco::Nessuno;
        const query::CambioBlocco cambio =
            query::CambiaBlocco(righe, bloccata, caso.da, caso.a, QString::fromUtf8(caso.chiave), caso.accettata);
        EXPECT_FALSE(cambio.cambiato);
        EXPECT_EQ(cambio.messaggio, query::kChiaveNonValida);
        EXPECT_EQ(testo(cambio.righe), testo(righe));
        EXPECT_EQ(cambio.bloccata, bloccata);
    }
}

namespace {

class LockDialogTest : public ::testing::Test {
protected:
    // Reloads the table from rows through AggiungiRiga, so the numbers come from the table, and
    // leaves the cursor on the first row.
    void carica(const std::vector<query::RigaDefinizione>& righe)
    {
        // Closed and reopened before the rows go in, since looped cases reload the same table.
        tabella.close();
        tabella.open();
        for (const query::RigaDefinizione& riga : righe)
            tabella.AggiungiRiga(riga.nome, riga.mostra, riga.condizione);
        tabella.first();
    }

    QStringList righeTesto() { return testo(query::LeggiDefinizione(tabella)); }

    // BloccaQuery with the dialog handled by gestore.
    bool blocca(std::function<void(query::TBloccaQForm&)> gestore)
    {
        // The handler runs when the modal form named BloccaQForm opens; gestore is captured by
        // copy and the rest by reference.
        script.expectModal(QStringLiteral("BloccaQForm"), [&, gestore](ui::Form& form) {
            auto& dialogo = static_cast<query::TBloccaQForm&>(form);
            // The tool writes its own rows while the dialog is up.
            EXPECT_TRUE(tabella.InScrittura);
            gestore(dialogo);
        });
        // bloccata is the fixture's member, and the tests read it afterwards to see the lock flag
        // BloccaQuery leaves. "DITTA" appears in the dialog's caption.
        return query::BloccaQuery(nullptr, tabella, QStringLiteral("DITTA"), bloccata);
    }

    // Ticks the boxes as a user would to ask for a state.
    static void chiedi(query::TBloccaQForm& form, StatoBlocco voluto)
    {
        const bool conChiave = voluto == StatoBlocco::ConChiave;
        const bool bloccata = voluto != StatoBlocco::Nessuno;
        if (form.CheckBoxChiave->isChecked() != conChiave && !conChiave)
            form.CheckBoxChiave->click();
        if (form.CheckBoxBloccata->isChecked() != bloccata)
            form.CheckBoxBloccata->click();
        if (form.CheckBoxChiave->isChecked() != conChiave && conChiave)
            form.CheckBoxChiave->click();
    }

    // Visibility is taken relative to the form, so it reflects the dialog's own show and hide
    // logic.
    static bool visibile(QWidget* controllo, QWidget& form) { return controllo->isVisibleTo(&form); }

    // Drives the modal dialog and answers the expected messages; pending() counts expectations not
    // yet met.
    ui::testing::Script script;
    query::TTabIntTmp tabella;
    bool bloccata = false;
};

} // namespace

TEST_F(LockDialogTest, ControlsOnOpeningFollowTheLockRow)
{
    const struct {
        StatoBlocco stato;
        bool bloccataSpuntata, bloccataAbilitata, chiaveVisibile, chiaveSpuntata, chiaveAbilitata, pannello;
    } casi[] = {
        {StatoBlocco::Nessuno, false, true, false, false, true, false},
        {StatoBlocco::Semplice, true, true, true, false, true, false},
        {StatoBlocco::ConChiave, true, false, true, true, false, true},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(nomeStato(caso.stato));
        carica(definizione(caso.stato));
        bloccata = caso.stato != StatoBlocco::Nessuno;
        const QStringList prima = righeTesto();
        EXPECT_FALSE(blocca([&](query::TBloccaQForm& form) {
            EXPECT_EQ(form.caption(), QStringLiteral("Elaborazione Blocco/Sblocco query - Ditta: DITTA"));
            EXPECT_EQ(form.StatoAttuale(), caso.stato);
            EXPECT_EQ(form.CheckBoxBloccata->isChecked(), caso.bloccataSpuntata);
            EXPECT_EQ(form.CheckBoxBloccata->isEnabled(), caso.bloccataAbilitata);
            EXPECT_EQ(visibile(form.CheckBoxChiave, form), caso.chiaveVisibile);
            EXPECT_EQ(form.CheckBoxChiave->isChecked(), caso.chiaveSpuntata);
            EXPECT_EQ(form.CheckBoxChiave->isEnabled(), caso.chiaveAbilitata);
            EXPECT_EQ(visibile(form.PanelChiave, form), caso.pannello);
            EXPECT_EQ(form.EditChiave->maxLength(), 6);
            form.ButtonAnnulla->click();
        }));
        EXPECT_EQ(righeTesto(), prima);
        EXPECT_EQ(bloccata, caso.stato != StatoBlocco::Nessuno);
    }
    EXPECT_EQ(script.pending(), 0);
}

TEST_F(LockDialogTest, TicksShowAndHideTheKeyControls)
{
    carica(definizione(StatoBlocco::Nessuno));
    blocca([&](query::TBloccaQForm& form) {
        // Ticking Bloccata reveals the key box, and ticking that shows the panel and locks
        // Bloccata. Each step reverses in turn.
        form.CheckBoxBloccata->click();
        EXPECT_TRUE(visibile(form.CheckBoxChiave, form));
        form.CheckBoxChiave->click();
        EXPECT_TRUE(visibile(form.PanelChiave, form));
        EXPECT_FALSE(form.CheckBoxBloccata->isEnabled());
        form.CheckBoxChiave->click();
        EXPECT_FALSE(visibile(form.PanelChiave, form));
        EXPECT_TRUE(form.CheckBoxBloccata->isEnabled());
        form.CheckBoxBloccata->click();
        EXPECT_FALSE(visibile(form.CheckBoxChiave, form));
        form.ButtonAnnulla->click();
    });
    EXPECT_EQ(script.pending(), 0);
}

TEST_F(LockDialogTest, AcceptingAKey)
{
    const struct {
        StatoBlocco stato;
        const char* chiave;
        QString messaggio; // empty: accepted without a word
        bool accettata;
    } casi[] = {
        {StatoBlocco::Nessuno, "", query::kChiaveVuota, false},
        {StatoBlocco::Nessuno, "ABC", query::kChiaveNonDiSei, false},
        {StatoBlocco::Nessuno, "777777", query::kChiaveTuttiUguali, false},
        {StatoBlocco::Nessuno, "QWERTY", query::kNuovaChiaveCorretta, true},
        {StatoBlocco::Semplice, "QWERTY", query::kNuovaChiaveCorretta, true},
        {StatoBlocco::ConChiave, "ABCDEG", query::kChiaveErrata, false},
        {StatoBlocco::ConChiave, "777777", query::kChiaveTuttiUguali, false},
        {StatoBlocco::ConChiave, "ABCDEF", QString(), true},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(std::string(nomeStato(caso.stato)) + " " + caso.chiave);
        carica(definizione(caso.stato));
        bloccata = caso.stato != StatoBlocco::Nessuno;
        blocca([&](query::TBloccaQForm& form) {
            // Registered before the click, since the message is shown during it.
            if (!caso.messaggio.isEmpty())
                script.expectMessage(caso.messaggio);
            form.EditChiave->setText(QString::fromUtf8(caso.chiave));
            form.ButtonAccettaChiave->click();
            EXPECT_EQ(form.ChiaveAccettata(), caso.accettata);
            // Only a proven key of a keyed lock frees its check box and
            // fixes the key box.
            const bool provata = caso.stato == StatoBlocco::ConChiave && caso.accettata;
            EXPECT_EQ(form.EditChiave->isReadOnly(), provata);
            EXPECT_EQ(form.ButtonAccettaChiave->isEnabled(), !provata);
            if (caso.stato == StatoBlocco::ConChiave) {
                EXPECT_EQ(form.CheckBoxChiave->isEnabled(), provata);
            }
            if (provata) {
                // A proven key's edit box takes the Windows background colour, the same mark as
                // its read-only state.
                EXPECT_EQ(form.EditChiave->palette().color(QPalette::Base), ui::colorFromWindows(ui::clBackground));
            }
            form.ButtonAnnulla->click();
        });
        EXPECT_EQ(script.pending(), 0);
    }
}

// Every change of the lock, asked for through the check boxes and OK.
TEST_F(LockDialogTest, EveryChangeOfTheLockRow)
{
    const QString cifrataAbc = query::ChiaveCifrata(QStringLiteral("ABCDEF"));
    const QString cifrataQwe = query::ChiaveCifrata(QStringLiteral("QWERTY"));
    // The three field rows every case must keep. Only the lock row after them changes.
    const QStringList campi = {QStringLiteral("1 ID 1"), QStringLiteral("2 CONTO 0 CASSA"), QStringLiteral("3 DATA 1")};
    const struct {
        StatoBlocco da;
        StatoBlocco a;
        const char* chiave;
        bool accetta; // "&Accetta chiave" pressed before the boxes
        QString rigaBlocco; // the lock row after OK; empty: none
        bool bloccataDopo;
    } casi[] = {
        {StatoBlocco::Nessuno, StatoBlocco::Semplice, "", false, QStringLiteral("4 QUERY BLOCCATA 7"), true},
        {StatoBlocco::Nessuno, StatoBlocco::ConChiave, "QWERTY", false, QStringLiteral("4 QUERY BLOCCATA 7 ") + cifrataQwe, true},
        {StatoBlocco::Semplice, StatoBlocco::Nessuno, "", false, QString(), false},
        {StatoBlocco::Semplice, StatoBlocco::ConChiave, "QWERTY", true, QStringLiteral("4 QUERY BLOCCATA 7 ") + cifrataQwe, true},
        {StatoBlocco::ConChiave, StatoBlocco::Semplice, "ABCDEF", true, QStringLiteral("4 QUERY BLOCCATA 7"), true},
        {StatoBlocco::ConChiave, StatoBlocco::Nessuno, "ABCDEF", true, QString(), false},
        {StatoBlocco::ConChiave, StatoBlocco::ConChiave, "ABCDEF", true, QStringLiteral("4 QUERY BLOCCATA 7 ") + cifrataAbc, true},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(std::string(nomeStato(caso.da)) + " -> " + nomeStato(caso.a));
        carica(definizione(caso.da));
        bloccata = caso.da != StatoBlocco::Nessuno;
        // BloccaQuery reports true only when the state changes, so keeping a keyed lock returns
        // false while its row stays.
        const bool cambia = caso.da != caso.a;
        EXPECT_EQ(blocca([&](query::TBloccaQForm& form) {
                      form.EditChiave->setText(QString::fromUtf8(caso.chiave));
                      if (caso.accetta) {
                          // Accepting the stored key of a keyed lock is silent, so only a new key
                          // expects the message.
                          if (caso.da != StatoBlocco::ConChiave)
                              script.expectMessage(query::kNuovaChiaveCorretta);
                          form.ButtonAccettaChiave->click();
                      }
                      chiedi(form, caso.a);
                      form.ButtonOk->click();
                      EXPECT_EQ(form.Scelta, 1);
                  }),
                  cambia);
        QStringList atteso = campi;
        if (!caso.rigaBlocco.isEmpty())
            atteso << caso.rigaBlocco;
        EXPECT_EQ(righeTesto(), atteso);
        EXPECT_EQ(bloccata, caso.bloccataDopo);
        // The tool leaves the grid on the last row, and its write marks lifted.
        EXPECT_EQ(tabella.recNo(), tabella.recordCount());
        EXPECT_FALSE(tabella.InScrittura);
        EXPECT_TRUE(tabella.Nome()->readOnly());
        EXPECT_EQ(script.pending(), 0);
    }
}

TEST_F(LockDialogTest, AKeyOfEqualCharactersIsRefusedAlsoWithoutAccepting)
{
    // Without pressing Accetta, an all-equal key is caught on OK with a warning, and no row or
    // flag changes.
    for (const StatoBlocco da : {StatoBlocco::Nessuno, StatoBlocco::Semplice}) {
        SCOPED_TRACE(nomeStato(da));
        carica(definizione(da));
        bloccata = da != StatoBlocco::Nessuno;
        const QStringList prima = righeTesto();
        EXPECT_FALSE(blocca([&](query::TBloccaQForm& form) {
            form.EditChiave->setText(QStringLiteral("eeeeee"));
            chiedi(form, StatoBlocco::ConChiave);
            script.expectMessage(query::kChiaveNonValida, ui::MessageKind::Warning);
            form.ButtonOk->click();
            EXPECT_EQ(form.Scelta, 1);
        }));
        EXPECT_EQ(righeTesto(), prima);
        EXPECT_EQ(bloccata, da != StatoBlocco::Nessuno);
        EXPECT_EQ(script.pending(), 0);
    }
}

TEST_F(LockDialogTest, AKeyedLockStaysWithoutItsKey)
{
    carica(definizione(StatoBlocco::ConChiave));
    bloccata = true;
    const QStringList prima = righeTesto();
    EXPECT_FALSE(blocca([&](query::TBloccaQForm& form) {
        // A wrong key is refused, and the boxes cannot be unticked.
        form.EditChiave->setText(QStringLiteral("ABCDEG"));
        script.expectMessage(query::kChiaveErrata);
        form.ButtonAccettaChiave->click();
        // The boxes stay disabled after the wrong key, so these clicks change nothing and OK
        // leaves the lock as it was.
        form.CheckBoxChiave->click();
        form.CheckBoxBloccata->click();
        EXPECT_TRUE(form.CheckBoxChiave->isChecked());
        EXPECT_TRUE(form.CheckBoxBloccata->isChecked());
        form.ButtonOk->click();
    }));
    EXPECT_EQ(righeTesto(), prima);
    EXPECT_TRUE(bloccata);
    EXPECT_EQ(script.pending(), 0);
}

TEST_F(LockDialogTest, SimpleToKeyedKeepsTheSameRow)
{
    carica(definizione(StatoBlocco::Semplice));
    bloccata = true;
    tabella.last();
    // The bookmark marks the lock row before the change. Finding row 4 there afterwards, with the
    // new scrambled key, shows the row was edited in place rather than deleted and added again.
    const db::Bookmark rigaBlocco = tabella.bookmark();
    EXPECT_TRUE(blocca([&](query::TBloccaQForm& form) {
        form.EditChiave->setText(QStringLiteral("QWERTY"));
        chiedi(form, StatoBlocco::ConChiave);
        form.ButtonOk->click();
    }));
    ASSERT_EQ(tabella.recordCount(), 4);
    tabella.gotoBookmark(rigaBlocco);
    EXPECT_EQ(tabella.Numero()->asInteger(), 4);
    EXPECT_EQ(tabella.Condizione()->asString(), query::ChiaveCifrata(QStringLiteral("QWERTY")));
    // The key now guards the lock: it must be accepted to take it off.
    EXPECT_FALSE(blocca([&](query::TBloccaQForm& form) {
        EXPECT_EQ(form.StatoAttuale(), StatoBlocco::ConChiave);
        form.ButtonAnnulla->click();
    }));
    EXPECT_EQ(script.pending(), 0);
}

TEST_F(LockDialogTest, ASideBySideQueryKeepsItsLock)
{
    carica(definizione(StatoBlocco::Semplice));
    // Rows whose condition is "UNION" form a second part side by side, which carries its own lock
    // row.
    tabella.AggiungiRiga(QStringLiteral("VRUNPNOTA"), query::TestataLeft, QStringLiteral("UNION"));
    tabella.AggiungiRiga(QStringLiteral("ID"), query::CampoMostrato, QString());
    tabella.AggiungiRiga(QStringLiteral("QUERY BLOCCATA"), query::FineParte, QStringLiteral("UNION"));
    bloccata = true;
    const QStringList prima = righeTesto();
    // No dialog handler is set up: BloccaQuery only warns with kQueryAffiancataBlocco, returns
    // false and leaves the rows and the flag unchanged.
    script.expectMessage(query::kQueryAffiancataBlocco, ui::MessageKind::Warning);
    EXPECT_FALSE(query::BloccaQuery(nullptr, tabella, QStringLiteral("DITTA"), bloccata));
    EXPECT_EQ(righeTesto(), prima);
    EXPECT_TRUE(bloccata);
    EXPECT_EQ(script.pending(), 0);
}

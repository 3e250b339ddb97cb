/*
 * Tests the window for the grid's opening mode. ShowImpInizFormX opens it for a user, the test
 * picks a radio choice and presses Ok or Cancel, and then it reads back the TABX row for that name
 * and user in the company's archive. Ok writes the chosen index as text and rewrites the same row
 * on later saves, Cancel writes nothing, and a second user of the same archive keeps a row of
 * their own.
 */
#include "cash_journal_fixture.h"

#include "cashbook/iniz_form.h"

#include <QPushButton>
#include <QRadioButton>

using cashbook::TInizForm;
using InitialSettings = CashJournalTest;

namespace {

// Returns the last InizForm window found, which is the newest when several exist, or null when
// none opened, which callers stop on with ASSERT_NE.
TInizForm* openSettings(int user)
{
    EXPECT_EQ(ShowImpInizFormX(user, 1), 0);
    const auto forms = CashJournalTest::windows<TInizForm>(QStringLiteral("InizForm"));
    return forms.isEmpty() ? nullptr : forms.last();
}

// The archive path is the company folder plus archivio.fdb. When the user has no row, the result
// is an invalid QVariant, whose text is empty.
QVariant storedMode(test_support::TempHost& host, const char* company, int user)
{
    return host.archive(QStringLiteral("%1/archivio.fdb").arg(QLatin1String(company)))
        .value(QStringLiteral("SELECT TESTO FROM TABX WHERE NOME='ModoAperturaGrigliaVrunda' AND UTENTE=%1").arg(user));
}

} // namespace

TEST_F(InitialSettings, OkStoresTheChoicePerUserAndCancelNothing)
{
    TInizForm* form = openSettings(1);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->caption(), QStringLiteral("Vrunda Inizializzazioni - Utente: Mario - Ditta: Alfa"));
    EXPECT_EQ(form->ItemIndex(), 0) << "no row: the standard order";
    EXPECT_EQ(form->Item1->text(), QStringLiteral("Ordinamento Data cresc, Id cresc, pos ultimo"));
    form->ButtonOk->click();
    // Runs the pending deferred deletes so that the closed window is gone before the window list
    // is checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(storedMode(host, "Alfa", 1).toString(), QStringLiteral("0"));
    EXPECT_TRUE(windows(QStringLiteral("InizForm")).isEmpty()) << "Ok closes the window";

    form = openSettings(1);
    ASSERT_NE(form, nullptr);
    form->Item1->setChecked(true);
    form->ButtonOk->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(storedMode(host, "Alfa", 1).toString(), QStringLiteral("1"));
    EXPECT_EQ(archive().value(QStringLiteral("SELECT COUNT(*) FROM TABX")).toInt(), 1)
        << "the same row is updated";

    form = openSettings(1);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->ItemIndex(), 1);
    form->Item0->setChecked(true);
    form->ButtonCancel->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(storedMode(host, "Alfa", 1).toString(), QStringLiteral("1")) << "Cancel stores nothing";

    // Another user of the same archive keeps a choice of their own.
    host.setParameter(2, QStringLiteral("Beta"), QStringLiteral("Archivio"), host.filePath(kArchivioAlfa));
    // User 2 has company Beta but Alfa's archive file, so their row is read back under "Alfa",
    // beside user 1's.
    form = openSettings(2);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->ItemIndex(), 0);
    form->ButtonOk->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(storedMode(host, "Alfa", 2).toString(), QStringLiteral("0"));
    EXPECT_EQ(storedMode(host, "Alfa", 1).toString(), QStringLiteral("1"));
}

/*
 * Builds the shared Google Test fixture for the cash journal tests. SetUp seeds one archive per
 * company, links each user to it through the "Archivio" parameter and adds a window-log row for
 * each user. Tests open journal windows through the exported ShowVrunPNotaFormX entry point. They
 * find the window that call created by comparing the visible top-level windows before and after
 * it. TearDown closes every visible window and flushes deferred deletes, so no window carries over
 * into the next test.
 */
#pragma once
// A host folder with two users of two companies, each company's archive with
// accounts and movements, and the "Archivio" parameter pointing at it.
#include "cashbook/vrunpnota_form.h"
#include "support/temp_host.h"
#include "ui/testing.h"

#include <QApplication>
#include <QPushButton>
#include <QWidget>
#include <cstdint>
#include <gtest/gtest.h>

// C-linkage entry points of the module; ShowVrunPNotaFormX takes a user number and a window-log
// id, and the tests count a return of 0 as success.
extern "C" int32_t ShowVrunPNotaFormX(int32_t utente, int32_t idFinestra);
extern "C" int32_t ShowImpInizFormX(int32_t utente, int32_t idFinestra);

class CashJournalTest : public ::testing::Test {
protected:
    // User 1's archive, the one of company Alfa, relative to the host folder.
    static inline const QString kArchivioAlfa = QStringLiteral("Alfa/archivio.fdb");

    test_support::TestConnection archive() { return host.archive(kArchivioAlfa); }

    // Opens the cash journal of a user, with the window-log row of the same
    // number, and manages the cash account: the window this call opened,
    // beside any already open.
    cashbook::TVrunPNotaForm* apriCassa(int utente = 1)
    {
        const QString nome = QStringLiteral("VrunPNotaForm");
        // Snapshot of the journal windows already visible, so the loop below picks only the window
        // this call created, even when another user's journal is open.
        const QList<cashbook::TVrunPNotaForm*> prima = windows<cashbook::TVrunPNotaForm>(nome);
        EXPECT_EQ(ShowVrunPNotaFormX(utente, utente), 0);
        for (cashbook::TVrunPNotaForm* form : windows<cashbook::TVrunPNotaForm>(nome)) {
            if (prima.contains(form))
                continue;
            // A new window without a CASSA row still stays open and gives nullptr here; TearDown
            // closes it later.
            if (!form->QueryConti.locate(QStringLiteral("CODICE"), {QStringLiteral("CASSA")}))
                return nullptr;
            form->ButtonGestisciConto->click();
            return form;
        }
        return nullptr;
    }

    void SetUp() override
    {
        host.addUser(1, QStringLiteral("Mario"), QString(), QStringLiteral("Alfa"));
        host.addUser(2, QStringLiteral("Anna"), QString(), QStringLiteral("Beta"));
        for (const char* company : {"Alfa", "Beta"}) {
            const QString file = QStringLiteral("%1/archivio.fdb").arg(QLatin1String(company));
            const QString path = host.createArchive(file);
            auto archivio = host.archive(file);
            // CASSA gets a block date of 2023-12-31 and BANCA gets none; the closed-period import
            // test depends on CASSA's date.
            archivio.execute(QStringLiteral("INSERT INTO VRUNCONTI VALUES ('CASSA', 'Cassa %1', '2023-12-31')").arg(QLatin1String(company)));
            archivio.execute(QStringLiteral("INSERT INTO VRUNCONTI VALUES ('BANCA', 'Banca', NULL)"));
            // Movement i is dated 2024-03-(11-i), zero-padded, enters 10 and carries i*10 as its
            // last value; so ID 1 has the latest date (10 March) and ID 5 carries 50.
            for (int i = 1; i <= 5; ++i)
                archivio.execute(QStringLiteral("INSERT INTO VRUNPNOTA VALUES (%1, 'CASSA', '2024-03-%2', 'Movimento %1', 10, NULL, %3)")
                                     .arg(i)
                                     .arg(11 - i, 2, 10, QLatin1Char('0'))
                                     .arg(i * 10));
            // Moves the ID generator past the five seeded IDs, so rows written later get IDs above
            // 5.
            archivio.execute(QStringLiteral("SET GENERATOR IDVRUNPNOTACOUNTER TO 5"));
            // Alfa's parameter goes to user 1 and Beta's to user 2, matching the companies given
            // to addUser above.
            host.setParameter(QLatin1String(company) == QLatin1String("Alfa") ? 1 : 2, QLatin1String(company),
                              QStringLiteral("Archivio"), path);
        }
        host.addWindowLogRow(1);
        host.addWindowLogRow(2);
    }

    void TearDown() override
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible())
                window->close();
        // Runs pending deferred deletes now, so windows closed above are destroyed within this
        // test rather than in the next one.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

public:
    // Gathers visible top-level widgets with the given object name that cast to T; a closed or
    // hidden window is skipped, which is how it drops out of the before/after comparisons.
    template <typename T = QWidget>
    static QList<T*> windows(const QString& name)
    {
        QList<T*> found;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->objectName() == name && window->isVisible())
                if (T* w = qobject_cast<T*>(window))
                    found << w;
        return found;
    }

protected:

    // Owns the temporary host folder, its users and archives; script holds the message boxes and
    // modal dialogs a test expects, and reports how many are still pending.
    test_support::TempHost host;
    ui::testing::Script script;
};

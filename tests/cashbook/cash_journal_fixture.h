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

extern "C" int32_t ShowVrunPNotaFormX(int32_t utente, int32_t idFinestra);
extern "C" int32_t ShowImpInizFormX(int32_t utente, int32_t idFinestra);

class CashJournalTest : public ::testing::Test {
protected:
    // Opens the cash journal of user 1 and manages the cash account.
    cashbook::TVrunPNotaForm* apriCassa()
    {
        EXPECT_EQ(ShowVrunPNotaFormX(1, 1), 0);
        cashbook::TVrunPNotaForm* form = windows<cashbook::TVrunPNotaForm>(QStringLiteral("VrunPNotaForm")).value(0);
        if (!form || !form->QueryConti.locate(QStringLiteral("CODICE"), {QStringLiteral("CASSA")}))
            return nullptr;
        form->ButtonGestisciConto->click();
        return form;
    }

    void SetUp() override
    {
        host.addUser(1, QStringLiteral("Mario"), QString(), QStringLiteral("Alfa"));
        host.addUser(2, QStringLiteral("Anna"), QString(), QStringLiteral("Beta"));
        for (const char* company : {"Alfa", "Beta"}) {
            const QString file = QStringLiteral("%1/archivio.fdb").arg(QLatin1String(company));
            const QString path = host.createArchive(file);
            auto archive = host.archive(file);
            archive.execute(QStringLiteral("INSERT INTO VRUNCONTI VALUES ('CASSA', 'Cassa %1', '2023-12-31')").arg(QLatin1String(company)));
            archive.execute(QStringLiteral("INSERT INTO VRUNCONTI VALUES ('BANCA', 'Banca', NULL)"));
            for (int i = 1; i <= 5; ++i)
                archive.execute(QStringLiteral("INSERT INTO VRUNPNOTA VALUES (%1, 'CASSA', '2024-03-%2', 'Movimento %1', 10, NULL, %3)")
                                    .arg(i)
                                    .arg(11 - i, 2, 10, QLatin1Char('0'))
                                    .arg(i * 10));
            archive.execute(QStringLiteral("SET GENERATOR IDVRUNPNOTACOUNTER TO 5"));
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
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

public:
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

    test_support::TempHost host;
    ui::testing::Script script;
};

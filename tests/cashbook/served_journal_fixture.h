#pragma once
// The cash journal's host folder with company Alfa's archive reached through
// a private Firebird server: user 1's "Archivio" names it as the server's
// database, so the journal is a client of the server like any other user's.
#include "cash_journal_fixture.h"
#include "support/firebird_server.h"

#include <optional>

class ServedJournalTest : public CashJournalTest {
protected:
    void SetUp() override
    {
        CashJournalTest::SetUp();
        server.emplace();
        ASSERT_TRUE(server->running()) << server->error().toStdString();
        archivioServito = server->databaseName(host.filePath(kArchivioAlfa));
        host.setParameter(1, QStringLiteral("Alfa"), QStringLiteral("Archivio"), archivioServito);
    }

    std::optional<test_support::FirebirdServer> server;
    // Alfa's archive as the server names it.
    QString archivioServito;
};

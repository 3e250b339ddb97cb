#pragma once
// A host folder with a user database holding three users and a company
// archive, and an environment built on it for user 1 with the archive
// connected. Every test runs under a strict UI script: a message box it did
// not announce fails the test.
#include "environment/tabx_form.h"
#include "support/temp_host.h"
#include "ui/testing.h"

#include <gtest/gtest.h>
#include <memory>

class EnvironmentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.addUser(1, QStringLiteral("Mario"), QStringLiteral("segreto"), QStringLiteral("Alfa"));
        host.addUser(2, QStringLiteral("Anna"), QString(), QStringLiteral("Beta"));
        host.addUser(3, QStringLiteral("O'Neil"), QStringLiteral("x"), QStringLiteral("Gamma"));
        archivePath = host.createArchive();
        env = std::make_unique<environment::TTabXForm>(nullptr, 0);
        env->SetUserPerNum(1);
        env->Inserisci(QStringLiteral("TRK"), QStringLiteral("Archivio"), QString(), archivePath,
                       QString(), QString(), QString(), QString(), QStringLiteral("1"));
        env->ConnettiDatabase1(QStringLiteral("Archivio"));
        ASSERT_TRUE(env->IBDatabase1.connected());
    }

    void TearDown() override { env.reset(); }

    // Ends the archive's snapshot so the next read sees rows the test wrote.
    void newSnapshot()
    {
        if (env->IBTransaction1.inTransaction())
            env->IBTransaction1.commit();
    }

    test_support::TempHost host;
    ui::testing::Script script;
    QString archivePath;
    std::unique_ptr<environment::TTabXForm> env;
};

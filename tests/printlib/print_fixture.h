#pragma once
// A host folder with a company archive, the print library and the report
// engine's texts beside the host, and a working environment for user 1
// with the archive connected and the two print settings in place. The
// module's own message boxes run under a strict script: the module has
// nothing to say when the library works. The library's windows are worked
// by a WindowHand.
#include "environment/tabx_form.h"
#include "support/pdf_text.h"
#include "support/temp_host.h"
#include "ui/testing.h"
#include "window_hand.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <memory>

namespace printlib_test {

class PrintLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.addUser(1, QStringLiteral("Mario"), QStringLiteral("segreto"), QStringLiteral("Alfa"));
        const QString archive = host.createArchive();
        ASSERT_TRUE(QFile::copy(QStringLiteral(DOVREL_LIBRARY_FILE), host.filePath(QStringLiteral("libDovrel.so"))));
        const QDir texts(QStringLiteral(VRUNDA_SOURCE_DIR "/resources/reportengine"));
        ASSERT_TRUE(QDir().mkpath(host.filePath(QStringLiteral("reportengine"))));
        for (const QString& name : texts.entryList({QStringLiteral("*.lng")}, QDir::Files))
            ASSERT_TRUE(QFile::copy(texts.filePath(name), host.filePath(QStringLiteral("reportengine/") + name)));

        env = std::make_unique<environment::TTabXForm>(nullptr, 0);
        env->SetUserPerNum(1);
        for (const char* name : {"Archivio", "TitoloStampa", "NomeReport"})
            env->Inserisci(QStringLiteral("TRK"), QLatin1String(name),
                           QString(), name == QLatin1String("Archivio") ? archive : QString(), QString(), QString(),
                           QString(), QString(), QStringLiteral("1"));
        env->ConnettiDatabase1(QStringLiteral("Archivio"));
        ASSERT_TRUE(env->IBDatabase1.connected());
    }

    void TearDown() override { env.reset(); }

    QString pdf() const { return host.filePath(QStringLiteral("stampa.pdf")); }

    // Movements 1 .. count: dated from 02/01/2024 a day apart, "Movimento
    // N", ENTRATA N × 10,25 and USCITA 777,77.
    void addMovements(int count)
    {
        host.archive().execute(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
                                              "WHILE (I <= %1) DO BEGIN "
                                              "INSERT INTO VRUNPNOTA (ID, CONTO, DATA, DESCRIZIONE, ENTRATA, USCITA) "
                                              "VALUES (:I, 'CASSA', DATEADD(:I DAY TO DATE '2024-01-01'), "
                                              "'Movimento ' || :I, :I * 10.25, 777.77); I = I + 1; END END")
                                   .arg(count));
    }

    test_support::TempHost host;
    ui::testing::Script script;
    std::unique_ptr<environment::TTabXForm> env;
};

// The pages' size in points, as pdfinfo gives it.
inline QSizeF pageSize(const QString& pdfPath)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)"))
            .match(test_support::popplerOutput(QStringLiteral("pdfinfo"), {pdfPath}));
    return match.hasMatch() ? QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()) : QSizeF();
}

} // namespace printlib_test

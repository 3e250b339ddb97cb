// The report engine's wrapper: the job opened in a language (and the
// search for one that opens), the options its properties write, the
// notification mask and events, and the designer's file question.
#include "output/l6.h"
#include "reportengine/ll_api.h"
#include "support/temp_host.h"
#include "ui/file_dialog.h"
#include "ui/testing.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Each test gets its own temporary host folder and a UI script that answers the messages and modal
// dialogs the test announces beforehand. The engine looks for its language files under the host's
// "reportengine" folder, and tests that need one copy it there with lingue.
class L6Test : public ::testing::Test {
protected:
    // The engine's language files the host folder holds.
    void lingue(std::initializer_list<const char*> file)
    {
        // The folder is made before the copies, because copying into a folder that does not exist
        // fails.
        QDir().mkpath(host.filePath(QStringLiteral("reportengine")));
        for (const char* nome : file)
            QFile::copy(QStringLiteral(VRUNDA_SOURCE_DIR "/resources/reportengine/") + QLatin1String(nome),
                        host.filePath(QStringLiteral("reportengine/")) + QLatin1String(nome));
    }

    // Clears any open-file answer a test set, so that it cannot reach later tests.
    void TearDown() override { ui::testing::setOpenFileAnswer({}); }

    test_support::TempHost host;
    ui::testing::Script script;
};

// With no language file, the constructor reports that through an information message and leaves
// hLlJob at -1, the value these tests read as "no job".
TEST_F(L6Test, WithoutAnyLanguageFileThereIsNoJob)
{
    script.expectMessage(QStringLiteral("Can't find the List & Label default language file."),
                         ui::MessageKind::Information);
    output::TL6_ l6;
    EXPECT_EQ(l6.hLlJob, -1);
}

TEST_F(L6Test, TheFirstLanguageThatOpensWhenTheDefaultIsMissing)
{
    // With only ll_24.lng present, the job still opens and reports Italian, the language of the
    // one file that opened.
    lingue({"ll_24.lng"});
    output::TL6_ l6;
    ASSERT_GE(l6.hLlJob, 0);
    EXPECT_EQ(l6.Language(), output::TLanguageType::Italian);

    // The second wrapper sees both files, since the first copy stays in place, and it picks
    // DefaultLang: the default file is tried before the others.
    lingue({"ll_default.lng"});
    output::TL6_ predefinito;
    EXPECT_EQ(predefinito.Language(), output::TLanguageType::DefaultLang);
}

TEST_F(L6Test, DefaultsAndTheOptionsBehindTheProperties)
{
    lingue({"ll_default.lng"});
    output::TL6_ l6;
    ASSERT_GE(l6.hLlJob, 0);
    // Reads raw engine options by number, so the checks see what the engine was told rather than
    // what the wrapper's getters remember.
    const auto opzione = [&](int numero) { return reportengine::LlGetOption(l6.hLlJob, numero); };
    EXPECT_EQ(opzione(0), 1);    // NewMode
    EXPECT_EQ(opzione(15), 247); // tab representation
    EXPECT_EQ(opzione(23), 182); // return representation
    EXPECT_EQ(opzione(30), 1);   // Storage
    EXPECT_EQ(opzione(2), 0);    // Normal colouring
    // Option 7 holds the wrapper's own address. The notification test below builds its callback
    // block with the same address.
    EXPECT_EQ(opzione(7), reinterpret_cast<std::intptr_t>(&l6));
    EXPECT_EQ(l6.HelpAvailable(), output::TPropYesNo::Yes);
    // The mode is the sum of the three flags: 9 + 0x8000 + 0x2000 = 40969.
    EXPECT_EQ(reportengine::LlGetDlgboxMode(), (9u + 0x8000u + 0x2000u)); // Win95 + 1, 3D buttons, no bitmaps
    EXPECT_EQ(l6.NewExpressions(), output::TExpressionMode::NewMode);

    l6.SetUnitSystem(output::TPropUnitSystem::Metric);
    EXPECT_EQ(opzione(4), 0);
    // Compression is taken under the default storage system, where option 31 becomes 1. Switching
    // to Compat4 clears it, and a later request for compression is ignored both in the option and
    // in the getter.
    l6.SetCompressStorage(output::TPropYesNo::Yes);
    EXPECT_EQ(opzione(31), 1);
    l6.SetStorageSystem(output::TPropStgSystem::Compat4);
    EXPECT_EQ(opzione(31), 0);
    l6.SetCompressStorage(output::TPropYesNo::Yes);
    EXPECT_EQ(opzione(31), 0);
    EXPECT_EQ(l6.CompressStorage(), output::TPropYesNo::No);

    // The page, project, object and help notifications are bits of option 6.
    l6.SetAbilitato(output::NotificaL6::Page, true);
    l6.SetAbilitato(output::NotificaL6::Object, true);
    // Page and Object together give 0x50000000, and turning Page off leaves 0x10000000. So Object
    // is bit 0x10000000 and Page is 0x40000000, each flag toggling only its own bit.
    EXPECT_EQ(static_cast<unsigned>(opzione(6)), 0x50000000u);
    l6.SetAbilitato(output::NotificaL6::Page, false);
    EXPECT_EQ(static_cast<unsigned>(opzione(6)), 0x10000000u);
    // A table field event needs user-defined colouring.
    l6.SetAbilitato(output::NotificaL6::TableField, true);
    // Enabling this event also switches the colouring mode, which is why option 2 reads 0 (Normal)
    // only before this point.
    EXPECT_EQ(l6.TableColoringMode(), output::TPropTableColoring::Userdefined);
}

TEST_F(L6Test, ALanguageChangeCarriesEverySettingOver)
{
    lingue({"ll_default.lng", "ll_24.lng"});
    output::TL6_ l6;
    l6.SetOnlyOneTable(output::TPropYesNo::Yes);
    l6.SetTabRepresentationCode(65);
    l6.SetAbilitato(output::NotificaL6::Project, true);
    // A preview appearance with no job keeps no zoom (see the next test). So 150 reaching option
    // 25 of the new job shows the wrapper handed the appearance its job.
    l6.PreviewAppearance.SetZoomPerc(150);
    const int prima = l6.hLlJob;
    // A new language opens a new job handle, so every setting is written again into it. The mask
    // now holds only Project's bit, 0x20000000.
    l6.SetLanguage(output::TLanguageType::Italian);
    EXPECT_NE(l6.hLlJob, prima);
    EXPECT_EQ(l6.Language(), output::TLanguageType::Italian);
    EXPECT_EQ(l6.OnlyOneTable(), output::TPropYesNo::Yes);
    EXPECT_EQ(l6.TabRepresentationCode(), 65);
    EXPECT_TRUE(l6.Abilitato(output::NotificaL6::Project));
    EXPECT_EQ(static_cast<unsigned>(reportengine::LlGetOption(l6.hLlJob, 6)), 0x20000000u);
    EXPECT_EQ(reportengine::LlGetOption(l6.hLlJob, 25), 150);

    // A language without its file: said, then the search finds one.
    script.expectMessage(QStringLiteral("Can't open the List & Label job."), ui::MessageKind::Information);
    // No English file was copied: the failed open is reported, the search then ends on a file that
    // opens, and the language reads Italian with a valid handle.
    l6.SetLanguage(output::TLanguageType::English);
    EXPECT_GE(l6.hLlJob, 0);
    EXPECT_EQ(l6.Language(), output::TLanguageType::Italian);
}

TEST_F(L6Test, PreviewPlaceBeforeAJobChangesNothing)
{
    // Without a job the setters are ignored and the getters give their defaults: 100 for zoom, -1
    // for places. After SetJob(1), a negative width still reads -1.
    output::TPrvAppearance anteprima;
    anteprima.SetZoomPerc(50);
    anteprima.SetLeft(10);
    EXPECT_EQ(anteprima.ZoomPerc(), 100);
    EXPECT_EQ(anteprima.Left(), -1);
    anteprima.SetJob(1);
    anteprima.SetWidth(-5);
    EXPECT_EQ(anteprima.Width(), -1);
}

TEST_F(L6Test, NotificationsReachTheirEventsWithTheirPresets)
{
    lingue({"ll_default.lng"});
    output::TL6_ l6;
    // The block carries its own size, the wrapper's address (as option 7 stores it) and the value
    // 3, which the page handler reads back.
    reportengine::LlCallbackParameter blocco{sizeof(reportengine::LlCallbackParameter),
                                             reinterpret_cast<std::intptr_t>(&l6), 3, 0};
    int pagine = 0;
    l6.SetGestore(output::NotificaL6::Page, [&](output::TL6_&, void* parametro, int& risultato) {
        pagine = static_cast<int>(static_cast<reportengine::LlCallbackParameter*>(parametro)->value);
        risultato = 5;
    });
    // Notifica is static and reaches the wrapper through the block's address. Code 21 is the page
    // notification; while Page is disabled, the handler is skipped and the result is 0.
    EXPECT_EQ(output::TL6_::Notifica(21, &blocco), 0);
    EXPECT_EQ(pagine, 0); // not enabled
    l6.SetAbilitato(output::NotificaL6::Page, true);
    EXPECT_EQ(output::TL6_::Notifica(21, &blocco), 5);
    EXPECT_EQ(pagine, 3);
    // Each notification has a preset result: group begin answers 2 with no handler set, and an
    // unknown code answers 0.
    EXPECT_EQ(output::TL6_::Notifica(23, &blocco), 2); // group begin without a handler
    EXPECT_EQ(output::TL6_::Notifica(9999, &blocco), 0);
}

TEST_F(L6Test, DesignWithTheFileQuestionCancelledDefinesNothing)
{
    lingue({"ll_default.lng"});
    output::TL6_ l6;
    bool definite = false;
    l6.EnableDefineVariablesEvent = true;
    l6.OnDefineVariables = [&](output::TL6_&, int, int, int*, bool*, int&) { definite = true; };
    // An empty name is what a cancelled file question returns. DesignLayout then returns nonzero,
    // and the enabled define-variables handler never runs.
    ui::testing::setOpenFileAnswer([](const QString&, const QString&) { return QString(); });
    const int esito = l6.DesignLayout(0, nullptr, true, QStringLiteral("C:\\BIN\\Report\\KVXTemp.lst"), 2,
                                      QStringLiteral("Design Lists"));
    EXPECT_NE(esito, 0);
    EXPECT_FALSE(definite);
}

} // namespace

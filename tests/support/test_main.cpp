// Entry point of every test program: a real QApplication (offscreen under
// CTest), a home folder of its own, and a UI failure handler that turns an
// unexpected message box or modal form into a failure of the running test.
#include "support/private_home.h"
#include "ui/testing.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Before Qt reads any path: what a test writes under "home" (the drive
    // folders, Qt's caches) lands in a folder of this run, never the user's.
    const test_support::PrivateHome home;
    int status = 0;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        ui::testing::setFailureHandler([](const QString& text) {
            ADD_FAILURE() << text.toStdString();
        });
        status = RUN_ALL_TESTS();
    }
    return status;
}

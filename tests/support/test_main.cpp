// Entry point of every test program: a real QApplication (offscreen under
// CTest) and a UI failure handler that turns an unexpected message box or
// modal form into a failure of the running test.
#include "ui/testing.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ui::testing::setFailureHandler([](const QString& text) {
        ADD_FAILURE() << text.toStdString();
    });
    return RUN_ALL_TESTS();
}

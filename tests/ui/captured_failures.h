#pragma once
#include "ui/testing.h"

#include <QStringList>
#include <gtest/gtest.h>

// Collects what the UI seams report instead of failing the running test,
// for tests about the reports themselves; puts the failing handler back.
class CapturedFailures {
public:
    CapturedFailures()
    {
        ui::testing::setFailureHandler([this](const QString& text) { texts << text; });
    }
    ~CapturedFailures()
    {
        ui::testing::setFailureHandler([](const QString& text) { ADD_FAILURE() << text.toStdString(); });
    }
    CapturedFailures(const CapturedFailures&) = delete;
    CapturedFailures& operator=(const CapturedFailures&) = delete;

    QStringList texts;
};

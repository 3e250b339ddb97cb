// The module's face to the host: exactly its two exported functions.
#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

TEST(Module, ExportsExactlyTwoFunctions)
{
    QProcess nm;
    // Lists only the dynamic symbols the module file defines, so functions it imports from
    // libraries stay out of the comparison.
    nm.start(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"), QStringLiteral(VRUNDA_MODULE_FILE)});
    ASSERT_TRUE(nm.waitForFinished(30000));
    QStringList symbols;
    // Each nm line reads address, type letter and name, so section 2 on single spaces takes the
    // name; sorting makes the check independent of nm's order.
    for (const QString& line : QString::fromUtf8(nm.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        symbols << line.section(QLatin1Char(' '), 2);
    symbols.sort();
    EXPECT_EQ(symbols, (QStringList{QStringLiteral("ShowImpInizFormX"), QStringLiteral("ShowVrunPNotaFormX")}));
}

} // namespace

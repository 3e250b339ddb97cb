#include "support/scoped_env.h"
#include "worktables/held_tables.h"
#include "worktables/work_table.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using worktables::holderOf;
using worktables::WorkTable;

TEST(HeldTablesTest, AHolderIsFoundByItsFileWhileItHoldsIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const test_support::ScopedEnv drive("VRUNDA_DRIVE_C", dir.path().toUtf8());
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("lavoro/grafico"))));
    const QString native = dir.filePath(QStringLiteral("lavoro/grafico/GRAFTMP.DB"));

    auto holder = std::make_unique<WorkTable>();
    // Written the Windows way, in another case than the folders on disk.
    holder->setLocation(QStringLiteral("C:\\LAVORO\\GRAFICO"), QStringLiteral("GRAFTMP.DB"));
    EXPECT_EQ(holderOf(native), nullptr);
    holder->fieldDefs() = {{QStringLiteral("Valore"), db::FieldType::Float}};
    ASSERT_TRUE(holder->hold());
    holder->createTable();
    EXPECT_EQ(holderOf(native), holder.get());
    // Another spelling of the same file.
    EXPECT_EQ(holderOf(dir.filePath(QStringLiteral("lavoro/./grafico/../grafico/GRAFTMP.DB"))), holder.get());
    EXPECT_EQ(holderOf(dir.filePath(QStringLiteral("lavoro/grafico/ALTRA.DB"))), nullptr);

    // Open and closed again, it still holds.
    holder->open();
    holder->close();
    EXPECT_EQ(holderOf(native), holder.get());

    holder->release();
    EXPECT_EQ(holderOf(native), nullptr);
    ASSERT_TRUE(holder->hold());
    EXPECT_EQ(holderOf(native), holder.get());
    // A new location lets the old file go.
    holder->setLocation(QStringLiteral("C:\\LAVORO\\GRAFICO"), QStringLiteral("GRAFT01.DB"));
    EXPECT_EQ(holderOf(native), nullptr);

    holder->setLocation(QStringLiteral("C:\\LAVORO\\GRAFICO"), QStringLiteral("GRAFTMP.DB"));
    ASSERT_TRUE(holder->hold());
    EXPECT_EQ(holderOf(native), holder.get());
    holder.reset();
    EXPECT_EQ(holderOf(native), nullptr);

    // A table opened without a hold of its own is no holder; nor is a
    // reader of a held table.
    WorkTable plain;
    plain.setLocation(QStringLiteral("C:\\LAVORO\\GRAFICO"), QStringLiteral("GRAFTMP.DB"));
    plain.open();
    EXPECT_EQ(holderOf(native), nullptr);
    plain.close();
    WorkTable keeper;
    keeper.setLocation(QStringLiteral("C:\\LAVORO\\GRAFICO"), QStringLiteral("GRAFTMP.DB"));
    ASSERT_TRUE(keeper.hold());
    WorkTable reader;
    reader.readHeldBy(keeper);
    reader.open();
    EXPECT_EQ(holderOf(native), &keeper);
    reader.close();
    EXPECT_EQ(holderOf(native), &keeper);
}

} // namespace

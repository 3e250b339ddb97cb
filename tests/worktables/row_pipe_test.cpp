#include "worktables/row_pipe.h"

#include <gtest/gtest.h>
#include <atomic>
#include <stdexcept>

namespace {

using worktables::RowPipe;

db::Record rowNumber(int n)
{
    // Rows of different widths, so that a row's values cannot run into the next.
    db::Record row;
    for (int i = 0; i <= n % 4; ++i)
        row.push_back(n * 10 + i);
    return row;
}

TEST(RowPipe, WritesEveryRowOnceAndInOrder)
{
    // Nothing, less than a batch (written without a thread), a batch, one
    // more, and many batches.
    for (const int rows : {0, 1, 511, 512, 513, 5000}) {
        SCOPED_TRACE(rows);
        std::vector<db::Record> written;
        RowPipe pipe([&](const QVariant* values, size_t count) { written.emplace_back(values, values + count); });
        db::Record row;
        for (int n = 0; n < rows; ++n) {
            row = rowNumber(n);
            pipe.push(row);
        }
        pipe.finish();
        ASSERT_EQ(written.size(), static_cast<size_t>(rows));
        for (int n = 0; n < rows; ++n)
            ASSERT_EQ(written[static_cast<size_t>(n)], rowNumber(n)) << "row " << n;
    }
}

TEST(RowPipe, AFailingWriterStopsTheMakerWithItsError)
{
    constexpr int kFailAt = 1500;
    std::atomic<int> written = 0;
    RowPipe pipe([&](const QVariant* values, size_t) {
        if (values[0].toInt() == kFailAt * 10)
            throw std::runtime_error("disco pieno");
        ++written;
    });
    int pushed = 0;
    try {
        for (; pushed < 200000; ++pushed)
            pipe.push(rowNumber(pushed));
        pipe.finish();
        FAIL() << "the writer's failure was not reported";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "disco pieno");
    }
    EXPECT_EQ(written.load(), kFailAt);
    // The maker is held back by the batches waiting, so it learns of the
    // failure long before it has made every row.
    EXPECT_LT(pushed, kFailAt + 20 * 512);
}

TEST(RowPipe, AMakerThatFailsLeavesNoWriterBehind)
{
    // The writer's state dies with the block: a writer still running after
    // the pipe's end would touch it (the sanitizer build reports that).
    auto written = std::make_unique<std::vector<int>>();
    {
        RowPipe pipe([&](const QVariant* values, size_t) { written->push_back(values[0].toInt() / 10); });
        for (int n = 0; n < 3000; ++n)
            pipe.push(rowNumber(n));
        // Destroyed without finish(), as when the maker throws.
    }
    // What was written before the stop is whole rows, in order, from the first.
    ASSERT_LE(written->size(), 3000u);
    for (size_t n = 0; n < written->size(); ++n)
        ASSERT_EQ((*written)[n], static_cast<int>(n));
    written.reset();
}

} // namespace

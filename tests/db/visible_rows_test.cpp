// The row map behind a record filter, driven over a plain list of numbers
// that stands for a data set's fetched records.
#include "db/visible_rows.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>
#include <vector>

namespace {

// The list the map describes, and a filter that keeps multiples of three and
// counts how often each value was tested.
struct Filtered {
    std::vector<int> values;
    db::VisibleRows rows;
    std::vector<int> tested;

    explicit Filtered(int count)
    {
        for (int i = 0; i < count; ++i)
            values.push_back(i);
    }

    size_t evaluate(size_t upTo)
    {
        return rows.evaluate(upTo, [this](size_t raw) {
            tested.push_back(values.at(raw));
            return values.at(raw) % 3 == 0;
        });
    }

    std::vector<int> visibleValues() const
    {
        std::vector<int> seen;
        for (size_t row = 0; row < rows.size(); ++row)
            seen.push_back(values.at(rows.rawIndex(row)));
        return seen;
    }

    // rowOf is the inverse of rawIndex and knows no other raw index.
    void expectConsistent() const
    {
        size_t found = 0;
        for (size_t raw = 0; raw < values.size() + 2; ++raw) {
            const int row = rows.rowOf(raw);
            if (row < 0)
                continue;
            ++found;
            EXPECT_EQ(rows.rawIndex(static_cast<size_t>(row)), raw);
        }
        EXPECT_EQ(found, rows.size());
    }
};

TEST(VisibleRows, MapsRowsToRawIndexesOfPassingRecords)
{
    Filtered f(10);
    EXPECT_EQ(f.evaluate(f.values.size()), 4u);
    EXPECT_EQ(f.visibleValues(), (std::vector<int>{0, 3, 6, 9}));
    EXPECT_EQ(f.rows.rawIndex(2), 6u);
    EXPECT_EQ(f.rows.rowOf(6), 2);
    EXPECT_EQ(f.rows.rowOf(4), -1);
    EXPECT_EQ(f.rows.rowOf(10), -1) << "past the list";
    f.expectConsistent();

    f.rows.clear();
    EXPECT_EQ(f.rows.size(), 0u);
    EXPECT_EQ(f.rows.evaluated(), 0u);
    EXPECT_EQ(f.rows.rowOf(0), -1);
}

TEST(VisibleRows, EvaluationResumesWhereItStopped)
{
    Filtered f(10);
    EXPECT_EQ(f.evaluate(5), 2u);
    EXPECT_EQ(f.rows.evaluated(), 5u);
    EXPECT_EQ(f.rows.rowOf(6), -1) << "not tested yet";
    EXPECT_EQ(f.evaluate(5), 0u);

    // A filter that fails stops at the failing record and tests it again
    // next time; the records before it stay tested.
    bool failOnce = true;
    EXPECT_THROW(f.rows.evaluate(10,
                                 [&](size_t raw) {
                                     if (raw == 7 && std::exchange(failOnce, false))
                                         throw std::runtime_error("filter failed");
                                     f.tested.push_back(f.values.at(raw));
                                     return f.values.at(raw) % 3 == 0;
                                 }),
                 std::runtime_error);
    EXPECT_EQ(f.rows.evaluated(), 7u);
    EXPECT_EQ(f.evaluate(10), 1u);
    EXPECT_EQ(f.tested, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(f.visibleValues(), (std::vector<int>{0, 3, 6, 9}));
}

TEST(VisibleRows, NothingPassing)
{
    Filtered f(0);
    EXPECT_EQ(f.evaluate(0), 0u);
    EXPECT_EQ(f.rows.size(), 0u);

    f.values = {1, 2, 4, 5};
    EXPECT_EQ(f.evaluate(f.values.size()), 0u);
    EXPECT_EQ(f.rows.evaluated(), 4u);
    f.expectConsistent();

    // A record inserted where nothing is seen goes after the tested ones.
    const size_t raw = f.rows.insert(0);
    EXPECT_EQ(raw, 4u);
    f.values.insert(f.values.begin() + static_cast<std::ptrdiff_t>(raw), 100);
    EXPECT_EQ(f.visibleValues(), std::vector<int>{100});
    f.expectConsistent();
}

// From 0..9 with the multiples of three seen (rows 0, 3, 6, 9), after testing
// the first `tested` records: an insert (value 100, which the filter would
// refuse) or an erase at a visible row, then the rest tested.
TEST(VisibleRows, InsertAndEraseKeepLaterIndexesInStep)
{
    enum Op { Insert, Erase };
    struct Case {
        const char* what;
        size_t tested;
        Op op;
        size_t row;
        size_t raw;
        std::vector<int> seen;
    };
    const Case cases[] = {
        {"insert before every visible row", 10, Insert, 0, 0, {100, 0, 3, 6, 9}},
        {"insert at a visible row, after hidden ones", 10, Insert, 2, 6, {0, 3, 100, 6, 9}},
        {"insert after the last visible row", 10, Insert, 4, 10, {0, 3, 6, 9, 100}},
        {"insert at the end, records still untested", 5, Insert, 2, 5, {0, 3, 100, 6, 9}},
        {"insert before untested records", 5, Insert, 1, 3, {0, 100, 3, 6, 9}},
        {"erase the first visible row", 10, Erase, 0, 0, {3, 6, 9}},
        {"erase a visible row between hidden ones", 10, Erase, 2, 6, {0, 3, 9}},
        {"erase the last visible row", 10, Erase, 3, 9, {0, 3, 6}},
        {"erase, records still untested", 5, Erase, 1, 3, {0, 6, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Filtered f(10);
        f.evaluate(c.tested);
        const auto at = [&](size_t raw) { return f.values.begin() + static_cast<std::ptrdiff_t>(raw); };
        if (c.op == Insert) {
            const size_t raw = f.rows.insert(c.row);
            EXPECT_EQ(raw, c.raw);
            f.values.insert(at(raw), 100);
            EXPECT_EQ(f.rows.evaluated(), c.tested + 1);
        } else {
            const size_t raw = f.rows.erase(c.row);
            EXPECT_EQ(raw, c.raw);
            f.values.erase(at(raw));
            EXPECT_EQ(f.rows.evaluated(), c.tested - 1);
        }
        f.expectConsistent();
        f.evaluate(f.values.size());
        EXPECT_EQ(f.visibleValues(), c.seen);
        EXPECT_EQ(f.tested.size(), 10u) << "every original record tested once, the new one never";
        f.expectConsistent();
    }
}

} // namespace

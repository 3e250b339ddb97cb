#pragma once
// Which of a list of records a filter lets through, and where each one sits.
//
// A raw index is a record's position in the full list, filtered out or not;
// a row is its position among the records that passed. The list itself
// lives elsewhere (a data set's fetched records): this class holds only the
// ascending raw indexes of the visible records and how many of the first raw
// records have been tested, so the caller keeps both in step by doing every
// insert and erase through it.
//
// Records are tested lazily and once, in raw order: evaluate() tests those
// past the last one tested, so a list that grows in batches costs one test
// per record. A record inserted through insert() is visible and counted as
// tested without being tested: it stays seen until clear() starts over.
#include <cstddef>
#include <functional>
#include <vector>

namespace db {

class VisibleRows {
public:
    using Predicate = std::function<bool(size_t raw)>;

    // Nothing tested, nothing visible: for a new list or a changed filter.
    void clear();

    size_t size() const { return visible_.size(); }
    // How many raw records, from the first, have been tested.
    size_t evaluated() const { return evaluated_; }

    // Requires row < size().
    size_t rawIndex(size_t row) const { return visible_[row]; }
    // -1 when the record at raw is filtered out or not tested yet.
    int rowOf(size_t raw) const;

    // Tests the raw records from evaluated() up to rawCount with passes and
    // returns how many became visible. When passes throws, the records
    // tested before stay tested and the failing one is tested again next
    // time.
    size_t evaluate(size_t rawCount, const Predicate& passes);

    // Makes room for a new visible record at row (row == size() appends it
    // after the last tested record) and returns the raw index the caller
    // must insert it at. Every later raw index, tested or not, grows by one.
    size_t insert(size_t row);
    // Removes the visible record at row and returns the raw index the caller
    // must erase. Every later raw index, tested or not, drops by one.
    size_t erase(size_t row);

private:
    std::vector<size_t> visible_; // ascending
    size_t evaluated_ = 0;
};

} // namespace db

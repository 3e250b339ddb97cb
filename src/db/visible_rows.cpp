#include "db/visible_rows.h"

#include <algorithm>

namespace db {

void VisibleRows::clear()
{
    visible_.clear();
    evaluated_ = 0;
}

int VisibleRows::rowOf(size_t raw) const
{
    const auto it = std::lower_bound(visible_.begin(), visible_.end(), raw);
    return (it != visible_.end() && *it == raw) ? static_cast<int>(it - visible_.begin()) : -1;
}

size_t VisibleRows::evaluate(size_t rawCount, const Predicate& passes)
{
    const size_t before = visible_.size();
    while (evaluated_ < rawCount) {
        if (passes(evaluated_))
            visible_.push_back(evaluated_);
        ++evaluated_;
    }
    return visible_.size() - before;
}

size_t VisibleRows::insert(size_t row)
{
    // Before the visible record it precedes, or right after everything
    // tested, so the untested records keep their order behind it.
    const auto at = visible_.begin() + static_cast<std::ptrdiff_t>(row);
    const size_t raw = at != visible_.end() ? *at : evaluated_;
    for (auto it = at; it != visible_.end(); ++it)
        ++*it;
    visible_.insert(at, raw);
    ++evaluated_;
    return raw;
}

size_t VisibleRows::erase(size_t row)
{
    const auto at = visible_.begin() + static_cast<std::ptrdiff_t>(row);
    const size_t raw = *at;
    for (auto it = visible_.erase(at); it != visible_.end(); ++it)
        --*it;
    --evaluated_; // a visible record was tested, so it lay before evaluated_
    return raw;
}

} // namespace db

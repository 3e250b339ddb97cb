/*
 * Keeps named values in a hash, a lower-case index for lookups that ignore case, and the order of
 * first definition; define and clear keep all three in step.
 */
#include "reportengine/definitions.h"

namespace reportengine {

void Definitions::clear()
{
    values_.clear();
    byLowerName_.clear();
    order_.clear();
}

void Definitions::define(const QString& name, const Value& value)
{
    auto at = values_.find(name);
    // Redefining an exact name replaces the value and keeps its place in order_.
    if (at != values_.end()) {
        *at = value;
        return;
    }
    values_.insert(name, value);
    byLowerName_.insert(name.toLower(), name);
    order_.append(name);
}

const Value* Definitions::find(const QString& name, bool caseSensitive) const
{
    const auto at = values_.constFind(name);
    if (at != values_.constEnd())
        return &*at;
    if (caseSensitive)
        return nullptr;
    const auto exact = byLowerName_.constFind(name.toLower());
    // Reached only after an exact miss. When two names differ only in case, the index holds the
    // one defined last.
    return exact == byLowerName_.constEnd() ? nullptr : &*values_.constFind(*exact);
}

} // namespace reportengine

#pragma once
// The data layer's quiet refusals: thrown to stop an operation whose reason
// the user has been told already (or that needs no word). A handler guard
// lets them pass without a message.
namespace db {

struct SilentAbort {
    virtual ~SilentAbort() = default;
};

} // namespace db

#pragma once
// The bridge between the Firebird client and this layer's errors: the master
// interface, and a status wrapper that turns every failed call into db::Error.
#include <firebird/Interface.h>

namespace db {

Firebird::IMaster* fbMaster();
Firebird::IUtil* fbUtil();

// Passed to every Firebird call. A failed call throws db::Error with the
// formatted status text, the SQLCODE and the first gds code; the wrapper is
// cleared before each call, so one instance serves a sequence of calls.
class FbStatus : public Firebird::BaseStatusWrapper<FbStatus> {
public:
    FbStatus();
    ~FbStatus();
    FbStatus(const FbStatus&) = delete;
    FbStatus& operator=(const FbStatus&) = delete;

    static void checkException(FbStatus* status);
};

// Throws db::Error built from a status that holds errors.
[[noreturn]] void throwStatus(Firebird::IStatus* status);

} // namespace db

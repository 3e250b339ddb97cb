#pragma once
// The few pieces every use of the Firebird client here needs: the master
// interface, owners for its objects, and its error text as one line.
#include <firebird/Interface.h>

#include <string>

namespace zerkel {

Firebird::IMaster* fbMaster();
Firebird::IUtil* fbUtil();

// The formatted status, its lines joined into one ("Dynamic SQL Error -
// SQL error code = -104 - ...").
std::string fbErrorText(Firebird::IStatus* status);

// A status of its own, disposed of with its owner.
class FbStatus {
public:
    FbStatus() : status_(fbMaster()->getStatus()) {}
    ~FbStatus() { status_->dispose(); }
    FbStatus(const FbStatus&) = delete;
    FbStatus& operator=(const FbStatus&) = delete;
    Firebird::IStatus* get() const { return status_; }

private:
    Firebird::IStatus* status_;
};

// One owner per interface: the ending call (close, free, commit, detach)
// releases the interface when it succeeds, and the owner is told so with
// disown(); on every other way out the owner calls release().
template <class T>
class FbOwned {
public:
    FbOwned() = default;
    ~FbOwned() { reset(); }
    FbOwned(const FbOwned&) = delete;
    FbOwned& operator=(const FbOwned&) = delete;

    void reset(T* p = nullptr)
    {
        if (p_)
            p_->release();
        p_ = p;
    }
    void disown() { p_ = nullptr; }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

} // namespace zerkel

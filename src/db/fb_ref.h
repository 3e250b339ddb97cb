#pragma once
// One owner per Firebird interface. Each interface has two ways out: the call
// that ends it with success (free, close, commit, detach) releases it, and
// release() on every other path. FbRef does the second on destruction; after
// the first, the caller takes the pointer out with disown().
#include <utility>

namespace db {

template <class T>
class FbRef {
public:
    FbRef() = default;
    explicit FbRef(T* p) : p_(p) {}
    ~FbRef() { reset(); }
    FbRef(const FbRef&) = delete;
    FbRef& operator=(const FbRef&) = delete;
    FbRef(FbRef&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    FbRef& operator=(FbRef&& other) noexcept
    {
        if (this != &other)
            reset(std::exchange(other.p_, nullptr));
        return *this;
    }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

    void reset(T* p = nullptr)
    {
        if (p_)
            p_->release();
        p_ = p;
    }
    // The interface was released by a successful ending call.
    T* disown() { return std::exchange(p_, nullptr); }

private:
    T* p_ = nullptr;
};

} // namespace db

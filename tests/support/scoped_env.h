#pragma once
#include <QByteArray>

namespace test_support {

// Sets an environment variable for the life of the object, or removes it
// when value is null (QByteArray()), and puts the previous state (value or
// absence) back afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    QByteArray name_;
    QByteArray previous_;
    bool hadValue_;
};

} // namespace test_support

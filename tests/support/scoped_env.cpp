/*
 * Records whether the variable was set, and its value, before changing it. The destructor can
 * therefore tell an empty value from absence and restore either one.
 */
#include "support/scoped_env.h"

#include <QtGlobal>

namespace test_support {

ScopedEnv::ScopedEnv(const char* name, const QByteArray& value)
    : name_(name), previous_(qgetenv(name)), hadValue_(qEnvironmentVariableIsSet(name))
{
    if (value.isNull())
        qunsetenv(name);
    else
        qputenv(name, value);
}

ScopedEnv::~ScopedEnv()
{
    if (hadValue_)
        qputenv(name_.constData(), previous_);
    else
        qunsetenv(name_.constData());
}

} // namespace test_support

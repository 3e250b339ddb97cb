#include "db/error.h"

#include <ibase.h>

namespace db {

Error::Error(const QString& message, int sqlCode, long gdsCode)
    : std::runtime_error(message.toStdString())
    , sqlCode_(sqlCode)
    , gdsCode_(gdsCode)
{
}

bool Error::isLockConflict() const
{
    switch (gdsCode_) {
    case isc_lock_conflict:
    case isc_deadlock:
    case isc_update_conflict:
    case isc_lock_timeout:
        return true;
    default:
        return false;
    }
}

} // namespace db

/*
 * Builds the data layer's error from a message and the engine's codes, and tells a lock conflict
 * from either the main gds code or any status entry.
 */
#include "db/error.h"

#include <ibase.h>

namespace db {

Error::Error(const QString& message, int sqlCode, long gdsCode, QList<StatusEntry> status)
    : std::runtime_error(message.toStdString())
    , sqlCode_(sqlCode)
    , gdsCode_(gdsCode)
    , status_(std::move(status))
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
        break;
    }
    for (const StatusEntry& entry : status_) {
        // isc_deadlock counts only as the main code; the entries are searched for the other three
        // codes alone.
        if (entry.code == isc_lock_conflict || entry.code == isc_update_conflict || entry.code == isc_lock_timeout)
            return true;
    }
    return false;
}

} // namespace db

/*
 * Turns the Firebird client's status into db::Error. The master and util interfaces are fetched
 * once and shared. Each FbStatus wraps a fresh status that it disposes of on destruction. When a
 * call fails, checkException throws through throwStatus, which formats the engine's text and
 * parses the raw vector into StatusEntry records. That lets userReason find the cause from codes
 * rather than from text.
 */
#include "db/fb_status.h"

#include "db/error.h"

#include <QByteArray>

namespace db {

namespace {

// The codes of a status vector with their arguments, so that the failure can
// be told from its codes instead of from the engine's English text.
QList<StatusEntry> statusEntries(const intptr_t* vector)
{
    QList<StatusEntry> entries;
    // Returns the last entry, creating one when an argument arrives before any code, so such an
    // argument is kept rather than dropped.
    auto current = [&]() -> StatusEntry& {
        if (entries.isEmpty())
            entries.append(StatusEntry{});
        return entries.last();
    };
    // The vector is a run of kind/value pairs ended by isc_arg_end; isc_arg_cstring alone takes
    // two values, its length and then its pointer.
    for (const intptr_t* p = vector; *p != isc_arg_end;) {
        const intptr_t kind = *p++;
        switch (kind) {
        case isc_arg_gds:
        case isc_arg_warning:
            entries.append(StatusEntry{static_cast<long>(*p++), {}, {}});
            break;
        case isc_arg_cstring: {
            const auto length = static_cast<qsizetype>(*p++);
            current().strings << QString::fromUtf8(reinterpret_cast<const char*>(*p++), length);
            break;
        }
        case isc_arg_string:
        case isc_arg_interpreted:
        case isc_arg_sql_state:
            current().strings << QString::fromUtf8(reinterpret_cast<const char*>(*p++));
            break;
        case isc_arg_number:
            current().numbers << static_cast<long>(*p++);
            break;
        case isc_arg_unix:
        case isc_arg_win32:
            current().systemError = static_cast<long>(*p++);
            break;
        default:
            // Unknown kinds are taken to carry one value, which is skipped so the walk stays
            // aligned with the pairs.
            ++p; // an argument of a kind this layer does not read
            break;
        }
    }
    return entries;
}

} // namespace

Firebird::IMaster* fbMaster()
{
    // A function-local static, so the master interface is fetched on the first call and every
    // later call returns that same pointer.
    static Firebird::IMaster* master = Firebird::fb_get_master_interface();
    return master;
}

Firebird::IUtil* fbUtil()
{
    static Firebird::IUtil* util = fbMaster()->getUtilInterface();
    return util;
}

FbStatus::FbStatus()
    : BaseStatusWrapper(fbMaster()->getStatus())
{
}

FbStatus::~FbStatus()
{
    status->dispose();
}

void FbStatus::checkException(FbStatus* status)
{
    // Throws only when the wrapper has been used (dirty) and its state holds errors; warnings
    // alone let the call go on.
    if (status->dirty && (status->getState() & Firebird::IStatus::STATE_ERRORS))
        throwStatus(status->status);
}

void throwStatus(Firebird::IStatus* status)
{
    QByteArray text(2048, '\0');
    const unsigned length = fbUtil()->formatStatus(text.data(), text.size(), status);
    // The reported length can exceed the buffer, so it is clamped to the 2048 bytes allocated;
    // trailing newlines and NULs are then stripped.
    text.truncate(static_cast<int>(qMin<unsigned>(length, text.size())));
    while (text.endsWith('\n') || text.endsWith('\0'))
        text.chop(1);

    const intptr_t* errors = status->getErrors();
    // The gds code is read only when the vector starts with isc_arg_gds; otherwise it stays 0, as
    // for this layer's own errors.
    const long gdsCode = (errors[0] == isc_arg_gds) ? static_cast<long>(errors[1]) : 0;
    const int sqlCode = static_cast<int>(isc_sqlcode(errors));
    throw Error(QString::fromUtf8(text), sqlCode, gdsCode, statusEntries(errors));
}

} // namespace db

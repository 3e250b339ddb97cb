#include "db/fb_status.h"

#include "db/error.h"

#include <QByteArray>

namespace db {

Firebird::IMaster* fbMaster()
{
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
    if (status->dirty && (status->getState() & Firebird::IStatus::STATE_ERRORS))
        throwStatus(status->status);
}

void throwStatus(Firebird::IStatus* status)
{
    QByteArray text(2048, '\0');
    const unsigned length = fbUtil()->formatStatus(text.data(), text.size(), status);
    text.truncate(static_cast<int>(qMin<unsigned>(length, text.size())));
    while (text.endsWith('\n') || text.endsWith('\0'))
        text.chop(1);

    const intptr_t* errors = status->getErrors();
    const long gdsCode = (errors[0] == isc_arg_gds) ? static_cast<long>(errors[1]) : 0;
    const int sqlCode = static_cast<int>(isc_sqlcode(errors));
    throw Error(QString::fromUtf8(text), sqlCode, gdsCode);
}

} // namespace db

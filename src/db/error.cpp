#include "db/error.h"

namespace db {

Error::Error(const QString& message, int sqlCode, long gdsCode)
    : std::runtime_error(message.toStdString())
    , sqlCode_(sqlCode)
    , gdsCode_(gdsCode)
{
}

} // namespace db

#pragma once
// Thrown by a data set's doPost to drop the posted record without an error:
// the edit or insert is undone quietly, as if it had never started.
#include "db/silent_abort.h"

namespace db {

struct RecordDropped : SilentAbort {};

} // namespace db

#pragma once
// Thrown by a beforeEdit handler to refuse an edit without an error (the
// handler has told the user why already): DataSet::edit returns false and
// the data set stays browsing.
#include "db/silent_abort.h"

namespace db {

struct EditAborted : SilentAbort {};

} // namespace db

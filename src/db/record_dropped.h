#pragma once
// Thrown by a data set's doPost to drop the posted record without an error:
// the edit or insert is undone quietly, as if it had never started.
namespace db {

struct RecordDropped {};

} // namespace db

#pragma once
// Thrown by a beforeEdit handler to refuse an edit without an error (the
// handler has told the user why already): DataSet::edit returns false and
// the data set stays browsing.
namespace db {

struct EditAborted {};

} // namespace db

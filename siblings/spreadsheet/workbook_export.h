#pragma once
#include "source.h"
#include "workbook_writer.h"

#include <cstddef>

namespace zerkel {

// Writes every record of the source into the workbook, one row each in the
// source's order, on sheets "Foglio1", "Foglio2", ... that each begin with
// the field names; a sheet that is full continues on the next one. An
// answer without records still makes one sheet with its titles. Returns the
// number of records written. Throws ExportError.
std::size_t exportRows(RowSource& source, WorkbookWriter& writer);

} // namespace zerkel

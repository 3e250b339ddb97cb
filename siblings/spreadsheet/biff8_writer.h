#pragma once
#include "workbook_writer.h"

#include <memory>
#include <string>

namespace zerkel {

// A .xls workbook (BIFF8 in a Compound File) of our own making. Sheets and
// their texts are spooled to scratch files in scratchFolder as they come,
// so memory stays flat; finish() assembles the file at path. `reportPath` is
// the name messages give it. Throws ExportError.
std::unique_ptr<WorkbookWriter> makeBiff8Writer(const std::string& path, const std::string& scratchFolder,
                                                const std::string& reportPath);

} // namespace zerkel

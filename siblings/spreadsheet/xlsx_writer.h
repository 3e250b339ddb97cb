#pragma once
#include "workbook_writer.h"

#include <memory>
#include <string>

namespace zerkel {

// A .xlsx workbook through libxlsxwriter in its constant-memory mode: each
// row goes to a scratch file in scratchFolder as soon as the next one
// starts, texts inline. The file is written at path by finish(); `reportPath`
// is the name messages give it. Throws ExportError.
std::unique_ptr<WorkbookWriter> makeXlsxWriter(const std::string& path, const std::string& scratchFolder,
                                               const std::string& reportPath);

} // namespace zerkel

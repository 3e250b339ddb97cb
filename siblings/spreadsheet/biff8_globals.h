#pragma once
// The opening part of a BIFF8 workbook's globals substream: everything up to
// the shared string table (fonts, number formats, cell formats, style, the
// sheet list). Its size does not depend on the sheets' positions, so it can
// be measured first and written with them afterwards.
#include "biff8_records.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zerkel::biff8 {

struct SheetEntry {
    std::string name;
    // Where the sheet's BOF record is in the workbook stream.
    std::uint32_t position = 0;
};

Bytes globalsHead(const std::vector<SheetEntry>& sheets);

} // namespace zerkel::biff8

#pragma once
// One worksheet substream of a BIFF8 workbook, written record by record to
// the spool that collects the sheets; texts go to the shared string table.
#include "biff8_sst.h"
#include "cell.h"
#include "spool_file.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zerkel::biff8 {

class SheetStream {
public:
    // Writes the sheet's opening records (its column widths among them) and
    // its title row at the end of `spool`. The first sheet is the one
    // selected when the workbook opens.
    SheetStream(SpoolFile& spool, SharedStrings& strings, bool first, const std::vector<std::string>& titles,
                const std::vector<double>& widths);

    void writeRow(const std::vector<Cell>& row);
    // Writes the closing records and the sheet's final dimensions.
    void end();

    // Where the sheet starts in the spool.
    std::uint64_t start() const { return start_; }

private:
    void writeCell(std::uint16_t column, const Cell& cell);
    void writeRecord(std::uint16_t id);

    SpoolFile& spool_;
    SharedStrings& strings_;
    bool first_;
    std::uint64_t start_;
    std::uint64_t dimensionsAt_ = 0;
    std::uint16_t columns_;
    std::uint32_t rows_ = 0;
    Bytes data_;
    Bytes record_;
};

} // namespace zerkel::biff8

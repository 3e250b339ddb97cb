#pragma once
// What the export needs from a workbook format: sheets of rows written in
// order, each sheet opened with its title row, the file made at the end.
#include "cell.h"

#include <cstddef>
#include <string>
#include <vector>

namespace zerkel {

class WorkbookWriter {
public:
    virtual ~WorkbookWriter() = default;

    // Rows one sheet holds, its title row included.
    virtual std::size_t rowsPerSheet() const = 0;

    // Starts the next sheet (ending the one before) and writes its title
    // row in bold; widths are in characters, one per title. Throws
    // ExportError.
    virtual void beginSheet(const std::string& name, const std::vector<std::string>& titles,
                            const std::vector<double>& widths) = 0;

    // The next row of the current sheet, one cell per title. Throws
    // ExportError.
    virtual void writeRow(const std::vector<Cell>& row) = 0;

    // Writes the workbook to its file. Throws ExportError; nothing written
    // before this is a usable file.
    virtual void finish() = 0;
};

} // namespace zerkel

/*
 * Streams a RowSource into a WorkbookWriter. It first holds up to kMeasuredRows rows so
 * columnWidths can size each column from the titles and those rows, then opens the first sheet,
 * writes the held rows and streams the rest, opening another sheet whenever the current one is
 * full.
 */
#include "workbook_export.h"

#include "column_widths.h"

#include <string>

namespace zerkel {

namespace {

// The rows the column widths are measured on, held before the first sheet
// begins.
constexpr std::size_t kMeasuredRows = 200;

} // namespace

std::size_t exportRows(RowSource& source, WorkbookWriter& writer)
{
    const std::vector<std::string>& titles = source.fieldNames();
    std::vector<std::vector<Cell>> firstRows;
    std::vector<Cell> row;
    bool more = true;
    // more stays false once next() finds no row, so a source shorter than kMeasuredRows is not
    // asked again after its end.
    while (firstRows.size() < kMeasuredRows && (more = source.next(row)))
        firstRows.push_back(row);
    const std::vector<double> widths = columnWidths(titles, firstRows);

    // One row of every sheet holds the titles. With 4 rows per sheet, 3 records fill Foglio1 and
    // the 4th opens Foglio2.
    const std::size_t rowsPerSheet = writer.rowsPerSheet() - 1;
    std::size_t written = 0;
    int sheets = 0;
    const auto write = [&](const std::vector<Cell>& cells) {
        if (written % rowsPerSheet == 0 && written > 0)
            writer.beginSheet("Foglio" + std::to_string(++sheets), titles, widths);
        writer.writeRow(cells);
        ++written;
    };
    // Opened before any record, so an empty answer still gives a sheet with its titles.
    writer.beginSheet("Foglio" + std::to_string(++sheets), titles, widths);
    for (const auto& cells : firstRows)
        write(cells);
    // The held rows are released before streaming the rest.
    firstRows.clear();
    firstRows.shrink_to_fit();
    while (more && source.next(row))
        write(row);
    return written;
}

} // namespace zerkel

/*
 * Writes one worksheet substream into the shared sheets spool. The constructor emits the BOF, one
 * COLINFO per width, a placeholder DIMENSIONS record and the titles as LABELSST cells on row 0.
 * writeRow then adds one record per non-empty cell, and end() appends WINDOW2 and EOF and
 * overwrites the placeholder. Each record body is built in data_ and framed by writeRecord into
 * record_ before it is written at the spool's end. Text cells store only an index returned by the
 * shared string table, so the table grows along with every sheet.
 */
#include "biff8_sheet.h"

#include <cmath>

namespace zerkel::biff8 {

namespace {

constexpr std::uint16_t kSheetBof = 0x0010;
// Column widths count 1/256 of a character.
constexpr double kWidthUnit = 256;

// Clears data and writes the DIMENSIONS body with first row and first column 0, the row count as
// the row past the last, and the column count. For 3 rows and 4 columns it writes 3 and 4. The
// body always has the same length, so end() can overwrite the placeholder in place.
void dimensionsData(Bytes& data, std::uint32_t rows, std::uint16_t columns)
{
    data.clear();
    data.u32(0).u32(rows).u16(0).u16(columns).u16(0);
}

} // namespace

SheetStream::SheetStream(SpoolFile& spool, SharedStrings& strings, bool first, const std::vector<std::string>& titles,
                         const std::vector<double>& widths)
    : spool_(spool), strings_(strings), first_(first), start_(spool.size()),
      columns_(static_cast<std::uint16_t>(titles.size()))
{
    data_.clear();
    // start_ was taken before this record, so start() points at the BOF that opens the substream.
    data_.u16(0x0600).u16(kSheetBof).u16(0x0DBB).u16(0x07CC).u32(0).u32(6);
    writeRecord(kBof);
    for (std::size_t i = 0; i < widths.size(); ++i) {
        const auto column = static_cast<std::uint16_t>(i);
        data_.clear();
        // Each COLINFO covers a single column, its first and last both i. The width is in 1/256 of
        // a character and rounded, so 12.5 becomes 3200, and columnWidths' cap of 60 gives 15360.
        data_.u16(column).u16(column).u16(static_cast<std::uint16_t>(std::lround(widths[i] * kWidthUnit)));
        data_.u16(kXfGeneral).u16(0).u16(0);
        writeRecord(kColInfo);
    }
    // Rewritten by end(), once the rows are known.
    dimensionsAt_ = spool_.size();
    dimensionsData(data_, 0, columns_);
    writeRecord(kDimensions);

    for (std::size_t i = 0; i < titles.size(); ++i) {
        data_.clear();
        // Titles go on row 0 with the title format, and each one also becomes an entry of the
        // shared table.
        data_.u16(0).u16(static_cast<std::uint16_t>(i)).u16(kXfTitle).u32(strings_.add(titles[i]));
        writeRecord(kLabelSst);
    }
    // Data rows start at 1, below the titles, even when there are no titles; rows_ is the row
    // index writeCell uses.
    rows_ = 1;
}

void SheetStream::writeRow(const std::vector<Cell>& row)
{
    // Cell i of the row goes to column i, and cells past the row's size write nothing. rows_
    // advances even for an all-empty row, which leaves a blank line.
    for (std::size_t i = 0; i < row.size(); ++i)
        writeCell(static_cast<std::uint16_t>(i), row[i]);
    ++rows_;
}

void SheetStream::writeCell(std::uint16_t column, const Cell& cell)
{
    // The cell records hold the row in 16 bits.
    const auto row = static_cast<std::uint16_t>(rows_);
    data_.clear();
    switch (cell.kind) {
    case CellKind::Empty:
        return;
    case CellKind::Text:
        // An empty text writes no record and adds no string table entry, so the cell stays blank.
        if (cell.text.empty())
            return;
        data_.u16(row).u16(column).u16(kXfGeneral).u32(strings_.add(cell.text));
        writeRecord(kLabelSst);
        return;
    case CellKind::Boolean:
        data_.u16(row).u16(column).u16(kXfGeneral).u8(cell.number != 0 ? 1 : 0).u8(0);
        writeRecord(kBoolErr);
        return;
    case CellKind::Number:
    case CellKind::Date:
    case CellKind::DateTime:
    case CellKind::Time: {
        // Numbers, dates and times are all NUMBER records holding the serial; only the format
        // index tells the reader how to show it.
        const Xf xf = cell.kind == CellKind::Date       ? kXfDate
                      : cell.kind == CellKind::DateTime ? kXfDateTime
                      : cell.kind == CellKind::Time     ? kXfTime
                                                        : kXfGeneral;
        data_.u16(row).u16(column).u16(xf).f64(cell.number);
        writeRecord(kNumber);
        return;
    }
    }
}

void SheetStream::end()
{
    // Grid lines, row and column headings, zeros shown, outline symbols;
    // the first sheet also selected and active.
    constexpr std::uint16_t kShown = 0x00B6;
    constexpr std::uint16_t kSelectedActive = 0x0600;
    data_.clear();
    // Only a sheet built with first set gets the selected and active bits.
    data_.u16(first_ ? kShown | kSelectedActive : kShown).u16(0).u16(0).u32(0x40).u16(0).u16(0).u32(0);
    writeRecord(kWindow2);
    data_.clear();
    // EOF has an empty body, hence the clear just above.
    writeRecord(kEof);

    // The rebuilt DIMENSIONS record has the placeholder's length, so writeAt replaces it without
    // moving any later record.
    Bytes dimensions;
    dimensionsData(data_, rows_, columns_);
    appendRecord(dimensions, kDimensions, data_);
    spool_.writeAt(dimensionsAt_, dimensions.data(), dimensions.size());
}

void SheetStream::writeRecord(std::uint16_t id)
{
    // record_ is reused for every record, so writing a cell does not allocate a new buffer each
    // time.
    record_.clear();
    appendRecord(record_, id, data_);
    spool_.write(record_.data(), record_.size());
}

} // namespace zerkel::biff8

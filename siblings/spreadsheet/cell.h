#pragma once
// One value of an answer as a workbook holds it. Sources fill cells in place
// row after row, so a row's texts keep their buffers between records.
#include <cstddef>
#include <string>
#include <string_view>

namespace zerkel {

// The most characters (UTF-16 units) a spreadsheet cell holds.
inline constexpr std::size_t kMaxCellText = 32767;

enum class CellKind : unsigned char { Empty, Number, Text, Boolean, Date, DateTime, Time };

struct Cell {
    CellKind kind = CellKind::Empty;
    // The number; for dates and times their serial number in the 1900 date
    // system the workbooks declare; 1 or 0 for a boolean.
    double number = 0;
    // Text cells only: well-formed UTF-8, at most kMaxCellText units.
    std::string text;

    void setEmpty() { kind = CellKind::Empty; }
    // Not a finite number (nothing a cell can show) leaves the cell empty.
    void setNumber(double value);
    void setBoolean(bool value);
    // Any bytes: made well formed and cut to the cell limit.
    void setText(std::string_view value);
    // Calendar values. A date before 1900, which the date system cannot
    // hold, becomes the text the format would have shown.
    void setDate(int year, int month, int day);
    void setDateTime(int year, int month, int day, double secondsOfDay);
    void setTime(double secondsOfDay);
};

} // namespace zerkel

/*
 * Measures each column as the longest of its title and its cells as they show by default. Texts
 * count by their longest line, booleans, dates and times have fixed lengths, and numbers are
 * printed with up to 11 significant digits. The result gets a margin and is clamped to 8–60
 * characters.
 */
#include "column_widths.h"

#include "unicode_text.h"

#include <algorithm>
#include <cstdio>

namespace zerkel {

namespace {

constexpr double kNarrowest = 8;
constexpr double kWidest = 60;
// A little room past the longest text, which a bold title needs too.
constexpr double kMargin = 2;

// Characters of the cell as the workbook shows it by default.
std::size_t shownLength(const Cell& cell)
{
    switch (cell.kind) {
    case CellKind::Empty: return 0;
    case CellKind::Text: return longestLineLength(cell.text);
    case CellKind::Boolean: return 5;
    case CellKind::Date: return 10;
    case CellKind::DateTime: return 19;
    case CellKind::Time: return 8;
    case CellKind::Number: {
        char text[32];
        // For example 0.7 prints as "0.7" (3) and 1e20 as "1e+20" (5).
        const int length = std::snprintf(text, sizeof text, "%.11g", cell.number);
        return length > 0 ? static_cast<std::size_t>(length) : 0;
    }
    }
    return 0;
}

} // namespace

std::vector<double> columnWidths(const std::vector<std::string>& titles, const std::vector<std::vector<Cell>>& rows)
{
    std::vector<std::size_t> longest(titles.size());
    for (std::size_t i = 0; i < titles.size(); ++i)
        longest[i] = longestLineLength(titles[i]);
    for (const auto& row : rows) {
        // Cells past the titles' count are ignored, and a short row leaves the later columns as
        // they were.
        for (std::size_t i = 0; i < row.size() && i < longest.size(); ++i)
            longest[i] = std::max(longest[i], shownLength(row[i]));
    }
    std::vector<double> widths;
    widths.reserve(longest.size());
    for (std::size_t length : longest)
        widths.push_back(std::clamp(static_cast<double>(length) + kMargin, kNarrowest, kWidest));
    return widths;
}

} // namespace zerkel

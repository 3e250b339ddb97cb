/*
 * Groups line rows under their page number in a std::map, which yields pages in ascending number.
 */
#include "printengine/text_pages.h"

#include <algorithm>
#include <map>
#include <utility>

namespace printengine {

std::vector<TextPage> gatherTextPages(const std::vector<QVariantList>& pageRows,
                                      const std::vector<QVariantList>& lineRows)
{
    std::map<int, std::vector<std::pair<double, QString>>> byPage;
    for (const QVariantList& row : pageRows)
        byPage[row.value(0).toInt()];
    for (const QVariantList& row : lineRows)
        byPage[row.value(0).toInt()].emplace_back(row.value(1).toDouble(), row.value(2).toString());

    std::vector<TextPage> pages;
    pages.reserve(byPage.size());
    for (auto& [number, lines] : byPage) {
        // stable_sort keeps table order for lines with equal numbers.
        std::stable_sort(lines.begin(), lines.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        TextPage page;
        page.number = number;
        for (auto& line : lines)
            page.lines << std::move(line.second);
        pages.push_back(std::move(page));
    }
    return pages;
}

} // namespace printengine

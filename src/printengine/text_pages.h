#pragma once
// The pages of a text report, gathered from its page and line tables.
#include <QStringList>
#include <QVariantList>
#include <vector>

namespace printengine {

struct TextPage {
    int number = 0;
    QStringList lines;
};

// pageRows are (page number); lineRows are (page number, line number,
// text). Pages come in page number order, each with its lines in line
// number order (equal numbers keep table order). A page named only by
// lines is shown too, so no line is lost; a page without lines is empty.
std::vector<TextPage> gatherTextPages(const std::vector<QVariantList>& pageRows,
                                      const std::vector<QVariantList>& lineRows);

} // namespace printengine

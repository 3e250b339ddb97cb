#pragma once
#include "cell.h"

#include <string>
#include <vector>

namespace zerkel {

// Column widths in characters, fit to the title and to the first rows of
// the answer (the rest of it is not known yet when a sheet begins): about
// the widest of them, never narrower than 8 nor wider than 60.
std::vector<double> columnWidths(const std::vector<std::string>& titles, const std::vector<std::vector<Cell>>& rows);

} // namespace zerkel

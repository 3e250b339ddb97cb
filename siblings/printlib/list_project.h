#pragma once
// The project file of the list this library makes up (list_plan.h), in
// the report engine's format (reportengine/report_layout.h): the title on
// top of every page, the list with a header line of the fields' labels,
// and "Pagina n° N" at the bottom right. Numbers are right-aligned, floats
// grouped with two decimals, texts wrap within their column.
//
// It reads the variable Titolo and the fields by their engine names; its
// data line prints only while the field TipoRiga is "DETTAGLI".
#include "list_plan.h"

#include <QByteArray>

namespace printlib {

// The file's bytes, UTF-8.
QByteArray listProject(const ListPlan& plan);

} // namespace printlib

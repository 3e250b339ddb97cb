#pragma once
// The pies of a pie template, one per series (see chart_builder.h).
#include "printengine/chart_builder.h"

namespace printengine {

// Adds the pies to built.chart and fills built's pie parts; caption heads
// the legend of the categories; proportional sizes pies by their totals.
void buildPieChart(BuiltChart& built, const ChartData& data, bool proportional, const QString& caption);

} // namespace printengine

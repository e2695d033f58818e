#pragma once
// The summary a person reads at the end of a run, or from a results file
// with --explain: a row per block, then the ceilings, then what went wrong,
// every mark beside the figure it concerns, in at most 100 columns.
#include <string>

#include "analysis.h"

constexpr std::size_t summary_columns = 100;

// From the results file (for its context) and its analysis.
std::string summary(const Json& results, const Json& analysis);

// A time in the unit that gives it 4 significant digits: "1.403 ms".
std::string seconds_text(double seconds);

#pragma once
// The summary a person reads at the end of a run, or from a results file
// with --explain: a row per block, then the ceilings, then what went wrong,
// every mark beside the figure it concerns, in at most 100 columns.
#include <string>

#include "analyse/analysis.h"

// From the results file (for its context) and its analysis, each ceiling in
// the words of its row of `probes`.
std::string summary(const Json& results, const Json& analysis,
                    const std::vector<CeilingProbe>& probes = ceiling_probes());

#pragma once
// The analysis of a results file: every figure that the lab derives from its
// measurements, computed after the run from the file alone, so that any file
// (this run's, an older one's, another machine's) is explained the same way.
// Bounds come from the fastest repetition of this file's ceilings: a ceiling
// is what the core can do, and a disturbance only ever slows a probe down.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "model/ceiling_probes.h"

using Json = nlohmann::ordered_json;

// The version of the model, in the analysis as "model".
extern const char analysis_model[];

struct Analysis {
  Json figures;  // the "analysis" object of the results file
  // The ceilings that figures in the file need and the file lacks, by name.
  std::vector<std::string> missing_ceilings;
};

// The analysis of a lab results file (Google Benchmark's layout, with the
// lab's context and counters), with the ceiling probes of `probes`.
Analysis analyse(const Json& results, const std::vector<CeilingProbe>& probes = ceiling_probes());

#pragma once
// The analysis of a results file: every figure that the lab derives from its
// measurements, computed after the run from the file alone, so that any file
// (this run's, an older one's, another machine's) is explained the same way.
// Bounds come from the fastest repetition of this file's ceilings: a ceiling
// is what the core can do, and a disturbance only ever slows a probe down.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using Json = nlohmann::ordered_json;

// The version of the model, in the analysis as "model".
extern const char analysis_model[];

// A fraction of a bound above this is a model error: the bound did not hold.
constexpr double above_ceiling_fraction = 1.05;

// A ceiling whose fastest repetition in the first half of the run and in the
// second differ by more than this share has drifted with the machine's state.
constexpr double drift_share = 0.10;

struct Analysis {
  Json analysis;  // the "analysis" object of the results file
  // The ceilings that figures in the file need and the file lacks, by name.
  std::vector<std::string> missing_ceilings;
};

// A benchmark's name from Google Benchmark's run name, without the parts
// that say how it was run: "ceiling/read/L2/min_time:0.050/real_time" is
// "ceiling/read/L2", the same whatever the run's flags.
std::string benchmark_name(const std::string& run_name);

// The analysis of a lab results file (Google Benchmark's layout, with the
// lab's context and counters).
Analysis analyse(const Json& results);

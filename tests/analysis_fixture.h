#pragma once
// The small analysis fixture (fixtures/analysis-small.json) and the edits the
// tests of the analysis and of its summary make to it.
#include <fstream>
#include <stdexcept>
#include <string>

#include "analyse/analysis.h"

inline Json fixture() {
  std::ifstream in(FIXTURES "/analysis-small.json");
  return Json::parse(in);
}

// The first repetition of the benchmark named.
inline Json& entry(Json& results, const std::string& name, int repetition = 0) {
  for (Json& e : results["benchmarks"]) {
    if (e["run_name"] == name + "/real_time" && e["run_type"] == "iteration" && repetition-- == 0) return e;
  }
  throw std::runtime_error("no " + name + " in the fixture");
}

// Two more repetitions of the benchmark alike its fastest: a settled ceiling.
inline void settle(Json& results, const std::string& name) {
  Json fastest = entry(results, name);
  for (const Json& e : results["benchmarks"]) {
    if (e["run_name"] == name + "/real_time" && e["real_time"] < fastest["real_time"]) fastest = e;
  }
  results["benchmarks"].push_back(fastest);
  results["benchmarks"].push_back(fastest);
}

inline void remove(Json& results, const std::string& name) {
  Json& all = results["benchmarks"];
  for (auto it = all.begin(); it != all.end();) {
    it = (*it)["run_name"] == name + "/real_time" ? all.erase(it) : it + 1;
  }
}

inline const Json& block(const Json& analysis, const char* name, const char* kind) { return analysis["blocks"][name][kind]; }

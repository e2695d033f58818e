#pragma once
// A results file's measurements, as the analysis reads them: each
// benchmark's repetitions (or, where the file holds only aggregates, its
// median), the order of their names, and the caches the probes were placed by.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "analyse/analysis.h"
#include "model/cache_levels.h"

// One measured repetition of a benchmark: its time per iteration and its counters.
struct Repetition {
  double seconds;
  const Json* entry;
  double counter(const char* name, double otherwise = 0.0) const;
  bool disturbed() const;
};

// A benchmark's repetitions in the file's order, or its median alone.
struct Measured {
  std::vector<Repetition> repetitions;
  std::optional<Repetition> median;

  const Repetition& fastest() const;
  double median_s() const;
  // The coefficient of variation of the repetitions' times; 0 for fewer than two.
  double spread() const;
  // Enough repetitions, and the fastest confirmed by the next: a ceiling
  // that can tell a model error from noise.
  bool settled() const;
};

struct Measurements {
  std::vector<std::string> order;  // the names in the file's order
  std::map<std::string, Measured> by_name;
  CacheSizes caches;
  // Null where the file did not measure it.
  const Measured* find(const std::string& name) const;
};

// The benchmarks of the file that measured something.
Measurements measurements_of(const Json& results);

// The figures every measured benchmark has: its fastest and median time and its marks.
Json timing(const Measured& measured);

// A member of an object, or null where it has none; a string member, or "".
const Json& member(const Json& object, const char* key);
std::string text_of(const Json& object, const char* key);

// A member added at the end of an object whose keys are known to be new:
// ordered_json's own insertion looks through every key, quadratic in all.
void append(Json& object, const std::string& key, Json value);

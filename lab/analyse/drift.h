#pragma once
// Whether the ceilings moved within the run: each ceiling's fastest
// repetition in the first half of the run against that in the second, where
// every repetition says when it started.
#include <set>
#include <string>
#include <vector>

#include "measurements.h"

// The "drift" object; the ceilings that drifted beyond drift_share go into `drifted`.
Json drift(const Measurements& measurements, const std::vector<std::string>& ceilings, bool interleaved,
           std::set<std::string>& drifted);

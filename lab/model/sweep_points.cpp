/*
 * Turns a working set in bytes into a sweep point's facts. The table pairs each family's name with
 * its function, and the lookup returns that row with the bytes to pass to it.
 */
#include "model/sweep_points.h"

#include <cmath>
#include <cstdlib>

#include "model/results_names.h"

namespace {

std::uint32_t elements(std::int64_t bytes, std::int64_t bytes_per_element) {
  return static_cast<std::uint32_t>(bytes / bytes_per_element);
}

SweepPoint dot(std::int64_t bytes) {
  // Each element takes 16 bytes: 4096 bytes give n = 256, below 1024, so the chains overlap.
  const std::uint32_t n = elements(bytes, 16);
  return {n, 2.0 * n, 16.0 * n, 1.0 * n, 1.0 * n, n < overlapping_chains_below};
}

SweepPoint norm(std::int64_t bytes) {
  const std::uint32_t n = elements(bytes, 8);
  return {n, 2.0 * n, 8.0 * n, 1.0 * n, 1.0 * n, n < overlapping_chains_below};
}

SweepPoint kahan(std::int64_t bytes) {
  const std::uint32_t n = elements(bytes, 16);
  return {n, 2.0 * n, 16.0 * n, 4.0 * n, 1.0 * n, n < overlapping_chains_below};
}

// A square matrix whose elements, with x and the result, fill the working set.
SweepPoint matrix_vector(std::int64_t bytes) {
  // The root is rounded down: 65536 bytes are 8192 doubles, so n is 90.
  const auto n = static_cast<std::uint32_t>(std::sqrt(static_cast<double>(bytes) / 8.0));
  const double elements = 1.0 * n * n;
  return {n, 2.0 * elements, 8.0 * (elements + 2.0 * n), elements, elements, n < overlapping_chains_below};
}

}  // namespace

const std::vector<SweepFamily>& sweep_families() {
  const auto family = [](const char* block, SweepPoint (*at)(std::int64_t)) {
    return SweepFamily{prefix::sweep + std::string(block), block, at};
  };
  // Built once and kept, so pointers to its rows stay valid after the lookup returns.
  static const std::vector<SweepFamily> families = {family("A", dot), family("5A", norm), family("5B", kahan),
                                                    family("B", matrix_vector)};
  return families;
}

const SweepFamily* sweep_family_of(const std::string& benchmark, std::int64_t& working_set_bytes) {
  for (const SweepFamily& family : sweep_families()) {
    // The slash stops a longer family name from matching.
    const std::string prefix = family.name + "/";
    if (benchmark.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string size = benchmark.substr(prefix.size());
    char* end = nullptr;
    working_set_bytes = std::strtoll(size.c_str(), &end, 10);
    // The bytes are already written here: "sweep/B/64x" returns null but leaves 64, so use them
    // only with a non-null result.
    if (size.empty() || *end != '\0' || working_set_bytes <= 0) return nullptr;
    return &family;
  }
  return nullptr;
}

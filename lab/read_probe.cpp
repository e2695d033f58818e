// Built for this machine's widest vectors: a read-bandwidth ceiling should not
// be limited by the width of the loads.
#include <cstring>

#include "probes.h"

namespace {
using Lanes = std::uint64_t __attribute__((vector_size(32)));
constexpr std::size_t words_per_lanes = sizeof(Lanes) / sizeof(std::uint64_t);
}  // namespace

std::uint64_t read_all(const std::uint64_t* words, std::size_t count) {
  Lanes sum[8] = {};
  const std::size_t block = 8 * words_per_lanes;
  std::size_t i = 0;
  for (; i + block <= count; i += block) {
    for (int k = 0; k < 8; ++k) {
      Lanes loaded;
      std::memcpy(&loaded, words + i + static_cast<std::size_t>(k) * words_per_lanes, sizeof loaded);
      sum[k] += loaded;
    }
  }
  std::uint64_t total = 0;
  for (; i < count; ++i) total += words[i];
  for (const Lanes& lanes : sum) {
    for (std::size_t w = 0; w < words_per_lanes; ++w) total += lanes[w];
  }
  return total;
}

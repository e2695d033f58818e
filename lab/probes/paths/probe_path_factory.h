#pragma once
// The probes of one instruction set from its vector type, its named chain
// and stream counts and its fused multiply-add, for the unit built for it.
#include <type_traits>

#include "probe_loops.h"

namespace {

// Counts is a struct of the form of Avx512Counts in avx512f.cpp. The path
// runs where runs_here says so. Fused, where the unit has a fused
// multiply-add, is a struct whose static apply(s, a, b) is it (void where
// there is none); it runs where fused_runs_here says so.
template <class Vec, class Counts, class Fused = void>
constexpr ProbePath make_probe_path(const char* name, bool (*runs_here)(), bool (*fused_runs_here)() = nullptr) {
  constexpr const std::size_t* chains = Counts::mul_add_chains;
  constexpr std::size_t fused_chains = Counts::fused_chains;
  constexpr bool has_fused = !std::is_void_v<Fused>;
  double (*fused)(double, double, std::uint64_t) = nullptr;
  if constexpr (has_fused) fused = vector_fused_mul_add<Vec, fused_chains, Fused>;
  return {name,
          runs_here,
          lanes<Vec>,
          {chains[0], chains[1], chains[2], chains[3]},
          {vector_mul_add<Vec, chains[0]>, vector_mul_add<Vec, chains[1]>, vector_mul_add<Vec, chains[2]>,
           vector_mul_add<Vec, chains[3]>},
          fused,
          has_fused ? fused_chains : 0,
          fused_runs_here,
          {Counts::read_streams[0], Counts::read_streams[1], Counts::read_streams[2], Counts::read_streams[3]},
          {read_all<Vec, Counts::read_sums, Counts::read_streams[0]>,
           read_all<Vec, Counts::read_sums, Counts::read_streams[1]>,
           read_all<Vec, Counts::read_sums, Counts::read_streams[2]>,
           read_all<Vec, Counts::read_sums, Counts::read_streams[3]>}};
}

}  // namespace

#pragma once
// The path of one instruction set from its vector type, its named blocking
// factors and its fused multiply-add, for the unit that is built for it.
#include <type_traits>

#include "probe_loops.h"
#include "schedule_loops.h"

namespace {

// Blocking is a struct of the form of Avx512Blocking in avx512f.cpp. The
// path runs where runs_here says so. Fused, where the unit has a fused
// multiply-add, is a struct whose static apply(s, a, b) is it (void where
// there is none); it runs where fused_runs_here says so.
template <class Vec, class Blocking, class Fused = void>
constexpr SchedulePath make_schedule_path(const char* name, bool (*runs_here)(),
                                          bool (*fused_runs_here)() = nullptr) {
  constexpr const std::size_t* chains = Blocking::mul_add_chains;
  constexpr std::size_t fused_chains = Blocking::fused_chains;
  constexpr bool has_fused = !std::is_void_v<Fused>;
  double (*fused)(double, double, std::uint64_t) = nullptr;
  if constexpr (has_fused) fused = vector_fused_mul_add<Vec, fused_chains, Fused>;
  return {name,
          runs_here,
          lanes<Vec>,
          schedule_matrix_vector<Vec, Blocking::matrix_vector_groups, Blocking::matrix_vector_prefetch_ahead>,
          Blocking::matrix_vector_groups * lanes<Vec>,
          schedule_matrix_matrix<Vec, Blocking::tile_rows, Blocking::tile_vectors, Blocking::tile_unrolled,
                                 Blocking::depth_block, Blocking::row_block>,
          Blocking::tile_rows,
          Blocking::tile_vectors * lanes<Vec>,
          Blocking::depth_block,
          Blocking::row_block,
          schedule_horner<Vec, Blocking::horner_vectors, Blocking::horner_points_reread>,
          Blocking::horner_vectors * lanes<Vec>,
          {chains[0], chains[1], chains[2], chains[3]},
          {vector_mul_add<Vec, chains[0]>, vector_mul_add<Vec, chains[1]>, vector_mul_add<Vec, chains[2]>,
           vector_mul_add<Vec, chains[3]>},
          fused,
          has_fused ? fused_chains : 0,
          fused_runs_here,
          {Blocking::read_streams[0], Blocking::read_streams[1], Blocking::read_streams[2],
           Blocking::read_streams[3]},
          {read_all<Vec, Blocking::read_sums, Blocking::read_streams[0]>,
           read_all<Vec, Blocking::read_sums, Blocking::read_streams[1]>,
           read_all<Vec, Blocking::read_sums, Blocking::read_streams[2]>,
           read_all<Vec, Blocking::read_sums, Blocking::read_streams[3]>}};
}

}  // namespace

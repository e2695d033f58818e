#pragma once
// A path made of the kernels, from a unit's vector type and configuration.
#include "axpy.h"
#include "complex_gemm.h"
#include "direct.h"
#include "gemv.h"
#include "triangular_vector.h"
#include "horner.h"
#include "macro.h"
#include "symv.h"
#include "tuning.h"

namespace {

// The register tile of a configuration: its own `Tile` where it brings one
// (a type whose run is of register_tile's form, for tile_rows x
// tile_vectors vectors), else the generic register_tile.
template <class Vec, class Config>
using GenericTileOf = GenericTile<Vec, Config::tile_rows, Config::tile_vectors, Config::tile_steps_a_turn>;
template <class Vec, class Config, class = void>
struct TileOf {
  using type = GenericTileOf<Vec, Config>;
};
template <class Vec, class Config>
struct TileOf<Vec, Config, std::void_t<typename Config::Tile>> {
  using type = typename Config::Tile;
};

// The column groups and row vectors of a configuration's symv block: its
// own symmetric_panel_groups and _vectors where it names them, else none
// (no symv kernel).
template <class Config, class = void>
struct SymmetricPanel {
  static constexpr std::size_t groups = 0, vectors = 0;
};
template <class Config>
struct SymmetricPanel<Config, std::void_t<decltype(Config::symmetric_panel_groups)>> {
  static constexpr std::size_t groups = Config::symmetric_panel_groups, vectors = Config::symmetric_panel_vectors;
};

// The kernels of one element type: those of the vector type Vec, with the
// sizes and blocks that Config (a struct of the form of Avx512Config in
// paths/avx512f.cpp) names.
template <class Vec, class Config>
constexpr plainbits::Kernels<element_of<Vec>> make_kernels() {
  plainbits::Kernels<element_of<Vec>> kernels{};
  kernels.lanes = lanes<Vec>;
  if constexpr (Config::matrix_vector_groups > 0) {  // none: gemv runs no kernel of the path's
    kernels.matrix_vector_rows =
        matrix_vector_rows<Vec, Config::matrix_vector_groups, Config::matrix_vector_prefetch_ahead>;
    kernels.matrix_vector_columns =
        matrix_vector_columns<Vec, Config::column_block_columns, Config::column_block_vectors>;
    // dtrsv's and dtrmv's: [descending][subtracted]
    constexpr std::size_t G = Config::triangular_groups, P = Config::triangular_prefetch_ahead;
    constexpr std::size_t C = Config::column_block_columns, V = Config::column_block_vectors;
    kernels.triangular_rows[0][0] = triangular_rows<Vec, G, P, false, false>;
    kernels.triangular_rows[0][1] = triangular_rows<Vec, G, P, false, true>;
    kernels.triangular_rows[1][0] = triangular_rows<Vec, G, P, true, false>;
    kernels.triangular_rows[1][1] = triangular_rows<Vec, G, P, true, true>;
    kernels.triangular_columns[0][0] = triangular_columns<Vec, C, V, false, false>;
    kernels.triangular_columns[0][1] = triangular_columns<Vec, C, V, false, true>;
    kernels.triangular_columns[1][0] = triangular_columns<Vec, C, V, true, false>;
    kernels.triangular_columns[1][1] = triangular_columns<Vec, C, V, true, true>;
  }
  if constexpr (SymmetricPanel<Config>::groups > 0) {
    kernels.symmetric_panel = symmetric_panel<Vec, SymmetricPanel<Config>::groups, SymmetricPanel<Config>::vectors>;
  }
  kernels.pack_row_block = pack_row_block<Vec, Config::tile_rows>;
  kernels.block_product =
      block_product<Vec, Config::tile_rows, Config::tile_vectors, typename TileOf<Vec, Config>::type,
                    GenericTileOf<Vec, Config>>;
  if constexpr (Config::direct_product) {  // where its tile keeps every sum and pointer in registers
    kernels.direct_product =
        direct_product<Vec, Config::tile_rows, Config::tile_vectors, plainbits::tuning::direct_product_depth>;
  }
  kernels.tile_rows = Config::tile_rows;
  kernels.tile_columns = Config::tile_vectors * lanes<Vec>;
  kernels.default_blocking = {Config::depth_block, Config::column_block, Config::row_block};
  kernels.horner = horner<Vec, Config::horner_vectors, Config::horner_points_reread>;
  kernels.scaled_sum = scaled_sum<Vec, Config::axpy_vectors>;
  kernels.rotation = rotation<Vec, Config::axpy_vectors>;
  return kernels;
}

// The float vector of a width in bytes.
template <std::size_t Bytes>
struct FloatVector;
template <>
struct FloatVector<16> {
  using type = float __attribute__((vector_size(16)));
};
template <>
struct FloatVector<32> {
  using type = float __attribute__((vector_size(32)));
};
template <>
struct FloatVector<64> {
  using type = float __attribute__((vector_size(64)));
};

// A configuration for floats from one for doubles: the same tile, in
// vectors of the same width (twice the lanes), and blocks of the same bytes
// where the caches are not named. No gemv kernels yet: the doubles' groups
// of rows, at twice the lanes, take more registers than there are.
template <class Config>
struct FloatsOf : Config {
  static constexpr std::size_t depth_block = Config::depth_block * 2;
  static constexpr std::size_t column_block = Config::column_block * 2;
  static constexpr std::size_t matrix_vector_groups = 0;
  static constexpr std::size_t symmetric_panel_groups = 0, symmetric_panel_vectors = 0;
};

// A configuration for complex elements of `doubles` doubles' bytes (2:
// ComplexDouble, 1: ComplexFloat), in vectors of the configuration's
// width: a tile of 2 rows by 2 vectors of columns (8 sums, 4 vectors of B,
// 2 broadcasts of A and 2 products: x86-64's 16 registers), and blocks of
// the same bytes as the doubles' where the caches are not named. On the Zen
// 3 guest (AVX) zgemm NN of 1000 took 0.196 s so (four steps of k a turn),
// 0.205 s with 4 rows by 1 vector (twice the broadcasts of A a term), 0.201
// with 3 by 1, 0.210 with 2 by 3 and 0.278 with 1 by 4.
template <class Config, std::size_t doubles>
struct ComplexOf : Config {
  static constexpr std::size_t complex_tile_rows = 2;
  static constexpr std::size_t complex_tile_vectors = 2;
  static constexpr std::size_t complex_depth_block = Config::depth_block / doubles;
  static constexpr std::size_t complex_column_block = Config::column_block / doubles;
  static constexpr std::size_t complex_row_block = Config::row_block / doubles;
};

// A path: its name, how it knows the processor runs it, and its rows of
// kernels for doubles (vectors Vec) and for floats (vectors of the same
// width), and for their complex elements (vectors of their real parts).
template <class Vec, class Config>
constexpr plainbits::Path make_path(const char* name, bool (*runs_here)()) {
  using Floats = typename FloatVector<sizeof(Vec)>::type;
  plainbits::Path path{};
  path.name = name;
  path.runs_here = runs_here;
  path.f64 = make_kernels<Vec, Config>();
  path.f32 = make_kernels<Floats, FloatsOf<Config>>();
  path.c128 = make_complex_kernels<Vec, ComplexOf<Config, 2>>();
  path.c64 = make_complex_kernels<Floats, ComplexOf<Config, 1>>();
  return path;
}

}  // namespace

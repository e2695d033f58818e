#pragma once
// gemm's micro-kernel, the register tile, and the fetch of the next tile's sums.
#include "vectors.h"

namespace {

// gemm, the register tile: Rows x (Vectors * lanes) elements of C in
// registers, each started at +0.0 (`first`) or resumed from its running sum
// in C, and carried on over `depth` values of k as in the plain loop, from
// packed rows of A and packed columns of B; the first `rows` x `columns` of
// them are loaded and stored. A stored T reads back exactly, so a sum
// resumed is the sum continued. A step of k a turn, every fourth fetching a
// line of `ahead` (the A panel that the next tile reads, where it comes from
// further out) into L1; or four steps a turn (Unrolled), as the compiler
// unrolls them, without (written out, they spill). Kept a function
// of its own: the micro-kernel apart from the packing, and one loop to find
// in the disassembly. Its terms are fl(a·b) added (Terms::added), or
// subtracted, or fl(alpha·fl(a·b)) added; the last needs a register more
// than a tile of all of them holds, so it runs a part of the tile's rows at
// a time (First, Count), each part reading the packed B again from L1.
// placement of register_tile: aligned, no-spill
template <class Vec, std::size_t Rows, std::size_t Vectors, std::size_t Unrolled,
          plainbits::Terms Taken = plainbits::Terms::added, std::size_t First = 0, std::size_t Count = Rows>
__attribute__((noinline, flatten)) void register_tile(const element_of<Vec>* a, const element_of<Vec>* b, std::size_t depth,
                                             element_of<Vec>* C, std::size_t ldc, std::size_t tile_rows,
                                             std::size_t columns, bool first, const element_of<Vec>* ahead,
                                             element_of<Vec> alpha = element_of<Vec>{1}) {
  using T = element_of<Vec>;
  constexpr std::size_t Columns = Vectors * lanes<Vec>, line = 64 / sizeof(T);
  // This part's rows of the tile: First .. First + Count - 1 of its Rows.
  if (tile_rows <= First) return;
  const std::size_t rows = tile_rows - First < Count ? tile_rows - First : Count;
  C += First * ldc;
  a += First;
  const bool whole = rows == Count && columns == Columns;  // its vectors loaded and stored as they are
  Vec sum[Count][Vectors];
  if (first) {
    unrolled<Count>([&](std::size_t r) { unrolled<Vectors>([&](std::size_t v) { sum[r][v] = Vec{}; }); });
  } else if (whole) {
    unrolled<Count>([&](std::size_t r) {
      unrolled<Vectors>([&](std::size_t v) { sum[r][v] = load<Vec>(C + r * ldc + v * lanes<Vec>); });
    });
  } else {
    for (std::size_t r = 0; r < Count; ++r) {
      T in[Columns] = {};
      for (std::size_t c = 0; r < rows && c < columns; ++c) in[c] = C[r * ldc + c];
      for (std::size_t v = 0; v < Vectors; ++v) sum[r][v] = load<Vec>(in + v * lanes<Vec>);
    }
  }
  const Vec scale = splat<Vec>(alpha);
  (void)scale;
  const auto step = [&](std::size_t k) __attribute__((always_inline)) {
    Vec bk[Vectors];
    unrolled<Vectors>([&](std::size_t v) { bk[v] = load<Vec>(b + k * Columns + v * lanes<Vec>); });
    unrolled<Count>([&](std::size_t r) {
      const Vec ak = splat<Vec>(a[k * Rows + r]);
      unrolled<Vectors>([&](std::size_t v) {
        if constexpr (Taken == plainbits::Terms::added) {
          sum[r][v] = ak * bk[v] + sum[r][v];
        } else if constexpr (Taken == plainbits::Terms::subtracted) {
          sum[r][v] = sum[r][v] - ak * bk[v];
        } else {
          sum[r][v] = scale * (ak * bk[v]) + sum[r][v];
        }
      });
    });
  };
  std::size_t k = 0;
  if constexpr (Unrolled == 4) {  // the loads and broadcasts of one step overlap the last one's adds
    (void)ahead;
#pragma GCC unroll 4
    for (; k < depth; ++k) step(k);
  } else {
    static_assert(Unrolled == 1, "a step or four a turn");
    for (; k < depth; ++k) {
      if (k % 4 == 0) __builtin_prefetch(ahead + k / 4 * line, 0, 3);
      step(k);
    }
  }
  for (; k < depth; ++k) step(k);
  if (whole) {
    unrolled<Count>([&](std::size_t r) {
      unrolled<Vectors>([&](std::size_t v) { store(C + r * ldc + v * lanes<Vec>, sum[r][v]); });
    });
    return;
  }
  for (std::size_t r = 0; r < rows; ++r) {
    T out[Columns];
    for (std::size_t v = 0; v < Vectors; ++v) store(out + v * lanes<Vec>, sum[r][v]);
    for (std::size_t c = 0; c < columns; ++c) C[r * ldc + c] = out[c];
  }
}

// The generic tile as block_product takes a tile: a type whose run is the
// tile with its terms added, and whose `taken` is the tile for any terms.
template <class Vec, std::size_t Rows, std::size_t Vectors, std::size_t Unrolled>
struct GenericTile {
  using T = element_of<Vec>;
  static void run(const T* a, const T* b, std::size_t depth, T* C, std::size_t ldc, std::size_t rows,
                  std::size_t columns, bool first, const T* ahead) {
    register_tile<Vec, Rows, Vectors, Unrolled>(a, b, depth, C, ldc, rows, columns, first, ahead, T{1});
  }
  template <plainbits::Terms Taken>
  static void taken(const T* a, const T* b, std::size_t depth, T* C, std::size_t ldc, std::size_t rows,
                    std::size_t columns, bool first, const T* ahead, T alpha) {
    if constexpr (Taken == plainbits::Terms::scaled && Rows > 1) {  // its rows in two halves
      constexpr std::size_t Half = (Rows + 1) / 2;
      register_tile<Vec, Rows, Vectors, Unrolled, Taken, 0, Half>(a, b, depth, C, ldc, rows, columns, first, ahead,
                                                                  alpha);
      register_tile<Vec, Rows, Vectors, Unrolled, Taken, Half, Rows - Half>(a, b, depth, C, ldc, rows, columns, first,
                                                                           ahead, alpha);
    } else {
      register_tile<Vec, Rows, Vectors, Unrolled, Taken>(a, b, depth, C, ldc, rows, columns, first, ahead, alpha);
    }
  }
};

// gemm, the next tile's running sums, fetched for writing while this tile
// computes: the tiles run down C's rows, ldc doubles apart, where the
// processor's own prefetcher does not follow.
template <class T>
inline void prefetch_tile(const T* tile, std::size_t ldc, std::size_t rows, std::size_t columns) {
  constexpr std::size_t line = 64 / sizeof(T);
  for (std::size_t r = 0; r < rows; ++r) {
    for (std::size_t c = 0; c < columns; c += line) __builtin_prefetch(tile + r * ldc + c, 1);
    __builtin_prefetch(tile + r * ldc + columns - 1, 1);
  }
}

}  // namespace

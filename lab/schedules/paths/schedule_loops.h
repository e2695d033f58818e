#pragma once
// The schedules' loops, written once over a vector type of the compiler's
// vector extension. One translation unit per instruction set includes this
// and compiles it for its own; the anonymous namespace keeps each unit's
// copies its own.
//
// Every result element keeps the kernel's order: one accumulator started at
// +0.0, then product, rounded, plus accumulator, rounded, in the kernel's
// order. A vector lane or a register of a tile holds one result element, never
// part of a sum, so vectors change which results advance together, not how
// any of them is computed. Packing copies operands into the order the loops
// read them; a copied double is the same double.
#include <cstddef>
#include <cstdint>
#include <utility>

#include "schedules/schedule_path.h"

namespace {

template <class Vec>
constexpr std::size_t lanes = sizeof(Vec) / sizeof(double);

// Every lane holds value, bit for bit (a NaN's payload and -0.0 included):
// one broadcast, where a loop over the lanes becomes one insert per lane.
template <class Vec, std::size_t... Lane>
inline Vec splat(double value, std::index_sequence<Lane...>) {
  return Vec{((void)Lane, value)...};
}

template <class Vec>
inline Vec splat(double value) {
  return splat<Vec>(value, std::make_index_sequence<lanes<Vec>>{});
}

// f(0), f(1), ..., f(Count - 1), in that order, written out by the compiler
// whatever its unrolling heuristics (a pragma on an inner loop also
// unrolls the loop around it in GCC 12).
template <class F, std::size_t... Index>
inline void unrolled(F&& f, std::index_sequence<Index...>) {
  (f(Index), ...);
}

template <std::size_t Count, class F>
inline void unrolled(F&& f) {
  unrolled(f, std::make_index_sequence<Count>{});
}

template <class Vec>
inline Vec load(const double* from) {
  Vec v;
  __builtin_memcpy(&v, from, sizeof v);
  return v;
}

template <class Vec>
inline void store(double* to, const Vec& v) {
  __builtin_memcpy(to, &v, sizeof v);
}

// One stage of a transpose: rows a and b (Block rows apart) swap their
// off-diagonal blocks of Block lanes.
template <std::size_t Lanes, std::size_t Block, std::size_t Lane>
constexpr int low_half_lane() {
  return (Lane & Block) == 0 ? static_cast<int>(Lane) : static_cast<int>(Lanes + Lane - Block);
}

template <std::size_t Lanes, std::size_t Block, std::size_t Lane>
constexpr int high_half_lane() {
  return (Lane & Block) == 0 ? static_cast<int>(Lane + Block) : static_cast<int>(Lanes + Lane);
}

template <class Vec, std::size_t Block, std::size_t... Lane>
inline void swap_blocks(Vec& a, Vec& b, std::index_sequence<Lane...>) {
  constexpr std::size_t Lanes = lanes<Vec>;
  const Vec low = __builtin_shufflevector(a, b, low_half_lane<Lanes, Block, Lane>()...);
  const Vec high = __builtin_shufflevector(a, b, high_half_lane<Lanes, Block, Lane>()...);
  a = low;
  b = high;
}

// v[0 .. lanes-1] as a square block, transposed in registers: lane c of v[r]
// becomes lane r of v[c]. Each stage swaps one bit of the row with the same
// bit of the lane, so the stages may run in any order; those from Block up
// to (not including) Last run here.
template <class Vec, std::size_t Block = 1, std::size_t Last = lanes<Vec>>
inline void transpose(Vec* v) {
  if constexpr (Block < Last) {
    unrolled<lanes<Vec>>([&](std::size_t r) {
      if ((r & Block) == 0) swap_blocks<Vec, Block>(v[r], v[r + Block], std::make_index_sequence<lanes<Vec>>{});
    });
    transpose<Vec, Block * 2, Last>(v);
  }
}

// p, opaque to the optimizer: what is addressed from it is addressed from
// it, not from a pointer of its own that the optimizer would derive.
inline const double* opaque(const double* p) {
  asm("" : "+r"(p));
  return p;
}

// Half a vector of Vec's doubles, for vectors of four lanes or more.
template <class Vec>
struct Halves {
  typedef double type __attribute__((vector_size(sizeof(Vec) / 2)));
};
template <class Vec>
using HalfOf = typename Halves<Vec>::type;

// Two halves, one vector: the low from `low`, the high from `high` (a load
// and a load into the upper half, no shuffle).
template <class Vec, std::size_t... Lane>
inline Vec joined(const double* low, const double* high, std::index_sequence<Lane...>) {
  return __builtin_shufflevector(load<HalfOf<Vec>>(low), load<HalfOf<Vec>>(high), static_cast<int>(Lane)...);
}

template <class Vec>
inline Vec joined(const double* low, const double* high) {
  return joined<Vec>(low, high, std::make_index_sequence<lanes<Vec>>{});
}

// Rows low + r * N and high + r * N prefetched, for each r of R, written
// out. Inlined from the start: a function of prefetches alone (unrolled's
// lambda, say) counts as one without effect, and GCC 12 drops its calls.
template <std::size_t... R>
__attribute__((always_inline)) inline void prefetch_rows(const double* low, const double* high, std::size_t N,
                                                         std::index_sequence<R...>) {
  ((__builtin_prefetch(low + R * N), __builtin_prefetch(high + R * N)), ...);
}

// B: Groups * lanes rows advance together, each row's accumulator in a lane.
// For each block of lanes columns, every group's square of lanes rows is
// multiplied by x first and transposed after, so that a vector holds one
// column's products of lanes rows; the columns then enter the sums one after
// the other, as in the kernel. A product is a product whichever register
// holds it, so this is the kernel's order. With four lanes or more the
// transpose's widest stage costs nothing: the rows are read as halves, row
// r's and row r + lanes/2's side by side, and the x they multiply is x's
// half repeated. The columns past the last whole block, and the rows past the
// last whole group, continue as scalars. Bound by reading the matrix: where
// PrefetchAhead is not 0, each row is prefetched that many doubles ahead
// (where the processor's own prefetcher follows the rows, that only costs).
template <class Vec, std::size_t Groups, std::size_t PrefetchAhead>
void schedule_matrix_vector(const double* A, const double* x, double* b, std::size_t M, std::size_t N) {
  constexpr std::size_t Lanes = lanes<Vec>;
  constexpr std::size_t Half = Lanes / 2;
  constexpr std::size_t Rows = Groups * Lanes;
  const std::size_t whole_blocks = N - N % Lanes;
  std::size_t i = 0;
  for (; i + Rows <= M; i += Rows) {
    const double* rows = A + i * N;
    Vec sum[Groups] = {};
    for (std::size_t j = 0; j < whole_blocks; j += Lanes) {
      const double* at = x + j;
      // Each group's first row and its row lanes/2, each opaque to the
      // optimizer: the other rows, and the rows ahead, are addressed from
      // them by the same few offsets (N, 2N, ...), not by a pointer a row,
      // more than the registers hold.
      unrolled<Groups>([&](std::size_t g) {
        const double* low = opaque(rows + g * Lanes * N + j);
        const double* high = opaque(low + Half * N);
        if constexpr (PrefetchAhead > 0) {
          const double *low_ahead = opaque(low + PrefetchAhead), *high_ahead = opaque(high + PrefetchAhead);
          prefetch_rows(low_ahead, high_ahead, N, std::make_index_sequence<Half>{});
        }
        Vec products[Lanes];
        if constexpr (Lanes == 2) {  // halves of one double: whole rows and one shuffle stage cost less
          products[0] = load<Vec>(low) * load<Vec>(at);
          products[1] = load<Vec>(high) * load<Vec>(at);
          transpose(products);
        } else {
          const Vec x_low = joined<Vec>(at, at), x_high = joined<Vec>(at + Half, at + Half);
          unrolled<Half>([&](std::size_t r) {
            products[r] = joined<Vec>(low + r * N, high + r * N) * x_low;
            products[r + Half] = joined<Vec>(low + r * N + Half, high + r * N + Half) * x_high;
          });
          transpose<Vec, 1, Half>(products);
        }
        unrolled<Lanes>([&](std::size_t c) { sum[g] = products[c] + sum[g]; });
      });
    }
    for (std::size_t g = 0; g < Groups; ++g) {
      double sums[Lanes];
      store(sums, sum[g]);
      for (std::size_t r = 0; r < Lanes; ++r) {
        const double* row = rows + (g * Lanes + r) * N;
        double s = sums[r];
        for (std::size_t column = whole_blocks; column < N; ++column) s = row[column] * x[column] + s;
        b[i + g * Lanes + r] = s;
      }
    }
  }
  for (; i < M; ++i) {
    const double* row = A + i * N;
    double sum = 0.0;
    for (std::size_t j = 0; j < N; ++j) sum = row[j] * x[j] + sum;
    b[i] = sum;
  }
}

// C, packing: rows i0 .. i0 + Rows - 1 of A (rows `stride` apart), their
// first `depth` values, k-major, so that the tile's broadcasts read one
// sequential stream: packed[k * Rows + r] = A[i0 + r][k]. Rows past the last
// repeat it: computed, never stored. Each square of lanes rows by lanes
// values of k is loaded row by row and transposed in registers, so that a
// vector store writes one k of lanes rows; the k past the last whole square
// are copied one by one.
template <class Vec, std::size_t Rows>
void pack_rows(const double* A, std::size_t M, std::size_t stride, std::size_t depth, std::size_t i0,
               double* packed) {
  constexpr std::size_t Lanes = lanes<Vec>;
  constexpr std::size_t Squared = Rows - Rows % Lanes;  // rows transposed a square at a time; the rest one by one
  const double* row[Rows];
  for (std::size_t r = 0; r < Rows; ++r) row[r] = A + (i0 + r < M ? i0 + r : M - 1) * stride;
  const std::size_t whole = depth - depth % Lanes;
  for (std::size_t k = 0; k < whole; ++k) {
    for (std::size_t r = Squared; r < Rows; ++r) packed[k * Rows + r] = row[r][k];
  }
  for (std::size_t r0 = 0; r0 < Squared; r0 += Lanes) {
    for (std::size_t k = 0; k < whole; k += Lanes) {
      Vec square[Lanes];
#pragma GCC unroll 8
      for (std::size_t r = 0; r < Lanes; ++r) square[r] = load<Vec>(row[r0 + r] + k);
      transpose(square);
#pragma GCC unroll 8
      for (std::size_t c = 0; c < Lanes; ++c) store(packed + (k + c) * Rows + r0, square[c]);
    }
  }
  for (std::size_t k = whole; k < depth; ++k) {
    for (std::size_t r = 0; r < Rows; ++r) packed[k * Rows + r] = row[r][k];
  }
}

// C, packing: columns j0 .. j0 + Columns - 1 of the first `depth` rows of B,
// row after row, a vector at a time; zero where the matrix has fewer columns
// left (computed, never stored).
template <class Vec, std::size_t Columns>
void pack_columns(const double* B, std::size_t depth, std::size_t N, std::size_t j0, double* packed) {
  const std::size_t columns = N - j0 < Columns ? N - j0 : Columns;
  if (columns == Columns) {
    for (std::size_t k = 0; k < depth; ++k) {
#pragma GCC unroll 8
      for (std::size_t c = 0; c < Columns; c += lanes<Vec>) {
        store(packed + k * Columns + c, load<Vec>(B + k * N + j0 + c));
      }
    }
    return;
  }
  for (std::size_t k = 0; k < depth; ++k) {
    for (std::size_t c = 0; c < Columns; ++c) packed[k * Columns + c] = c < columns ? B[k * N + j0 + c] : 0.0;
  }
}

// C, the register tile: Rows x (Vectors * lanes) elements of C in registers,
// each resumed from its running sum in C and carried on over `depth` values
// of k as in the kernel, from packed rows of A and packed columns of B; the
// first `rows` x `columns` of them are loaded and stored. A stored double
// reads back exactly, so a sum resumed is the sum continued.
// Kept a function of its own: the micro-kernel apart from the packing, and
// one loop to find in the disassembly.
template <class Vec, std::size_t Rows, std::size_t Vectors, bool Unrolled>
__attribute__((noinline)) void register_tile(const double* a, const double* b, std::size_t depth, double* C,
                                             std::size_t N, std::size_t rows, std::size_t columns) {
  constexpr std::size_t Columns = Vectors * lanes<Vec>;
  const bool whole = rows == Rows && columns == Columns;  // its vectors loaded and stored as they are
  Vec sum[Rows][Vectors];
  if (whole) {
    unrolled<Rows>([&](std::size_t r) {
      unrolled<Vectors>([&](std::size_t v) { sum[r][v] = load<Vec>(C + r * N + v * lanes<Vec>); });
    });
  } else {
    for (std::size_t r = 0; r < Rows; ++r) {
      double in[Columns] = {};
      for (std::size_t c = 0; r < rows && c < columns; ++c) in[c] = C[r * N + c];
      for (std::size_t v = 0; v < Vectors; ++v) sum[r][v] = load<Vec>(in + v * lanes<Vec>);
    }
  }
  const auto step = [&](std::size_t k) {
    Vec bk[Vectors];
    unrolled<Vectors>([&](std::size_t v) { bk[v] = load<Vec>(b + k * Columns + v * lanes<Vec>); });
    unrolled<Rows>([&](std::size_t r) {
      const Vec ak = splat<Vec>(a[k * Rows + r]);
      unrolled<Vectors>([&](std::size_t v) { sum[r][v] = ak * bk[v] + sum[r][v]; });
    });
  };
  if constexpr (Unrolled) {  // four steps of k a turn: the loads and broadcasts of one overlap the last's adds
#pragma GCC unroll 4
    for (std::size_t k = 0; k < depth; ++k) step(k);
  } else {
    for (std::size_t k = 0; k < depth; ++k) step(k);
  }
  if (whole) {
    unrolled<Rows>([&](std::size_t r) {
      unrolled<Vectors>([&](std::size_t v) { store(C + r * N + v * lanes<Vec>, sum[r][v]); });
    });
    return;
  }
  for (std::size_t r = 0; r < rows; ++r) {
    double out[Columns];
    for (std::size_t v = 0; v < Vectors; ++v) store(out + v * lanes<Vec>, sum[r][v]);
    for (std::size_t c = 0; c < columns; ++c) C[r * N + c] = out[c];
  }
}

// C, the next tile's running sums, fetched for writing while this tile
// computes: the tiles of a block run down C's rows, N doubles apart, where
// the processor's own prefetcher does not follow, and each tile would
// otherwise wait for its sums from L3 or memory (15-20% of C's time on the
// Zen 3 EPYC guest of docs/results).
inline void prefetch_tile(const double* tile, std::size_t N, std::size_t rows, std::size_t columns) {
  constexpr std::size_t line = 64 / sizeof(double);
  for (std::size_t r = 0; r < rows; ++r) {
    for (std::size_t c = 0; c < columns; c += line) __builtin_prefetch(tile + r * N + c, 1);
    __builtin_prefetch(tile + r * N + columns - 1, 1);
  }
}

// C, the rows of A that the next block packs, fetched into L2 while this
// block's tiles compute, slice `slice` of `slices` (one slice a tile):
// `rows` rows of `doubles` doubles each, `stride` apart. Otherwise they come
// from L3 or memory while nothing computes (a third of the packing's time,
// 1-2% of C's, on the Zen 5 guest; the next panel of B fetched the same way
// measured no faster).
inline void prefetch_slice(const double* first, std::size_t stride, std::size_t rows, std::size_t doubles,
                           std::size_t slice, std::size_t slices) {
  constexpr std::size_t line = 64 / sizeof(double);
  const std::size_t row_lines = (doubles + line - 1) / line, lines = rows * row_lines;
  for (std::size_t l = slice * lines / slices; l < (slice + 1) * lines / slices; ++l) {
    __builtin_prefetch(first + l / row_lines * stride + l % row_lines * line, 0, 2);
  }
}

// C, blocked for the caches: for each block of Depth values of k, B's rows
// of that block are packed into panels of Vectors * lanes columns (Depth x
// Columns doubles each, one of them in L1 at a time), then for each block of
// RowBlock rows, A's part of it is packed into panels of Rows rows (RowBlock
// x Depth doubles in all, kept in L2) and every tile of the block's rows is
// carried on over the block of k, panel of B after panel of B. While a tile
// computes, the next tile's sums (the next panel's first, after a panel's
// last) and a slice of the rows of A that the next block packs are fetched.
// Each element of C sums its products in the kernel's order: the blocks of k in order,
// each resuming the running sums that C holds (+0.0 before the first, as the
// result is created).
template <class Vec, std::size_t Rows, std::size_t Vectors, bool Unrolled, std::size_t Depth, std::size_t RowBlock>
void schedule_matrix_matrix(const double* A, const double* B, double* C, std::size_t M, std::size_t L,
                            std::size_t N, double* b_panels, double* a_panels) {
  static_assert(RowBlock % Rows == 0, "a block of rows is whole tiles");
  constexpr std::size_t Columns = Vectors * lanes<Vec>;
  for (std::size_t k0 = 0; k0 < L; k0 += Depth) {
    const std::size_t depth = L - k0 < Depth ? L - k0 : Depth;
    for (std::size_t j0 = 0; j0 < N; j0 += Columns) {
      pack_columns<Vec, Columns>(B + k0 * N, depth, N, j0, b_panels + j0 * depth);
    }
    for (std::size_t i0 = 0; i0 < M; i0 += RowBlock) {
      const std::size_t block_rows = M - i0 < RowBlock ? M - i0 : RowBlock;
      for (std::size_t r0 = 0; r0 < block_rows; r0 += Rows) {
        pack_rows<Vec, Rows>(A + k0, M, L, depth, i0 + r0, a_panels + r0 * depth);
      }
      // The block of A packed next: the next block of rows, or the first of
      // the next block of k (none after the last).
      const bool last_rows = i0 + RowBlock >= M;
      const std::size_t next_i0 = last_rows ? 0 : i0 + RowBlock, next_k0 = last_rows ? k0 + Depth : k0;
      const bool next_block = next_k0 < L;
      const double* next_a = next_block ? A + next_i0 * L + next_k0 : A;
      const std::size_t next_block_rows = !next_block ? 0 : M - next_i0 < RowBlock ? M - next_i0 : RowBlock;
      const std::size_t next_depth = !next_block ? 0 : L - next_k0 < Depth ? L - next_k0 : Depth;
      const std::size_t tiles = (block_rows + Rows - 1) / Rows, block_tiles = tiles * ((N + Columns - 1) / Columns);
      for (std::size_t j0 = 0; j0 < N; j0 += Columns) {
        const std::size_t columns = N - j0 < Columns ? N - j0 : Columns;
        const bool last_panel = j0 + Columns >= N;
        for (std::size_t r0 = 0; r0 < block_rows; r0 += Rows) {
          const std::size_t rows = block_rows - r0 < Rows ? block_rows - r0 : Rows;
          if (r0 + Rows < block_rows) {
            const std::size_t next_rows = block_rows - r0 - Rows < Rows ? block_rows - r0 - Rows : Rows;
            prefetch_tile(C + (i0 + r0 + Rows) * N + j0, N, next_rows, columns);
          } else if (!last_panel) {  // the next panel's first tile
            const std::size_t next_columns = N - j0 - Columns < Columns ? N - j0 - Columns : Columns;
            prefetch_tile(C + i0 * N + j0 + Columns, N, block_rows < Rows ? block_rows : Rows, next_columns);
          }
          prefetch_slice(next_a, L, next_block_rows, next_depth, j0 / Columns * tiles + r0 / Rows,
                         block_tiles);
          register_tile<Vec, Rows, Vectors, Unrolled>(a_panels + r0 * depth, b_panels + j0 * depth, depth,
                                            C + (i0 + r0) * N + j0, N, rows, columns);
        }
      }
    }
  }
}

// D, one point at a time: the points before the first whole group (see
// schedule_horner) and those after the last.
inline double horner_point(const double* coeff, std::size_t count, double x) {
  double y = coeff[count - 1];
  for (std::size_t j = count - 1; j-- > 0;) y = y * x + coeff[j];
  return y;
}

// D: Vectors * lanes points advance together, each lane one point's Horner
// chain; the points that remain go one at a time. With PointsReread, only
// the chains live in registers: the points are read from L1 as the
// multiplies' operands at every step, so that a path with few registers
// holds as many chains as the latency asks for, and nothing is spilled.
// Those reads are aligned to the vector: the points before the first
// aligned one go one at a time (a read across two cache lines at every step
// made AVX's groups 1.4 times as slow, on the Zen 5 guest). Without
// PointsReread, the points are loaded once into registers of their own.
template <class Vec, std::size_t Vectors, bool PointsReread>
void schedule_horner(const double* coeff, std::size_t count, const double* x, double* y, std::size_t N) {
  constexpr std::size_t Points = Vectors * lanes<Vec>;
  const double leading = coeff[count - 1];
  std::size_t i = 0;
  if constexpr (PointsReread) {
    const std::size_t past_alignment = reinterpret_cast<std::uintptr_t>(x) % sizeof(Vec) / sizeof(double);
    for (const std::size_t lead = past_alignment == 0 ? 0 : lanes<Vec> - past_alignment; i < lead && i < N; ++i) {
      y[i] = horner_point(coeff, count, x[i]);
    }
  }
  for (; i + Points <= N; i += Points) {
    const double* xi = x + i;
    Vec yi[Vectors];
    unrolled<Vectors>([&](std::size_t v) { yi[v] = splat<Vec>(leading); });
    for (std::size_t j = count - 1; j-- > 0;) {
      // The points' address made opaque to the optimizer at each step: their
      // loads stay in the loop instead of being hoisted into registers that
      // the chains need (and spilled).
      if constexpr (PointsReread) xi = opaque(xi);
      const Vec c = splat<Vec>(coeff[j]);
      unrolled<Vectors>([&](std::size_t v) { yi[v] = yi[v] * load<Vec>(xi + v * lanes<Vec>) + c; });
    }
    unrolled<Vectors>([&](std::size_t v) { store(y + i + v * lanes<Vec>, yi[v]); });
  }
  for (; i < N; ++i) y[i] = horner_point(coeff, count, x[i]);
}

}  // namespace

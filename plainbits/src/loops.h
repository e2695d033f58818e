#pragma once
// The loops, written once over a vector type of the compiler's vector
// extension. One translation unit per instruction set (paths/) includes this
// and compiles it for its own; the anonymous namespace keeps each unit's
// copies its own.
//
// Every result element keeps the plain loop's order: one accumulator started
// at +0.0, then product, rounded, plus accumulator, rounded, k ascending. A
// vector lane or a register of a tile holds one result element, never part
// of a sum, so vectors change which results advance together, not how any of
// them is computed. Packing copies operands into the order the loops read
// them; a copied double is the same double.
#include <cstddef>
#include <cstdint>
#include <utility>

#include "path.h"

namespace {

using plainbits::Blocking;
using plainbits::Strided;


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

// gemv, rows contiguous: Groups * lanes rows advance together, each row's
// accumulator in a lane. For each block of lanes columns, every group's
// square of lanes rows is multiplied by x first and transposed after, so that
// a vector holds one column's products of lanes rows; the columns then enter
// the sums one after the other, as in the plain loop. A product is a product
// whichever register holds it, so this is the plain order. With four lanes or
// more the transpose's widest stage costs nothing: the rows are read as
// halves, row r's and row r + lanes/2's side by side, and the x they multiply
// is x's half repeated. The columns past the last whole block, and the rows
// past the last whole group, continue as scalars. Bound by reading the
// matrix: where PrefetchAhead is not 0, each row is prefetched that many
// doubles ahead.
// placement of matrix_vector_rows: aligned, no-spill
template <class Vec, std::size_t Groups, std::size_t PrefetchAhead>
void matrix_vector_rows(const double* A, std::size_t lda, const double* x, double* y, std::size_t M,
                        std::size_t N) {
  constexpr std::size_t Lanes = lanes<Vec>;
  constexpr std::size_t Half = Lanes / 2;
  constexpr std::size_t Rows = Groups * Lanes;
  const std::size_t whole_blocks = N - N % Lanes;
  std::size_t i = 0;
  for (; i + Rows <= M; i += Rows) {
    const double* rows = A + i * lda;
    Vec sum[Groups] = {};
    for (std::size_t j = 0; j < whole_blocks; j += Lanes) {
      const double* at = x + j;
      // Each group's first row and its row lanes/2, each opaque to the
      // optimizer: the other rows, and the rows ahead, are addressed from
      // them by the same few offsets (lda, 2 lda, ...), not by a pointer a
      // row, more than the registers hold.
      unrolled<Groups>([&](std::size_t g) {
        const double* low = opaque(rows + g * Lanes * lda + j);
        const double* high = opaque(low + Half * lda);
        if constexpr (PrefetchAhead > 0) {
          const double *low_ahead = opaque(low + PrefetchAhead), *high_ahead = opaque(high + PrefetchAhead);
          prefetch_rows(low_ahead, high_ahead, lda, std::make_index_sequence<Half>{});
        }
        Vec products[Lanes];
        if constexpr (Lanes == 2) {  // halves of one double: whole rows and one shuffle stage cost less
          products[0] = load<Vec>(low) * load<Vec>(at);
          products[1] = load<Vec>(high) * load<Vec>(at);
          transpose(products);
        } else {
          const Vec x_low = joined<Vec>(at, at), x_high = joined<Vec>(at + Half, at + Half);
          unrolled<Half>([&](std::size_t r) {
            products[r] = joined<Vec>(low + r * lda, high + r * lda) * x_low;
            products[r + Half] = joined<Vec>(low + r * lda + Half, high + r * lda + Half) * x_high;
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
        const double* row = rows + (g * Lanes + r) * lda;
        double s = sums[r];
        for (std::size_t column = whole_blocks; column < N; ++column) s = row[column] * x[column] + s;
        y[i + g * Lanes + r] = s;
      }
    }
  }
  for (; i < M; ++i) {
    const double* row = A + i * lda;
    double sum = 0.0;
    for (std::size_t j = 0; j < N; ++j) sum = row[j] * x[j] + sum;
    y[i] = sum;
  }
}

// gemv, columns contiguous: Vectors * lanes rows advance together down the
// columns, each row's accumulator in a lane, column after column as in the
// plain loop; the rows past the last whole strip continue as scalars. Each
// column of the strip is prefetched PrefetchAhead columns ahead: the strip
// reads a few lines of every column, lda apart, where the processor's own
// prefetcher follows only some.
// placement of matrix_vector_columns: aligned, no-spill
template <class Vec, std::size_t Vectors, std::size_t PrefetchAhead>
void matrix_vector_columns(const double* A, std::size_t lda, const double* x, double* y, std::size_t M,
                           std::size_t N) {
  constexpr std::size_t Lanes = lanes<Vec>, Rows = Vectors * Lanes, line = 64 / sizeof(double);
  std::size_t i = 0;
  for (; i + Rows <= M; i += Rows) {
    Vec sum[Vectors] = {};
    const double* column = A + i;
    for (std::size_t j = 0; j < N; ++j, column += lda) {
      if constexpr (PrefetchAhead > 0) {
        const double* ahead = opaque(column + PrefetchAhead * lda);
        for (std::size_t l = 0; l < Rows; l += line) __builtin_prefetch(ahead + l);
      }
      const Vec xj = splat<Vec>(x[j]);
      unrolled<Vectors>([&](std::size_t v) { sum[v] = load<Vec>(column + v * Lanes) * xj + sum[v]; });
    }
    unrolled<Vectors>([&](std::size_t v) { store(y + i + v * Lanes, sum[v]); });
  }
  for (; i < M; ++i) {
    double sum = 0.0;
    for (std::size_t j = 0; j < N; ++j) sum = A[j * lda + i] * x[j] + sum;
    y[i] = sum;
  }
}

// gemm, packing: Width lines of an operand (rows of A, columns of B), their
// values k0 .. k0 + depth - 1 of k, k-major, so that the tile reads one
// sequential stream: packed[k * Width + w] = element (w, k), where element
// (w, k) lies at base[w * line_stride + k * k_stride], for the first `lines`
// lines; the lines past them are computed, never stored. Where a line's
// values of k are contiguous (A's rows, a transposed B's columns), each
// square of lanes lines by lanes values of k is loaded line by line and
// transposed in registers, so that a vector store writes one k of lanes
// lines; where the lines are contiguous at each k (B's rows, a transposed A's
// columns), each k is a copy.
template <class Vec, std::size_t Width>
void pack(const double* base, std::ptrdiff_t line_stride, std::ptrdiff_t k_stride, std::size_t lines,
          std::size_t depth, double* packed) {
  constexpr std::size_t Lanes = lanes<Vec>;
  const auto at = [&](std::size_t w, std::size_t k) {
    return base + static_cast<std::ptrdiff_t>(w) * line_stride + static_cast<std::ptrdiff_t>(k) * k_stride;
  };
  if (k_stride == 1) {
    constexpr std::size_t Squared = Width - Width % Lanes;  // lines transposed a square at a time; the rest one by one
    const double* line[Width];
    for (std::size_t w = 0; w < Width; ++w) line[w] = at(w < lines ? w : lines - 1, 0);  // past the last: the last again
    const std::size_t whole = depth - depth % Lanes;
    for (std::size_t k = 0; k < whole; ++k) {
      for (std::size_t w = Squared; w < Width; ++w) packed[k * Width + w] = line[w][k];
    }
    for (std::size_t w0 = 0; w0 < Squared; w0 += Lanes) {
      for (std::size_t k = 0; k < whole; k += Lanes) {
        Vec square[Lanes];
#pragma GCC unroll 8
        for (std::size_t w = 0; w < Lanes; ++w) square[w] = load<Vec>(line[w0 + w] + k);
        transpose(square);
#pragma GCC unroll 8
        for (std::size_t c = 0; c < Lanes; ++c) store(packed + (k + c) * Width + w0, square[c]);
      }
    }
    for (std::size_t k = whole; k < depth; ++k) {
      for (std::size_t w = 0; w < Width; ++w) packed[k * Width + w] = line[w][k];
    }
    return;
  }
  if (line_stride == 1 && lines == Width && Width % Lanes == 0) {
    for (std::size_t k = 0; k < depth; ++k) {
      const double* from = at(0, k);
#pragma GCC unroll 8
      for (std::size_t w = 0; w < Width; w += Lanes) store(packed + k * Width + w, load<Vec>(from + w));
    }
    return;
  }
  for (std::size_t k = 0; k < depth; ++k) {
    for (std::size_t w = 0; w < Width; ++w) packed[k * Width + w] = w < lines ? *at(w, k) : 0.0;
  }
}

// gemm, packing A: rows i0 .. i0 + Rows - 1, from k0.
template <class Vec, std::size_t Rows>
void pack_rows(const Strided& A, std::size_t M, std::size_t k0, std::size_t depth, std::size_t i0, double* packed) {
  pack<Vec, Rows>(A.address(i0, k0), A.row_stride, A.column_stride, M - i0 < Rows ? M - i0 : Rows, depth, packed);
}

// gemm, packing a block of A's rows, i0 .. i0 + rows - 1, into its panels.
// Where A's rows are contiguous at each k (a transposed A), k by k across
// every panel, so that each of A's rows is read once, in order, instead of
// one short run of each of `depth` rows per panel (a page or two apart each).
template <class Vec, std::size_t Rows>
void pack_row_block(const Strided& A, std::size_t M, std::size_t k0, std::size_t depth, std::size_t i0,
                    std::size_t rows, double* panels) {
  if (A.row_stride != 1 || A.column_stride == 1) {
    for (std::size_t r0 = 0; r0 < rows; r0 += Rows) pack_rows<Vec, Rows>(A, M, k0, depth, i0 + r0, panels + r0 * depth);
    return;
  }
  constexpr std::size_t Lanes = lanes<Vec>;
  const std::size_t whole = rows - rows % Rows;
  for (std::size_t k = 0; k < depth; ++k) {
    const double* from = A.address(i0, k0 + k);
    for (std::size_t r0 = 0; r0 < whole; r0 += Rows) {
      double* to = panels + r0 * depth + k * Rows;
      if constexpr (Rows % Lanes == 0) {
#pragma GCC unroll 8
        for (std::size_t r = 0; r < Rows; r += Lanes) store(to + r, load<Vec>(from + r0 + r));
      } else {
        for (std::size_t r = 0; r < Rows; ++r) to[r] = from[r0 + r];
      }
    }
  }
  if (whole < rows) pack_rows<Vec, Rows>(A, M, k0, depth, i0 + whole, panels + whole * depth);
}

// gemm, packing B: columns j0 .. j0 + Columns - 1, from k0.
template <class Vec, std::size_t Columns>
void pack_columns(const Strided& B, std::size_t N, std::size_t k0, std::size_t depth, std::size_t j0,
                  double* packed) {
  pack<Vec, Columns>(B.address(k0, j0), B.column_stride, B.row_stride, N - j0 < Columns ? N - j0 : Columns, depth,
                     packed);
}

// gemm, the register tile: Rows x (Vectors * lanes) elements of C in
// registers, each started at +0.0 (`first`) or resumed from its running sum
// in C, and carried on over `depth` values of k as in the plain loop, from
// packed rows of A and packed columns of B; the first `rows` x `columns` of
// them are loaded and stored. A stored double reads back exactly, so a sum
// resumed is the sum continued. A step of k a turn, every fourth fetching a
// line of `ahead` (the A panel that the next tile reads, where it comes from
// further out) into L1; or four steps a turn (Unrolled), as the compiler
// unrolls them, without (written out, they spill). Kept a function
// of its own: the micro-kernel apart from the packing, and one loop to find
// in the disassembly.
// placement of register_tile: aligned, no-spill
template <class Vec, std::size_t Rows, std::size_t Vectors, std::size_t Unrolled>
__attribute__((noinline)) void register_tile(const double* a, const double* b, std::size_t depth, double* C,
                                             std::size_t ldc, std::size_t rows, std::size_t columns, bool first,
                                             const double* ahead) {
  constexpr std::size_t Columns = Vectors * lanes<Vec>, line = 64 / sizeof(double);
  const bool whole = rows == Rows && columns == Columns;  // its vectors loaded and stored as they are
  Vec sum[Rows][Vectors];
  if (first) {
    unrolled<Rows>([&](std::size_t r) { unrolled<Vectors>([&](std::size_t v) { sum[r][v] = Vec{}; }); });
  } else if (whole) {
    unrolled<Rows>([&](std::size_t r) {
      unrolled<Vectors>([&](std::size_t v) { sum[r][v] = load<Vec>(C + r * ldc + v * lanes<Vec>); });
    });
  } else {
    for (std::size_t r = 0; r < Rows; ++r) {
      double in[Columns] = {};
      for (std::size_t c = 0; r < rows && c < columns; ++c) in[c] = C[r * ldc + c];
      for (std::size_t v = 0; v < Vectors; ++v) sum[r][v] = load<Vec>(in + v * lanes<Vec>);
    }
  }
  const auto step = [&](std::size_t k) __attribute__((always_inline)) {
    Vec bk[Vectors];
    unrolled<Vectors>([&](std::size_t v) { bk[v] = load<Vec>(b + k * Columns + v * lanes<Vec>); });
    unrolled<Rows>([&](std::size_t r) {
      const Vec ak = splat<Vec>(a[k * Rows + r]);
      unrolled<Vectors>([&](std::size_t v) { sum[r][v] = ak * bk[v] + sum[r][v]; });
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
    unrolled<Rows>([&](std::size_t r) {
      unrolled<Vectors>([&](std::size_t v) { store(C + r * ldc + v * lanes<Vec>, sum[r][v]); });
    });
    return;
  }
  for (std::size_t r = 0; r < rows; ++r) {
    double out[Columns];
    for (std::size_t v = 0; v < Vectors; ++v) store(out + v * lanes<Vec>, sum[r][v]);
    for (std::size_t c = 0; c < columns; ++c) C[r * ldc + c] = out[c];
  }
}

// gemm, the next tile's running sums, fetched for writing while this tile
// computes: the tiles run down C's rows, ldc doubles apart, where the
// processor's own prefetcher does not follow.
inline void prefetch_tile(const double* tile, std::size_t ldc, std::size_t rows, std::size_t columns) {
  constexpr std::size_t line = 64 / sizeof(double);
  for (std::size_t r = 0; r < rows; ++r) {
    for (std::size_t c = 0; c < columns; c += line) __builtin_prefetch(tile + r * ldc + c, 1);
    __builtin_prefetch(tile + r * ldc + columns - 1, 1);
  }
}

// gemm, one block of k (`depth` values from k0) of one block of A's rows,
// packed into panels of Rows rows (`a_panels`, the block in L3): C's rows of
// the block, columns j_first .. j_last - 1, carried on over the block of k.
// The columns go in blocks of about `column_block` (their count rounded to
// the nearest, so none wider than 1.5 times it and a tile; as even as whole
// panels allow), each packed into `b_panels` (the block in L2); every tile
// of the block's rows is then carried on, panel of A after panel of A (a
// panel in L1, read by the tiles of the block's columns in turn). The
// first block of k starts each sum at +0.0; each later one resumes the
// running sums that C holds, so that every element of C sums its products in
// the plain order. j_first is a multiple of Columns, and so is j_last where
// it is not N.
// placement of block_product: prefetching
template <class Vec, std::size_t Rows, std::size_t Vectors, std::size_t Unrolled>
void block_product(const double* a_panels, std::size_t block_rows, const Strided& B, std::size_t N, std::size_t k0,
                   std::size_t depth, double* C, std::size_t ldc, std::size_t j_first, std::size_t j_last,
                   std::size_t column_block, double* b_panels) {
  constexpr std::size_t Columns = Vectors * lanes<Vec>;
  const std::size_t tiles = (j_last - j_first + Columns - 1) / Columns;
  const std::size_t rounded = (tiles * Columns + column_block / 2) / column_block;
  const std::size_t blocks = rounded < 1 ? 1 : rounded;
  for (std::size_t block = 0; block < blocks; ++block) {
    const std::size_t j0 = j_first + tiles * block / blocks * Columns;
    const std::size_t j1 = block + 1 == blocks ? j_last : j_first + tiles * (block + 1) / blocks * Columns;
    const std::size_t block_columns = j1 - j0;
    for (std::size_t c0 = 0; c0 < block_columns; c0 += Columns) {
      pack_columns<Vec, Columns>(B, N, k0, depth, j0 + c0, b_panels + c0 * depth);
    }
    const std::size_t panel_tiles = (block_columns + Columns - 1) / Columns;
    for (std::size_t r0 = 0; r0 < block_rows; r0 += Rows) {
      const std::size_t rows = block_rows - r0 < Rows ? block_rows - r0 : Rows;
      const double* panel = a_panels + r0 * depth;
      const double* next_panel = r0 + Rows < block_rows ? panel + Rows * depth : a_panels;
      for (std::size_t c0 = 0; c0 < block_columns; c0 += Columns) {
        const std::size_t columns = block_columns - c0 < Columns ? block_columns - c0 : Columns;
        double* tile = C + r0 * ldc + j0 + c0;
        if (c0 + Columns < block_columns) {
          prefetch_tile(tile + Columns, ldc, rows, block_columns - c0 - Columns < Columns ? block_columns - c0 - Columns : Columns);
        } else if (r0 + Rows < block_rows) {  // the next panel's first tile
          const std::size_t next_rows = block_rows - r0 - Rows < Rows ? block_rows - r0 - Rows : Rows;
          prefetch_tile(C + (r0 + Rows) * ldc + j0, ldc, next_rows, block_columns < Columns ? block_columns : Columns);
        }
        // Each tile of the panel fetches its share of the next panel of A.
        const double* ahead = next_panel + c0 / Columns * (Rows * depth / panel_tiles);
        register_tile<Vec, Rows, Vectors, Unrolled>(panel, b_panels + c0 * depth, depth, tile, ldc, rows, columns,
                                                    k0 == 0, ahead);
      }
    }
  }
}

// Horner, one point at a time: the points before the first whole group (see
// horner) and those after the last.
inline double horner_point(const double* coeff, std::size_t count, double x) {
  double y = coeff[count - 1];
  for (std::size_t j = count - 1; j-- > 0;) y = y * x + coeff[j];
  return y;
}

// Horner: Vectors * lanes points advance together, each lane one point's
// chain; the points that remain go one at a time. With PointsReread, only
// the chains live in registers: the points are read from L1 as the
// multiplies' operands at every step, so that a path with few registers
// holds as many chains as the latency asks for, and nothing is spilled.
// Those reads are aligned to the vector: the points before the first
// aligned one go one at a time (a read across two cache lines at every step
// made AVX's groups 1.4 times as slow, on the Zen 5 guest). Without
// PointsReread, the points are loaded once into registers of their own.
// placement of horner: aligned, no-spill
template <class Vec, std::size_t Vectors, bool PointsReread>
void horner(const double* coeff, std::size_t count, const double* x, double* y, std::size_t N) {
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

// A path of this unit's vector type and blocking. Config is a struct of the
// form of Avx512Config in paths/avx512f.cpp.
template <class Vec, class Config>
constexpr plainbits::Path make_path(const char* name, bool (*runs_here)()) {
  return {name,
          runs_here,
          lanes<Vec>,
          matrix_vector_rows<Vec, Config::matrix_vector_groups, Config::matrix_vector_prefetch_ahead>,
          matrix_vector_columns<Vec, Config::column_strip_vectors, Config::column_prefetch_ahead>,
          pack_row_block<Vec, Config::tile_rows>,
          block_product<Vec, Config::tile_rows, Config::tile_vectors, Config::tile_steps_a_turn>,
          Config::tile_rows,
          Config::tile_vectors * lanes<Vec>,
          {Config::depth_block, Config::column_block, Config::row_block},
          horner<Vec, Config::horner_vectors, Config::horner_points_reread>};
}

}  // namespace

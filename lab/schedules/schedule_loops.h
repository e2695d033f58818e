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
// any of them is computed.
#include <cstddef>
#include <utility>

#include "schedule_path.h"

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

// B: Rows rows advance together, one scalar accumulator each; the rows that
// remain go one at a time. Bound by reading the matrix, so vector lanes across
// rows (which would need a transpose of every block of the matrix) gain little.
template <std::size_t Rows>
void schedule_matrix_vector(const double* A, const double* x, double* b, std::size_t M, std::size_t N) {
  std::size_t i = 0;
  for (; i + Rows <= M; i += Rows) {
    const double* rows = A + i * N;
    double sum[Rows] = {};
    for (std::size_t j = 0; j < N; ++j) {
#pragma GCC unroll 16
      for (std::size_t r = 0; r < Rows; ++r) sum[r] = rows[r * N + j] * x[j] + sum[r];
    }
    for (std::size_t r = 0; r < Rows; ++r) b[i + r] = sum[r];
  }
  for (; i < M; ++i) {
    const double* row = A + i * N;
    double sum = 0.0;
    for (std::size_t j = 0; j < N; ++j) sum = row[j] * x[j] + sum;
    b[i] = sum;
  }
}

// C: a tile of Rows x (Vectors * lanes) elements of C in registers, over a
// panel that holds the tile's columns of B packed row after row (zero where
// the matrix has fewer columns left). Each element's sum runs over k = 0 ... L-1
// as in the kernel. A tile that reaches past the last row repeats that row:
// computed, never stored; so are the panel's zero columns.
template <class Vec, std::size_t Rows, std::size_t Vectors>
void schedule_matrix_matrix(const double* A, const double* B, double* C, std::size_t M, std::size_t L,
                            std::size_t N, double* panel) {
  constexpr std::size_t Columns = Vectors * lanes<Vec>;
  for (std::size_t j0 = 0; j0 < N; j0 += Columns) {
    const std::size_t columns = N - j0 < Columns ? N - j0 : Columns;
    for (std::size_t k = 0; k < L; ++k) {
      for (std::size_t c = 0; c < Columns; ++c) panel[k * Columns + c] = c < columns ? B[k * N + j0 + c] : 0.0;
    }
    for (std::size_t i0 = 0; i0 < M; i0 += Rows) {
      const std::size_t rows = M - i0 < Rows ? M - i0 : Rows;
      const double* row[Rows];
      for (std::size_t r = 0; r < Rows; ++r) row[r] = A + (i0 + (r < rows ? r : rows - 1)) * L;
      Vec sum[Rows][Vectors] = {};
      for (std::size_t k = 0; k < L; ++k) {
        Vec b[Vectors];
#pragma GCC unroll 8
        for (std::size_t v = 0; v < Vectors; ++v) b[v] = load<Vec>(panel + k * Columns + v * lanes<Vec>);
#pragma GCC unroll 8
        for (std::size_t r = 0; r < Rows; ++r) {
          const Vec a = splat<Vec>(row[r][k]);
#pragma GCC unroll 8
          for (std::size_t v = 0; v < Vectors; ++v) sum[r][v] = a * b[v] + sum[r][v];
        }
      }
      for (std::size_t r = 0; r < rows; ++r) {
        double out[Columns];
        for (std::size_t v = 0; v < Vectors; ++v) store(out + v * lanes<Vec>, sum[r][v]);
        for (std::size_t c = 0; c < columns; ++c) C[(i0 + r) * N + j0 + c] = out[c];
      }
    }
  }
}

// D: Vectors * lanes points advance together, each lane one point's Horner
// chain; the points that remain go one at a time.
template <class Vec, std::size_t Vectors>
void schedule_horner(const double* coeff, std::size_t count, const double* x, double* y, std::size_t N) {
  constexpr std::size_t Points = Vectors * lanes<Vec>;
  const double leading = coeff[count - 1];
  std::size_t i = 0;
  for (; i + Points <= N; i += Points) {
    Vec xi[Vectors], yi[Vectors];
    for (std::size_t v = 0; v < Vectors; ++v) {
      xi[v] = load<Vec>(x + i + v * lanes<Vec>);
      yi[v] = splat<Vec>(leading);
    }
    for (std::size_t j = count - 1; j-- > 0;) {
      const Vec c = splat<Vec>(coeff[j]);
      for (std::size_t v = 0; v < Vectors; ++v) yi[v] = yi[v] * xi[v] + c;
    }
    for (std::size_t v = 0; v < Vectors; ++v) store(y + i + v * lanes<Vec>, yi[v]);
  }
  for (; i < N; ++i) {
    double yi = leading;
    const double xi = x[i];
    for (std::size_t j = count - 1; j-- > 0;) yi = yi * xi + coeff[j];
    y[i] = yi;
  }
}

// The path of one instruction set: B's rows at once, C's tile, D's vectors.
template <class Vec, std::size_t RowsB, std::size_t TileRows, std::size_t TileVectors, std::size_t VectorsD>
constexpr SchedulePath make_schedule_path(const char* name) {
  return {name, schedule_matrix_vector<RowsB>, schedule_matrix_matrix<Vec, TileRows, TileVectors>,
          TileVectors * lanes<Vec>, schedule_horner<Vec, VectorsD>};
}

}  // namespace

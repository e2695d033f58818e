#pragma once
// One instruction set's loops and blocking, private to the library: what each
// paths/ unit provides. The loops take raw arrays and strides, so that
// nothing of the standard library is compiled with that instruction set (an
// inline function compiled for AVX-512 in one unit could be the copy the
// linker keeps for all).
#include <cstddef>

namespace plainbits {

// An operand of a product: element (r, c) at data[r * row_stride + c * column_stride].
struct Strided {
  const double* data;
  std::ptrdiff_t row_stride, column_stride;
  const double* address(std::size_t r, std::size_t c) const {
    return data + static_cast<std::ptrdiff_t>(r) * row_stride + static_cast<std::ptrdiff_t>(c) * column_stride;
  }
  double at(std::size_t r, std::size_t c) const { return *address(r, c); }
};

// A product's blocks for the caches, in doubles and rows (see blocking.cpp):
// `depth` values of k a block, `columns` of B packed together (a multiple of
// the tile's columns), `rows` of A packed together (a multiple of its rows).
struct Blocking {
  std::size_t depth, columns, rows;
};

// The scratch of a product: a block of B packed (depth x columns) and a
// block of A (rows x depth), 64-byte aligned.
struct ProductScratch {
  double* b_panels;
  double* a_panels;
};

struct Path {
  const char* name;
  bool (*runs_here)();
  std::size_t lanes;  // doubles a vector

  // y[i] = sum over j of A(i, j) * x[j], i < M, j < N, with A's rows
  // contiguous, `lda` apart, and x contiguous.
  void (*matrix_vector_rows)(const double* A, std::size_t lda, const double* x, double* y, std::size_t M,
                             std::size_t N);
  // The same with A's columns contiguous: A(i, j) at A[j * lda + i].
  void (*matrix_vector_columns)(const double* A, std::size_t lda, const double* x, double* y, std::size_t M,
                                std::size_t N);

  // C (M x N, row-major, rows `ldc` apart) = A (M x K) times B (K x N),
  // overwritten: C is not read. K >= 1.
  void (*matrix_matrix)(const Strided& A, const Strided& B, double* C, std::size_t ldc, std::size_t M,
                        std::size_t N, std::size_t K, const Blocking& blocking, const ProductScratch& scratch);
  std::size_t tile_rows, tile_columns;
  // The blocking where the processor names no cache sizes, and the share of
  // each cache level that a block may take.
  Blocking default_blocking;

  // y[i] = the Horner evaluation at x[i] of `count` coefficients, count >= 1,
  // x and y contiguous.
  void (*horner)(const double* coeff, std::size_t count, const double* x, double* y, std::size_t N);
};

// The paths built in, widest first, the baseline one last.
extern const Path* const built_paths[];
extern const std::size_t built_path_count;

}  // namespace plainbits

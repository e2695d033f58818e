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
// block of A (rows x depth), 64-byte aligned; or, where packed_b is not null,
// the whole of B packed beforehand (pack_b's layout), shared by the threads
// that compute parts of C's rows, and no block of B.
struct ProductScratch {
  double* b_panels;
  double* a_panels;
  const double* packed_b = nullptr;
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
  // All of B (K x N) packed, as matrix_matrix reads it: for each block of k
  // (`depth` values), its panels of tile_columns columns one after the other,
  // the block at packed + k0 * (N rounded up to tile_columns); here only
  // panels first_panel .. last_panel - 1 of every block, so that threads
  // share the packing.
  void (*pack_b)(const Strided& B, std::size_t N, std::size_t K, const Blocking& blocking, double* packed,
                 std::size_t first_panel, std::size_t last_panel);
  std::size_t tile_rows, tile_columns;
  // The blocking where the processor names no cache sizes (blocking.h
  // derives it from them where it does).
  Blocking default_blocking;

  // y[i] = the Horner evaluation at x[i] of `count` coefficients, count >= 1,
  // x and y contiguous.
  void (*horner)(const double* coeff, std::size_t count, const double* x, double* y, std::size_t N);
};

// The paths built in, widest first, the baseline one last.
extern const Path* const built_paths[];
extern const std::size_t built_path_count;

}  // namespace plainbits

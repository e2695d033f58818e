#pragma once
// One instruction set's kernels and blocking, private to the library: what
// each paths/ unit provides, one row of kernels per element type. The
// kernels take raw arrays and strides, so that nothing of the standard
// library is compiled with that instruction set (an inline function compiled
// for AVX-512 in one unit could be the copy the linker keeps for all).
#include <cstddef>

#include "complex_element.h"

namespace plainbits {

// An operand of a product: element (r, c) at data[r * row_stride + c * column_stride].
template <class T>
struct StridedOf {
  const T* data;
  std::ptrdiff_t row_stride, column_stride;
  const T* address(std::size_t r, std::size_t c) const {
    return data + static_cast<std::ptrdiff_t>(r) * row_stride + static_cast<std::ptrdiff_t>(c) * column_stride;
  }
  T at(std::size_t r, std::size_t c) const { return *address(r, c); }
};
using Strided = StridedOf<double>;
// A complex operand: the same, its elements conjugated where `conj` says so.
template <class R>
struct StridedOf<Complex<R>> {
  const Complex<R>* data;
  std::ptrdiff_t row_stride, column_stride;
  bool conj = false;
  const Complex<R>* address(std::size_t r, std::size_t c) const {
    return data + static_cast<std::ptrdiff_t>(r) * row_stride + static_cast<std::ptrdiff_t>(c) * column_stride;
  }
};

// How a product's terms enter its elements' chains: fl(a·b) added, or
// subtracted (alpha = −1, which adds −fl(a·b)), or fl(alpha·fl(a·b)) added.
enum class Terms { added, subtracted, scaled };

// The terms of an alpha that is not 0.
template <class T>
Terms terms_for(T alpha) {
  return alpha == T{1} ? Terms::added : alpha == T{-1} ? Terms::subtracted : Terms::scaled;
}

// 1 of an element type (a complex one's imaginary part 0).
template <class T>
constexpr T one_of() {
  return T{1};
}
template <>
constexpr ComplexDouble one_of<ComplexDouble>() {
  return {1, 0};
}
template <>
constexpr ComplexFloat one_of<ComplexFloat>() {
  return {1, 0};
}

// A product's chains: each element's start (+0.0, C not read; or what C
// holds, its start value already there) and its terms.
template <class T>
struct ChainOf {
  bool from_c = false;
  Terms terms = Terms::added;
  T alpha = one_of<T>();
};

// A product's blocks for the caches, in elements and rows (see blocking.cpp):
// `depth` values of k a block, `columns` of B packed together (a multiple of
// the tile's columns), `rows` of A packed together (a multiple of its rows).
struct Blocking {
  std::size_t depth, columns, rows;
};

// A path's kernels for elements of type T.
template <class T>
struct Kernels {
  std::size_t lanes;  // elements a vector

  // y[i] = the chain over j ascending of A(i, j) * x[j], i < M, j < N,
  // started at +0.0 (y not read) or, `from_y`, at y[i]; A's rows
  // contiguous, `lda` apart, and x contiguous.
  void (*matrix_vector_rows)(const T* A, std::size_t lda, const T* x, T* y, std::size_t M, std::size_t N,
                             bool from_y);
  // The same with A's columns contiguous: A(i, j) at A[j * lda + i].
  void (*matrix_vector_columns)(const T* A, std::size_t lda, const T* x, T* y, std::size_t M, std::size_t N,
                                bool from_y);
  // For dtrsv and dtrmv: the chains of matrix_vector_rows and
  // matrix_vector_columns with the columns taken ascending ([0]) or
  // descending, N - 1 down to 0 ([1]), and each term added ([.][0]) or
  // subtracted ([.][1]); along rows, prefetched as rows of a few hundred
  // run fastest.
  using TriangularKernel = void (*)(const T* A, std::size_t lda, const T* x, T* y, std::size_t M, std::size_t N,
                                    bool from_y);
  TriangularKernel triangular_rows[2][2];
  TriangularKernel triangular_columns[2][2];

  // symv's block of R x W off the diagonal, B(r, c) at B[r * 1 + c * ldb]
  // (columns contiguous), read once for both products: sc[c] carried on by
  // the chain over r ascending of B(r, c) * xr[r], and sr[r] by the chain
  // over c ascending of B(r, c) * xc[c]; all contiguous, sc and sr apart.
  // Null where the path has none (floats).
  void (*symmetric_panel)(const T* B, std::size_t ldb, std::size_t R, std::size_t W, const T* xr, const T* xc,
                          T* sc, T* sr);

  // gemm's two steps (product.cpp runs them over the blocks of a product):
  // a block of A's rows, i0 .. i0 + rows - 1 of A (M x K), at k0 .. k0 +
  // depth - 1, packed into panels of tile_rows rows, `depth` elements a row;
  void (*pack_row_block)(const StridedOf<T>& A, std::size_t M, std::size_t k0, std::size_t depth, std::size_t i0,
                         std::size_t rows, T* panels);
  // and that block, from its panels, times the same values of k of B (K x
  // N), into C's rows of the block (row-major, rows `ldc` apart, from its
  // first), columns j_first .. j_last - 1, in blocks of about column_block
  // columns (a multiple of tile_columns) packed into b_panels (1.5 times
  // column_block and a tile, by depth elements): `first` starts each
  // element at +0.0 (C not read), else it carries C's chain on, the terms
  // taken as `terms` and `alpha` say.
  void (*block_product)(const T* a_panels, std::size_t block_rows, const StridedOf<T>& B, std::size_t N,
                        std::size_t k0, std::size_t depth, T* C, std::size_t ldc, std::size_t j_first,
                        std::size_t j_last, std::size_t column_block, T* b_panels, bool first, Terms terms, T alpha);
  std::size_t tile_rows, tile_columns;
  // The same product for operands that already fit in cache, read where
  // they lie (no packing, no scratch): C (M x N, row-major, rows `ldc`
  // apart) = A times B, K at most tuning::direct_product_depth, each
  // element started at +0.0 (`first`) or from C, its terms added or
  // subtracted (not scaled).
  void (*direct_product)(const StridedOf<T>& A, const StridedOf<T>& B, T* C, std::size_t ldc, std::size_t M,
                         std::size_t N, std::size_t K, bool first, Terms terms);
  // The blocking where the processor names no cache sizes (blocking.h
  // derives it from them where it does).
  Blocking default_blocking;

  // y[i] = fl(y[i] + fl(s * x[i])), i < n, x and y contiguous, the same
  // array or apart: axpy, and ger's columns.
  void (*scaled_sum)(std::size_t n, T s, const T* x, T* y);
  // (x[i], y[i]) = (fl(fl(c x[i]) + fl(s y[i])), fl(fl(c y[i]) - fl(s x[i]))),
  // the same conditions: rot.
  void (*rotation)(std::size_t n, T c, T s, T* x, T* y);

  // y[i] = the Horner evaluation at x[i] of `count` coefficients, count >= 1,
  // x and y contiguous.
  void (*horner)(const T* coeff, std::size_t count, const T* x, T* y, std::size_t N);
};

// The widest block of B that block_product packs for blocks of about
// column_block columns: it rounds its count of blocks to the nearest, so a
// block is at most 1.5 times column_block, and a tile.
constexpr std::size_t widest_column_block(std::size_t column_block, std::size_t tile_columns) {
  return column_block * 3 / 2 + tile_columns;
}

struct Path {
  const char* name;
  bool (*runs_here)();
  Kernels<double> f64;
  Kernels<float> f32;
  // Complex elements: gemm's two steps only (the rest null).
  Kernels<ComplexDouble> c128;
  Kernels<ComplexFloat> c64;

  template <class T>
  const Kernels<T>& kernels() const;
};

template <>
inline const Kernels<double>& Path::kernels<double>() const {
  return f64;
}
template <>
inline const Kernels<float>& Path::kernels<float>() const {
  return f32;
}
template <>
inline const Kernels<ComplexDouble>& Path::kernels<ComplexDouble>() const {
  return c128;
}
template <>
inline const Kernels<ComplexFloat>& Path::kernels<ComplexFloat>() const {
  return c64;
}

// The paths built in, widest first, the baseline one last.
extern const Path* const built_paths[];
extern const std::size_t built_path_count;

}  // namespace plainbits

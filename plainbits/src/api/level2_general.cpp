// gemv, gbmv, ger, geru and gerc in s, d, c and z (dgemv is gemv.cpp's):
// the arguments checked, then the computation on the view of op(A) that the
// layout and the transpose give.
#include "routines/level2_general.h"

#include <cstdint>

#include <type_traits>

#include "api/arguments.h"
#include "dispatch.h"
#include "scratch.h"
#include "fp_rules.h"
#include "plainbits/plainbits.h"

using namespace plainbits;
using namespace plainbits::level2;

namespace {

// Handles dense and banded matrices alike. Both are turned into one affine view of op(A) with a
// count of diagonals on each side, and band_product does the rest. kl and ku shape the view only
// where band is set. alpha and beta come by address so that real and complex callers share one
// signature.
template <class T>
int general_product(int layout, int trans, int64_t m, int64_t n, bool band, int64_t kl, int64_t ku, const T* alpha,
                    const T* A, int64_t lda, const T* x, int64_t incx, const T* beta, T* y, int64_t incy) {
  if (!valid_layout(layout)) return PLAINBITS_ERR_LAYOUT;
  if (!valid_transpose(trans)) return PLAINBITS_ERR_TRANSPOSE;
  if (m < 0 || n < 0 || kl < 0 || ku < 0) return PLAINBITS_ERR_DIMENSION;
  const bool row_major = layout == PLAINBITS_ROW_MAJOR, t = trans != PLAINBITS_NO_TRANS;
  const int64_t stored_rows = row_major ? m : n;  // the rows (row-major) or columns that lda steps over
  int64_t height = 0;                             // what one of them spans
  if (band) {
    // A band spans kl + ku + 1 elements per stored line: 4 for kl = 1 and ku = 2. Where that sum
    // overflows, no int64_t lda could be large enough, hence the leading-dimension error.
    if (__builtin_add_overflow(kl, ku, &height) || __builtin_add_overflow(height, 1, &height)) {
      return PLAINBITS_ERR_LEADING_DIMENSION;
    }
  } else {
    height = row_major ? n : m;
  }
  // The least lda is 1 even where a line spans nothing, so an lda of 0 is refused for an empty
  // matrix too.
  if (lda < (height > 1 ? height : 1)) return PLAINBITS_ERR_LEADING_DIMENSION;
  if (incx == 0 || incy == 0) return PLAINBITS_ERR_INCREMENT;
  // The transpose exchanges the vectors' lengths: for a 2 x 3 matrix x has 3 elements and y has 2,
  // but transposed x has 2 and y has 3.
  const int64_t x_length = t ? m : n, y_length = t ? n : m;
  int64_t end = 0;
  // Once these pass, the index arithmetic over A, x and y stays within int64_t, which the offsets
  // and steps formed below rely on.
  if (!extent(stored_rows, height, lda, end) || !vector_extent(x_length, incx, end) ||
      !vector_extent(y_length, incy, end)) {
    return PLAINBITS_ERR_OVERFLOW;
  }
  // A null array is accepted only where it has no elements. alpha and beta are always needed,
  // though only the complex entry points can bring a null one.
  if (alpha == nullptr || beta == nullptr || (A == nullptr && m > 0 && n > 0) || (x == nullptr && x_length > 0) ||
      (y == nullptr && y_length > 0)) {
    return PLAINBITS_ERR_NULL_POINTER;
  }
  // A's element (r, c): dense at A[r + c·lda] (column-major) or A[r·lda + c];
  // banded at A[ku + r - c + c·lda] or A[r·lda + kl + c - r].
  const auto ld = static_cast<ptrdiff_t>(lda);
  // The column-major view: one element from row to row, lda from column to column. Row-major
  // exchanges the two steps.
  Affine<T> a{A, 1, ld};
  if (row_major) a = {A, ld, 1};
  const T* const first = A == nullptr ? A : A + (row_major ? kl : ku);  // A is null only without elements
  // Moving one row and one column along the diagonal advances lda in memory, so the steps must sum
  // to lda. For kl = ku = 1 and lda = 3, element (2, 1) in column-major is at A[1 + 2 - 1 + 3] =
  // A[5], and from first = A + 1 the view reaches it as 2 * 1 + 1 * 2 = 4.
  if (band) a = row_major ? Affine<T>{first, ld - 1, 1} : Affine<T>{first, 1, ld - 1};
  // How many diagonals lie below and above the main one. A dense matrix counts as a full band: a 3
  // x 2 one has 2 below and 1 above. An empty dimension gives 0 rather than -1, which would be
  // huge as a size_t.
  int64_t below = band ? kl : (m > 0 ? m - 1 : 0), above = band ? ku : (n > 0 ? n - 1 : 0);
  // Nothing is moved in memory: exchanging the steps transposes the view, and diagonals that lay
  // below the main one now lie above it.
  if (t) {  // op(A)(i, j) = A(j, i)
    a = {a.data, a.cs, a.rs};
    std::swap(below, above);
  }
  const auto M = static_cast<size_t>(y_length), N = static_cast<size_t>(x_length);
  // Conjugation is left to band_product, as the view can express a transpose but not a conjugate.
  // M and N are op(A)'s rows and columns, already exchanged for a transpose.
  band_product<T>(M, N, static_cast<size_t>(below), static_cast<size_t>(above), a, trans == PLAINBITS_CONJ_TRANS,
                  Scalar<T>(*alpha), ElementsOf<const T>(x, x_length, incx), Scalar<T>(*beta),
                  ElementsOf<T>(y, y_length, incy));
  return PLAINBITS_OK;
}

// ger of doubles for alpha = +-1 on the path's vectors: each term fl(x(i) *
// y(j)) added (or subtracted: fl(x(i) * -y(j))), along A's contiguous
// lines, the vector along them contiguous (copied where it is strided).
// False, with nothing written, where its copy cannot be had.
bool rank_one_on_the_path(bool row_major, int64_t m, int64_t n, double alpha, const double* x, int64_t incx,
                          const double* y, int64_t incy, double* A, int64_t lda) {
  // Along a column (column-major) x runs with A, y(j) the scalar; along a row, the other way round.
  const int64_t along = row_major ? n : m, lines = row_major ? m : n;
  // For a 2 x 3 row-major A, along is 3 and lines is 2: y is the run added to each row, and the
  // two elements of x are the scalars.
  const double* const run = row_major ? y : x;
  const int64_t run_inc = row_major ? incy : incx;
  const ElementsOf<const double> scalars(row_major ? x : y, lines, row_major ? incx : incy);
  // Asks for no elements where the run is already contiguous, so a null pointer counts as a
  // failure only where a copy is needed.
  ScratchOf<double> copy(run_inc == 1 ? 0 : static_cast<size_t>(along));
  if (run_inc != 1 && copy.get() == nullptr) return false;
  const double* contiguous = run;
  if (run_inc != 1) {
    // Read through ElementsOf so that a negative increment gives the copy in BLAS's order, element
    // 0 first.
    const ElementsOf<const double> from(run, along, run_inc);
    for (int64_t i = 0; i < along; ++i) copy.get()[i] = from[static_cast<size_t>(i)];
    contiguous = copy.get();
  }
  const Kernels<double>& kernels = active_path().f64;
  for (int64_t line = 0; line < lines; ++line) {
    // alpha is only ever 1 or -1 here, so it goes into the scalar as a sign. Negation is exact,
    // and each term is still rounded just once as a product.
    const double s = scalars[static_cast<size_t>(line)];
    kernels.scaled_sum(static_cast<size_t>(along), alpha == 1.0 ? s : -s, contiguous, A + line * lda);
  }
  return true;
}

// Checks in the same order as general_product, then tries the vector route for doubles before the
// general rank_one. conj asks for y's conjugate, which is what sets gerc apart from geru.
template <class T>
int general_rank_one(int layout, int64_t m, int64_t n, const T* alpha, const T* x, int64_t incx, const T* y,
                     int64_t incy, T* A, int64_t lda, bool conj) {
  if (!valid_layout(layout)) return PLAINBITS_ERR_LAYOUT;
  if (m < 0 || n < 0) return PLAINBITS_ERR_DIMENSION;
  const bool row_major = layout == PLAINBITS_ROW_MAJOR;
  const int64_t height = row_major ? n : m;
  if (lda < (height > 1 ? height : 1)) return PLAINBITS_ERR_LEADING_DIMENSION;
  if (incx == 0 || incy == 0) return PLAINBITS_ERR_INCREMENT;
  int64_t end = 0;
  if (!extent(row_major ? m : n, height, lda, end) || !vector_extent(m, incx, end) || !vector_extent(n, incy, end)) {
    return PLAINBITS_ERR_OVERFLOW;
  }
  if (alpha == nullptr || (A == nullptr && m > 0 && n > 0) || (x == nullptr && m > 0) || (y == nullptr && n > 0)) {
    return PLAINBITS_ERR_NULL_POINTER;
  }
  if constexpr (std::is_same_v<T, double>) {
    // Another alpha would have to be multiplied in with a rounding of its own, which the single
    // scalar of a line cannot reproduce, so it takes the general route.
    if (*alpha == 1.0 || *alpha == -1.0) {
      // A false return has written nothing to A, so falling through to rank_one applies the update
      // once, not twice.
      if (rank_one_on_the_path(row_major, m, n, *alpha, x, incx, y, incy, A, lda)) return PLAINBITS_OK;
    }
  }
  const auto ld = static_cast<ptrdiff_t>(lda);
  rank_one<T>(static_cast<size_t>(m), static_cast<size_t>(n),
              row_major ? AffineOut<T>{A, ld, 1} : AffineOut<T>{A, 1, ld}, conj, Scalar<T>(*alpha),
              ElementsOf<const T>(x, m, incx), ElementsOf<const T>(y, n, incy));
  return PLAINBITS_OK;
}

// Gives the untyped pointers of the complex entry points their element type: in for operands that
// are only read, out for the array that is updated.
template <class T>
const T* in(const void* p) {
  return static_cast<const T*>(p);
}
template <class T>
T* out(void* p) {
  return static_cast<T*>(p);
}
using C = ComplexFloat;
using Z = ComplexDouble;

}  // namespace

extern "C" {

// Scalars passed by value live until the call returns, so their addresses can stand in for the
// pointers that the complex forms receive. With band false, the two zeros for kl and ku go unused
// beyond their sign check.
int plainbits_sgemv(int layout, int trans, int64_t m, int64_t n, float alpha, const float* A, int64_t lda,
                    const float* x, int64_t incx, float beta, float* y, int64_t incy) {
  return general_product<float>(layout, trans, m, n, false, 0, 0, &alpha, A, lda, x, incx, &beta, y, incy);
}
int plainbits_cgemv(int layout, int trans, int64_t m, int64_t n, const void* alpha, const void* A, int64_t lda,
                    const void* x, int64_t incx, const void* beta, void* y, int64_t incy) {
  return general_product<C>(layout, trans, m, n, false, 0, 0, in<C>(alpha), in<C>(A), lda, in<C>(x), incx, in<C>(beta),
                            out<C>(y), incy);
}
int plainbits_zgemv(int layout, int trans, int64_t m, int64_t n, const void* alpha, const void* A, int64_t lda,
                    const void* x, int64_t incx, const void* beta, void* y, int64_t incy) {
  return general_product<Z>(layout, trans, m, n, false, 0, 0, in<Z>(alpha), in<Z>(A), lda, in<Z>(x), incx, in<Z>(beta),
                            out<Z>(y), incy);
}

// Passing true makes lda step over stored band lines of kl + ku + 1 elements; m and n remain the
// dimensions of the whole matrix.
int plainbits_sgbmv(int layout, int trans, int64_t m, int64_t n, int64_t kl, int64_t ku, float alpha, const float* A,
                    int64_t lda, const float* x, int64_t incx, float beta, float* y, int64_t incy) {
  return general_product<float>(layout, trans, m, n, true, kl, ku, &alpha, A, lda, x, incx, &beta, y, incy);
}
int plainbits_dgbmv(int layout, int trans, int64_t m, int64_t n, int64_t kl, int64_t ku, double alpha, const double* A,
                    int64_t lda, const double* x, int64_t incx, double beta, double* y, int64_t incy) {
  return general_product<double>(layout, trans, m, n, true, kl, ku, &alpha, A, lda, x, incx, &beta, y, incy);
}
int plainbits_cgbmv(int layout, int trans, int64_t m, int64_t n, int64_t kl, int64_t ku, const void* alpha,
                    const void* A, int64_t lda, const void* x, int64_t incx, const void* beta, void* y, int64_t incy) {
  return general_product<C>(layout, trans, m, n, true, kl, ku, in<C>(alpha), in<C>(A), lda, in<C>(x), incx, in<C>(beta),
                            out<C>(y), incy);
}
int plainbits_zgbmv(int layout, int trans, int64_t m, int64_t n, int64_t kl, int64_t ku, const void* alpha,
                    const void* A, int64_t lda, const void* x, int64_t incx, const void* beta, void* y, int64_t incy) {
  return general_product<Z>(layout, trans, m, n, true, kl, ku, in<Z>(alpha), in<Z>(A), lda, in<Z>(x), incx, in<Z>(beta),
                            out<Z>(y), incy);
}

int plainbits_sger(int layout, int64_t m, int64_t n, float alpha, const float* x, int64_t incx, const float* y,
                   int64_t incy, float* A, int64_t lda) {
  return general_rank_one<float>(layout, m, n, &alpha, x, incx, y, incy, A, lda, false);
}
int plainbits_dger(int layout, int64_t m, int64_t n, double alpha, const double* x, int64_t incx, const double* y,
                   int64_t incy, double* A, int64_t lda) {
  return general_rank_one<double>(layout, m, n, &alpha, x, incx, y, incy, A, lda, false);
}
int plainbits_cgeru(int layout, int64_t m, int64_t n, const void* alpha, const void* x, int64_t incx, const void* y,
                    int64_t incy, void* A, int64_t lda) {
  return general_rank_one<C>(layout, m, n, in<C>(alpha), in<C>(x), incx, in<C>(y), incy, out<C>(A), lda, false);
}
// Differs from cgeru only in the last argument, which has y's elements conjugated.
int plainbits_cgerc(int layout, int64_t m, int64_t n, const void* alpha, const void* x, int64_t incx, const void* y,
                    int64_t incy, void* A, int64_t lda) {
  return general_rank_one<C>(layout, m, n, in<C>(alpha), in<C>(x), incx, in<C>(y), incy, out<C>(A), lda, true);
}
int plainbits_zgeru(int layout, int64_t m, int64_t n, const void* alpha, const void* x, int64_t incx, const void* y,
                    int64_t incy, void* A, int64_t lda) {
  return general_rank_one<Z>(layout, m, n, in<Z>(alpha), in<Z>(x), incx, in<Z>(y), incy, out<Z>(A), lda, false);
}
int plainbits_zgerc(int layout, int64_t m, int64_t n, const void* alpha, const void* x, int64_t incx, const void* y,
                    int64_t incy, void* A, int64_t lda) {
  return general_rank_one<Z>(layout, m, n, in<Z>(alpha), in<Z>(x), incx, in<Z>(y), incy, out<Z>(A), lda, true);
}

}  // extern "C"

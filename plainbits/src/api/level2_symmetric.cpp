// symv, sbmv, spmv (s, d), hemv, hbmv, hpmv (c, z) and their rank updates
// syr, spr, syr2, spr2, her, hpr, her2, hpr2: the arguments checked, then
// the computation on the logical elements of the stored triangle, whatever
// the layout.
#include <cstdint>
#include <type_traits>

#include "api/arguments.h"
#include "dispatch.h"
#include "drivers/symmetric_vector.h"
#include "fp_rules.h"
#include "scratch.h"
#include "threads.h"
#include "plainbits/plainbits.h"
#include "routines/level2_general.h"

using namespace plainbits;
using namespace plainbits::level2;

namespace {

// The storage decides how lda is judged: a full matrix needs room for n elements in each line, a
// band for k + 1, and a packed one has no leading dimension, so checked passes over lda there.
enum class Storage { full, band, packed };

// The checks every one of them makes: layout, uplo, n (and k), lda, the
// increments and the matrix's extent.
int checked(int layout, int uplo, int64_t n, Storage storage, int64_t k, int64_t lda, int64_t incx, int64_t incy) {
  // The first test to fail decides the code returned, so a call with several bad arguments reports
  // the earliest in this order. The order also serves the arithmetic below: the extents are
  // computed only once n and k are known not to be negative and lda to be large enough.
  if (!valid_layout(layout)) return PLAINBITS_ERR_LAYOUT;
  if (!valid_uplo(uplo)) return PLAINBITS_ERR_UPLO;
  if (n < 0 || k < 0) return PLAINBITS_ERR_DIMENSION;
  // lda has to be at least 1 even for an empty matrix: n = 0 with lda = 0 is refused, n = 0 with
  // lda = 1 goes on.
  if (storage == Storage::full && lda < (n > 1 ? n : 1)) return PLAINBITS_ERR_LEADING_DIMENSION;
  // The same as lda < k + 1, written without the sum. Past this line a band's k is below lda, so
  // the k + 1 handed to extent cannot overflow.
  if (storage == Storage::band && lda <= k) return PLAINBITS_ERR_LEADING_DIMENSION;
  if (incx == 0 || incy == 0) return PLAINBITS_ERR_INCREMENT;
  // Nothing reads end afterwards; what counts is whether each call succeeds. The matrix is n lines
  // of n elements, or of k + 1 for a band, in either layout, so the layout plays no part here.
  int64_t end = 0;
  if (storage == Storage::packed) {
    int64_t square = 0;
    if (__builtin_mul_overflow(n, n + 1, &square)) return PLAINBITS_ERR_OVERFLOW;
  } else if (!extent(n, storage == Storage::full ? n : k + 1, lda, end)) {
    return PLAINBITS_ERR_OVERFLOW;
  }
  if (!vector_extent(n, incx, end) || !vector_extent(n, incy, end)) return PLAINBITS_ERR_OVERFLOW;
  return PLAINBITS_OK;
}

// The stored triangle's element (i, j), dense or banded: dense at A[i + j·lda]
// (column-major) or A[i·lda + j]; banded, column j's diagonal at row k of
// its column (upper) or row 0 (lower), and row-major the rows likewise.
template <class Element>
Affine<Element> stored(Element* A, int64_t lda, bool row_major, bool upper, Storage storage, int64_t k) {
  const auto ld = static_cast<ptrdiff_t>(lda);
  if (storage == Storage::full) return row_major ? Affine<Element>{A, ld, 1} : Affine<Element>{A, 1, ld};
  // An upper band's column has its diagonal at row k, so element (i, j) is A[k + i - j + j·lda],
  // which is (A + k)[i + j·(lda - 1)]: hence the base moved by k and the stride one short of lda.
  // With k = 2 and lda = 3, element (1, 2) is (A + 2)[1 + 2·2] = A[7], row 1 of the column
  // starting at A[6]. Row-major, it is the lower triangle whose diagonal sits at k, so the test is
  // whether the two flags differ.
  const bool offset = row_major != upper;
  Element* const base = offset && A != nullptr ? A + k : A;  // A is null only without elements
  return row_major ? Affine<Element>{base, ld - 1, 1} : Affine<Element>{base, 1, ld - 1};
}

// dsymv with alpha = +-1 on the path's gemv loops (drivers/symmetric_vector):
// x contiguous (negated for -1, whose terms are then fl(a * -x), -fl(a * x)
// exactly), the chains carried on in y itself where it is contiguous. False,
// with nothing written, where the scratch cannot be had.
bool symmetric_product_on_the_path(bool stored_upper, int64_t n, double alpha, const double* A, int64_t lda,
                                   const double* x, int64_t incx, double beta, double* y, int64_t incy) {
  const auto N = static_cast<size_t>(n);
  const size_t threads = thread_count();
  // x can be used where it lies only if it is contiguous and alpha is 1; the negated values need a
  // place of their own, since the caller's x is const.
  const bool copied = incx != 1 || alpha == -1.0;
  // One allocation serves three uses in turn: the driver's working space from 0, the copy of x
  // from x_at and the contiguous y from y_at. The last two take no room where they are not needed.
  const size_t squares = symmetric_vector_scratch(threads);
  const size_t x_at = whole_lines<double>(squares), y_at = x_at + (copied ? whole_lines<double>(N) : 0);
  // A count of SIZE_MAX is passed on as it is, because x_at and y_at derived from it would mean
  // nothing as a size.
  Scratch scratch(squares == SIZE_MAX ? SIZE_MAX : checked_count(1, y_at, incy != 1 ? N : 0));
  // This return has to stay ahead of the loop that stores into s: s may be y itself, and the
  // caller's fallback starts from y as it was given.
  if (scratch.get() == nullptr) return false;
  const Elements xs(x, n, incx), ys(y, n, incy);
  const double* x_used = x;
  if (copied) {
    double* const to = scratch.get() + x_at;
    // The sign of alpha enters here and nowhere else, as the driver is given no alpha: x = (3, -5)
    // becomes (-3, 5).
    for (size_t j = 0; j < N; ++j) to[j] = alpha == -1.0 ? -xs[j] : xs[j];
    x_used = to;
  }
  double* const s = incy == 1 ? y : scratch.get() + y_at;
  const Scalar<double> start(beta);
  // beta is dealt with once for each element, before the driver adds its terms to s. Where s is y,
  // element i is read and written in the same step, so no value still needed is overwritten.
  for (size_t i = 0; i < N; ++i) s[i] = start_value(start, ys[i]);
  // The flag passed is the opposite of stored_upper, and the working space is the start of the
  // scratch, the part that squares measured.
  symmetric_vector(active_path().f64, !stored_upper, A, static_cast<size_t>(lda), x_used, s, N, threads,
                   scratch.get());
  // Only a strided y was worked on in a copy; a contiguous one already holds the result.
  if (incy != 1) {
    for (size_t i = 0; i < N; ++i) ys[i] = s[i];
  }
  return true;
}

// The common body of the matrix-vector products, y = alpha·A·x + beta·y. Full and packed matrices
// are treated as bands that reach the far corner, so one loop routine serves the three storages
// and only the accessor that finds an element differs. Some products of doubles try the path's
// driver first and fall back on those loops.
template <class T>
int product(int layout, int uplo, int64_t n, Storage storage, int64_t k, const T* alpha, const T* A, int64_t lda,
            const T* x, int64_t incx, const T* beta, T* y, int64_t incy) {
  // Full and packed storage take the widest band, whatever k was passed: n = 5 gives k = 4. An n
  // of 0 or below gives 0, which leaves a negative n for checked to refuse.
  if (storage != Storage::band) k = n > 0 ? n - 1 : 0;
  if (const int status = checked(layout, uplo, n, storage, storage == Storage::band ? k : 0, lda, incx, incy)) {
    return status;
  }
  // alpha and beta must be there even when n is 0, while the arrays may then be null. The null
  // tests come after the value checks, so a bad increment is reported ahead of a null pointer.
  if (alpha == nullptr || beta == nullptr || (n > 0 && (A == nullptr || x == nullptr || y == nullptr))) {
    return PLAINBITS_ERR_NULL_POINTER;
  }
  const bool row_major = layout == PLAINBITS_ROW_MAJOR, upper = uplo == PLAINBITS_UPPER;
  const auto N = static_cast<size_t>(n), K = static_cast<size_t>(k);
  const ElementsOf<const T> xs(x, n, incx);
  const ElementsOf<T> ys(y, n, incy);
  // A row-major triangle is the column-major one of the other uplo of its
  // transpose: read so, down contiguous columns, its elements conjugated
  // where hermitian (the same chains on the same logical elements).
  const bool stored_upper = row_major != upper;
  // The call that does the work stands last in the condition because it is the one that writes y;
  // it is reached only for a non-empty full matrix, an alpha of exactly 1 or -1 and a path that
  // has the panel kernel. If it returns false, y is unchanged and the loops below do the whole
  // product.
  if constexpr (std::is_same_v<T, double>) {
    if (storage == Storage::full && n > 0 && (*alpha == 1.0 || *alpha == -1.0) &&
        active_path().f64.symmetric_panel != nullptr &&
        symmetric_product_on_the_path(stored_upper, n, *alpha, A, lda, x, incx, *beta, y, incy)) {
      return PLAINBITS_OK;
    }
  }
  // Both accessors are set up as column-major, since stored_upper already accounts for a row-major
  // matrix: with lda = 3, row-major upper keeps (0, 2) at A[2], which read column-major is (2, 0),
  // in the lower triangle. Giving them row_major too would transpose twice; the loops receive it
  // as an argument of their own.
  if (storage == Storage::packed) {
    const Packed<const T> a{A, N, stored_upper, false};
    symmetric_product<T>(N, K, stored_upper, a, row_major, Scalar<T>(*alpha), xs, Scalar<T>(*beta), ys);
  } else {
    symmetric_product<T>(N, K, stored_upper, stored(A, lda, false, stored_upper, storage, k), row_major,
                         Scalar<T>(*alpha), xs, Scalar<T>(*beta), ys);
  }
  return PLAINBITS_OK;
}

// syr and syr2 of real elements in full storage, alpha = +-1, on the path's
// vectors: each stored line of A (a column's part, column-major; a row's,
// row-major) carried on by its terms along it, fl(u(r) * v(line)) with u
// contiguous (copied where it is strided), subtracted as fl(u(r) * -v(line))
// for -1; syr2's two terms one pass after the other, in their order. False,
// with nothing written, where a copy cannot be had.
template <class T>
bool updates_on_the_path(bool row_major, bool upper, int64_t n, T alpha, const T* x, int64_t incx, const T* y,
                         int64_t incy, T* A, int64_t lda) {
  const auto N = static_cast<size_t>(n);
  // Room for two vectors is taken in either case, and syr leaves the second half unused. It is had
  // before anything is stored in A, so that on failure the caller can start the general loops from
  // the original matrix.
  ScratchOf<T> copies(checked_count(2, N));
  if (copies.get() == nullptr) return false;
  // Lays out the logical elements one after another, for an increment of 1 as well, so that the
  // kernels can start at a plain offset such as first_along + r0.
  const auto contiguous = [&](const T* v, int64_t inc, T* into) {
    const ElementsOf<const T> from(v, n, inc);
    for (size_t i = 0; i < N; ++i) into[i] = from[i];
    return static_cast<const T*>(into);
  };
  // A null y is what tells syr from syr2 here, and incy is not looked at then.
  const T* xs = contiguous(x, incx, copies.get());
  const T* ys = y != nullptr ? contiguous(y, incy, copies.get() + N) : nullptr;
  // syr2's passes: column-major, x along the line times y(line), then y times
  // x(line); row-major, y times x(line), then x times y(line).
  const T* first_along = ys == nullptr ? xs : row_major ? ys : xs;
  // The second pass swaps the two roles. Both layouts thus add x(i)·y(j) to element (i, j) before
  // y(i)·x(j), and as rounding depends on that order, changing it for one layout could make their
  // results differ.
  const T* first_scalars = ys == nullptr ? xs : row_major ? xs : ys;
  const Kernels<T>& kernels = active_path().kernels<T>();
  const bool leading = upper != row_major;  // the line's stored part ends at the diagonal
  for (size_t line = 0; line < N; ++line) {
    const size_t r0 = leading ? 0 : line, count = leading ? line + 1 : N - line;
    T* const to = A + static_cast<ptrdiff_t>(line) * lda + static_cast<ptrdiff_t>(r0);
    const T s = first_scalars[line];
    // Only 1 and -1 may arrive as alpha, which the callers test for; another value would be taken
    // for -1 here.
    kernels.scaled_sum(count, alpha == T{1} ? s : -s, first_along + r0, to);
    if (ys != nullptr) {
      const T t = first_along[line];
      kernels.scaled_sum(count, alpha == T{1} ? t : -t, first_scalars + r0, to);
    }
  }
  return true;
}

// The scalar type S is apart from the element type T because her and hpr pair a real alpha with
// complex elements; for syr and spr the two are the same.
template <class T, class S>
int rank_one_update(int layout, int uplo, int64_t n, Storage storage, const S* alpha, const T* x, int64_t incx,
                    T* A, int64_t lda) {
  // There is no y, so an increment of 1 is passed to get through the test for zero, and k is 0 as
  // the updates have no band form.
  if (const int status = checked(layout, uplo, n, storage, 0, lda, incx, 1)) return status;
  if (alpha == nullptr || (n > 0 && (A == nullptr || x == nullptr))) return PLAINBITS_ERR_NULL_POINTER;
  const bool row_major = layout == PLAINBITS_ROW_MAJOR, upper = uplo == PLAINBITS_UPPER;
  const auto N = static_cast<size_t>(n);
  // The path's loops multiply without conjugating, so they are compiled for real elements alone.
  // The null y, with its unused increment of 0, selects their one-vector form.
  if constexpr (!is_complex<T>) {
    if (storage == Storage::full && (*alpha == S{1} || *alpha == S{-1}) &&
        updates_on_the_path<T>(row_major, upper, n, *alpha, x, incx, nullptr, 0, A, lda)) {
      return PLAINBITS_OK;
    }
  }
  const ElementsOf<const T> xs(x, n, incx);
  // Unlike product, the updates keep the caller's uplo and layout, and the accessor maps the
  // logical (i, j) to its place: A[i·lda + j] row-major, A[i + j·lda] column-major. Packed storage
  // is given the column-major triangle it matches together with the layout.
  if (storage == Storage::packed) {
    symmetric_rank_one<T>(N, upper, Packed<T>{A, N, row_major != upper, row_major}, row_major, Scalar<S>(*alpha),
                          xs);
  } else {
    const auto ld = static_cast<ptrdiff_t>(lda);
    symmetric_rank_one<T>(N, upper, row_major ? AffineOut<T>{A, ld, 1} : AffineOut<T>{A, 1, ld}, row_major,
                          Scalar<S>(*alpha), xs);
  }
  return PLAINBITS_OK;
}

// Here alpha has the element type, so it is complex for her2 and hpr2. The steps are those of
// rank_one_update with a second vector, and both terms go to the same stored triangle.
template <class T>
int rank_two_update(int layout, int uplo, int64_t n, Storage storage, const T* alpha, const T* x, int64_t incx,
                    const T* y, int64_t incy, T* A, int64_t lda) {
  if (const int status = checked(layout, uplo, n, storage, 0, lda, incx, incy)) return status;
  if (alpha == nullptr || (n > 0 && (A == nullptr || x == nullptr || y == nullptr))) {
    return PLAINBITS_ERR_NULL_POINTER;
  }
  const bool row_major = layout == PLAINBITS_ROW_MAJOR, upper = uplo == PLAINBITS_UPPER;
  const auto N = static_cast<size_t>(n);
  if constexpr (!is_complex<T>) {
    // The test above leaves y non-null whenever n > 0, so it is taken as the two-vector form. With
    // n = 0 it may be null, which changes nothing because no line is visited.
    if (storage == Storage::full && (*alpha == T{1} || *alpha == T{-1}) &&
        updates_on_the_path<T>(row_major, upper, n, *alpha, x, incx, y, incy, A, lda)) {
      return PLAINBITS_OK;
    }
  }
  const ElementsOf<const T> xs(x, n, incx), ys(y, n, incy);
  if (storage == Storage::packed) {
    symmetric_rank_two<T>(N, upper, Packed<T>{A, N, row_major != upper, row_major}, row_major, Scalar<T>(*alpha),
                          xs, ys);
  } else {
    const auto ld = static_cast<ptrdiff_t>(lda);
    symmetric_rank_two<T>(N, upper, row_major ? AffineOut<T>{A, ld, 1} : AffineOut<T>{A, 1, ld}, row_major,
                          Scalar<T>(*alpha), xs, ys);
  }
  return PLAINBITS_OK;
}

// The complex entry points receive void pointers; in and out give them their element type, and in
// keeps the const so that an input cannot be written through it.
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
constexpr Storage full = Storage::full, band = Storage::band, packed = Storage::packed;

}  // namespace

extern "C" {

// Real scalars come by value while product takes pointers, so the address of the parameter is
// passed; it stays valid until the call returns. The 0 for k has no effect in full storage.
int plainbits_ssymv(int layout, int uplo, int64_t n, float alpha, const float* A, int64_t lda, const float* x,
                    int64_t incx, float beta, float* y, int64_t incy) {
  return product<float>(layout, uplo, n, full, 0, &alpha, A, lda, x, incx, &beta, y, incy);
}
int plainbits_dsymv(int layout, int uplo, int64_t n, double alpha, const double* A, int64_t lda, const double* x,
                    int64_t incx, double beta, double* y, int64_t incy) {
  return product<double>(layout, uplo, n, full, 0, &alpha, A, lda, x, incx, &beta, y, incy);
}
// Complex scalars come by address and are passed on unread, so a null alpha or beta comes back as
// an error code.
int plainbits_chemv(int layout, int uplo, int64_t n, const void* alpha, const void* A, int64_t lda, const void* x,
                    int64_t incx, const void* beta, void* y, int64_t incy) {
  return product<C>(layout, uplo, n, full, 0, in<C>(alpha), in<C>(A), lda, in<C>(x), incx, in<C>(beta), out<C>(y),
                    incy);
}
int plainbits_zhemv(int layout, int uplo, int64_t n, const void* alpha, const void* A, int64_t lda, const void* x,
                    int64_t incx, const void* beta, void* y, int64_t incy) {
  return product<Z>(layout, uplo, n, full, 0, in<Z>(alpha), in<Z>(A), lda, in<Z>(x), incx, in<Z>(beta), out<Z>(y),
                    incy);
}

// Only the band forms have a k that reaches the checks and the loops. It must be below lda but is
// not compared with n.
int plainbits_ssbmv(int layout, int uplo, int64_t n, int64_t k, float alpha, const float* A, int64_t lda,
                    const float* x, int64_t incx, float beta, float* y, int64_t incy) {
  return product<float>(layout, uplo, n, band, k, &alpha, A, lda, x, incx, &beta, y, incy);
}
int plainbits_dsbmv(int layout, int uplo, int64_t n, int64_t k, double alpha, const double* A, int64_t lda,
                    const double* x, int64_t incx, double beta, double* y, int64_t incy) {
  return product<double>(layout, uplo, n, band, k, &alpha, A, lda, x, incx, &beta, y, incy);
}
int plainbits_chbmv(int layout, int uplo, int64_t n, int64_t k, const void* alpha, const void* A, int64_t lda,
                    const void* x, int64_t incx, const void* beta, void* y, int64_t incy) {
  return product<C>(layout, uplo, n, band, k, in<C>(alpha), in<C>(A), lda, in<C>(x), incx, in<C>(beta), out<C>(y),
                    incy);
}
int plainbits_zhbmv(int layout, int uplo, int64_t n, int64_t k, const void* alpha, const void* A, int64_t lda,
                    const void* x, int64_t incx, const void* beta, void* y, int64_t incy) {
  return product<Z>(layout, uplo, n, band, k, in<Z>(alpha), in<Z>(A), lda, in<Z>(x), incx, in<Z>(beta), out<Z>(y),
                    incy);
}

// Packed arrays have no leading dimension: the 1 passed for lda is neither checked nor used to
// find an element.
int plainbits_sspmv(int layout, int uplo, int64_t n, float alpha, const float* Ap, const float* x, int64_t incx,
                    float beta, float* y, int64_t incy) {
  return product<float>(layout, uplo, n, packed, 0, &alpha, Ap, 1, x, incx, &beta, y, incy);
}
int plainbits_dspmv(int layout, int uplo, int64_t n, double alpha, const double* Ap, const double* x, int64_t incx,
                    double beta, double* y, int64_t incy) {
  return product<double>(layout, uplo, n, packed, 0, &alpha, Ap, 1, x, incx, &beta, y, incy);
}
int plainbits_chpmv(int layout, int uplo, int64_t n, const void* alpha, const void* Ap, const void* x, int64_t incx,
                    const void* beta, void* y, int64_t incy) {
  return product<C>(layout, uplo, n, packed, 0, in<C>(alpha), in<C>(Ap), 1, in<C>(x), incx, in<C>(beta), out<C>(y),
                    incy);
}
int plainbits_zhpmv(int layout, int uplo, int64_t n, const void* alpha, const void* Ap, const void* x, int64_t incx,
                    const void* beta, void* y, int64_t incy) {
  return product<Z>(layout, uplo, n, packed, 0, in<Z>(alpha), in<Z>(Ap), 1, in<Z>(x), incx, in<Z>(beta), out<Z>(y),
                    incy);
}

int plainbits_ssyr(int layout, int uplo, int64_t n, float alpha, const float* x, int64_t incx, float* A,
                   int64_t lda) {
  return rank_one_update<float, float>(layout, uplo, n, full, &alpha, x, incx, A, lda);
}
int plainbits_dsyr(int layout, int uplo, int64_t n, double alpha, const double* x, int64_t incx, double* A,
                   int64_t lda) {
  return rank_one_update<double, double>(layout, uplo, n, full, &alpha, x, incx, A, lda);
}
// With a real alpha taken by value, only x and A can be null here.
int plainbits_cher(int layout, int uplo, int64_t n, float alpha, const void* x, int64_t incx, void* A, int64_t lda) {
  return rank_one_update<C, float>(layout, uplo, n, full, &alpha, in<C>(x), incx, out<C>(A), lda);
}
int plainbits_zher(int layout, int uplo, int64_t n, double alpha, const void* x, int64_t incx, void* A,
                   int64_t lda) {
  return rank_one_update<Z, double>(layout, uplo, n, full, &alpha, in<Z>(x), incx, out<Z>(A), lda);
}

// The packed updates go to the general loops whatever alpha is, since the vector loops step from
// line to line by lda.
int plainbits_sspr(int layout, int uplo, int64_t n, float alpha, const float* x, int64_t incx, float* Ap) {
  return rank_one_update<float, float>(layout, uplo, n, packed, &alpha, x, incx, Ap, 1);
}
int plainbits_dspr(int layout, int uplo, int64_t n, double alpha, const double* x, int64_t incx, double* Ap) {
  return rank_one_update<double, double>(layout, uplo, n, packed, &alpha, x, incx, Ap, 1);
}
int plainbits_chpr(int layout, int uplo, int64_t n, float alpha, const void* x, int64_t incx, void* Ap) {
  return rank_one_update<C, float>(layout, uplo, n, packed, &alpha, in<C>(x), incx, out<C>(Ap), 1);
}
int plainbits_zhpr(int layout, int uplo, int64_t n, double alpha, const void* x, int64_t incx, void* Ap) {
  return rank_one_update<Z, double>(layout, uplo, n, packed, &alpha, in<Z>(x), incx, out<Z>(Ap), 1);
}

// Swapping x and y gives the same matrix in exact arithmetic, but the order decides which term is
// added first and so can change the rounding.
int plainbits_ssyr2(int layout, int uplo, int64_t n, float alpha, const float* x, int64_t incx, const float* y,
                    int64_t incy, float* A, int64_t lda) {
  return rank_two_update<float>(layout, uplo, n, full, &alpha, x, incx, y, incy, A, lda);
}
int plainbits_dsyr2(int layout, int uplo, int64_t n, double alpha, const double* x, int64_t incx, const double* y,
                    int64_t incy, double* A, int64_t lda) {
  return rank_two_update<double>(layout, uplo, n, full, &alpha, x, incx, y, incy, A, lda);
}
// Here x and y are not interchangeable: swapping them has the effect of conjugating alpha.
int plainbits_cher2(int layout, int uplo, int64_t n, const void* alpha, const void* x, int64_t incx, const void* y,
                    int64_t incy, void* A, int64_t lda) {
  return rank_two_update<C>(layout, uplo, n, full, in<C>(alpha), in<C>(x), incx, in<C>(y), incy, out<C>(A), lda);
}
int plainbits_zher2(int layout, int uplo, int64_t n, const void* alpha, const void* x, int64_t incx, const void* y,
                    int64_t incy, void* A, int64_t lda) {
  return rank_two_update<Z>(layout, uplo, n, full, in<Z>(alpha), in<Z>(x), incx, in<Z>(y), incy, out<Z>(A), lda);
}

// Ap holds n (n + 1) / 2 elements, 10 for n = 4, and the update stays within them.
int plainbits_sspr2(int layout, int uplo, int64_t n, float alpha, const float* x, int64_t incx, const float* y,
                    int64_t incy, float* Ap) {
  return rank_two_update<float>(layout, uplo, n, packed, &alpha, x, incx, y, incy, Ap, 1);
}
int plainbits_dspr2(int layout, int uplo, int64_t n, double alpha, const double* x, int64_t incx, const double* y,
                    int64_t incy, double* Ap) {
  return rank_two_update<double>(layout, uplo, n, packed, &alpha, x, incx, y, incy, Ap, 1);
}
int plainbits_chpr2(int layout, int uplo, int64_t n, const void* alpha, const void* x, int64_t incx, const void* y,
                    int64_t incy, void* Ap) {
  return rank_two_update<C>(layout, uplo, n, packed, in<C>(alpha), in<C>(x), incx, in<C>(y), incy, out<C>(Ap), 1);
}
int plainbits_zhpr2(int layout, int uplo, int64_t n, const void* alpha, const void* x, int64_t incx, const void* y,
                    int64_t incy, void* Ap) {
  return rank_two_update<Z>(layout, uplo, n, packed, in<Z>(alpha), in<Z>(x), incx, in<Z>(y), incy, out<Z>(Ap), 1);
}

}  // extern "C"

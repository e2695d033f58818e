// trmv, trsv and their band and packed forms: the arguments checked, the
// call turned into its column-major form on the matrix as stored, and the
// loops of routines/level2_triangular.h (dtrmv's and dtrsv's in blocks
// through gemv's kernels, drivers/triangular_vector.h).
#include "routines/level2_triangular.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "api/arguments.h"
#include "drivers/triangular_vector.h"
#include "elements.h"
#include "fp_rules.h"
#include "plainbits/plainbits.h"
#include "tuning.h"

using namespace plainbits;
using namespace plainbits::triangular;

namespace {

// The checks every form makes, in the order of its arguments; 0 where they pass.
int common_checks(int layout, int uplo, int trans, int diag, std::int64_t n) {
  if (!valid_layout(layout)) return PLAINBITS_ERR_LAYOUT;
  if (!valid_uplo(uplo)) return PLAINBITS_ERR_UPLO;
  if (!valid_transpose(trans)) return PLAINBITS_ERR_TRANSPOSE;
  if (!valid_diag(diag)) return PLAINBITS_ERR_DIAG;
  // n = 0 passes: the callers still have arguments of their own to check before they return early,
  // so a bad increment is reported for an empty matrix too.
  if (n < 0) return PLAINBITS_ERR_DIMENSION;
  return PLAINBITS_OK;
}

// Whether the stored S is upper, and the form on it: a row-major A is the
// column-major S = A^T, of the other triangle, so that its N is S's T, its T
// S's N and its C S's conjugate without a transpose.
bool stored_upper(int layout, int uplo) { return (uplo == PLAINBITS_UPPER) == (layout == PLAINBITS_COL_MAJOR); }
Form form_of(int layout, int trans, int diag) {
  const bool row_major = layout == PLAINBITS_ROW_MAJOR;
  // Column-major, no transpose gives transposed = false and the other two give true; row-major it
  // is the reverse, so a row-major transpose runs on S as it lies. The conjugate flag does not
  // depend on the layout. The fields are filled by position, so their order here has to follow
  // Form's.
  return {(trans == PLAINBITS_NO_TRANS) == row_major, trans == PLAINBITS_CONJ_TRANS, diag == PLAINBITS_UNIT};
}

// The constness of the argument picks the overload: x comes through this one and can be written,
// while A and Ap take the const one below and stay read-only.
template <class T>
T* elements(void* data) {
  return static_cast<T*>(data);
}
template <class T>
const T* elements(const void* data) {
  return static_cast<const T*>(data);
}

// The body of trmv (Solve false) and trsv (Solve true), chosen at compile time so that both make
// the same checks. x is input and output at once: the result replaces it.
template <bool Solve, class T>
int full(int layout, int uplo, int trans, int diag, std::int64_t n, const void* A, std::int64_t lda, void* x,
         std::int64_t incx) {
  if (const int status = common_checks(layout, uplo, trans, diag, n)) return status;
  if (lda < (n > 1 ? n : 1)) return PLAINBITS_ERR_LEADING_DIMENSION;
  if (incx == 0) return PLAINBITS_ERR_INCREMENT;
  std::int64_t end = 0;
  // Only success or failure is used, not end. This has to precede the work, which forms offsets up
  // to these extents without testing them again.
  if (!extent(n, n, lda, end) || !vector_extent(n, incx, end)) return PLAINBITS_ERR_OVERFLOW;
  // Placed after the checks on values and before the null test: an empty matrix may come with null
  // pointers but not with a bad lda or incx.
  if (n == 0) return PLAINBITS_OK;
  if (A == nullptr || x == nullptr) return PLAINBITS_ERR_NULL_POINTER;
  const Full<T> s{elements<T>(A), static_cast<Index>(lda), static_cast<Index>(n), stored_upper(layout, uplo)};
  const Form form = form_of(layout, trans, diag);
  // Doubles of a few blocks: in blocks through gemv's kernels, the same
  // chains (drivers/triangular_vector.h), where the scratch can be had.
  if constexpr (std::is_same_v<T, double>) {
    // form's conjugate flag is not passed on, as conjugating a double changes nothing. A false
    // return must leave x unwritten, because run then starts over from it.
    if (static_cast<std::size_t>(n) >= tuning::triangular_vector_least_n &&
        triangular_vector(Solve, s.data, static_cast<std::size_t>(lda), static_cast<std::size_t>(n), s.upper,
                          form.transposed, form.unit, elements<T>(x), incx)) {
      return PLAINBITS_OK;
    }
  }
  run<Solve>(s, form, elements<T>(x), incx);
  return PLAINBITS_OK;
}

// The band counterpart of full, with k checked in its place among the arguments. It has no blocked
// route: doubles go through run like the other types.
template <bool Solve, class T>
int band(int layout, int uplo, int trans, int diag, std::int64_t n, std::int64_t k, const void* A, std::int64_t lda,
         void* x, std::int64_t incx) {
  if (const int status = common_checks(layout, uplo, trans, diag, n)) return status;
  // k has no upper limit tied to n, so a band wider than the matrix is accepted as long as lda is
  // above k.
  if (k < 0) return PLAINBITS_ERR_DIMENSION;
  if (lda <= k) return PLAINBITS_ERR_LEADING_DIMENSION;  // lda < k + 1, without overflow
  if (incx == 0) return PLAINBITS_ERR_INCREMENT;
  std::int64_t end = 0;
  // k + 1 cannot overflow, since k is below lda by now. It is the number of elements stored for
  // each of the n columns of S.
  if (!extent(n, k + 1, lda, end) || !vector_extent(n, incx, end)) return PLAINBITS_ERR_OVERFLOW;
  if (n == 0) return PLAINBITS_OK;
  if (A == nullptr || x == nullptr) return PLAINBITS_ERR_NULL_POINTER;
  const Band<T> s{elements<T>(A), static_cast<Index>(lda), static_cast<Index>(n), static_cast<Index>(k),
                  stored_upper(layout, uplo)};
  run<Solve>(s, form_of(layout, trans, diag), elements<T>(x), incx);
  return PLAINBITS_OK;
}

// The packed form has no lda, so after the common checks only the increment and the sizes are left
// to test.
template <bool Solve, class T>
int packed(int layout, int uplo, int trans, int diag, std::int64_t n, const void* Ap, void* x, std::int64_t incx) {
  if (const int status = common_checks(layout, uplo, trans, diag, n)) return status;
  if (incx == 0) return PLAINBITS_ERR_INCREMENT;
  // n (n + 1) / 2 elements, and the columns' offsets below n (n + 1).
  std::int64_t product = 0, end = 0;
  // n = INT64_MAX is tested first because n + 1 would overflow before the builtin saw it. The
  // product is only tested, not used: n = 3 gives 12, for 6 stored elements. Bounding the
  // undivided product leaves room for offsets computed before halving.
  if (n == INT64_MAX || __builtin_mul_overflow(n, n + 1, &product) || !vector_extent(n, incx, end)) {
    return PLAINBITS_ERR_OVERFLOW;
  }
  if (n == 0) return PLAINBITS_OK;
  if (Ap == nullptr || x == nullptr) return PLAINBITS_ERR_NULL_POINTER;
  // With no leading dimension, n and the triangle alone fix where each column starts, so a wrong
  // stored_upper would misplace elements and not merely pick the other half.
  const Packed<T> s{elements<T>(Ap), static_cast<Index>(n), stored_upper(layout, uplo)};
  run<Solve>(s, form_of(layout, trans, diag), elements<T>(x), incx);
  return PLAINBITS_OK;
}

}  // namespace

// The 24 functions: each form in s, d, c and z.
#define PLAINBITS_TRIANGULAR(prefix, T, Pointer, ConstPointer)                                                    \
  int plainbits_##prefix##trmv(int layout, int uplo, int trans, int diag, int64_t n, ConstPointer A, int64_t lda, \
                               Pointer x, int64_t incx) {                                                         \
    return full<false, T>(layout, uplo, trans, diag, n, A, lda, x, incx);                                         \
  }                                                                                                               \
  int plainbits_##prefix##trsv(int layout, int uplo, int trans, int diag, int64_t n, ConstPointer A, int64_t lda, \
                               Pointer x, int64_t incx) {                                                         \
    return full<true, T>(layout, uplo, trans, diag, n, A, lda, x, incx);                                          \
  }                                                                                                               \
  int plainbits_##prefix##tbmv(int layout, int uplo, int trans, int diag, int64_t n, int64_t k, ConstPointer A,   \
                               int64_t lda, Pointer x, int64_t incx) {                                            \
    return band<false, T>(layout, uplo, trans, diag, n, k, A, lda, x, incx);                                      \
  }                                                                                                               \
  int plainbits_##prefix##tbsv(int layout, int uplo, int trans, int diag, int64_t n, int64_t k, ConstPointer A,   \
                               int64_t lda, Pointer x, int64_t incx) {                                            \
    return band<true, T>(layout, uplo, trans, diag, n, k, A, lda, x, incx);                                       \
  }                                                                                                               \
  int plainbits_##prefix##tpmv(int layout, int uplo, int trans, int diag, int64_t n, ConstPointer Ap, Pointer x,  \
                               int64_t incx) {                                                                    \
    return packed<false, T>(layout, uplo, trans, diag, n, Ap, x, incx);                                           \
  }                                                                                                               \
  int plainbits_##prefix##tpsv(int layout, int uplo, int trans, int diag, int64_t n, ConstPointer Ap, Pointer x,  \
                               int64_t incx) {                                                                    \
    return packed<true, T>(layout, uplo, trans, diag, n, Ap, x, incx);                                            \
  }

extern "C" {
// Each line defines six functions, the multiplying ones with Solve false and the solving ones with
// true. s and d have typed pointers, which convert to the void pointers of the templates by
// themselves; c and z are declared with void pointers, so the element type comes from T alone.
PLAINBITS_TRIANGULAR(s, float, float*, const float*)
PLAINBITS_TRIANGULAR(d, double, double*, const double*)
PLAINBITS_TRIANGULAR(c, ComplexFloat, void*, const void*)
PLAINBITS_TRIANGULAR(z, ComplexDouble, void*, const void*)
}  // extern "C"

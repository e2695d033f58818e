// trmm and trsm over the element type: every argument checked before
// anything is written, then B overwritten in place, each element its chain
// (routines/level3.h).
#include <cstdint>

#include <type_traits>

#include "drivers/level3_double.h"
#include "fp_rules.h"
#include "plainbits/plainbits.h"
#include "routines/level3.h"
#include "routines/level3_arguments.h"

namespace plainbits {
namespace level3 {
namespace {

// Checks a triangular multiply or solve and runs it in place on B, for both operations and the
// four element types. The entry points below differ in the solving flag, false for trmm and true
// for trsm, and in how they obtain typed pointers. After validation, double goes to the blocked
// drivers and the other types go to triangular, which receives B as a base pointer with a row step
// and a column step. B is both input and output, so its original contents are gone after a
// successful call that had elements to work on.
template <class T>
int triangular_call(bool solving, int layout, int side, int uplo, int transa, int diag, Index m, Index n,
                    const T* alpha, const T* A, Index lda, T* B, Index ldb) {
  if (!valid_layout(layout)) return PLAINBITS_ERR_LAYOUT;
  if (!valid_side(side)) return PLAINBITS_ERR_SIDE;
  if (!valid_uplo(uplo)) return PLAINBITS_ERR_UPLO;
  if (!valid_transpose(transa)) return PLAINBITS_ERR_TRANSPOSE;
  if (!valid_diag(diag)) return PLAINBITS_ERR_DIAG;
  if (m < 0 || n < 0) return PLAINBITS_ERR_DIMENSION;
  const bool row_major = layout == PLAINBITS_ROW_MAJOR, left = side == PLAINBITS_LEFT;
  // A multiplies or solves along B's rows on the left and its columns on the right: for a 2 x 5 B
  // its order is 2 or 5.
  const Index ka = left ? m : n;
  if (const int status = check_stored(row_major, {{A, ka, ka, lda}, {B, m, n, ldb}})) return status;
  // Comes before the empty return, so a null alpha is reported even when B has no elements.
  if (alpha == nullptr) return PLAINBITS_ERR_NULL_POINTER;
  if (m == 0 || n == 0) return PLAINBITS_OK;
  // One conditional picks the function to call, so both drivers must keep the same signature.
  // Nothing is tested afterwards, so they have to handle every valid argument themselves, alpha 0
  // included.
  if constexpr (std::is_same_v<T, double>) {  // the blocked drivers, through gemm's kernels
    (solving ? fast_dtrsm : fast_dtrmm)(layout, side, uplo, transa, diag, m, n, *alpha, A, lda, B, ldb);
    return PLAINBITS_OK;
  }
  const auto stride = static_cast<std::ptrdiff_t>(ldb);
  // A is passed as stored, with transa beside it rather than applied to the view, so uplo still
  // describes the stored triangle. The last two arguments are B's row and column steps: with ldb 4
  // they are 4 and 1 in row-major, 1 and 4 in column-major.
  triangular(solving, left, uplo == PLAINBITS_UPPER, transa, diag == PLAINBITS_UNIT, m, n, *alpha,
             stored(A, lda, row_major), B, row_major ? stride : 1, row_major ? 1 : stride);
  return PLAINBITS_OK;
}

// A null pointer stays null through the cast and is left for triangular_call to judge.
template <class T>
const T* as(const void* p) {
  return static_cast<const T*>(p);
}
template <class T>
T* as(void* p) {
  return static_cast<T*>(p);
}

}  // namespace
}  // namespace level3
}  // namespace plainbits

using namespace plainbits;
using level3::as;
using level3::triangular_call;
using CF = ComplexFloat;
using CD = ComplexDouble;

extern "C" {

int plainbits_strmm(int layout, int side, int uplo, int transa, int diag, int64_t m, int64_t n, float alpha,
                    const float* A, int64_t lda, float* B, int64_t ldb) {
  return triangular_call(false, layout, side, uplo, transa, diag, m, n, &alpha, A, lda, B, ldb);
}
int plainbits_dtrmm(int layout, int side, int uplo, int transa, int diag, int64_t m, int64_t n, double alpha,
                    const double* A, int64_t lda, double* B, int64_t ldb) {
  return triangular_call(false, layout, side, uplo, transa, diag, m, n, &alpha, A, lda, B, ldb);
}
// Alpha comes by address, so it may be null, unlike in the real versions, which pass the address
// of their own parameter.
int plainbits_ctrmm(int layout, int side, int uplo, int transa, int diag, int64_t m, int64_t n, const void* alpha,
                    const void* A, int64_t lda, void* B, int64_t ldb) {
  return triangular_call(false, layout, side, uplo, transa, diag, m, n, as<CF>(alpha), as<CF>(A), lda, as<CF>(B), ldb);
}
int plainbits_ztrmm(int layout, int side, int uplo, int transa, int diag, int64_t m, int64_t n, const void* alpha,
                    const void* A, int64_t lda, void* B, int64_t ldb) {
  return triangular_call(false, layout, side, uplo, transa, diag, m, n, as<CD>(alpha), as<CD>(A), lda, as<CD>(B), ldb);
}

// From here on the flag is true, so B holds the right-hand sides on entry and the solution on
// return.
int plainbits_strsm(int layout, int side, int uplo, int transa, int diag, int64_t m, int64_t n, float alpha,
                    const float* A, int64_t lda, float* B, int64_t ldb) {
  return triangular_call(true, layout, side, uplo, transa, diag, m, n, &alpha, A, lda, B, ldb);
}
int plainbits_dtrsm(int layout, int side, int uplo, int transa, int diag, int64_t m, int64_t n, double alpha,
                    const double* A, int64_t lda, double* B, int64_t ldb) {
  return triangular_call(true, layout, side, uplo, transa, diag, m, n, &alpha, A, lda, B, ldb);
}
int plainbits_ctrsm(int layout, int side, int uplo, int transa, int diag, int64_t m, int64_t n, const void* alpha,
                    const void* A, int64_t lda, void* B, int64_t ldb) {
  return triangular_call(true, layout, side, uplo, transa, diag, m, n, as<CF>(alpha), as<CF>(A), lda, as<CF>(B), ldb);
}
int plainbits_ztrsm(int layout, int side, int uplo, int transa, int diag, int64_t m, int64_t n, const void* alpha,
                    const void* A, int64_t lda, void* B, int64_t ldb) {
  return triangular_call(true, layout, side, uplo, transa, diag, m, n, as<CD>(alpha), as<CD>(A), lda, as<CD>(B), ldb);
}

}  // extern "C"

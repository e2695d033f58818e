// The CBLAS names of the Level 2 routines on general, symmetric and
// hermitian matrices: each argument checked and a refusal reported as the
// reference CBLAS reports it, quick returns as the reference BLAS makes
// them, and then plainbits, which takes CBLAS's layouts, transposes and
// uplos as they are (a row-major call is the same computation on the
// transposed view, with the column-major call's bits). The reference
// computes a row-major call as the column-major call of the transpose, and
// so checks its sizes the other way round: gemv's and gbmv's N before M
// (and gbmv's KU before KL), ger's N before M and incY before incX, her2's
// and hpr2's incY before incX; a refusal is named by its place in the CBLAS
// call and by its place in that Fortran call (blas_errors.h). One template
// a routine, over the element type: T a real type, or plainbits' complex
// pair (the complex names' scalars and arrays come as void pointers).
#include <cstddef>
#include <cstdlib>
#include <type_traits>

#include "blas_errors.h"
#include "cblas_arguments.h"
#include "face_scalars.h"
#include "fortran_arguments.h"  // PLAINBITS_BLAS_NAME
#include "fp_rules.h"
#include "plainbits/plainbits.h"

using namespace plainbits_blas;

namespace {

using CF = plainbits_complex_float;
using CD = plainbits_complex_double;

template <class T>
constexpr bool complex_v = !std::is_floating_point_v<T>;

// A scalar argument as a pointer to its value: a real one comes by value,
// a complex one as the address of its (re, im) pair.
template <class T>
const T* scalar_arg(const T& value) {
  return &value;
}
template <class T>
const T* scalar_arg(const void* address) {
  return static_cast<const T*>(address);
}

// The reference's row-major calls that conjugate x (or y) into a copy of
// increment 1 take a zero increment as the first element repeated: here,
// n copies of it (none where n is 0 or the increment is not 0).
template <class C>
struct Repeated {
  C* data = nullptr;
  Repeated(const C* first, int n) {
    if (n <= 0) return;
    data = static_cast<C*>(std::malloc(sizeof(C) * static_cast<std::size_t>(n)));
    if (data == nullptr) return;
    for (int i = 0; i < n; ++i) data[i] = *first;
  }
  Repeated(const Repeated&) = delete;
  Repeated& operator=(const Repeated&) = delete;
  ~Repeated() { std::free(data); }
  // The vector the call reads: the copy where there is one.
  const C* or_given(const C* given) const { return data != nullptr ? data : given; }
};

// The increment the call reads: 1 for a repeated copy.
inline int used_increment(int inc) { return inc == 0 ? 1 : inc; }

// gemv: a complex row-major ConjTrans call conjugates x into a copy first.
template <class T, class F>
void gemv(F compute, const CblasCall& call, int layout, int trans, int m, int n, const T* alpha, const T* A, int lda,
          const T* x, int incx, const T* beta, T* y, int incy) {
  const bool row_major = call.row_major;
  if (!valid_layout(layout)) return call.refuse({1, 0}, "Illegal layout setting, %d\n", layout);
  if (!valid_transpose(trans)) return call.refuse({2, 1}, "Illegal TransA setting, %d\n", trans);
  if (row_major && n < 0) return call.refuse({4, 2}, "N < 0: %d\n", n);
  if (m < 0) return call.refuse({3, row_major ? 3 : 2}, "M < 0: %d\n", m);
  if (n < 0) return call.refuse({4, 3}, "N < 0: %d\n", n);
  if (lda < width(layout, m, n)) return call.refuse({7, 6}, "lda too small: %d\n", lda);
  const bool x_copied = complex_v<T> && row_major && trans == PLAINBITS_CONJ_TRANS && m > 0;
  if (incx == 0 && !x_copied) return call.refuse({9, 8}, "incX cannot be zero\n");
  if (incy == 0) return call.refuse({12, 11}, "incY cannot be zero\n");
  if (m == 0 || n == 0 || (is_zero(alpha) && is_one(beta))) return;
  const Repeated<T> first(x, incx == 0 ? m : 0);
  if (incx == 0 && first.data == nullptr) return call.refuse({9, 8}, "incX cannot be zero\n");
  compute(layout, trans, m, n, scalar(alpha), A, lda, first.or_given(x), used_increment(incx), scalar(beta), y, incy);
}

template <class T, class F>
void gbmv(F compute, const CblasCall& call, int layout, int trans, int m, int n, int kl, int ku, const T* alpha,
          const T* A, int lda, const T* x, int incx, const T* beta, T* y, int incy) {
  const bool row_major = call.row_major;
  if (!valid_layout(layout)) return call.refuse({1, 0}, "Illegal layout setting, %d\n", layout);
  if (!valid_transpose(trans)) return call.refuse({2, 1}, "Illegal TransA setting, %d\n", trans);
  // row-major: the reference's call of the transpose checks N, M, KU, KL
  if (row_major && n < 0) return call.refuse({4, 2}, "N < 0: %d\n", n);
  if (m < 0) return call.refuse({3, row_major ? 3 : 2}, "M < 0: %d\n", m);
  if (n < 0) return call.refuse({4, 3}, "N < 0: %d\n", n);
  if (row_major && ku < 0) return call.refuse({6, 4}, "KU < 0: %d\n", ku);
  if (kl < 0) return call.refuse({5, row_major ? 5 : 4}, "KL < 0: %d\n", kl);
  if (ku < 0) return call.refuse({6, 5}, "KU < 0: %d\n", ku);
  if (lda < static_cast<long long>(kl) + ku + 1) return call.refuse({9, 8}, "lda too small: %d\n", lda);
  if (incx == 0) return call.refuse({11, 10}, "incX cannot be zero\n");
  if (incy == 0) return call.refuse({14, 13}, "incY cannot be zero\n");
  if (m == 0 || n == 0 || (is_zero(alpha) && is_one(beta))) return;
  compute(layout, trans, m, n, kl, ku, scalar(alpha), A, lda, x, incx, scalar(beta), y, incy);
}

// ger, geru and gerc. The reference computes a row-major gerc as geru of
// the transpose with conj(y) in a copy of increment 1 (so named for its
// refusals), which takes incY = 0 as y's first element repeated.
template <class T, class F>
void ger(F compute, bool conjugated, const CblasCall& call, int layout, int m, int n, const T* alpha, const T* x,
         int incx, const T* y, int incy, T* A, int lda) {
  const bool row_major = call.row_major;
  if (!valid_layout(layout)) return call.refuse({1, 0}, "Illegal layout setting, %d\n", layout);
  // row-major: the reference's call of the transpose checks N, M, incY, incX
  if (row_major && n < 0) return call.refuse({3, 1}, "N < 0: %d\n", n);
  if (m < 0) return call.refuse({2, row_major ? 2 : 1}, "M < 0: %d\n", m);
  if (n < 0) return call.refuse({3, 2}, "N < 0: %d\n", n);
  const bool y_copied = conjugated && row_major && n > 0;  // its copy of conj(y) has the increment 1
  if (row_major && incy == 0 && !y_copied) return call.refuse({8, 5}, "incY cannot be zero\n");
  if (incx == 0) return call.refuse({6, row_major ? 7 : 5}, "incX cannot be zero\n");
  if (incy == 0 && !row_major) return call.refuse({8, 7}, "incY cannot be zero\n");
  if (lda < width(layout, m, n)) return call.refuse({10, 9}, "lda too small: %d\n", lda);
  if (m == 0 || n == 0 || is_zero(alpha)) return;
  if (incy == 0) {
    // y(j) is its first element for every j, as the reference's copy holds it: a column at a time
    for (int j = 0; j < n; ++j) compute(layout, m, 1, scalar(alpha), x, incx, y, 1, A + j, lda);
    return;
  }
  compute(layout, m, n, scalar(alpha), x, incx, y, incy, A, lda);
}

// symv and hemv, sbmv and hbmv, spmv and hpmv: a complex (hermitian)
// row-major call conjugates x into a copy first.
template <class T>
bool copies_x(bool row_major, int n) {
  return complex_v<T> && row_major && n > 0;
}

template <class T, class F>
void symv(F compute, const CblasCall& call, int layout, int uplo, int n, const T* alpha, const T* A, int lda,
          const T* x, int incx, const T* beta, T* y, int incy) {
  if (!valid_layout(layout)) return call.refuse({1, 0}, "Illegal layout setting, %d\n", layout);
  if (!valid_uplo(uplo)) return call.refuse({2, 1}, "Illegal Uplo setting, %d\n", uplo);
  if (n < 0) return call.refuse({3, 2}, "N < 0: %d\n", n);
  if (lda < cblas_at_least_one(n)) return call.refuse({6, 5}, "lda too small: %d\n", lda);
  if (incx == 0 && !copies_x<T>(call.row_major, n)) return call.refuse({8, 7}, "incX cannot be zero\n");
  if (incy == 0) return call.refuse({11, 10}, "incY cannot be zero\n");
  if (n == 0 || (is_zero(alpha) && is_one(beta))) return;
  const Repeated<T> first(x, incx == 0 ? n : 0);
  if (incx == 0 && first.data == nullptr) return call.refuse({8, 7}, "incX cannot be zero\n");
  compute(layout, uplo, n, scalar(alpha), A, lda, first.or_given(x), used_increment(incx), scalar(beta), y, incy);
}

template <class T, class F>
void sbmv(F compute, const CblasCall& call, int layout, int uplo, int n, int k, const T* alpha, const T* A, int lda,
          const T* x, int incx, const T* beta, T* y, int incy) {
  if (!valid_layout(layout)) return call.refuse({1, 0}, "Illegal layout setting, %d\n", layout);
  if (!valid_uplo(uplo)) return call.refuse({2, 1}, "Illegal Uplo setting, %d\n", uplo);
  if (n < 0) return call.refuse({3, 2}, "N < 0: %d\n", n);
  if (k < 0) return call.refuse({4, 3}, "K < 0: %d\n", k);
  if (lda < static_cast<long long>(k) + 1) return call.refuse({7, 6}, "lda too small: %d\n", lda);
  if (incx == 0 && !copies_x<T>(call.row_major, n)) return call.refuse({9, 8}, "incX cannot be zero\n");
  if (incy == 0) return call.refuse({12, 11}, "incY cannot be zero\n");
  if (n == 0 || (is_zero(alpha) && is_one(beta))) return;
  const Repeated<T> first(x, incx == 0 ? n : 0);
  if (incx == 0 && first.data == nullptr) return call.refuse({9, 8}, "incX cannot be zero\n");
  compute(layout, uplo, n, k, scalar(alpha), A, lda, first.or_given(x), used_increment(incx), scalar(beta), y, incy);
}

template <class T, class F>
void spmv(F compute, const CblasCall& call, int layout, int uplo, int n, const T* alpha, const T* Ap, const T* x,
          int incx, const T* beta, T* y, int incy) {
  if (!valid_layout(layout)) return call.refuse({1, 0}, "Illegal layout setting, %d\n", layout);
  if (!valid_uplo(uplo)) return call.refuse({2, 1}, "Illegal Uplo setting, %d\n", uplo);
  if (n < 0) return call.refuse({3, 2}, "N < 0: %d\n", n);
  if (incx == 0 && !copies_x<T>(call.row_major, n)) return call.refuse({7, 6}, "incX cannot be zero\n");
  if (incy == 0) return call.refuse({10, 9}, "incY cannot be zero\n");
  if (n == 0 || (is_zero(alpha) && is_one(beta))) return;
  const Repeated<T> first(x, incx == 0 ? n : 0);
  if (incx == 0 && first.data == nullptr) return call.refuse({7, 6}, "incX cannot be zero\n");
  compute(layout, uplo, n, scalar(alpha), Ap, first.or_given(x), used_increment(incx), scalar(beta), y, incy);
}

// syr and her (alpha real, R), with A full (lda > 0) or packed (lda 0: no
// such argument).
template <class T, class R, class F>
void syr(F compute, bool packed, const CblasCall& call, int layout, int uplo, int n, R alpha, const T* x, int incx,
         T* A, int lda) {
  if (!valid_layout(layout)) return call.refuse({1, 0}, "Illegal layout setting, %d\n", layout);
  if (!valid_uplo(uplo)) return call.refuse({2, 1}, "Illegal Uplo setting, %d\n", uplo);
  if (n < 0) return call.refuse({3, 2}, "N < 0: %d\n", n);
  if (incx == 0 && !copies_x<T>(call.row_major, n)) return call.refuse({6, 5}, "incX cannot be zero\n");
  if (!packed && lda < cblas_at_least_one(n)) return call.refuse({8, 7}, "lda too small: %d\n", lda);
  if (n == 0 || alpha == 0) return;
  const Repeated<T> first(x, incx == 0 ? n : 0);
  if (incx == 0 && first.data == nullptr) return call.refuse({6, 5}, "incX cannot be zero\n");
  compute(layout, uplo, n, alpha, first.or_given(x), used_increment(incx), A, lda);
}

// syr2 and her2, full or packed. A complex (hermitian) row-major call is
// the reference's call of the transpose, which takes y before x and
// conjugates both into copies of increment 1 where n > 0.
template <class T, class F>
void syr2(F compute, bool packed, const CblasCall& call, int layout, int uplo, int n, const T* alpha, const T* x,
          int incx, const T* y, int incy, T* A, int lda) {
  const bool row_major = call.row_major;
  if (!valid_layout(layout)) return call.refuse({1, 0}, "Illegal layout setting, %d\n", layout);
  if (!valid_uplo(uplo)) return call.refuse({2, 1}, "Illegal Uplo setting, %d\n", uplo);
  if (n < 0) return call.refuse({3, 2}, "N < 0: %d\n", n);
  if constexpr (complex_v<T>) {
    const bool copied = row_major && n > 0;
    if (row_major && incy == 0 && !copied) return call.refuse({8, 5}, "incY cannot be zero\n");
    if (incx == 0 && !copied) return call.refuse({6, row_major ? 7 : 5}, "incX cannot be zero\n");
    if (incy == 0 && !row_major) return call.refuse({8, 7}, "incY cannot be zero\n");
  } else {
    if (incx == 0) return call.refuse({6, 5}, "incX cannot be zero\n");
    if (incy == 0) return call.refuse({8, 7}, "incY cannot be zero\n");
  }
  if (!packed && lda < cblas_at_least_one(n)) return call.refuse({10, 9}, "lda too small: %d\n", lda);
  if (n == 0 || is_zero(alpha)) return;
  const Repeated<T> first_x(x, incx == 0 ? n : 0), first_y(y, incy == 0 ? n : 0);
  if ((incx == 0 && first_x.data == nullptr) || (incy == 0 && first_y.data == nullptr)) {
    return call.refuse({6, 7}, "incX cannot be zero\n");
  }
  compute(layout, uplo, n, scalar(alpha), first_x.or_given(x), used_increment(incx), first_y.or_given(y),
          used_increment(incy), A, lda);
}

}  // namespace

// The return address of the exported name: where the caller's own handler may be.
#define CALL(name, NAME, layout) \
  CblasCall { #name, NAME, (layout) == PLAINBITS_ROW_MAJOR, __builtin_return_address(0) }

// Each name in its precisions: T the element, S its scalars' parameter type
// (T, or const void*), E its arrays' (T, or void).
#define GEMV(name, NAME, T, S, E)                                                                                  \
  PLAINBITS_BLAS_NAME void cblas_##name(int layout, int trans, int m, int n, S alpha, const E* A, int lda,         \
                                        const E* x, int incx, S beta, E* y, int incy) {                            \
    gemv<T>(plainbits_##name, CALL(cblas_##name, NAME, layout), layout, trans, m, n, scalar_arg<T>(alpha),         \
            static_cast<const T*>(A), lda, static_cast<const T*>(x), incx, scalar_arg<T>(beta), static_cast<T*>(y), \
            incy);                                                                                                 \
  }
GEMV(sgemv, "SGEMV ", float, float, float)
GEMV(dgemv, "DGEMV ", double, double, double)
GEMV(cgemv, "CGEMV ", CF, const void*, void)
GEMV(zgemv, "ZGEMV ", CD, const void*, void)

#define GBMV(name, NAME, T, S, E)                                                                                   \
  PLAINBITS_BLAS_NAME void cblas_##name(int layout, int trans, int m, int n, int kl, int ku, S alpha, const E* A,   \
                                        int lda, const E* x, int incx, S beta, E* y, int incy) {                    \
    gbmv<T>(plainbits_##name, CALL(cblas_##name, NAME, layout), layout, trans, m, n, kl, ku, scalar_arg<T>(alpha),  \
            static_cast<const T*>(A), lda, static_cast<const T*>(x), incx, scalar_arg<T>(beta), static_cast<T*>(y),  \
            incy);                                                                                                  \
  }
GBMV(sgbmv, "SGBMV ", float, float, float)
GBMV(dgbmv, "DGBMV ", double, double, double)
GBMV(cgbmv, "CGBMV ", CF, const void*, void)
GBMV(zgbmv, "ZGBMV ", CD, const void*, void)

#define GER(name, NAME, T, S, E)                                                                                      \
  PLAINBITS_BLAS_NAME void cblas_##name(int layout, int m, int n, S alpha, const E* x, int incx, const E* y,         \
                                        int incy, E* A, int lda) {                                                   \
    ger<T>(plainbits_##name, false, CALL(cblas_##name, NAME, layout), layout, m, n, scalar_arg<T>(alpha),            \
           static_cast<const T*>(x), incx, static_cast<const T*>(y), incy, static_cast<T*>(A), lda);                  \
  }
GER(sger, "SGER  ", float, float, float)
GER(dger, "DGER  ", double, double, double)
GER(cgeru, "CGERU ", CF, const void*, void)
GER(zgeru, "ZGERU ", CD, const void*, void)
// (a row-major gerc refuses as the geru the reference calls)
#define GERC(name, NAME, ROW_MAJOR_NAME, T)                                                                           \
  PLAINBITS_BLAS_NAME void cblas_##name##c(int layout, int m, int n, const void* alpha, const void* x, int incx,    \
                                           const void* y, int incy, void* A, int lda) {                             \
    const bool row_major = layout == PLAINBITS_ROW_MAJOR;                                                            \
    const CblasCall call{row_major ? "cblas_" #name "u" : "cblas_" #name "c", row_major ? ROW_MAJOR_NAME : NAME,     \
                         row_major, __builtin_return_address(0)};                                                    \
    ger<T>(plainbits_##name##c, true, call, layout, m, n, scalar_arg<T>(alpha), static_cast<const T*>(x), incx,     \
           static_cast<const T*>(y), incy, static_cast<T*>(A), lda);                                                 \
  }
GERC(cger, "CGERC ", "CGERU ", CF)
GERC(zger, "ZGERC ", "ZGERU ", CD)

#define SYMV(name, NAME, T, S, E)                                                                                \
  PLAINBITS_BLAS_NAME void cblas_##name(int layout, int uplo, int n, S alpha, const E* A, int lda, const E* x,  \
                                        int incx, S beta, E* y, int incy) {                                     \
    symv<T>(plainbits_##name, CALL(cblas_##name, NAME, layout), layout, uplo, n, scalar_arg<T>(alpha),          \
            static_cast<const T*>(A), lda, static_cast<const T*>(x), incx, scalar_arg<T>(beta),                 \
            static_cast<T*>(y), incy);                                                                          \
  }
SYMV(ssymv, "SSYMV ", float, float, float)
SYMV(dsymv, "DSYMV ", double, double, double)
SYMV(chemv, "CHEMV ", CF, const void*, void)
SYMV(zhemv, "ZHEMV ", CD, const void*, void)

#define SBMV(name, NAME, T, S, E)                                                                                      \
  PLAINBITS_BLAS_NAME void cblas_##name(int layout, int uplo, int n, int k, S alpha, const E* A, int lda,             \
                                        const E* x, int incx, S beta, E* y, int incy) {                               \
    sbmv<T>(plainbits_##name, CALL(cblas_##name, NAME, layout), layout, uplo, n, k, scalar_arg<T>(alpha),             \
            static_cast<const T*>(A), lda, static_cast<const T*>(x), incx, scalar_arg<T>(beta), static_cast<T*>(y),  \
            incy);                                                                                                    \
  }
SBMV(ssbmv, "SSBMV ", float, float, float)
SBMV(dsbmv, "DSBMV ", double, double, double)
SBMV(chbmv, "CHBMV ", CF, const void*, void)
SBMV(zhbmv, "ZHBMV ", CD, const void*, void)

#define SPMV(name, NAME, T, S, E)                                                                                     \
  PLAINBITS_BLAS_NAME void cblas_##name(int layout, int uplo, int n, S alpha, const E* Ap, const E* x, int incx,     \
                                        S beta, E* y, int incy) {                                                    \
    spmv<T>(plainbits_##name, CALL(cblas_##name, NAME, layout), layout, uplo, n, scalar_arg<T>(alpha),               \
            static_cast<const T*>(Ap), static_cast<const T*>(x), incx, scalar_arg<T>(beta), static_cast<T*>(y),     \
            incy);                                                                                                   \
  }
SPMV(sspmv, "SSPMV ", float, float, float)
SPMV(dspmv, "DSPMV ", double, double, double)
SPMV(chpmv, "CHPMV ", CF, const void*, void)
SPMV(zhpmv, "ZHPMV ", CD, const void*, void)

// syr's and her's alpha is real (R) in every precision.
#define SYR(name, NAME, T, R, E)                                                                                     \
  PLAINBITS_BLAS_NAME void cblas_##name(int layout, int uplo, int n, R alpha, const E* x, int incx, E* A,           \
                                        int lda) {                                                                  \
    syr<T, R>(plainbits_##name, false, CALL(cblas_##name, NAME, layout), layout, uplo, n, alpha,                   \
              static_cast<const T*>(x), incx, static_cast<T*>(A), lda);                                             \
  }
SYR(ssyr, "SSYR  ", float, float, float)
SYR(dsyr, "DSYR  ", double, double, double)
SYR(cher, "CHER  ", CF, float, void)
SYR(zher, "ZHER  ", CD, double, void)

#define SPR(name, NAME, T, R, E)                                                                                    \
  PLAINBITS_BLAS_NAME void cblas_##name(int layout, int uplo, int n, R alpha, const E* x, int incx, E* Ap) {       \
    syr<T, R>([](int l, int u, int size, R a, const T* v, int inc, T* packed,                                      \
                 int) { plainbits_##name(l, u, size, a, v, inc, packed); },                                        \
              true, CALL(cblas_##name, NAME, layout), layout, uplo, n, alpha, static_cast<const T*>(x), incx,       \
              static_cast<T*>(Ap), 0);                                                                             \
  }
SPR(sspr, "SSPR  ", float, float, float)
SPR(dspr, "DSPR  ", double, double, double)
SPR(chpr, "CHPR  ", CF, float, void)
SPR(zhpr, "ZHPR  ", CD, double, void)

#define SYR2(name, NAME, T, S, E)                                                                                    \
  PLAINBITS_BLAS_NAME void cblas_##name(int layout, int uplo, int n, S alpha, const E* x, int incx, const E* y,     \
                                        int incy, E* A, int lda) {                                                  \
    syr2<T>(plainbits_##name, false, CALL(cblas_##name, NAME, layout), layout, uplo, n, scalar_arg<T>(alpha),       \
            static_cast<const T*>(x), incx, static_cast<const T*>(y), incy, static_cast<T*>(A), lda);                \
  }
SYR2(ssyr2, "SSYR2 ", float, float, float)
SYR2(dsyr2, "DSYR2 ", double, double, double)
SYR2(cher2, "CHER2 ", CF, const void*, void)
SYR2(zher2, "ZHER2 ", CD, const void*, void)

#define SPR2(name, NAME, T, S, E)                                                                                     \
  PLAINBITS_BLAS_NAME void cblas_##name(int layout, int uplo, int n, S alpha, const E* x, int incx, const E* y,      \
                                        int incy, E* Ap) {                                                           \
    syr2<T>([](int l, int u, int size, auto a, const T* v, int incv, const T* w, int incw, T* packed,                \
               int) { plainbits_##name(l, u, size, a, v, incv, w, incw, packed); },                                  \
            true, CALL(cblas_##name, NAME, layout), layout, uplo, n, scalar_arg<T>(alpha), static_cast<const T*>(x), \
            incx, static_cast<const T*>(y), incy, static_cast<T*>(Ap), 0);                                           \
  }
SPR2(sspr2, "SSPR2 ", float, float, float)
SPR2(dspr2, "DSPR2 ", double, double, double)
SPR2(chpr2, "CHPR2 ", CF, const void*, void)
SPR2(zhpr2, "ZHPR2 ", CD, const void*, void)

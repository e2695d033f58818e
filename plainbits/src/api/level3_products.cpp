// The Level 3 products over the element type (gemm in s, c and z; gemmtr;
// symm, hemm, syrk, herk, syr2k, her2k): every argument checked before
// anything is written, then each element of C its chain (routines/level3.h).
#include <cstdint>
#include <type_traits>

#include "api/real_gemm.h"
#include "drivers/level3_double.h"

#include "api/arguments.h"
#include "blocking.h"
#include "dispatch.h"
#include "drivers/product.h"

#include "fp_rules.h"
#include "plainbits/plainbits.h"
#include "routines/level3.h"
#include "routines/level3_arguments.h"

namespace plainbits {
namespace level3 {
namespace {

// Backs the C entry points for the matrix products with one checked template per family. An entry
// point casts its untyped pointers, or takes the address of its by-value scalars, and names the
// family, with a flag choosing symmetric or hermitian. The template validates in a fixed order,
// returns early for an empty C, and then either hands the work to a kernel driver or builds
// strided views and calls products. Single precision gemm goes to real_gemm instead. Nothing is
// kept here between calls.
template <class T>
Out<T> output(T* C, Index ldc, bool row_major) {
  const auto stride = static_cast<std::ptrdiff_t>(ldc);
  // The strides are the steps between rows and between columns, so later code can index by (i, j)
  // without knowing the layout. With ldc 5, element (2, 3) is at 2*5 + 3 = 13 in row-major and at
  // 2 + 3*5 = 17 in column-major.
  return row_major ? Out<T>{C, stride, 1} : Out<T>{C, 1, stride};
}

// Complex gemm through the active path's kernels (alpha not 0, k > 0, the
// arguments checked): C as row-major (a column-major C the transposed
// product, B^T A^T, whose products are the same bits), each element started
// in C as beta says, then the product's terms. False, C untouched, where the
// product's scratch cannot be had for beta 0 or 1; for another beta C holds
// the start values then, and `beta_applied` says so.
template <class R>
bool kernel_gemm(bool row_major, int transa, int transb, Index m, Index n, Index k, Complex<R> alpha,
                 const Complex<R>* A, Index lda, const Complex<R>* B, Index ldb, const Scalar<Complex<R>>& beta,
                 Complex<R>* C, Index ldc, bool& beta_applied) {
  using T = Complex<R>;
  using Operand = StridedOf<T>;
  // A conjugate transpose counts as a transpose here. The conjugation itself travels separately in
  // the conj flags.
  const bool ta = transa != PLAINBITS_NO_TRANS, tb = transb != PLAINBITS_NO_TRANS;
  // The last argument says whether op(A), not A, runs along its rows. Transposing a column-major
  // matrix makes it row-major again, so the two conditions cancel when both hold.
  Operand a = operand(A, lda, row_major != ta), b = operand(B, ldb, row_major != tb);
  a.conj = transa == PLAINBITS_CONJ_TRANS;
  b.conj = transb == PLAINBITS_CONJ_TRANS;
  // For a column-major C the factors change places and each has its strides exchanged, which
  // transposes it without moving data. The conj flag is carried over unchanged, since this extra
  // transpose must not conjugate anything.
  const Operand left = row_major ? a : Operand{b.data, b.column_stride, b.row_stride, b.conj};
  const Operand right = row_major ? b : Operand{a.data, a.column_stride, a.row_stride, a.conj};
  // The sizes follow the same swap: a column-major 2 x 3 C with ldc 4 is walked as 3 rows of 2
  // elements, the rows 4 apart. The casts to unsigned rely on the caller having rejected negative
  // sizes.
  const auto M = static_cast<std::size_t>(row_major ? m : n), N = static_cast<std::size_t>(row_major ? n : m);
  const auto K = static_cast<std::size_t>(k), ldc_ = static_cast<std::size_t>(ldc);
  // Beta 0 and 1 need no pass over C: for 0 the old value is dropped from the chain, for 1 it is
  // already the start value.
  if (beta.kind != Scalar<T>::zero && beta.kind != Scalar<T>::one) {
    for (std::size_t i = 0; i < M; ++i) {
      // This overwrites C in place, so it must run once only; a second pass would apply beta
      // twice.
      for (std::size_t j = 0; j < N; ++j) C[i * ldc_ + j] = start_value(beta, C[i * ldc_ + j]);
    }
    // Set before the product is tried, so the caller learns of the changed C even when the product
    // then fails.
    beta_applied = true;
  }
  const Scalar<T> al(alpha);
  ChainOf<T> chain;
  // With beta 0 the chain does not begin from C, so whatever C held before the call does not enter
  // the result.
  chain.from_c = beta.kind != Scalar<T>::zero;
  // Alpha of 1 or -1 is expressed by adding or subtracting the terms; other values take the scaled
  // form. Zero would land in the scaled form too, but the caller has already excluded it.
  chain.terms = al.kind == Scalar<T>::one         ? Terms::added
                : al.kind == Scalar<T>::minus_one ? Terms::subtracted
                                                  : Terms::scaled;
  chain.alpha = alpha;
  const Path& path = active_path();
  // Every status other than OK becomes false, which the caller takes as leave to run the plain
  // loop. That is only correct if a failing product has added no terms to C.
  return product(path.kernels<T>(), machine_blocking<T>(path), left, right, C, ldc_, M, N, K, chain) == PLAINBITS_OK;
}

// Complex elements try kernel_gemm first and fall back on products, which also covers alpha 0 and
// k 0. When several arguments are bad, the status is that of the first failing check, so
// reordering the checks changes what callers see.
template <class T>
int gemm(int layout, int transa, int transb, Index m, Index n, Index k, const T* alpha, const T* A, Index lda,
         const T* B, Index ldb, const T* beta, T* C, Index ldc) {
  if (!valid_layout(layout)) return PLAINBITS_ERR_LAYOUT;
  if (!valid_transpose(transa) || !valid_transpose(transb)) return PLAINBITS_ERR_TRANSPOSE;
  if (m < 0 || n < 0 || k < 0) return PLAINBITS_ERR_DIMENSION;
  const bool row_major = layout == PLAINBITS_ROW_MAJOR;
  const bool ta = transa != PLAINBITS_NO_TRANS, tb = transb != PLAINBITS_NO_TRANS;
  // op(A) is m x k and op(B) is k x n, so a transposed operand is described with its sizes
  // exchanged. For m 2, n 3, k 4 with both transposed, A is stored as 4 x 2 and B as 3 x 4.
  if (const int status = check_stored(row_major, {{A, ta ? k : m, ta ? m : k, lda},
                                                  {B, tb ? n : k, tb ? k : n, ldb},
                                                  {C, m, n, ldc}})) {
    return status;
  }
  // Tested before the empty return, so a null alpha or beta is an error even when C has no
  // elements.
  if (alpha == nullptr || beta == nullptr) return PLAINBITS_ERR_NULL_POINTER;
  // k 0 does not return here, because C must still take its beta start values.
  if (m == 0 || n == 0) return PLAINBITS_OK;
  const Scalar<T> a(*alpha);
  Scalar<T> start(*beta);
  if constexpr (is_complex<T>) {
    // These are kernel_gemm's preconditions; the remaining cases have no terms to add and go
    // straight to products.
    if (a.kind != Scalar<T>::zero && k > 0) {
      // Records whether C was already scaled when kernel_gemm gives up. With beta 2 and an element
      // 3, C then holds 6, and the fallback has to start from 6 with beta 1; keeping beta 2 would
      // give 12.
      bool beta_applied = false;
      if (kernel_gemm(row_major, transa, transb, m, n, k, *alpha, A, lda, B, ldb, start, C, ldc, beta_applied)) {
        return PLAINBITS_OK;
      }
      // Without the product's scratch, the plain loop from the start values C holds.
      if (beta_applied) start = Scalar<T>(T{1, 0});
    }
  }
  // For alpha 0 the inner length is passed as 0, so no term of A and B is formed and C receives
  // only its start values.
  products(output(C, ldc, row_major), m, n, a.kind == Scalar<T>::zero ? 0 : k, Written::all, start, false,
           term(*alpha, op(stored(A, lda, row_major), transa), op(stored(B, ldb, row_major), transb)));
  return PLAINBITS_OK;
}

// gemmtr: the uplo triangle of gemm's C (n x n), each element gemm's chain.
template <class T>
int gemmtr(int layout, int uplo, int transa, int transb, Index n, Index k, const T* alpha, const T* A, Index lda,
           const T* B, Index ldb, const T* beta, T* C, Index ldc) {
  if (!valid_layout(layout)) return PLAINBITS_ERR_LAYOUT;
  if (!valid_uplo(uplo)) return PLAINBITS_ERR_UPLO;
  if (!valid_transpose(transa) || !valid_transpose(transb)) return PLAINBITS_ERR_TRANSPOSE;
  if (n < 0 || k < 0) return PLAINBITS_ERR_DIMENSION;
  const bool row_major = layout == PLAINBITS_ROW_MAJOR;
  const bool ta = transa != PLAINBITS_NO_TRANS, tb = transb != PLAINBITS_NO_TRANS;
  // C is square, so n serves as both the rows of op(A) and the columns of op(B). For n 3, k 5 with
  // both transposed, A is stored as 5 x 3 and B as 3 x 5.
  if (const int status = check_stored(row_major, {{A, ta ? k : n, ta ? n : k, lda},
                                                  {B, tb ? n : k, tb ? k : n, ldb},
                                                  {C, n, n, ldc}})) {
    return status;
  }
  if (alpha == nullptr || beta == nullptr) return PLAINBITS_ERR_NULL_POINTER;
  if (n == 0) return PLAINBITS_OK;
  if constexpr (std::is_same_v<T, double>) {  // through gemm's kernels
    // Only alpha is tested, so the driver is also called with k 0 and has to apply beta by itself
    // then. There is no result to test and no fallback after it, unlike the double paths of symm
    // and syr2k.
    if (!is_zero(*alpha)) {
      fast_dgemmtr(layout, uplo, transa, transb, n, k, *alpha, A, lda, B, ldb, *beta, C, ldc);
      return PLAINBITS_OK;
    }
  }
  const Scalar<T> a(*alpha);
  // The triangle is named by C's own rows and columns. The layout is already absorbed in the
  // output's strides, so upper and lower are not exchanged for column-major.
  products(output(C, ldc, row_major), n, n, a.kind == Scalar<T>::zero ? 0 : k,
           uplo == PLAINBITS_UPPER ? Written::upper : Written::lower, Scalar<T>(*beta), false,
           term(*alpha, op(stored(A, lda, row_major), transa), op(stored(B, ldb, row_major), transb)));
  return PLAINBITS_OK;
}

// symm and hemm: C = alpha·A·B + beta·C (left) or alpha·B·A + beta·C
// (right), A (m x m or n x n) from its stored triangle.
template <class T>
int symm(bool hermitian, int layout, int side, int uplo, Index m, Index n, const T* alpha, const T* A, Index lda,
         const T* B, Index ldb, const T* beta, T* C, Index ldc) {
  if (!valid_layout(layout)) return PLAINBITS_ERR_LAYOUT;
  if (!valid_side(side)) return PLAINBITS_ERR_SIDE;
  if (!valid_uplo(uplo)) return PLAINBITS_ERR_UPLO;
  if (m < 0 || n < 0) return PLAINBITS_ERR_DIMENSION;
  const bool row_major = layout == PLAINBITS_ROW_MAJOR, left = side == PLAINBITS_LEFT;
  // The order of A is also the inner length of the product. For a 2 x 5 B, A is 2 x 2 on the left
  // and 5 x 5 on the right.
  const Index ka = left ? m : n;
  // A is checked as a full square, although only one of its triangles supplies the values.
  if (const int status = check_stored(row_major, {{A, ka, ka, lda}, {B, m, n, ldb}, {C, m, n, ldc}})) return status;
  if (alpha == nullptr || beta == nullptr) return PLAINBITS_ERR_NULL_POINTER;
  if (m == 0 || n == 0) return PLAINBITS_OK;
  if constexpr (std::is_same_v<T, double>) {  // through gemm's kernels, where its scratch can be had
    // When the driver returns false, control falls through to products with the original beta. A
    // false must therefore mean that C still holds its original values.
    if (!is_zero(*alpha) && fast_dsymm(layout, side, uplo, m, n, *alpha, A, lda, B, ldb, *beta, C, ldc)) {
      return PLAINBITS_OK;
    }
  }
  const View<T> a = stored(A, lda, row_major), b = stored(B, ldb, row_major);
  // An element outside the stored triangle is taken from its mirror: with upper stored, (2, 0)
  // comes from (0, 2), conjugated for hemm. The strides come from the plain view, so uplo keeps
  // its meaning in both layouts.
  const SymmetricView<T> s{a.data, a.rs, a.cs, uplo == PLAINBITS_UPPER, hermitian};
  const Scalar<T> al(*alpha), be(*beta);
  const Index k = al.kind == Scalar<T>::zero ? 0 : ka;
  // The factors do not commute, and the two views have different types, so each side needs its own
  // call rather than a conditional argument.
  if (left) {
    products(output(C, ldc, row_major), m, n, k, Written::all, be, false, term(*alpha, s, b));
  } else {
    products(output(C, ldc, row_major), m, n, k, Written::all, be, false, term(*alpha, b, s));
  }
  return PLAINBITS_OK;
}

// The transposes a rank-k update takes: real: N, T, C (C as T); complex
// symmetric: N, T; hermitian: N, C.
template <class T>
bool valid_update_transpose(bool hermitian, int trans) {
  // Real elements accept each valid transpose, since conjugation does not change them.
  if (!is_complex<T>) return valid_transpose(trans);
  // The transpose that does not fit is refused rather than reinterpreted: csyrk rejects a
  // conjugate transpose, and cherk rejects a plain one.
  return trans == PLAINBITS_NO_TRANS || trans == (hermitian ? PLAINBITS_CONJ_TRANS : PLAINBITS_TRANS);
}

// syrk and herk: the triangle of C = alpha·op(A)·op(A)^T + beta·C
// (herk: op(A)^H, alpha and beta real, S their type).
template <class T, class S>
int syrk(bool hermitian, int layout, int uplo, int trans, Index n, Index k, const S* alpha, const T* A, Index lda,
         const S* beta, T* C, Index ldc) {
  if (!valid_layout(layout)) return PLAINBITS_ERR_LAYOUT;
  if (!valid_uplo(uplo)) return PLAINBITS_ERR_UPLO;
  if (!valid_update_transpose<T>(hermitian, trans)) return PLAINBITS_ERR_TRANSPOSE;
  if (n < 0 || k < 0) return PLAINBITS_ERR_DIMENSION;
  const bool row_major = layout == PLAINBITS_ROW_MAJOR, t = trans != PLAINBITS_NO_TRANS;
  // op(A) is n x k whichever transpose is asked for, so A is stored as k x n when transposed.
  if (const int status = check_stored(row_major, {{A, t ? k : n, t ? n : k, lda}, {C, n, n, ldc}})) return status;
  if (alpha == nullptr || beta == nullptr) return PLAINBITS_ERR_NULL_POINTER;
  if (n == 0) return PLAINBITS_OK;
  // The transpose is applied once, here, and the second factor is derived from x. For herk with a
  // conjugate transpose, x is A^H and its adjoint is A again, which gives A^H·A.
  const View<T> x = op(stored(A, lda, row_major), trans);
  const Scalar<S> al(*alpha);
  // Alpha is classified in its own type S, which is real for herk even though the elements are
  // complex.
  products(output(C, ldc, row_major), n, n, al.kind == Scalar<S>::zero ? 0 : k,
           uplo == PLAINBITS_UPPER ? Written::upper : Written::lower, Scalar<S>(*beta), hermitian,
           term(*alpha, x, hermitian ? adjoint(x) : transposed(x)));
  return PLAINBITS_OK;
}

// syr2k and her2k: the triangle of C = alpha·op(A)·op(B)^T +
// alpha·op(B)·op(A)^T + beta·C (her2k: op(·)^H, conj(alpha) for the second
// product, beta real, R its type).
template <class T, class R>
int syr2k(bool hermitian, int layout, int uplo, int trans, Index n, Index k, const T* alpha, const T* A, Index lda,
          const T* B, Index ldb, const R* beta, T* C, Index ldc) {
  if (!valid_layout(layout)) return PLAINBITS_ERR_LAYOUT;
  if (!valid_uplo(uplo)) return PLAINBITS_ERR_UPLO;
  if (!valid_update_transpose<T>(hermitian, trans)) return PLAINBITS_ERR_TRANSPOSE;
  if (n < 0 || k < 0) return PLAINBITS_ERR_DIMENSION;
  const bool row_major = layout == PLAINBITS_ROW_MAJOR, t = trans != PLAINBITS_NO_TRANS;
  // A and B have the same stored shape, since each appears in both positions of the product. For n
  // 3, k 2 and a transpose, both are 2 x 3.
  const Index rows = t ? k : n, columns = t ? n : k;
  if (const int status = check_stored(row_major, {{A, rows, columns, lda}, {B, rows, columns, ldb}, {C, n, n, ldc}})) {
    return status;
  }
  if (alpha == nullptr || beta == nullptr) return PLAINBITS_ERR_NULL_POINTER;
  if (n == 0) return PLAINBITS_OK;
  if constexpr (std::is_same_v<T, double>) {  // through gemm's kernels, where its scratch can be had
    // As in symm, a false return continues below with the original beta, so the driver must leave
    // C unchanged when it declines.
    if (!is_zero(*alpha) && fast_dsyr2k(layout, uplo, trans, n, k, *alpha, A, lda, B, ldb, *beta, C, ldc)) {
      return PLAINBITS_OK;
    }
  }
  // Both views are n x k after op, so either can stand first, with the other transposed behind it.
  const View<T> xa = op(stored(A, lda, row_major), trans), xb = op(stored(B, ldb, row_major), trans);
  const Scalar<T> al(*alpha);
  // Both terms go into one call, so beta enters each element once; two separate calls would need
  // beta 1 for the second. For her2k, the conjugated alpha makes the second term the adjoint of
  // the first. With n and k 1, A and B both 1 and alpha 2+3i, the sum is (2+3i) + (2-3i) = 4, a
  // real diagonal.
  products(output(C, ldc, row_major), n, n, al.kind == Scalar<T>::zero ? 0 : k,
           uplo == PLAINBITS_UPPER ? Written::upper : Written::lower, Scalar<R>(*beta), hermitian,
           term(*alpha, xa, hermitian ? adjoint(xb) : transposed(xb)),
           term(conjugated_if(hermitian, *alpha), xb, hermitian ? adjoint(xa) : transposed(xa)));
  return PLAINBITS_OK;
}

// Gives an untyped pointer from the C interface its element type. A null pointer stays null
// through the cast, so the templates' own checks still catch it.
template <class T>
const T* as(const void* p) {
  return static_cast<const T*>(p);
}
// The writable form, used for C; overload resolution picks it when the argument is not const.
template <class T>
T* as(void* p) {
  return static_cast<T*>(p);
}

}  // namespace
}  // namespace level3
}  // namespace plainbits

using namespace plainbits;
using level3::as;
using CF = ComplexFloat;
using CD = ComplexDouble;

extern "C" {

// Alpha and beta are handed on by value, so there is no scalar pointer to check on this route.
int plainbits_sgemm(int layout, int transa, int transb, int64_t m, int64_t n, int64_t k, float alpha, const float* A,
                    int64_t lda, const float* B, int64_t ldb, float beta, float* C, int64_t ldc) {
  return real_gemm<float>(layout, transa, transb, m, n, k, alpha, A, lda, B, ldb, beta, C, ldc);
}
// Complex scalars arrive by address, so here the null check on alpha and beta in gemm can really
// fail. The casts also fix the template's element type.
int plainbits_cgemm(int layout, int transa, int transb, int64_t m, int64_t n, int64_t k, const void* alpha,
                    const void* A, int64_t lda, const void* B, int64_t ldb, const void* beta, void* C, int64_t ldc) {
  return level3::gemm(layout, transa, transb, m, n, k, as<CF>(alpha), as<CF>(A), lda, as<CF>(B), ldb, as<CF>(beta),
                      as<CF>(C), ldc);
}
int plainbits_zgemm(int layout, int transa, int transb, int64_t m, int64_t n, int64_t k, const void* alpha,
                    const void* A, int64_t lda, const void* B, int64_t ldb, const void* beta, void* C, int64_t ldc) {
  return level3::gemm(layout, transa, transb, m, n, k, as<CD>(alpha), as<CD>(A), lda, as<CD>(B), ldb, as<CD>(beta),
                      as<CD>(C), ldc);
}

// Alpha and beta are this function's own parameters, so the addresses passed on are never null and
// stay valid for the whole call.
int plainbits_sgemmtr(int layout, int uplo, int transa, int transb, int64_t n, int64_t k, float alpha,
                      const float* A, int64_t lda, const float* B, int64_t ldb, float beta, float* C, int64_t ldc) {
  return level3::gemmtr(layout, uplo, transa, transb, n, k, &alpha, A, lda, B, ldb, &beta, C, ldc);
}
// The double element type selects the fast_dgemmtr branch for a nonzero alpha.
int plainbits_dgemmtr(int layout, int uplo, int transa, int transb, int64_t n, int64_t k, double alpha,
                      const double* A, int64_t lda, const double* B, int64_t ldb, double beta, double* C,
                      int64_t ldc) {
  return level3::gemmtr(layout, uplo, transa, transb, n, k, &alpha, A, lda, B, ldb, &beta, C, ldc);
}
int plainbits_cgemmtr(int layout, int uplo, int transa, int transb, int64_t n, int64_t k, const void* alpha,
                      const void* A, int64_t lda, const void* B, int64_t ldb, const void* beta, void* C,
                      int64_t ldc) {
  return level3::gemmtr(layout, uplo, transa, transb, n, k, as<CF>(alpha), as<CF>(A), lda, as<CF>(B), ldb,
                        as<CF>(beta), as<CF>(C), ldc);
}
int plainbits_zgemmtr(int layout, int uplo, int transa, int transb, int64_t n, int64_t k, const void* alpha,
                      const void* A, int64_t lda, const void* B, int64_t ldb, const void* beta, void* C,
                      int64_t ldc) {
  return level3::gemmtr(layout, uplo, transa, transb, n, k, as<CD>(alpha), as<CD>(A), lda, as<CD>(B), ldb,
                        as<CD>(beta), as<CD>(C), ldc);
}

int plainbits_ssymm(int layout, int side, int uplo, int64_t m, int64_t n, float alpha, const float* A, int64_t lda,
                    const float* B, int64_t ldb, float beta, float* C, int64_t ldc) {
  return level3::symm(false, layout, side, uplo, m, n, &alpha, A, lda, B, ldb, &beta, C, ldc);
}
// The false flag matters here: fast_dsymm is not told about hermitian, so the double path handles
// the symmetric case alone.
int plainbits_dsymm(int layout, int side, int uplo, int64_t m, int64_t n, double alpha, const double* A, int64_t lda,
                    const double* B, int64_t ldb, double beta, double* C, int64_t ldc) {
  return level3::symm(false, layout, side, uplo, m, n, &alpha, A, lda, B, ldb, &beta, C, ldc);
}
int plainbits_csymm(int layout, int side, int uplo, int64_t m, int64_t n, const void* alpha, const void* A,
                    int64_t lda, const void* B, int64_t ldb, const void* beta, void* C, int64_t ldc) {
  return level3::symm(false, layout, side, uplo, m, n, as<CF>(alpha), as<CF>(A), lda, as<CF>(B), ldb, as<CF>(beta),
                      as<CF>(C), ldc);
}
int plainbits_zsymm(int layout, int side, int uplo, int64_t m, int64_t n, const void* alpha, const void* A,
                    int64_t lda, const void* B, int64_t ldb, const void* beta, void* C, int64_t ldc) {
  return level3::symm(false, layout, side, uplo, m, n, as<CD>(alpha), as<CD>(A), lda, as<CD>(B), ldb, as<CD>(beta),
                      as<CD>(C), ldc);
}
// Differs from csymm only in the true flag, which makes the mirrored elements of A conjugated.
int plainbits_chemm(int layout, int side, int uplo, int64_t m, int64_t n, const void* alpha, const void* A,
                    int64_t lda, const void* B, int64_t ldb, const void* beta, void* C, int64_t ldc) {
  return level3::symm(true, layout, side, uplo, m, n, as<CF>(alpha), as<CF>(A), lda, as<CF>(B), ldb, as<CF>(beta),
                      as<CF>(C), ldc);
}
int plainbits_zhemm(int layout, int side, int uplo, int64_t m, int64_t n, const void* alpha, const void* A,
                    int64_t lda, const void* B, int64_t ldb, const void* beta, void* C, int64_t ldc) {
  return level3::symm(true, layout, side, uplo, m, n, as<CD>(alpha), as<CD>(A), lda, as<CD>(B), ldb, as<CD>(beta),
                      as<CD>(C), ldc);
}

int plainbits_ssyrk(int layout, int uplo, int trans, int64_t n, int64_t k, float alpha, const float* A, int64_t lda,
                    float beta, float* C, int64_t ldc) {
  return level3::syrk(false, layout, uplo, trans, n, k, &alpha, A, lda, &beta, C, ldc);
}
// Alpha and beta are complex here, so the scalar type S equals the element type.
int plainbits_csyrk(int layout, int uplo, int trans, int64_t n, int64_t k, const void* alpha, const void* A,
                    int64_t lda, const void* beta, void* C, int64_t ldc) {
  return level3::syrk(false, layout, uplo, trans, n, k, as<CF>(alpha), as<CF>(A), lda, as<CF>(beta), as<CF>(C), ldc);
}
int plainbits_zsyrk(int layout, int uplo, int trans, int64_t n, int64_t k, const void* alpha, const void* A,
                    int64_t lda, const void* beta, void* C, int64_t ldc) {
  return level3::syrk(false, layout, uplo, trans, n, k, as<CD>(alpha), as<CD>(A), lda, as<CD>(beta), as<CD>(C), ldc);
}
// Alpha and beta are real and by value, so S is float while the elements are complex.
int plainbits_cherk(int layout, int uplo, int trans, int64_t n, int64_t k, float alpha, const void* A, int64_t lda,
                    float beta, void* C, int64_t ldc) {
  return level3::syrk(true, layout, uplo, trans, n, k, &alpha, as<CF>(A), lda, &beta, as<CF>(C), ldc);
}
int plainbits_zherk(int layout, int uplo, int trans, int64_t n, int64_t k, double alpha, const void* A, int64_t lda,
                    double beta, void* C, int64_t ldc) {
  return level3::syrk(true, layout, uplo, trans, n, k, &alpha, as<CD>(A), lda, &beta, as<CD>(C), ldc);
}

int plainbits_ssyr2k(int layout, int uplo, int trans, int64_t n, int64_t k, float alpha, const float* A, int64_t lda,
                     const float* B, int64_t ldb, float beta, float* C, int64_t ldc) {
  return level3::syr2k(false, layout, uplo, trans, n, k, &alpha, A, lda, B, ldb, &beta, C, ldc);
}
int plainbits_dsyr2k(int layout, int uplo, int trans, int64_t n, int64_t k, double alpha, const double* A,
                     int64_t lda, const double* B, int64_t ldb, double beta, double* C, int64_t ldc) {
  return level3::syr2k(false, layout, uplo, trans, n, k, &alpha, A, lda, B, ldb, &beta, C, ldc);
}
int plainbits_csyr2k(int layout, int uplo, int trans, int64_t n, int64_t k, const void* alpha, const void* A,
                     int64_t lda, const void* B, int64_t ldb, const void* beta, void* C, int64_t ldc) {
  return level3::syr2k(false, layout, uplo, trans, n, k, as<CF>(alpha), as<CF>(A), lda, as<CF>(B), ldb, as<CF>(beta),
                       as<CF>(C), ldc);
}
int plainbits_zsyr2k(int layout, int uplo, int trans, int64_t n, int64_t k, const void* alpha, const void* A,
                     int64_t lda, const void* B, int64_t ldb, const void* beta, void* C, int64_t ldc) {
  return level3::syr2k(false, layout, uplo, trans, n, k, as<CD>(alpha), as<CD>(A), lda, as<CD>(B), ldb, as<CD>(beta),
                       as<CD>(C), ldc);
}
// Alpha is complex and comes by address, but beta is real and by value, which makes R float.
int plainbits_cher2k(int layout, int uplo, int trans, int64_t n, int64_t k, const void* alpha, const void* A,
                     int64_t lda, const void* B, int64_t ldb, float beta, void* C, int64_t ldc) {
  return level3::syr2k(true, layout, uplo, trans, n, k, as<CF>(alpha), as<CF>(A), lda, as<CF>(B), ldb, &beta,
                       as<CF>(C), ldc);
}
int plainbits_zher2k(int layout, int uplo, int trans, int64_t n, int64_t k, const void* alpha, const void* A,
                     int64_t lda, const void* B, int64_t ldb, double beta, void* C, int64_t ldc) {
  return level3::syr2k(true, layout, uplo, trans, n, k, as<CD>(alpha), as<CD>(A), lda, as<CD>(B), ldb, &beta,
                       as<CD>(C), ldc);
}

}  // extern "C"

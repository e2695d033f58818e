// symm as gemm of the whole symmetric matrix, made from its triangle;
// gemmtr as the triangle of op(A) op(B), as syrk computes its own; syr2k as the triangle of P Q^T, P and Q op(A) and op(B) interleaved a
// block of the inner index at a time; trmm and trsm as the blocked
// triangular drivers on the views their side and transpose make.
#include "drivers/level3_double.h"

#include "api/real_gemm.h"
#include "chain.h"
#include "drivers/triangle.h"
#include "drivers/triangular.h"
#include "fp_rules.h"
#include "plainbits/plainbits.h"
#include "scratch.h"

namespace plainbits {
namespace {

// syr2k's values of the inner index a block.
constexpr std::size_t interleaved_depth = 256;

// Element (i, j) of a matrix stored with `layout`, ld apart.
template <class T>
T& stored(int layout, T* data, std::int64_t ld, std::int64_t i, std::int64_t j) {
  return layout == PLAINBITS_ROW_MAJOR ? data[i * ld + j] : data[i + j * ld];
}

// op(A)'s element (i, k) as a view of A.
Strided view(int layout, const double* A, std::int64_t lda, bool transposed) {
  const Strided a = layout == PLAINBITS_ROW_MAJOR ? Strided{A, static_cast<std::ptrdiff_t>(lda), 1}
                                                  : Strided{A, 1, static_cast<std::ptrdiff_t>(lda)};
  return transposed ? Strided{a.data, a.column_stride, a.row_stride} : a;
}

}  // namespace

bool fast_dsymm(int layout, int side, int uplo, int64_t m, int64_t n, double alpha, const double* A, int64_t lda,
                const double* B, int64_t ldb, double beta, double* C, int64_t ldc) {
  const std::int64_t order = side == PLAINBITS_LEFT ? m : n;
  Scratch full(checked_count(static_cast<std::size_t>(order), static_cast<std::size_t>(order)));
  if (full.get() == nullptr) return false;
  const bool upper = uplo == PLAINBITS_UPPER;
  auto* a = const_cast<double*>(A);
  for (std::int64_t j = 0; j < order; ++j) {
    for (std::int64_t i = 0; i < order; ++i) {
      const bool stored_here = upper ? i <= j : i >= j;
      full.get()[i + j * order] = stored_here ? stored(layout, a, lda, i, j) : stored(layout, a, lda, j, i);
    }
  }
  // The whole matrix is its own transpose: the same array in either layout.
  const int status =
      side == PLAINBITS_LEFT
          ? real_gemm<double>(layout, PLAINBITS_NO_TRANS, PLAINBITS_NO_TRANS, m, n, m, alpha, full.get(), m, B, ldb,
                              beta, C, ldc)
          : real_gemm<double>(layout, PLAINBITS_NO_TRANS, PLAINBITS_NO_TRANS, m, n, n, alpha, B, ldb, full.get(), n,
                              beta, C, ldc);
  return status == PLAINBITS_OK;
}

bool fast_dgemmtr(int layout, int uplo, int transa, int transb, int64_t n, int64_t k, double alpha, const double* A,
                  int64_t lda, const double* B, int64_t ldb, double beta, double* C, int64_t ldc) {
  const auto N = static_cast<std::size_t>(n);
  const bool lower = uplo == PLAINBITS_LOWER;
  const Strided p = view(layout, A, lda, transa != PLAINBITS_NO_TRANS);  // op(A): n x k
  const Strided b = view(layout, B, ldb, transb != PLAINBITS_NO_TRANS);  // op(B): k x n
  const Output c = layout == PLAINBITS_ROW_MAJOR ? Output{C, static_cast<std::ptrdiff_t>(ldc), 1}
                                                 : Output{C, 1, static_cast<std::ptrdiff_t>(ldc)};
  const Scalar<double> start(beta);
  if (start.kind != Scalar<double>::one) {
    for (std::size_t i = 0; i < N; ++i) {
      for (std::size_t j = lower ? 0 : i; j <= (lower ? i : N - 1); ++j) c.at(i, j) = start_value(start, c.at(i, j));
    }
  }
  // The triangle of P Q^T with Q = op(B)^T.
  if (k > 0) {
    triangle_product(p, {b.data, b.column_stride, b.row_stride}, lower, N, static_cast<std::size_t>(k), alpha, true,
                     c);
  }
  return true;
}

bool fast_dsyr2k(int layout, int uplo, int trans, int64_t n, int64_t k, double alpha, const double* A, int64_t lda,
                 const double* B, int64_t ldb, double beta, double* C, int64_t ldc) {
  const auto N = static_cast<std::size_t>(n), K = static_cast<std::size_t>(k);
  const std::size_t depth = K < interleaved_depth ? K : interleaved_depth;
  Scratch interleaved(checked_count(2 * N, 2 * depth));
  if (interleaved.get() == nullptr) return false;
  const bool lower = uplo == PLAINBITS_LOWER, t = trans != PLAINBITS_NO_TRANS;
  const Strided a = view(layout, A, lda, t), b = view(layout, B, ldb, t);  // op(A), op(B): n x k
  const Output c = layout == PLAINBITS_ROW_MAJOR ? Output{C, static_cast<std::ptrdiff_t>(ldc), 1}
                                                 : Output{C, 1, static_cast<std::ptrdiff_t>(ldc)};
  const Scalar<double> start(beta);
  const auto in_triangle = [&](std::size_t i, std::size_t j) { return lower ? j <= i : j >= i; };
  if (start.kind != Scalar<double>::zero && start.kind != Scalar<double>::one) {
    for (std::size_t i = 0; i < N; ++i) {
      for (std::size_t j = 0; j < N; ++j) {
        if (in_triangle(i, j)) c.at(i, j) = start_value(start, c.at(i, j));
      }
    }
  }
  double* const P = interleaved.get();
  double* const Q = P + N * 2 * depth;
  for (std::size_t l0 = 0; l0 < K; l0 += depth) {
    const std::size_t count = K - l0 < depth ? K - l0 : depth;
    // P(i, 2l) = op(A)(i, l), P(i, 2l + 1) = op(B)(i, l); Q the other way
    // round: each l's term of A B^T, then of B A^T.
    for (std::size_t i = 0; i < N; ++i) {
      for (std::size_t l = 0; l < count; ++l) {
        P[i * 2 * count + 2 * l] = a.at(i, l0 + l);
        P[i * 2 * count + 2 * l + 1] = b.at(i, l0 + l);
        Q[i * 2 * count + 2 * l] = b.at(i, l0 + l);
        Q[i * 2 * count + 2 * l + 1] = a.at(i, l0 + l);
      }
    }
    const auto width = static_cast<std::ptrdiff_t>(2 * count);
    triangle_product({P, width, 1}, {Q, width, 1}, lower, N, 2 * count, alpha,
                     l0 > 0 || start.kind != Scalar<double>::zero, c);
  }
  return true;
}

namespace {

// B's view, alpha's start values in it, and the triangular matrix of the
// left-side problem that either side makes: a right side's X op(A) = B is
// op(A)^T X^T = B^T.
struct TriangularProblem {
  Strided T;
  bool lower;
  std::size_t m, n;
  Mutable X;
};

TriangularProblem problem(int layout, int side, int uplo, int transa, int64_t m, int64_t n, double alpha,
                          const double* A, int64_t lda, double* B, int64_t ldb) {
  const bool row_major = layout == PLAINBITS_ROW_MAJOR;
  const Mutable b = row_major ? Mutable{B, static_cast<std::ptrdiff_t>(ldb), 1}
                              : Mutable{B, 1, static_cast<std::ptrdiff_t>(ldb)};
  const auto M = static_cast<std::size_t>(m), N = static_cast<std::size_t>(n);
  const Scalar<double> scale(alpha);
  if (scale.kind != Scalar<double>::one) {
    for (std::size_t j = 0; j < N; ++j) {
      for (std::size_t i = 0; i < M; ++i) b.at(i, j) = scale.kind == Scalar<double>::zero ? 0.0 : alpha * b.at(i, j);
    }
  }
  const bool transposed = transa != PLAINBITS_NO_TRANS;
  const bool lower = (uplo == PLAINBITS_LOWER) != transposed;  // op(A)'s triangle
  const Strided op = view(layout, A, lda, transposed);
  if (side == PLAINBITS_LEFT) return {op, lower, M, N, b};
  return {{op.data, op.column_stride, op.row_stride}, !lower, N, M, {b.data, b.column_stride, b.row_stride}};
}

}  // namespace

bool fast_dtrmm(int layout, int side, int uplo, int transa, int diag, int64_t m, int64_t n, double alpha,
                const double* A, int64_t lda, double* B, int64_t ldb) {
  const TriangularProblem p = problem(layout, side, uplo, transa, m, n, alpha, A, lda, B, ldb);
  if (alpha != 0.0) multiply_triangular(p.T, p.lower, diag == PLAINBITS_UNIT, p.m, p.n, p.X);
  return true;
}

bool fast_dtrsm(int layout, int side, int uplo, int transa, int diag, int64_t m, int64_t n, double alpha,
                const double* A, int64_t lda, double* B, int64_t ldb) {
  const TriangularProblem p = problem(layout, side, uplo, transa, m, n, alpha, A, lda, B, ldb);
  if (alpha != 0.0) solve_triangular(p.T, p.lower, diag == PLAINBITS_UNIT, p.m, p.n, p.X);
  return true;
}

}  // namespace plainbits

#pragma once
// The Level 3 routines of doubles through gemm's kernels: symm, gemmtr, syr2k,
// trmm and trsm, their arguments checked by the C API before. Each gives the
// chains of its generic loop, and returns false, having written nothing,
// where its scratch cannot be had (the caller then runs the generic loop).
#include <cstdint>

namespace plainbits {

bool fast_dsymm(int layout, int side, int uplo, int64_t m, int64_t n, double alpha, const double* A, int64_t lda,
                const double* B, int64_t ldb, double beta, double* C, int64_t ldc);
// gemmtr's triangle as syrk's, through the same driver: it returns true.
bool fast_dgemmtr(int layout, int uplo, int transa, int transb, int64_t n, int64_t k, double alpha, const double* A,
                  int64_t lda, const double* B, int64_t ldb, double beta, double* C, int64_t ldc);
bool fast_dsyr2k(int layout, int uplo, int trans, int64_t n, int64_t k, double alpha, const double* A, int64_t lda,
                 const double* B, int64_t ldb, double beta, double* C, int64_t ldc);
// trmm and trsm write B whatever their scratch: they return true.
bool fast_dtrmm(int layout, int side, int uplo, int transa, int diag, int64_t m, int64_t n, double alpha,
                const double* A, int64_t lda, double* B, int64_t ldb);
bool fast_dtrsm(int layout, int side, int uplo, int transa, int diag, int64_t m, int64_t n, double alpha,
                const double* A, int64_t lda, double* B, int64_t ldb);

}  // namespace plainbits

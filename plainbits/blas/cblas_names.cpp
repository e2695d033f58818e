// The CBLAS names, each argument checked and a refused one reported as the
// reference CBLAS reports it, quick returns as the reference BLAS makes them,
// and then computed by plainbits, which takes CBLAS's layouts and transposes
// as they are. The reference computes a row-major product as the
// column-major product of the transposes, and so checks a row-major call's
// sizes the other way round: gemv's N before M, gemm's N before M and ldb
// before lda. A refused argument is named by its place in the CBLAS call and
// by its place in that Fortran call (blas_errors.h), and the caller's
// address says where its own handler may be.
#include "blas_errors.h"
#include "fp_rules.h"
#include "plainbits/plainbits.h"

using plainbits_blas::CblasCall;

namespace {

bool valid_layout(int layout) { return layout == PLAINBITS_ROW_MAJOR || layout == PLAINBITS_COL_MAJOR; }
bool valid_transpose(int trans) {
  return trans == PLAINBITS_NO_TRANS || trans == PLAINBITS_TRANS || trans == PLAINBITS_CONJ_TRANS;
}
int at_least_one(int value) { return value > 1 ? value : 1; }

// The width a leading dimension spans: a row's (row-major) or a column's.
int width(int layout, int rows, int columns) { return at_least_one(layout == PLAINBITS_ROW_MAJOR ? columns : rows); }

}  // namespace

extern "C" {

}

}  // extern "C"

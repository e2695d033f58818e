#pragma once
// What the CBLAS names share: their enumerations' valid values and the
// widths their leading dimensions must span. plainbits takes CBLAS's
// layouts, transposes, uplos, diagonals and sides as they are.
#include "blas_errors.h"
#include "plainbits/plainbits.h"

namespace plainbits_blas {

inline bool valid_layout(int layout) { return layout == PLAINBITS_ROW_MAJOR || layout == PLAINBITS_COL_MAJOR; }
inline bool valid_transpose(int trans) {
  return trans == PLAINBITS_NO_TRANS || trans == PLAINBITS_TRANS || trans == PLAINBITS_CONJ_TRANS;
}
inline bool valid_uplo(int uplo) { return uplo == PLAINBITS_UPPER || uplo == PLAINBITS_LOWER; }
inline bool valid_diag(int diag) { return diag == PLAINBITS_NON_UNIT || diag == PLAINBITS_UNIT; }
inline bool valid_side(int side) { return side == PLAINBITS_LEFT || side == PLAINBITS_RIGHT; }

inline int cblas_at_least_one(int value) { return value > 1 ? value : 1; }

// The width a leading dimension spans: a row's (row-major) or a column's.
inline int width(int layout, int rows, int columns) {
  return cblas_at_least_one(layout == PLAINBITS_ROW_MAJOR ? columns : rows);
}

}  // namespace plainbits_blas

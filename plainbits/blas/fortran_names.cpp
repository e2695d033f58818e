// The Fortran BLAS names (column-major, arguments by reference, 32-bit
// integers), each checked as the reference BLAS checks it, quick returns
// included, and then computed by plainbits.
#include <cstdint>

#include "blas_errors.h"
#include "fp_rules.h"
#include "plainbits/plainbits.h"

using plainbits_blas::fortran_error;
using plainbits_blas::letter_is;

namespace {

// A transpose letter as plainbits takes it; 0 for none of N, T and C.
int transpose_of(char letter) {
  if (letter_is(letter, 'N')) return PLAINBITS_NO_TRANS;
  if (letter_is(letter, 'T') || letter_is(letter, 'C')) return PLAINBITS_TRANS;
  return 0;
}

int at_least_one(int value) { return value > 1 ? value : 1; }

}  // namespace

extern "C" {

}

}  // extern "C"

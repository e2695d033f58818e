#pragma once
// What the Fortran BLAS names share: their letters as plainbits takes them,
// the reference's bounds, and their complex scalars. Fortran passes every
// argument by reference, integers as 32 bits, and a COMPLEX as its two
// parts; a character argument's length is not read (the first letter counts).
#include "blas_errors.h"
#include "plainbits/plainbits.h"

namespace plainbits_blas {

// A transpose letter as plainbits takes it ('C' is PLAINBITS_CONJ_TRANS);
// 0 for none of N, T and C.
inline int transpose_of(char letter) {
  if (letter_is(letter, 'N')) return PLAINBITS_NO_TRANS;
  if (letter_is(letter, 'T')) return PLAINBITS_TRANS;
  if (letter_is(letter, 'C')) return PLAINBITS_CONJ_TRANS;
  return 0;
}
// 'U' or 'L', 0 for another letter.
inline int uplo_of(char letter) {
  if (letter_is(letter, 'U')) return PLAINBITS_UPPER;
  if (letter_is(letter, 'L')) return PLAINBITS_LOWER;
  return 0;
}
// 'N' or 'U', 0 for another letter.
inline int diag_of(char letter) {
  if (letter_is(letter, 'N')) return PLAINBITS_NON_UNIT;
  if (letter_is(letter, 'U')) return PLAINBITS_UNIT;
  return 0;
}
// 'L' or 'R', 0 for another letter.
inline int side_of(char letter) {
  if (letter_is(letter, 'L')) return PLAINBITS_LEFT;
  if (letter_is(letter, 'R')) return PLAINBITS_RIGHT;
  return 0;
}

inline int at_least_one(int value) { return value > 1 ? value : 1; }

// A Fortran COMPLEX and COMPLEX*16, as a function returns one (in the
// registers of C's float _Complex and double _Complex).
// (A GNU extension in C++, which both compilers take.)
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wc99-extensions"
#endif
using FortranComplexFloat = __complex__ float;
using FortranComplexDouble = __complex__ double;
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

}  // namespace plainbits_blas

// Every BLAS name is exported; nothing else of the shared object is.
#define PLAINBITS_BLAS_NAME extern "C" __attribute__((visibility("default")))

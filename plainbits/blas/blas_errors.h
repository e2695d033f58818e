#pragma once
// The errors of the BLAS names. A refused argument goes to the program's own
// handler where it has one (cblas_xerbla, xerbla_), and is otherwise printed
// here as the reference prints it; either way the call returns. The
// handlers of the system's BLAS and LAPACK are never called: the reference's
// cblas_xerbla exits and its LAPACK's xerbla_ stops the program.

namespace plainbits_blas {

// The Fortran routine `name` (six characters, blank-padded, as BLAS names
// it) refused argument `position` of a call from the code at `caller`.
void fortran_error(const char (&name)[7], int position, const void* caller);

// A CBLAS routine's refused argument: its position in the CBLAS call, and
// its position in the column-major Fortran call the reference makes of it
// (0 for the layout, which that call lacks), as OpenBLAS hands it to xerbla_.
struct Refused {
  int position;
  int fortran_position;
};

// The CBLAS routine `routine` (the Fortran `fortran_name`) refused an
// argument of a `row_major` call from the code at `caller`, `value` as
// `form` prints it.
void cblas_error(Refused refused, bool row_major, const char* routine, const char (&fortran_name)[7],
                 const char* form, int value, const void* caller);

// One CBLAS call's refusals: its routine's names, its layout, and the
// code that called it (the exported routine's return address).
struct CblasCall {
  const char* routine;
  const char (&fortran_name)[7];
  bool row_major;
  const void* caller;
  void refuse(Refused refused, const char* form, int value = 0) const {
    cblas_error(refused, row_major, routine, fortran_name, form, value, caller);
  }
};

// Fortran's LSAME: the same letter, either case.
inline bool letter_is(char given, char letter) { return (given | 0x20) == (letter | 0x20); }

}  // namespace plainbits_blas

#pragma once
// The errors of the BLAS names. A refused argument goes to the program's own
// handler where it has one (cblas_xerbla, xerbla_), and is otherwise printed
// here as the reference prints it; either way the call returns. The
// handlers of a BLAS or a LAPACK are never called, this library's own
// included: the reference's cblas_xerbla exits and its LAPACK's xerbla_
// stops the program.
#include <cstdarg>
#include <cstddef>

// The reference CBLAS's flags, which its CBLAS names set while they check
// their arguments and which netlib's CBLAS test programs read in their own
// cblas_xerbla: whether a CBLAS name is being called (CBLAS_CallFromC), and
// whether it is a row-major call (RowMajorStrg). Defined in
// errors_names.cpp; read and written through the dynamic symbols, so that a
// program's copy of them (a copy relocation in an executable that names
// them) is the one set.
extern "C" {
extern __attribute__((visibility("default"))) int CBLAS_CallFromC;
extern __attribute__((visibility("default"))) int RowMajorStrg;
}

namespace plainbits_blas {

// The Fortran routine `name` (six characters, blank-padded, as BLAS names
// it, or seven for the later names: GEMMTR's) refused argument `position`
// of a call from the code at `caller`.
void fortran_error(const char (&name)[7], int position, const void* caller);
void fortran_error(const char (&name)[8], int position, const void* caller);
// The same for a name of `length` characters (xerbla_array_'s 32).
void fortran_error(const char* name, std::size_t length, int position, const void* caller);

// A CBLAS routine's refused argument: its position in the CBLAS call, and
// its position in the column-major Fortran call the reference makes of it
// (0 for the layout, which that call lacks), as OpenBLAS hands it to xerbla_.
struct Refused {
  int position;
  int fortran_position;
};

// The CBLAS routine `routine` (the Fortran `fortran_name`) refused an
// argument of a `row_major` call from the code at `caller`, `value` as
// `form` prints it. CBLAS_CallFromC is 1 and RowMajorStrg says the layout
// (0 for a refused layout) while the handler runs, both 0 after, as the
// reference sets them.
void cblas_error(Refused refused, bool row_major, const char* routine, const char* fortran_name,
                 const char* form, int value, const void* caller);

// One CBLAS call's refusals: its routine's names, its layout, and the
// code that called it (the exported routine's return address).
struct CblasCall {
  const char* routine;
  const char* fortran_name;  // blank-padded, as fortran_error takes it
  bool row_major;
  const void* caller;
  void refuse(Refused refused, const char* form, int value = 0) const {
    cblas_error(refused, row_major, routine, fortran_name, form, value, caller);
  }
};

// The reference computes a row-major call as a column-major call with some
// arguments swapped (gemm's M and N, lda and ldb; ger's M and N, incX and
// incY; ...), and its cblas_xerbla, with RowMajorStrg set, swaps the
// position its Fortran routine found back to the CBLAS call's. The swap,
// its own inverse: from a CBLAS position to the one the reference hands
// cblas_xerbla, and back.
int row_major_swap(const char* routine, int position);

// The reference's messages, on stderr: xerbla_'s (the name without its
// trailing blanks) and cblas_xerbla's (`form` after it, with its arguments).
void print_fortran_error(const char* name, std::size_t length, int position);
void print_cblas_error(int position, const char* routine, const char* form, std::va_list values);

// Fortran's LSAME: the same letter, either case.
inline bool letter_is(char given, char letter) { return (given | 0x20) == (letter | 0x20); }

}  // namespace plainbits_blas

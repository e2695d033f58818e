// The BLAS names that are no routine: the error handlers xerbla_ and
// cblas_xerbla, xerbla_array_, lsame_, and the reference CBLAS's flags
// CBLAS_CallFromC and RowMajorStrg.
//
// The handlers are defaults, for the programs (and LAPACKs) that call them:
// they print the reference's message and return, where the reference's
// cblas_xerbla exits and its LAPACK's xerbla_ stops. This library's own
// refusals never come here: blas_errors.cpp gives them to the program's own
// handler where it has one, and prints them otherwise; a program's own
// definition of either name takes the place of these for its own calls as
// the dynamic linker binds them.
#include <cstdarg>
#include <cstddef>

#include "blas_errors.h"
#include "fortran_arguments.h"

// In .bss, as the reference's are; set by the CBLAS names around a refusal
// (blas_errors.cpp).
extern "C" {
__attribute__((visibility("default"))) int CBLAS_CallFromC = 0;
__attribute__((visibility("default"))) int RowMajorStrg = 0;
}

// BLAS's XERBLA: the Fortran routine `name` (of `length` characters) refused
// argument `*info`.
PLAINBITS_BLAS_NAME void xerbla_(const char* name, const int* info, std::size_t length) {
  plainbits_blas::print_fortran_error(name, length, *info);
}

// CBLAS's: the CBLAS routine `routine` refused argument `info` (0: none to
// name), `form` printed with the arguments after it. As the reference's,
// with RowMajorStrg set it takes `info` for the position the reference's
// Fortran call found and swaps it back to the CBLAS call's.
PLAINBITS_BLAS_NAME void cblas_xerbla(int info, const char* routine, const char* form, ...) {
  if (RowMajorStrg != 0) info = plainbits_blas::row_major_swap(routine, info);
  std::va_list values;
  va_start(values, form);
  plainbits_blas::print_cblas_error(info, routine, form, values);
  va_end(values);
}

// The reference's XERBLA_ARRAY, for callers from C: the name given as
// `*length` characters (not terminated) goes to xerbla_ as a Fortran
// CHARACTER*32, its first characters (32 at most) then blanks; the handler
// is the program's own xerbla_ where it has one (blas_errors.cpp).
PLAINBITS_BLAS_NAME void xerbla_array_(const char* name, const int* length, const int* info, std::size_t) {
  constexpr int kLength = 32;
  char padded[kLength];
  for (int i = 0; i < kLength; ++i) padded[i] = i < *length ? name[i] : ' ';
  plainbits_blas::fortran_error(padded, kLength, *info, __builtin_return_address(0));
}

// Fortran's LSAME (a LOGICAL): whether the two characters are the same
// letter in either case, or the same character. As the reference on an
// ASCII machine, only a to z are taken for their capitals.
PLAINBITS_BLAS_NAME int lsame_(const char* a, const char* b, std::size_t, std::size_t) {
  auto capital = [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c; };
  return capital(static_cast<unsigned char>(*a)) == capital(static_cast<unsigned char>(*b)) ? 1 : 0;
}

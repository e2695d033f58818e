#pragma once
// The errors of the BLAS names, handed to the handlers the program already
// has: Fortran's xerbla_ and CBLAS's cblas_xerbla, whichever definition comes
// first (the program's own, or its BLAS's), so that a caller's handler stays
// in force. Neither is defined here.
#include <dlfcn.h>

#include <cstddef>

extern "C" void xerbla_(const char* name, const int* info, std::size_t name_length);

namespace plainbits_blas {

// The Fortran routine `name` (six characters, blank-padded, as BLAS names
// it) refused argument `position`.
inline void fortran_error(const char (&name)[7], int position) { xerbla_(name, &position, 6); }

// The CBLAS routine `routine` refused argument `position` (`value`, as
// `form` prints it): to cblas_xerbla where the program or its BLAS has one
// (the reference CBLAS), otherwise to xerbla_ under the Fortran name, as
// OpenBLAS's CBLAS reports its own.
inline void cblas_error(int position, const char* routine, const char (&fortran_name)[7], const char* form,
                        int value = 0) {
  using Handler = void (*)(int, const char*, const char*, ...);
  static const auto handler = reinterpret_cast<Handler>(dlsym(RTLD_DEFAULT, "cblas_xerbla"));
  if (handler != nullptr) return handler(position, routine, form, value);
  fortran_error(fortran_name, position);
}

// Fortran's LSAME: the same letter, either case.
inline bool letter_is(char given, char letter) { return (given | 0x20) == (letter | 0x20); }

}  // namespace plainbits_blas

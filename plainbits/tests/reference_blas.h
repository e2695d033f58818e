#pragma once
// Debian's reference BLAS (libblas3), loaded on its own beside plainbits, as
// the oracle of the forms whose reference loops run in the contract's
// order. Loaded with RTLD_DEEPBIND, so that its own calls (lsame_, xerbla_)
// stay within it; nullptr where it is not installed, and under the
// sanitizers, whose runtime refuses a library loaded so.
#include <dlfcn.h>

#ifndef PLAINBITS_REFERENCE_BLAS
#error "the build names the reference BLAS's path as PLAINBITS_REFERENCE_BLAS"
#endif

inline void* reference_blas() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  return nullptr;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  return nullptr;
#endif
#endif
  static void* const handle = dlopen(PLAINBITS_REFERENCE_BLAS, RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND);
  return handle;
}

// The reference's routine `name` (a Fortran name, as "dgemm_"), as a
// pointer of type F, or nullptr.
template <class F>
F reference_routine(const char* name) {
  void* const handle = reference_blas();
  return handle != nullptr ? reinterpret_cast<F>(dlsym(handle, name)) : nullptr;
}

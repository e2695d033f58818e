// Where a refused argument goes. A handler is looked up as the system's BLAS
// would bind it: first in the process's global scope (dlsym(RTLD_DEFAULT):
// the executable, the libraries it was linked with, as R's libR.so), then in
// the calling object's own, for a caller loaded with RTLD_LOCAL (a Python
// module: numpy defines xerbla_ in its own). A handler found is the program's
// own unless the object defining it is a BLAS or a LAPACK, one that defines
// dgemm_, cblas_dgemm or dgetrf_ itself: OpenBLAS's libblas.so.3 and
// libopenblas.so.0, the reference's libblas.so.3 and liblapack.so.3, and
// plainbits' own libblas.so.3, whose xerbla_ and cblas_xerbla
// (errors_names.cpp) are only defaults for the programs that call them. It
// is looked up at each error: errors are rare, and a library loaded since may
// bring one. No definition of the handlers is ever called directly from
// here, so that a compiler binding a name to its own definition cannot
// bypass the program's.
#include "blas_errors.h"

#include <dlfcn.h>
#include <link.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace plainbits_blas {
namespace {

// The object that defines `address`, or nullptr.
const link_map* object_of(const void* address) {
  Dl_info info;
  void* object = nullptr;
  if (dladdr1(address, &info, &object, RTLD_DL_LINKMAP) == 0) return nullptr;
  return static_cast<const link_map*>(object);
}

// A loaded object's handle, whose dlsym() searches the object and the
// libraries it needs; the executable's (its name is empty) searches the
// global scope. nullptr where it cannot be had.
void* handle_of(const link_map* object) {
  return dlopen(object->l_name[0] != '\0' ? object->l_name : nullptr, RTLD_LAZY | RTLD_NOLOAD);
}

// Whether `object` itself (not a library it needs) defines a BLAS or LAPACK
// routine.
bool is_blas_or_lapack(const link_map* object) {
  void* handle = handle_of(object);
  if (handle == nullptr) return false;
  bool defines = false;
  for (const char* name : {"dgemm_", "cblas_dgemm", "dgetrf_"}) {
    const void* symbol = dlsym(handle, name);
    if (symbol != nullptr && object_of(symbol) == object) defines = true;
  }
  dlclose(handle);
  return defines;
}

// Whether `handler` (nullptr: none found) is the program's, not a BLAS's.
bool is_own(const void* handler) {
  const link_map* object = handler != nullptr ? object_of(handler) : nullptr;
  return object != nullptr && !is_blas_or_lapack(object);
}

// The program's own definition of the handler `name` for a call from the
// code at `caller`, or nullptr.
void* own_handler(const char* name, const void* caller) {
  void* handler = dlsym(RTLD_DEFAULT, name);
  if (is_own(handler)) return handler;
  const link_map* calling = object_of(caller);
  void* handle = calling != nullptr ? handle_of(calling) : nullptr;
  if (handle == nullptr) return nullptr;
  handler = dlsym(handle, name);
  dlclose(handle);  // the caller, loaded, keeps it loaded
  return is_own(handler) ? handler : nullptr;
}

using FortranHandler = void (*)(const char* name, const int* info, std::size_t name_length);
using CblasHandler = void (*)(int info, const char* routine, const char* form, ...);

bool names(const char* routine, const char* part) { return std::strstr(routine, part) != nullptr; }

void print_cblas(int position, const char* routine, const char* form, ...) {
  std::va_list values;
  va_start(values, form);
  print_cblas_error(position, routine, form, values);
  va_end(values);
}

// The reference CBLAS's flags for the length of a refusal.
struct CblasFlags {
  explicit CblasFlags(bool row_major) {
    CBLAS_CallFromC = 1;
    RowMajorStrg = row_major ? 1 : 0;
  }
  ~CblasFlags() {
    CBLAS_CallFromC = 0;
    RowMajorStrg = 0;
  }
  CblasFlags(const CblasFlags&) = delete;
  CblasFlags& operator=(const CblasFlags&) = delete;
};

}  // namespace

int row_major_swap(const char* routine, int position) {
  struct Pair {
    int one, other;
  };
  auto swapped = [position](std::initializer_list<Pair> pairs) {
    for (const Pair& pair : pairs) {
      if (position == pair.one) return pair.other;
      if (position == pair.other) return pair.one;
    }
    return position;
  };
  // The reference's cblas_xerbla's table, in its order: the names it
  // matches by a part of them (cblas_zgerc is a "ger", cblas_cher2k no "her2").
  // gemmtr swaps A and B, not its sizes.
  if (names(routine, "gemmtr")) return swapped({{9, 11}});
  if (names(routine, "gemm")) return swapped({{4, 5}, {9, 11}});
  if (names(routine, "symm") || names(routine, "hemm")) return swapped({{4, 5}});
  if (names(routine, "trmm") || names(routine, "trsm")) return swapped({{6, 7}});
  if (names(routine, "gemv")) return swapped({{3, 4}});
  if (names(routine, "gbmv")) return swapped({{3, 4}, {5, 6}});
  if (names(routine, "ger")) return swapped({{2, 3}, {6, 8}});
  if ((names(routine, "her2") || names(routine, "hpr2")) && !names(routine, "her2k")) return swapped({{6, 8}});
  return position;
}

void print_fortran_error(const char* name, std::size_t length, int position) {
  while (length > 0 && name[length - 1] == ' ') --length;
  std::fprintf(stderr, " ** On entry to %.*s parameter number %2d had an illegal value\n", static_cast<int>(length),
               name, position);
}

void print_cblas_error(int position, const char* routine, const char* form, std::va_list values) {
  if (position != 0) std::fprintf(stderr, "Parameter %d to routine %s was incorrect\n", position, routine);
  std::vfprintf(stderr, form, values);
}

void fortran_error(const char* name, std::size_t length, int position, const void* caller) {
  if (auto handler = reinterpret_cast<FortranHandler>(own_handler("xerbla_", caller)))
    return handler(name, &position, length);
  print_fortran_error(name, length, position);
}

void fortran_error(const char (&name)[7], int position, const void* caller) { fortran_error(name, 6, position, caller); }
void fortran_error(const char (&name)[8], int position, const void* caller) { fortran_error(name, 7, position, caller); }

void cblas_error(Refused refused, bool row_major, const char* routine, const char* fortran_name,
                 const char* form, int value, const void* caller) {
  // A refused layout (the first argument) is no row-major call: the
  // reference has not set its flag yet.
  const bool row_major_call = row_major && refused.position != 1;
  const CblasFlags flags(row_major_call);
  if (auto handler = reinterpret_cast<CblasHandler>(own_handler("cblas_xerbla", caller))) {
    const int handed = row_major_call ? row_major_swap(routine, refused.position) : refused.position;
    return handler(handed, routine, form, value);
  }
  if (auto handler = reinterpret_cast<FortranHandler>(own_handler("xerbla_", caller)))
    return handler(fortran_name, &refused.fortran_position, std::strlen(fortran_name));
  print_cblas(refused.position, routine, form, value);
}

}  // namespace plainbits_blas

// Where a refused argument goes. A handler is looked up as the system's BLAS
// would bind it: first in the process's global scope (dlsym(RTLD_DEFAULT):
// the executable, the libraries it was linked with, as R's libR.so), then in
// the calling object's own, for a caller loaded with RTLD_LOCAL (a Python
// module: numpy defines xerbla_ in its own). A handler found is the program's
// own unless the object defining it is a BLAS or a LAPACK, one that defines
// dgemm_, cblas_dgemm or dgetrf_ itself: OpenBLAS's libblas.so.3 and
// libopenblas.so.0, the reference's libblas.so.3 and liblapack.so.3. It is
// looked up at each error: errors are rare, and a library loaded since may
// bring one.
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

// The reference computes a row-major call as the column-major call of the
// transposes, and hands cblas_xerbla the positions of that call's sizes
// (gemm's N and M, ldb and lda, gemv's, symm's, hemm's, trmm's and trsm's
// N and M, each at the other's position) with its RowMajorStrg set, for the
// handler to swap back.
struct Swap {
  const char* routine;
  int one, other;
};
constexpr Swap row_major_swaps[] = {
    {"cblas_dgemm", 4, 5},  {"cblas_dgemm", 9, 11}, {"cblas_dgemv", 3, 4},
    // Level 3: gemm's sizes and leading dimensions, symm's and hemm's sizes,
    // trmm's and trsm's sizes
    {"cblas_sgemm", 4, 5},  {"cblas_sgemm", 9, 11}, {"cblas_cgemm", 4, 5},  {"cblas_cgemm", 9, 11},
    {"cblas_zgemm", 4, 5},  {"cblas_zgemm", 9, 11}, {"cblas_ssymm", 4, 5},  {"cblas_dsymm", 4, 5},
    {"cblas_csymm", 4, 5},  {"cblas_zsymm", 4, 5},  {"cblas_chemm", 4, 5},  {"cblas_zhemm", 4, 5},
    {"cblas_strmm", 6, 7},  {"cblas_dtrmm", 6, 7},  {"cblas_ctrmm", 6, 7},  {"cblas_ztrmm", 6, 7},
    {"cblas_strsm", 6, 7},  {"cblas_dtrsm", 6, 7},  {"cblas_ctrsm", 6, 7},  {"cblas_ztrsm", 6, 7}};

int handed_position(const char* routine, int position, bool row_major) {
  if (!row_major) return position;
  for (const Swap& swap : row_major_swaps) {
    if (std::strcmp(swap.routine, routine) != 0) continue;
    if (position == swap.one) return swap.other;
    if (position == swap.other) return swap.one;
  }
  return position;
}

}  // namespace

void fortran_error(const char (&name)[7], int position, const void* caller) {
  if (auto handler = reinterpret_cast<FortranHandler>(own_handler("xerbla_", caller)))
    return handler(name, &position, 6);
  int length = 6;
  while (length > 0 && name[length - 1] == ' ') --length;
  std::fprintf(stderr, " ** On entry to %.*s parameter number %2d had an illegal value\n", length, name, position);
}

void cblas_error(Refused refused, bool row_major, const char* routine, const char (&fortran_name)[7],
                 const char* form, int value, const void* caller) {
  if (auto handler = reinterpret_cast<CblasHandler>(own_handler("cblas_xerbla", caller))) {
    // The reference's RowMajorStrg, where its CBLAS is loaded, says the
    // layout as the reference's own calls set it.
    int* row_major_flag = static_cast<int*>(dlsym(RTLD_DEFAULT, "RowMajorStrg"));
    const int flag_before = row_major_flag != nullptr ? *row_major_flag : 0;
    if (row_major_flag != nullptr) *row_major_flag = row_major ? 1 : 0;
    handler(handed_position(routine, refused.position, row_major), routine, form, value);
    if (row_major_flag != nullptr) *row_major_flag = flag_before;
    return;
  }
  if (auto handler = reinterpret_cast<FortranHandler>(own_handler("xerbla_", caller)))
    return handler(fortran_name, &refused.fortran_position, 6);
  std::fprintf(stderr, "Parameter %d to routine %s was incorrect\n", refused.position, routine);
  std::fprintf(stderr, form, value);
}

}  // namespace plainbits_blas

/* plainbits' BLAS's refused arguments, each call's error where the program
 * wants it and the call returning. Built once for each handler a program may
 * have (the compile definitions):
 *   OWN_XERBLA         xerbla_ defined in the program
 *   OWN_CBLAS_XERBLA   cblas_xerbla defined in the program
 *   LIBRARY_XERBLA     xerbla_ defined in a library of the program's own (as R's
 *                      is in libR.so), which hands it to record_fortran()
 *   MODULE_XERBLA      xerbla_ defined in a module loaded with RTLD_LOCAL from
 *                      MODULE_PATH (as numpy's), which makes the calls
 *   (none)             no handler: the message on stderr
 * An own cblas_xerbla gets a CBLAS name's errors as the reference CBLAS hands
 * them (the position, with a row-major call's swapped sizes at each other's
 * place and the reference's RowMajorStrg set, where its CBLAS is loaded);
 * else an own xerbla_ gets them under the Fortran name, at the position
 * OpenBLAS's CBLAS gives. A Fortran name's errors go to an own xerbla_. With
 * no own handler the message is the reference's, on stderr. The process must
 * not end inside a call (the reference's cblas_xerbla exits, its LAPACK's
 * xerbla_ stops, with status 0). Prints "N cases, N failed". */
#include <dlfcn.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "blas_declarations.h"

/* What the handlers saw of the last call. */
static struct {
  int calls;
  char name[16];
  int position;
  int row_major_flag; /* the reference's RowMajorStrg in the handler; -1 without it */
} seen;

void record_fortran(const char* name, int position, size_t length) {
  ++seen.calls;
  snprintf(seen.name, sizeof seen.name, "%.*s", (int)(length < 15 ? length : 15), name);
  seen.position = position;
}

#ifdef OWN_XERBLA
void xerbla_(const char* name, const int* info, size_t length) { record_fortran(name, *info, length); }
#endif

#ifdef OWN_CBLAS_XERBLA
void cblas_xerbla(int info, const char* routine, const char* form, ...) {
  (void)form;
  const int* flag = dlsym(RTLD_DEFAULT, "RowMajorStrg");
  ++seen.calls;
  snprintf(seen.name, sizeof seen.name, "%s", routine);
  seen.position = info;
  seen.row_major_flag = flag != NULL ? *flag : -1;
}
#endif

enum routine { GEMM, GEMV, SYRK, GEMM_F, GEMV_F, SYRK_F };
enum { ROW = 101, COL = 102, NO = 111, UP = 121, BAD_LAYOUT = 7, BAD = 1 };

/* A refused call: its arguments (those the routine takes, in its order,
 * letters for the Fortran names), its argument's position in the CBLAS call,
 * the position the reference hands cblas_xerbla, and the Fortran position
 * (OpenBLAS's, for a CBLAS name), and the line that says the value. */
struct refusal {
  enum routine routine;
  int args[9];
  int position, handed, fortran;
  const char* says;
};

static const struct refusal refusals[] = {
    /* cblas_dgemm: layout, TransA, TransB, M, N, K, lda, ldb, ldc */
    {GEMM, {BAD_LAYOUT, NO, NO, 2, 2, 2, 2, 2, 2}, 1, 1, 0, "Illegal layout setting, 7"},
    {GEMM, {COL, BAD, NO, 2, 2, 2, 2, 2, 2}, 2, 2, 1, "Illegal TransA setting, 1"},
    {GEMM, {COL, NO, BAD, 2, 2, 2, 2, 2, 2}, 3, 3, 2, "Illegal TransB setting, 1"},
    {GEMM, {COL, NO, NO, -1, 2, 2, 2, 2, 2}, 4, 4, 3, "M < 0: -1"},
    {GEMM, {COL, NO, NO, 2, -1, 2, 2, 2, 2}, 5, 5, 4, "N < 0: -1"},
    {GEMM, {COL, NO, NO, 2, 2, -1, 2, 2, 2}, 6, 6, 5, "K < 0: -1"},
    {GEMM, {COL, NO, NO, 2, 3, 4, 1, 9, 9}, 9, 9, 8, "lda too small: 1"},
    {GEMM, {COL, NO, NO, 2, 3, 4, 9, 1, 9}, 11, 11, 10, "ldb too small: 1"},
    {GEMM, {COL, NO, NO, 2, 3, 4, 9, 9, 1}, 14, 14, 13, "ldc too small: 1"},
    {GEMM, {ROW, BAD, NO, 2, 2, 2, 2, 2, 2}, 2, 2, 2, "Illegal TransA setting, 1"},
    {GEMM, {ROW, NO, BAD, 2, 2, 2, 2, 2, 2}, 3, 3, 1, "Illegal TransB setting, 1"},
    {GEMM, {ROW, NO, NO, -1, 2, 2, 2, 2, 2}, 4, 5, 4, "M < 0: -1"},
    {GEMM, {ROW, NO, NO, 2, -1, 2, 2, 2, 2}, 5, 4, 3, "N < 0: -1"},
    {GEMM, {ROW, NO, NO, 2, 2, -1, 2, 2, 2}, 6, 6, 5, "K < 0: -1"},
    {GEMM, {ROW, NO, NO, 2, 3, 4, 1, 9, 9}, 9, 11, 10, "lda too small: 1"},
    {GEMM, {ROW, NO, NO, 2, 3, 4, 9, 1, 9}, 11, 9, 8, "ldb too small: 1"},
    {GEMM, {ROW, NO, NO, 2, 3, 4, 9, 9, 1}, 14, 14, 13, "ldc too small: 1"},
    /* cblas_dgemv: layout, TransA, M, N, lda, incX, incY */
    {GEMV, {BAD_LAYOUT, NO, 2, 2, 2, 1, 1}, 1, 1, 0, "Illegal layout setting, 7"},
    {GEMV, {COL, BAD, 2, 2, 2, 1, 1}, 2, 2, 1, "Illegal TransA setting, 1"},
    {GEMV, {COL, NO, -1, 2, 2, 1, 1}, 3, 3, 2, "M < 0: -1"},
    {GEMV, {COL, NO, 2, -1, 2, 1, 1}, 4, 4, 3, "N < 0: -1"},
    {GEMV, {COL, NO, 2, 3, 1, 1, 1}, 7, 7, 6, "lda too small: 1"},
    {GEMV, {COL, NO, 2, 3, 9, 0, 1}, 9, 9, 8, "incX cannot be zero"},
    {GEMV, {COL, NO, 2, 3, 9, 1, 0}, 12, 12, 11, "incY cannot be zero"},
    {GEMV, {ROW, BAD, 2, 2, 2, 1, 1}, 2, 2, 1, "Illegal TransA setting, 1"},
    {GEMV, {ROW, NO, -1, 2, 2, 1, 1}, 3, 4, 3, "M < 0: -1"},
    {GEMV, {ROW, NO, 2, -1, 2, 1, 1}, 4, 3, 2, "N < 0: -1"},
    {GEMV, {ROW, NO, 2, 3, 1, 1, 1}, 7, 7, 6, "lda too small: 1"},
    {GEMV, {ROW, NO, 2, 3, 9, 0, 1}, 9, 9, 8, "incX cannot be zero"},
    {GEMV, {ROW, NO, 2, 3, 9, 1, 0}, 12, 12, 11, "incY cannot be zero"},
    /* cblas_dsyrk: layout, Uplo, Trans, N, K, lda, ldc */
    {SYRK, {BAD_LAYOUT, UP, NO, 2, 2, 2, 2}, 1, 1, 0, "Illegal layout setting, 7"},
    {SYRK, {COL, BAD, NO, 2, 2, 2, 2}, 2, 2, 1, "Illegal Uplo setting, 1"},
    {SYRK, {COL, UP, BAD, 2, 2, 2, 2}, 3, 3, 2, "Illegal Trans setting, 1"},
    {SYRK, {COL, UP, NO, -1, 2, 2, 2}, 4, 4, 3, "N < 0: -1"},
    {SYRK, {COL, UP, NO, 2, -1, 2, 2}, 5, 5, 4, "K < 0: -1"},
    {SYRK, {COL, UP, NO, 2, 3, 1, 9}, 8, 8, 7, "lda too small: 1"},
    {SYRK, {COL, UP, NO, 2, 3, 9, 1}, 11, 11, 10, "ldc too small: 1"},
    {SYRK, {ROW, BAD, NO, 2, 2, 2, 2}, 2, 2, 1, "Illegal Uplo setting, 1"},
    {SYRK, {ROW, UP, BAD, 2, 2, 2, 2}, 3, 3, 2, "Illegal Trans setting, 1"},
    {SYRK, {ROW, UP, NO, -1, 2, 2, 2}, 4, 4, 3, "N < 0: -1"},
    {SYRK, {ROW, UP, NO, 2, -1, 2, 2}, 5, 5, 4, "K < 0: -1"},
    {SYRK, {ROW, UP, NO, 2, 3, 1, 9}, 8, 8, 7, "lda too small: 1"},
    {SYRK, {ROW, UP, NO, 2, 3, 9, 1}, 11, 11, 10, "ldc too small: 1"},
    /* dgemm_: TRANSA, TRANSB, M, N, K, LDA, LDB, LDC */
    {GEMM_F, {'X', 'N', 2, 2, 2, 2, 2, 2}, 0, 0, 1, NULL},
    {GEMM_F, {'N', 'X', 2, 2, 2, 2, 2, 2}, 0, 0, 2, NULL},
    {GEMM_F, {'N', 'N', -1, 2, 2, 2, 2, 2}, 0, 0, 3, NULL},
    {GEMM_F, {'N', 'N', 2, -1, 2, 2, 2, 2}, 0, 0, 4, NULL},
    {GEMM_F, {'N', 'N', 2, 2, -1, 2, 2, 2}, 0, 0, 5, NULL},
    {GEMM_F, {'N', 'N', 2, 3, 4, 1, 9, 9}, 0, 0, 8, NULL},
    {GEMM_F, {'N', 'N', 2, 3, 4, 9, 1, 9}, 0, 0, 10, NULL},
    {GEMM_F, {'N', 'N', 2, 3, 4, 9, 9, 1}, 0, 0, 13, NULL},
    /* dgemv_: TRANS, M, N, LDA, INCX, INCY */
    {GEMV_F, {'X', 2, 2, 2, 1, 1}, 0, 0, 1, NULL},
    {GEMV_F, {'N', -1, 2, 2, 1, 1}, 0, 0, 2, NULL},
    {GEMV_F, {'N', 2, -1, 2, 1, 1}, 0, 0, 3, NULL},
    {GEMV_F, {'N', 2, 3, 1, 1, 1}, 0, 0, 6, NULL},
    {GEMV_F, {'N', 2, 3, 9, 0, 1}, 0, 0, 8, NULL},
    {GEMV_F, {'N', 2, 3, 9, 1, 0}, 0, 0, 11, NULL},
    /* dsyrk_: UPLO, TRANS, N, K, LDA, LDC */
    {SYRK_F, {'X', 'N', 2, 2, 2, 2}, 0, 0, 1, NULL},
    {SYRK_F, {'U', 'X', 2, 2, 2, 2}, 0, 0, 2, NULL},
    {SYRK_F, {'U', 'N', -1, 2, 2, 2}, 0, 0, 3, NULL},
    {SYRK_F, {'U', 'N', 2, -1, 2, 2}, 0, 0, 4, NULL},
    {SYRK_F, {'U', 'N', 2, 3, 1, 9}, 0, 0, 7, NULL},
    {SYRK_F, {'U', 'N', 2, 3, 9, 1}, 0, 0, 10, NULL},
};

/* The routines called: the BLAS's, or the module's that call them. */
static struct {
  void (*gemm)(int, int, int, int, int, int, double, const double*, int, const double*, int, double, double*, int);
  void (*gemv)(int, int, int, int, double, const double*, int, const double*, int, double, double*, int);
  void (*syrk)(int, int, int, int, int, double, const double*, int, double, double*, int);
  void (*gemm_f)(const char*, const char*, const int*, const int*, const int*, const double*, const double*,
                 const int*, const double*, const int*, const double*, double*, const int*);
  void (*gemv_f)(const char*, const int*, const int*, const double*, const double*, const int*, const double*,
                 const int*, const double*, double*, const int*);
  void (*syrk_f)(const char*, const char*, const int*, const int*, const double*, const double*, const int*,
                 const double*, double*, const int*);
} blas
#ifndef MODULE_XERBLA
    = {cblas_dgemm, cblas_dgemv, cblas_dsyrk, dgemm_, dgemv_, dsyrk_}
#endif
;

#ifdef MODULE_XERBLA
static int load_module(void) {
  void* module = dlopen(MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
  if (module == NULL) return printf("%s\n", dlerror()), 0;
  *(void**)&blas.gemm = dlsym(module, "module_cblas_dgemm");
  *(void**)&blas.gemv = dlsym(module, "module_cblas_dgemv");
  *(void**)&blas.syrk = dlsym(module, "module_cblas_dsyrk");
  *(void**)&blas.gemm_f = dlsym(module, "module_dgemm_");
  *(void**)&blas.gemv_f = dlsym(module, "module_dgemv_");
  *(void**)&blas.syrk_f = dlsym(module, "module_dsyrk_");
  return blas.gemm && blas.gemv && blas.syrk && blas.gemm_f && blas.gemv_f && blas.syrk_f;
}
#endif

static const char* const cblas_names[] = {"cblas_dgemm", "cblas_dgemv", "cblas_dsyrk"};
static const char* const fortran_names[] = {"DGEMM ", "DGEMV ", "DSYRK "};
static double A[128], B[128], C[128];

static void call(const struct refusal* r) {
  const int* a = r->args;
  const double one = 1.0;
  char c0 = (char)a[0], c1 = (char)a[1];
  switch (r->routine) {
    case GEMM: blas.gemm(a[0], a[1], a[2], a[3], a[4], a[5], 1.0, A, a[6], B, a[7], 1.0, C, a[8]); break;
    case GEMV: blas.gemv(a[0], a[1], a[2], a[3], 1.0, A, a[4], B, a[5], 1.0, C, a[6]); break;
    case SYRK: blas.syrk(a[0], a[1], a[2], a[3], a[4], 1.0, A, a[5], 1.0, C, a[6]); break;
    case GEMM_F: blas.gemm_f(&c0, &c1, &a[2], &a[3], &a[4], &one, A, &a[5], B, &a[6], &one, C, &a[7]); break;
    case GEMV_F: blas.gemv_f(&c0, &a[1], &a[2], &one, A, &a[3], B, &a[4], &one, C, &a[5]); break;
    case SYRK_F: blas.syrk_f(&c0, &c1, &a[2], &a[3], &one, A, &a[4], &one, C, &a[5]); break;
  }
}

/* stderr goes to `captured` during a call. */
static FILE* captured;
static int saved_stderr = -1, finished;

static void not_ended_inside_a_call(void) {
  if (finished) return;
  static const char said[] = "FAIL: the process was ended inside a call\n";
  if (write(saved_stderr >= 0 ? saved_stderr : 2, said, sizeof said - 1) < 0) _exit(3);
  _exit(3);
}

/* The call's stderr, at most `size` - 1 bytes of it. */
static void call_capturing(const struct refusal* r, char* text, size_t size) {
  fflush(stderr);
  rewind(captured);
  if (ftruncate(fileno(captured), 0) != 0 || dup2(fileno(captured), 2) < 0) abort();
  call(r);
  fflush(stderr);
  dup2(saved_stderr, 2);
  rewind(captured);
  size_t length = fread(text, 1, size - 1, captured);
  text[length] = '\0';
}

int main(void) {
  captured = tmpfile();
  saved_stderr = dup(2);
  if (captured == NULL || saved_stderr < 0) return 2;
#ifdef MODULE_XERBLA
  if (!load_module()) return 2;
#endif
  atexit(not_ended_inside_a_call);
  int failed = 0;
  const int count = (int)(sizeof refusals / sizeof refusals[0]);
  for (int i = 0; i < count; ++i) {
    const struct refusal* r = &refusals[i];
    const int cblas = r->routine <= SYRK, row_major = cblas && r->args[0] == ROW;
    const char* fortran_name = fortran_names[r->routine % 3];
    char text[512], expected_text[512] = "", expected_name[16] = "";
    int expected_position = 0, expected_flag = -1;
    memset(&seen, 0, sizeof seen);
    seen.row_major_flag = -1;
    call_capturing(r, text, sizeof text);
#if defined(OWN_CBLAS_XERBLA)
    if (cblas) {
      snprintf(expected_name, sizeof expected_name, "%s", cblas_names[r->routine]);
      expected_position = r->handed;
      expected_flag = dlsym(RTLD_DEFAULT, "RowMajorStrg") != NULL ? row_major : -1;
    }
#endif
#if defined(OWN_XERBLA) || defined(LIBRARY_XERBLA) || defined(MODULE_XERBLA)
    if (expected_name[0] == '\0') {
      snprintf(expected_name, sizeof expected_name, "%s", fortran_name);
      expected_position = r->fortran;
    }
#endif
    if (expected_name[0] == '\0' && cblas)
      snprintf(expected_text, sizeof expected_text, "Parameter %d to routine %s was incorrect\n%s\n", r->position,
               cblas_names[r->routine], r->says);
    else if (expected_name[0] == '\0')
      snprintf(expected_text, sizeof expected_text, " ** On entry to %.5s parameter number %2d had an illegal value\n",
               fortran_name, r->fortran);
    const int handled = expected_name[0] != '\0';
    const int right = handled ? seen.calls == 1 && strcmp(seen.name, expected_name) == 0 &&
                                    seen.position == expected_position && seen.row_major_flag == expected_flag
                              : seen.calls == 0 && strcmp(text, expected_text) == 0;
    if (right) continue;
    ++failed;
    printf("FAIL: case %d (%s, %s): ", i, cblas ? cblas_names[r->routine] : fortran_name,
           row_major ? "row-major" : "column-major");
    if (handled)
      printf("expected one call of the handler with <%s> %d (RowMajorStrg %d), got %d calls, the last <%s> %d (%d)\n",
             expected_name, expected_position, expected_flag, seen.calls, seen.name, seen.position,
             seen.row_major_flag);
    else
      printf("expected no handler and on stderr <%s>, got %d calls and <%s>\n", expected_text, seen.calls, text);
  }
  finished = 1;
  printf("%d cases, %d failed\n", count, failed);
  return failed != 0;
}

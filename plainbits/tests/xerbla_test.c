/* plainbits' libblas.so.3's refused arguments, each call's error where the
 * program wants it and the call returning. Built once for each handler a
 * program may have (the compile definitions):
 *   OWN_XERBLA         xerbla_ defined in the program
 *   OWN_CBLAS_XERBLA   cblas_xerbla defined in the program, which reads the
 *                      CBLAS flags as netlib's CBLAS tests do (its own copies
 *                      of them, the executable's copy relocations)
 *   LIBRARY_XERBLA     xerbla_ defined in a library of the program's own (as R's
 *                      is in libR.so), which hands it to record_fortran()
 *   MODULE_XERBLA      xerbla_ defined in a module loaded with RTLD_LOCAL from
 *                      MODULE_PATH (as numpy's), which makes the calls
 *   (none)             no handler: the message on stderr (with the reference
 *                      LAPACK linked before the BLAS, whose xerbla_ stops)
 * An own cblas_xerbla gets a CBLAS name's errors as the reference CBLAS hands
 * them: the position, with a row-major call's swapped arguments at each
 * other's place, RowMajorStrg saying the layout and CBLAS_CallFromC 1 (both
 * 0 after the call); else an own xerbla_ gets them under the Fortran name, at
 * the position OpenBLAS's CBLAS gives. A Fortran name's errors go to an own
 * xerbla_. With no own handler the message is the reference's, on stderr.
 * The process must not end inside a call (the reference's cblas_xerbla
 * exits, its LAPACK's xerbla_ stops, with status 0). Then the names that are
 * no routine: lsame_, xerbla_array_ (to the own xerbla_) and the library's
 * own xerbla_ and cblas_xerbla, which print and return. Prints "N cases, N
 * failed". */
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
  char name[48];
  int position;
  int row_major_flag; /* RowMajorStrg in the handler; -1 where not seen */
  int from_c_flag;    /* CBLAS_CallFromC in the handler; -1 where not seen */
} seen;

void record_fortran(const char* name, int position, size_t length) {
  ++seen.calls;
  snprintf(seen.name, sizeof seen.name, "%.*s", (int)(length < 47 ? length : 47), name);
  seen.position = position;
}

#ifdef OWN_XERBLA
void xerbla_(const char* name, const int* info, size_t length) { record_fortran(name, *info, length); }
#endif

#ifdef OWN_CBLAS_XERBLA
extern int RowMajorStrg, CBLAS_CallFromC;
void cblas_xerbla(int info, const char* routine, const char* form, ...) {
  (void)form;
  ++seen.calls;
  snprintf(seen.name, sizeof seen.name, "%s", routine);
  seen.position = info;
  seen.row_major_flag = RowMajorStrg;
  seen.from_c_flag = CBLAS_CallFromC;
}
#endif

enum routine { GEMM, GEMV, SYRK, GEMM_F, GEMV_F, SYRK_F };
enum { ROW = 101, COL = 102, NO = 111, UP = 121, BAD_LAYOUT = 7, BAD = 1 };

/* A refused call: its arguments (those the routine takes, in its order,
 * letters for the Fortran names), its argument's position in the CBLAS call,
 * the position the reference hands cblas_xerbla, and the Fortran position
 * (OpenBLAS's, for a CBLAS name), and the line that says the value ("" where
 * the reference's Fortran routine finds the error: its CBLAS prints no line). */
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
    {GEMM, {COL, NO, NO, -1, 2, 2, 2, 2, 2}, 4, 4, 3, ""},
    {GEMM, {COL, NO, NO, 2, -1, 2, 2, 2, 2}, 5, 5, 4, ""},
    {GEMM, {COL, NO, NO, 2, 2, -1, 2, 2, 2}, 6, 6, 5, ""},
    {GEMM, {COL, NO, NO, 2, 3, 4, 1, 9, 9}, 9, 9, 8, ""},
    {GEMM, {COL, NO, NO, 2, 3, 4, 9, 1, 9}, 11, 11, 10, ""},
    {GEMM, {COL, NO, NO, 2, 3, 4, 9, 9, 1}, 14, 14, 13, ""},
    {GEMM, {ROW, BAD, NO, 2, 2, 2, 2, 2, 2}, 2, 2, 2, "Illegal TransA setting, 1"},
    {GEMM, {ROW, NO, BAD, 2, 2, 2, 2, 2, 2}, 2, 2, 1, "Illegal TransB setting, 1"},  /* the reference says 2 */
    {GEMM, {ROW, NO, NO, -1, 2, 2, 2, 2, 2}, 4, 5, 4, ""},
    {GEMM, {ROW, NO, NO, 2, -1, 2, 2, 2, 2}, 5, 4, 3, ""},
    {GEMM, {ROW, NO, NO, 2, 2, -1, 2, 2, 2}, 6, 6, 5, ""},
    {GEMM, {ROW, NO, NO, 2, 3, 4, 1, 9, 9}, 9, 11, 10, ""},
    {GEMM, {ROW, NO, NO, 2, 3, 4, 9, 1, 9}, 11, 9, 8, ""},
    {GEMM, {ROW, NO, NO, 2, 3, 4, 9, 9, 1}, 14, 14, 13, ""},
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
    {SYRK, {COL, UP, NO, -1, 2, 2, 2}, 4, 4, 3, ""},
    {SYRK, {COL, UP, NO, 2, -1, 2, 2}, 5, 5, 4, ""},
    {SYRK, {COL, UP, NO, 2, 3, 1, 9}, 8, 8, 7, ""},
    {SYRK, {COL, UP, NO, 2, 3, 9, 1}, 11, 11, 10, ""},
    {SYRK, {ROW, BAD, NO, 2, 2, 2, 2}, 3, 3, 1, "Illegal Uplo setting, 1"},  /* the reference says 3 */
    {SYRK, {ROW, UP, BAD, 2, 2, 2, 2}, 3, 3, 2, "Illegal Trans setting, 1"},
    {SYRK, {ROW, UP, NO, -1, 2, 2, 2}, 4, 4, 3, ""},
    {SYRK, {ROW, UP, NO, 2, -1, 2, 2}, 5, 5, 4, ""},
    {SYRK, {ROW, UP, NO, 2, 3, 1, 9}, 8, 8, 7, ""},
    {SYRK, {ROW, UP, NO, 2, 3, 9, 1}, 11, 11, 10, ""},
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

/* The library's CBLAS flags: the program's copies where it has them, else
 * the library's own (found in its scope for the module's). */
static int* flag(void* blas, const char* name) {
  int* found = dlsym(RTLD_DEFAULT, name);
  return found != NULL ? found : dlsym(blas, name);
}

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

static void call(const void* refusal) {
  const struct refusal* r = refusal;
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

/* What `run(argument)` wrote on stderr, at most `size` - 1 bytes of it. */
static void call_capturing(void (*run)(const void*), const void* argument, char* text, size_t size) {
  fflush(stderr);
  rewind(captured);
  if (ftruncate(fileno(captured), 0) != 0 || dup2(fileno(captured), 2) < 0) abort();
  run(argument);
  fflush(stderr);
  dup2(saved_stderr, 2);
  rewind(captured);
  size_t length = fread(text, 1, size - 1, captured);
  text[length] = '\0';
}

/* The names that are no routine, the library's own definitions (in its
 * scope: the program's may take their place for its own calls). */
static void* blas_object;
static int cases, failures;

static void expect(int right, const char* what) {
  ++cases;
  if (!right) ++failures, printf("FAIL: %s\n", what);
}

struct text_call {
  void (*run)(void);
};
static void run_text_call(const void* call) { ((const struct text_call*)call)->run(); }
static void expect_text(void (*run)(void), const char* expected, const char* what) {
  char text[512];
  const struct text_call call = {run};
  call_capturing(run_text_call, &call, text, sizeof text);
  if (strcmp(text, expected) != 0) printf("FAIL: %s: expected <%s>, got <%s>\n", what, expected, text);
  ++cases;
  failures += strcmp(text, expected) != 0;
}

static void library_xerbla(void) {
  void (*xerbla)(const char*, const int*, size_t) = (void (*)(const char*, const int*, size_t))dlsym(blas_object, "xerbla_");
  const int info = 3;
  xerbla("DGEMV ", &info, 6);
}
static void library_cblas_xerbla_row_major(void) {
  void (*handler)(int, const char*, const char*, ...) =
      (void (*)(int, const char*, const char*, ...))dlsym(blas_object, "cblas_xerbla");
  *flag(blas_object, "RowMajorStrg") = 1;
  handler(5, "cblas_dgemm", "N < 0: %d\n", -1);
  handler(6, "cblas_dger", "incX cannot be zero\n");
  *flag(blas_object, "RowMajorStrg") = 0;
  handler(5, "cblas_dgemm", "N < 0: %d\n", -1);
}
static void xerbla_array(const char* name, int length, int info) {
  void (*array)(const char*, const int*, const int*, size_t) =
      (void (*)(const char*, const int*, const int*, size_t))dlsym(blas_object, "xerbla_array_");
  array(name, &length, &info, 1);
}
static void xerbla_array_short(void) { xerbla_array("DGEMMXYZ", 5, 7); }
static void xerbla_array_long(void) { xerbla_array("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", 36, 2); }

static void names_that_are_no_routine(void) {
  int (*lsame)(const char*, const char*, size_t, size_t) =
      (int (*)(const char*, const char*, size_t, size_t))dlsym(blas_object, "lsame_");
  static const char same[][3] = {"aA", "Aa", "zZ", "NN", "nn", "11", "[["};
  static const char other[][3] = {"NT", "aB", "@`", "[{", "^~", "a1"};
  for (size_t i = 0; i < sizeof same / sizeof same[0]; ++i) expect(lsame(&same[i][0], &same[i][1], 1, 1) == 1, same[i]);
  for (size_t i = 0; i < sizeof other / sizeof other[0]; ++i)
    expect(lsame(&other[i][0], &other[i][1], 1, 1) == 0, other[i]);
  expect_text(library_xerbla, " ** On entry to DGEMV parameter number  3 had an illegal value\n", "xerbla_");
  expect_text(library_cblas_xerbla_row_major,
              "Parameter 4 to routine cblas_dgemm was incorrect\nN < 0: -1\n"
              "Parameter 8 to routine cblas_dger was incorrect\nincX cannot be zero\n"
              "Parameter 5 to routine cblas_dgemm was incorrect\nN < 0: -1\n",
              "cblas_xerbla, a row-major call's position swapped back, then a column-major one's");
  /* xerbla_array_: the name blank-padded to 32 characters, to the program's own xerbla_ */
  static const char padded_short[] = "DGEMM                           ";
  static const char padded_long[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
#if defined(OWN_XERBLA) || defined(LIBRARY_XERBLA) || defined(MODULE_XERBLA)
  memset(&seen, 0, sizeof seen);
  expect_text(xerbla_array_short, "", "xerbla_array_ to the own handler");
  expect(seen.calls == 1 && strcmp(seen.name, padded_short) == 0 && seen.position == 7, "xerbla_array_'s short name");
  memset(&seen, 0, sizeof seen);
  expect_text(xerbla_array_long, "", "xerbla_array_ to the own handler");
  expect(seen.calls == 1 && strcmp(seen.name, padded_long) == 0 && seen.position == 2, "xerbla_array_'s long name");
#else
  (void)padded_short, (void)padded_long;
  expect_text(xerbla_array_short, " ** On entry to DGEMM parameter number  7 had an illegal value\n", "xerbla_array_");
  expect_text(xerbla_array_long,
              " ** On entry to ABCDEFGHIJKLMNOPQRSTUVWXYZ012345 parameter number  2 had an illegal value\n",
              "xerbla_array_, a name longer than 32");
#endif
}

int main(void) {
  captured = tmpfile();
  saved_stderr = dup(2);
  if (captured == NULL || saved_stderr < 0) return 2;
#ifdef MODULE_XERBLA
  if (!load_module()) return 2;
#endif
  blas_object = dlopen("libblas.so.3", RTLD_LAZY | RTLD_NOLOAD);
  if (blas_object == NULL) return printf("no libblas.so.3 loaded: %s\n", dlerror()), 2;
  atexit(not_ended_inside_a_call);
  int failed = 0;
  const int count = (int)(sizeof refusals / sizeof refusals[0]);
  for (int i = 0; i < count; ++i) {
    const struct refusal* r = &refusals[i];
    const int cblas = r->routine <= SYRK, row_major = cblas && r->args[0] == ROW;
    const char* fortran_name = fortran_names[r->routine % 3];
    char text[512], expected_text[512] = "", expected_name[16] = "";
    int expected_position = 0, expected_flag = -1, expected_from_c = -1;
    memset(&seen, 0, sizeof seen);
    seen.row_major_flag = seen.from_c_flag = -1;
    call_capturing(call, r, text, sizeof text);
    if (*flag(blas_object, "RowMajorStrg") != 0 || *flag(blas_object, "CBLAS_CallFromC") != 0) {
      ++failed;
      printf("FAIL: case %d: the CBLAS flags are not 0 after the call\n", i);
    }
#if defined(OWN_CBLAS_XERBLA)
    if (cblas) {
      snprintf(expected_name, sizeof expected_name, "%s", cblas_names[r->routine]);
      expected_position = r->handed;
      expected_flag = row_major;
      expected_from_c = 1;
    }
#endif
#if defined(OWN_XERBLA) || defined(LIBRARY_XERBLA) || defined(MODULE_XERBLA)
    if (expected_name[0] == '\0') {
      snprintf(expected_name, sizeof expected_name, "%s", fortran_name);
      expected_position = r->fortran;
    }
#endif
    if (expected_name[0] == '\0' && cblas)
      snprintf(expected_text, sizeof expected_text, "Parameter %d to routine %s was incorrect\n%s%s", r->position,
               cblas_names[r->routine], r->says, r->says[0] != '\0' ? "\n" : "");
    else if (expected_name[0] == '\0')
      snprintf(expected_text, sizeof expected_text, " ** On entry to %.5s parameter number %2d had an illegal value\n",
               fortran_name, r->fortran);
    const int handled = expected_name[0] != '\0';
    const int right = handled ? seen.calls == 1 && strcmp(seen.name, expected_name) == 0 &&
                                    seen.position == expected_position && seen.row_major_flag == expected_flag &&
                                    seen.from_c_flag == expected_from_c
                              : seen.calls == 0 && strcmp(text, expected_text) == 0;
    if (right) continue;
    ++failed;
    printf("FAIL: case %d (%s, %s): ", i, cblas ? cblas_names[r->routine] : fortran_name,
           row_major ? "row-major" : "column-major");
    if (handled)
      printf("expected one call of the handler with <%s> %d (RowMajorStrg %d, CBLAS_CallFromC %d), got %d calls, "
             "the last <%s> %d (%d, %d)\n", expected_name, expected_position, expected_flag, expected_from_c,
             seen.calls, seen.name, seen.position, seen.row_major_flag, seen.from_c_flag);
    else
      printf("expected no handler and on stderr <%s>, got %d calls and <%s>\n", expected_text, seen.calls, text);
  }
  names_that_are_no_routine();
  finished = 1;
  printf("%d cases, %d failed\n", count + cases, failed + failures);
  return failed + failures != 0;
}

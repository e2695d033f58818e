// The Level 1 CBLAS names, with the reference CBLAS 3.11's signatures,
// computed by plainbits. The reference CBLAS checks no argument of a Level
// 1 routine and passes each call to its Fortran routine, which returns for
// n <= 0 (a function gives 0): so do the C API's refusals here, which write
// nothing. cblas_i?amax gives its index from 0 as a size_t (the reference's
// CBLAS_INDEX), 0 for no elements as the reference gives.
#include <cstddef>
#include <cstdint>

#include "fortran_arguments.h"  // PLAINBITS_BLAS_NAME
#include "fp_rules.h"
#include "plainbits/plainbits.h"

namespace {

// The C API's index is signed, and the callers here start it at -1 for no element found. That
// becomes 0, the value the first element gives too: -1 and 0 both give 0, and 2 gives 2. A caller
// who must tell the two apart has to look at n. A bare cast of -1 would give the largest size_t
// instead.
std::size_t cblas_index(int64_t index) { return index < 0 ? 0 : static_cast<std::size_t>(index); }

}  // namespace

PLAINBITS_BLAS_NAME void cblas_scopy(int n, const float* x, int incx, float* y, int incy) {
  plainbits_scopy(n, x, incx, y, incy);
}
PLAINBITS_BLAS_NAME void cblas_dcopy(int n, const double* x, int incx, double* y, int incy) {
  plainbits_dcopy(n, x, incx, y, incy);
}
// The void pointers go on without a cast, so the name alone fixes the element type: an array of
// double pairs handed to this name would compile and be read as float pairs.
PLAINBITS_BLAS_NAME void cblas_ccopy(int n, const void* x, int incx, void* y, int incy) {
  plainbits_ccopy(n, x, incx, y, incy);
}
PLAINBITS_BLAS_NAME void cblas_zcopy(int n, const void* x, int incx, void* y, int incy) {
  plainbits_zcopy(n, x, incx, y, incy);
}

PLAINBITS_BLAS_NAME void cblas_sswap(int n, float* x, int incx, float* y, int incy) {
  plainbits_sswap(n, x, incx, y, incy);
}
PLAINBITS_BLAS_NAME void cblas_dswap(int n, double* x, int incx, double* y, int incy) {
  plainbits_dswap(n, x, incx, y, incy);
}
// Both vectors are written, so neither pointer is const, unlike the x of the copies.
PLAINBITS_BLAS_NAME void cblas_cswap(int n, void* x, int incx, void* y, int incy) {
  plainbits_cswap(n, x, incx, y, incy);
}
PLAINBITS_BLAS_NAME void cblas_zswap(int n, void* x, int incx, void* y, int incy) {
  plainbits_zswap(n, x, incx, y, incy);
}

PLAINBITS_BLAS_NAME void cblas_sscal(int n, float alpha, float* x, int incx) { plainbits_sscal(n, alpha, x, incx); }
PLAINBITS_BLAS_NAME void cblas_dscal(int n, double alpha, double* x, int incx) { plainbits_dscal(n, alpha, x, incx); }
// A complex alpha comes as the address of its (re, im) pair, where the real routines take theirs
// by value; the pointer is passed on and not read here.
PLAINBITS_BLAS_NAME void cblas_cscal(int n, const void* alpha, void* x, int incx) {
  plainbits_cscal(n, alpha, x, incx);
}
PLAINBITS_BLAS_NAME void cblas_zscal(int n, const void* alpha, void* x, int incx) {
  plainbits_zscal(n, alpha, x, incx);
}
// The vector is complex but alpha is one real number, so it comes by value and scales both parts
// of an element: 2 times (3, -4) is (6, -8).
PLAINBITS_BLAS_NAME void cblas_csscal(int n, float alpha, void* x, int incx) { plainbits_csscal(n, alpha, x, incx); }
PLAINBITS_BLAS_NAME void cblas_zdscal(int n, double alpha, void* x, int incx) { plainbits_zdscal(n, alpha, x, incx); }

PLAINBITS_BLAS_NAME void cblas_saxpy(int n, float alpha, const float* x, int incx, float* y, int incy) {
  plainbits_saxpy(n, alpha, x, incx, y, incy);
}
PLAINBITS_BLAS_NAME void cblas_daxpy(int n, double alpha, const double* x, int incx, double* y, int incy) {
  // The test keeps n <= 0 from reaching plainbits_daxpy at all, so y stays as it was without
  // relying on a refusal; the other precisions pass n on as it is.
  if (n > 0) plainbits_daxpy(n, alpha, x, incx, y, incy);
}
PLAINBITS_BLAS_NAME void cblas_caxpy(int n, const void* alpha, const void* x, int incx, void* y, int incy) {
  plainbits_caxpy(n, alpha, x, incx, y, incy);
}
PLAINBITS_BLAS_NAME void cblas_zaxpy(int n, const void* alpha, const void* x, int incx, void* y, int incy) {
  plainbits_zaxpy(n, alpha, x, incx, y, incy);
}

PLAINBITS_BLAS_NAME float cblas_sdot(int n, const float* x, int incx, const float* y, int incy) {
  // The 0 set here is the answer whenever plainbits_sdot writes nothing, so it must stay
  // initialised: without it a refused call would return an indeterminate value. The other real
  // functions below use their result in the same way.
  float result = 0;
  plainbits_sdot(n, x, incx, y, incy, &result);
  return result;
}
PLAINBITS_BLAS_NAME double cblas_ddot(int n, const double* x, int incx, const double* y, int incy) {
  double result = 0;
  // For n <= 0 the call is skipped and the 0 above is returned, with neither vector read.
  if (n > 0) plainbits_ddot(n, x, incx, y, incy, &result);
  return result;
}
PLAINBITS_BLAS_NAME void cblas_cdotu_sub(int n, const void* x, int incx, const void* y, int incy, void* dotu) {
  plainbits_complex_float result{0, 0};
  // A negative n is passed as 0, so n = -3 is asked for as an empty product. The value goes to a
  // local first and is stored through dotu after the call, so dotu is written in every case, with
  // (0, 0) if the call wrote nothing.
  plainbits_cdotu(n > 0 ? n : 0, x, incx, y, incy, &result);
  *static_cast<plainbits_complex_float*>(dotu) = result;
}
// Differs from cblas_cdotu_sub in conjugating x, the first vector, so the order of x and y
// matters. For one element with x = y = i this gives 1, where the unconjugated product gives -1.
PLAINBITS_BLAS_NAME void cblas_cdotc_sub(int n, const void* x, int incx, const void* y, int incy, void* dotc) {
  plainbits_complex_float result{0, 0};
  plainbits_cdotc(n > 0 ? n : 0, x, incx, y, incy, &result);
  *static_cast<plainbits_complex_float*>(dotc) = result;
}
// The double form of cblas_cdotu_sub: dotu must have room for a pair of doubles, which the void
// pointer can't enforce.
PLAINBITS_BLAS_NAME void cblas_zdotu_sub(int n, const void* x, int incx, const void* y, int incy, void* dotu) {
  plainbits_complex_double result{0, 0};
  plainbits_zdotu(n > 0 ? n : 0, x, incx, y, incy, &result);
  *static_cast<plainbits_complex_double*>(dotu) = result;
}
PLAINBITS_BLAS_NAME void cblas_zdotc_sub(int n, const void* x, int incx, const void* y, int incy, void* dotc) {
  plainbits_complex_double result{0, 0};
  plainbits_zdotc(n > 0 ? n : 0, x, incx, y, incy, &result);
  *static_cast<plainbits_complex_double*>(dotc) = result;
}
// For n <= 0 the reference gives alpha itself.
PLAINBITS_BLAS_NAME float cblas_sdsdot(int n, float alpha, const float* x, int incx, const float* y, int incy) {
  // Starts at alpha and not at 0, so that a call that writes nothing still returns the value that
  // no elements should give.
  float result = alpha;
  // alpha is added to the product: with alpha = 1 and three elements of 1 in both x and y the
  // result is 4. A negative n goes in as 0, the empty product.
  plainbits_sdsdot(n > 0 ? n : 0, alpha, x, incx, y, incy, &result);
  return result;
}
// The vectors are float but the result is double, and it is returned without being rounded to
// float; cblas_sdsdot is the one that returns a float.
PLAINBITS_BLAS_NAME double cblas_dsdot(int n, const float* x, int incx, const float* y, int incy) {
  double result = 0;
  plainbits_dsdot(n, x, incx, y, incy, &result);
  return result;
}

PLAINBITS_BLAS_NAME float cblas_snrm2(int n, const float* x, int incx) {
  float result = 0;
  plainbits_snrm2(n, x, incx, &result);
  return result;
}
PLAINBITS_BLAS_NAME double cblas_dnrm2(int n, const double* x, int incx) {
  double result = 0;
  plainbits_dnrm2(n, x, incx, &result);
  return result;
}
// The elements are complex and the norm is real, hence the float result beside a void pointer. The
// single element 3-4i gives 5.
PLAINBITS_BLAS_NAME float cblas_scnrm2(int n, const void* x, int incx) {
  float result = 0;
  plainbits_scnrm2(n, x, incx, &result);
  return result;
}
PLAINBITS_BLAS_NAME double cblas_dznrm2(int n, const void* x, int incx) {
  double result = 0;
  plainbits_dznrm2(n, x, incx, &result);
  return result;
}

PLAINBITS_BLAS_NAME float cblas_sasum(int n, const float* x, int incx) {
  float result = 0;
  plainbits_sasum(n, x, incx, &result);
  return result;
}
PLAINBITS_BLAS_NAME double cblas_dasum(int n, const double* x, int incx) {
  double result = 0;
  plainbits_dasum(n, x, incx, &result);
  return result;
}
// Sums |re| + |im| and not the moduli, as BLAS defines it: the single element 3-4i adds 7, where
// its norm is 5.
PLAINBITS_BLAS_NAME float cblas_scasum(int n, const void* x, int incx) {
  float result = 0;
  plainbits_scasum(n, x, incx, &result);
  return result;
}
PLAINBITS_BLAS_NAME double cblas_dzasum(int n, const void* x, int incx) {
  double result = 0;
  plainbits_dzasum(n, x, incx, &result);
  return result;
}

PLAINBITS_BLAS_NAME std::size_t cblas_isamax(int n, const float* x, int incx) {
  // Must start at -1, which cblas_index turns into 0 if the call writes nothing. If the largest
  // magnitude is in the third element, the call sets 2 and 2 is returned.
  int64_t index = -1;
  plainbits_isamax(n, x, incx, &index);
  return cblas_index(index);
}
PLAINBITS_BLAS_NAME std::size_t cblas_idamax(int n, const double* x, int incx) {
  int64_t index = -1;
  plainbits_idamax(n, x, incx, &index);
  return cblas_index(index);
}
// Complex elements are compared by |re| + |im|, as BLAS defines it, so 3-4i (7) comes before 6i
// (6) although its modulus is smaller.
PLAINBITS_BLAS_NAME std::size_t cblas_icamax(int n, const void* x, int incx) {
  int64_t index = -1;
  plainbits_icamax(n, x, incx, &index);
  return cblas_index(index);
}
PLAINBITS_BLAS_NAME std::size_t cblas_izamax(int n, const void* x, int incx) {
  int64_t index = -1;
  plainbits_izamax(n, x, incx, &index);
  return cblas_index(index);
}

// z is the address of one complex number, not of a vector, so there is no n or increment.
PLAINBITS_BLAS_NAME float cblas_scabs1(const void* z) {
  float result = 0;
  plainbits_scabs1(z, &result);
  return result;
}
PLAINBITS_BLAS_NAME double cblas_dcabs1(const void* z) {
  double result = 0;
  plainbits_dcabs1(z, &result);
  return result;
}

PLAINBITS_BLAS_NAME void cblas_srot(int n, float* x, int incx, float* y, int incy, float c, float s) {
  plainbits_srot(n, x, incx, y, incy, c, s);
}
PLAINBITS_BLAS_NAME void cblas_drot(int n, double* x, int incx, double* y, int incy, double c, double s) {
  plainbits_drot(n, x, incx, y, incy, c, s);
}
// Complex vectors turned by a real c and a real s, both by value; x and y are both overwritten.
PLAINBITS_BLAS_NAME void cblas_csrot(int n, void* x, int incx, void* y, int incy, float c, float s) {
  plainbits_csrot(n, x, incx, y, incy, c, s);
}
PLAINBITS_BLAS_NAME void cblas_zdrot(int n, void* x, int incx, void* y, int incy, double c, double s) {
  plainbits_zdrot(n, x, incx, y, incy, c, s);
}

// All four pointers are written: a and b go in as the pair to rotate and come back holding r and
// z. For a = 3 and b = 4, r is 5, c is 0.6 and s is 0.8, so a caller who still needs a or b must
// keep a copy.
PLAINBITS_BLAS_NAME void cblas_srotg(float* a, float* b, float* c, float* s) { plainbits_srotg(a, b, c, s); }
PLAINBITS_BLAS_NAME void cblas_drotg(double* a, double* b, double* c, double* s) { plainbits_drotg(a, b, c, s); }
// Here c is real and s complex, so c has a typed pointer while s is a void pointer to a pair.
PLAINBITS_BLAS_NAME void cblas_crotg(void* a, void* b, float* c, void* s) { plainbits_crotg(a, b, c, s); }
PLAINBITS_BLAS_NAME void cblas_zrotg(void* a, void* b, double* c, void* s) { plainbits_zrotg(a, b, c, s); }

// The whole transformation, its flag and its matrix entries, is read from the array p, so p must
// be filled, by cblas_srotmg for instance, before this call.
PLAINBITS_BLAS_NAME void cblas_srotm(int n, float* x, int incx, float* y, int incy, const float* p) {
  plainbits_srotm(n, x, incx, y, incy, p);
}
PLAINBITS_BLAS_NAME void cblas_drotm(int n, double* x, int incx, double* y, int incy, const double* p) {
  plainbits_drotm(n, x, incx, y, incy, p);
}
// Where the reference's rescaling would never end (it loops for ever),
// nothing is written.
PLAINBITS_BLAS_NAME void cblas_srotmg(float* d1, float* d2, float* b1, float b2, float* p) {
  // b2 is input only and comes by value; d1, d2 and b1 are updated in place, and p receives what
  // cblas_srotm reads.
  plainbits_srotmg(d1, d2, b1, b2, p);
}
PLAINBITS_BLAS_NAME void cblas_drotmg(double* d1, double* d2, double* b1, double b2, double* p) {
  plainbits_drotmg(d1, d2, b1, b2, p);
}

// The Level 1 Fortran BLAS names (arguments by reference, 32-bit integers),
// and the reference CBLAS's Fortran wrappers of its functions (the *sub_
// names: the function's value through a last argument), computed by
// plainbits. The reference checks no argument of a Level 1 routine: n <= 0
// returns (a function gives 0), and so do the C API's refusals here, which
// write nothing. Functions return as gfortran returns them: REAL as a
// float, COMPLEX by value, INTEGER as 32 bits; i?amax from 1, 0 for no
// elements.
#include <cstdint>

#include "fortran_arguments.h"
#include "fp_rules.h"
#include "plainbits/plainbits.h"

using plainbits_blas::FortranComplexDouble;
using plainbits_blas::FortranComplexFloat;

namespace {

// Sets the two parts one by one with the GNU __real__ and __imag__ operators. Building the value
// as re + im * i could change bits: an infinite im can turn the real part into a NaN, and a real
// part of -0 can lose its sign.
FortranComplexFloat fortran_complex(plainbits_complex_float z) {
  FortranComplexFloat r;
  __real__ r = z.re;
  __imag__ r = z.im;
  return r;
}
// The double overload; the type of the plainbits pair picks between the two, so the complex
// functions below call one name for both precisions.
FortranComplexDouble fortran_complex(plainbits_complex_double z) {
  FortranComplexDouble r;
  __real__ r = z.re;
  __imag__ r = z.im;
  return r;
}

// BLAS's index from 1 of the C API's from 0 (-1, no elements, is 0).
int fortran_index(int64_t index) { return static_cast<int>(index + 1); }

// The functions' values, for their names and their *sub_ wrappers alike.
float sdot(const int* n, const float* x, const int* incx, const float* y, const int* incy) {
  // Returned unchanged if the call writes nothing, so the start value is what n <= 0 gives. The
  // other functions in this namespace rely on their start values in the same way.
  float result = 0;
  plainbits_sdot(*n, x, *incx, y, *incy, &result);
  return result;
}

double ddot(const int* n, const double* x, const int* incx, const double* y, const int* incy) {
  double result = 0;
  // With *n <= 0 the call and its arguments are skipped, so neither the increments nor the vectors
  // are read through their pointers and the result is 0.
  if (*n > 0) plainbits_ddot(*n, x, *incx, y, *incy, &result);
  return result;
}

float sdsdot(const int* n, const float* sb, const float* x, const int* incx, const float* y, const int* incy) {
  // The start value is *sb, not 0, because an empty product still has sb added to it.
  float result = *sb;
  // A negative *n is passed as 0. With *n = -2 and *sb = 1.5 the call is asked for an empty
  // product, and 1.5 is also what remains if it writes nothing.
  plainbits_sdsdot(*n > 0 ? *n : 0, *sb, x, *incx, y, *incy, &result);
  return result;
}

// Takes float vectors and keeps the product as a double up to the caller; narrowing the result
// here would throw away the digits this function exists to give.
double dsdot(const int* n, const float* x, const int* incx, const float* y, const int* incy) {
  double result = 0;
  plainbits_dsdot(*n, x, *incx, y, *incy, &result);
  return result;
}

float snrm2(const int* n, const float* x, const int* incx) {
  float result = 0;
  plainbits_snrm2(*n, x, *incx, &result);
  return result;
}

double dnrm2(const int* n, const double* x, const int* incx) {
  double result = 0;
  plainbits_dnrm2(*n, x, *incx, &result);
  return result;
}

// The norm of a complex vector is real, so result is a plain float and needs no fortran_complex.
float scnrm2(const int* n, const void* x, const int* incx) {
  float result = 0;
  plainbits_scnrm2(*n, x, *incx, &result);
  return result;
}

double dznrm2(const int* n, const void* x, const int* incx) {
  double result = 0;
  plainbits_dznrm2(*n, x, *incx, &result);
  return result;
}

float sasum(const int* n, const float* x, const int* incx) {
  float result = 0;
  plainbits_sasum(*n, x, *incx, &result);
  return result;
}

double dasum(const int* n, const double* x, const int* incx) {
  double result = 0;
  plainbits_dasum(*n, x, *incx, &result);
  return result;
}

// Adds |re| + |im| for each element, as BLAS defines it: the elements 3-4i and i give 7 + 1 = 8.
float scasum(const int* n, const void* x, const int* incx) {
  float result = 0;
  plainbits_scasum(*n, x, *incx, &result);
  return result;
}

double dzasum(const int* n, const void* x, const int* incx) {
  double result = 0;
  plainbits_dzasum(*n, x, *incx, &result);
  return result;
}

int isamax(const int* n, const float* x, const int* incx) {
  // Must start at -1, since fortran_index adds 1: a call that writes nothing then returns 0. A
  // largest element in third place is 2 to the C API and 3 here, so 0 can't be mistaken for the
  // first element, which is 1.
  int64_t index = -1;
  plainbits_isamax(*n, x, *incx, &index);
  return fortran_index(index);
}

// The narrowing to int in fortran_index holds every result: *n is an int, so the index from 0 is
// at most *n - 1 and adding 1 gives at most *n.
int idamax(const int* n, const double* x, const int* incx) {
  int64_t index = -1;
  plainbits_idamax(*n, x, *incx, &index);
  return fortran_index(index);
}

// The magnitude compared is |re| + |im|, the same measure scabs1 gives for one element, and not
// the modulus.
int icamax(const int* n, const void* x, const int* incx) {
  int64_t index = -1;
  plainbits_icamax(*n, x, *incx, &index);
  return fortran_index(index);
}

int izamax(const int* n, const void* x, const int* incx) {
  int64_t index = -1;
  plainbits_izamax(*n, x, *incx, &index);
  return fortran_index(index);
}

// The only argument is the address of one complex number; for 3-4i the value is 7.
float scabs1(const void* z) {
  float result = 0;
  plainbits_scabs1(z, &result);
  return result;
}

double dcabs1(const void* z) {
  double result = 0;
  plainbits_dcabs1(z, &result);
  return result;
}

}  // namespace

// The integers are read through their pointers before the call, so n, incx and incy must point to
// readable ints even where there is nothing to copy.
PLAINBITS_BLAS_NAME void scopy_(const int* n, const float* x, const int* incx, float* y, const int* incy) {
  plainbits_scopy(*n, x, *incx, y, *incy);
}
PLAINBITS_BLAS_NAME void dcopy_(const int* n, const double* x, const int* incx, double* y, const int* incy) {
  plainbits_dcopy(*n, x, *incx, y, *incy);
}
// The vectors are untyped here, so nothing checks that the caller's arrays are single complex; the
// name decides how they are read.
PLAINBITS_BLAS_NAME void ccopy_(const int* n, const void* x, const int* incx, void* y, const int* incy) {
  plainbits_ccopy(*n, x, *incx, y, *incy);
}
PLAINBITS_BLAS_NAME void zcopy_(const int* n, const void* x, const int* incx, void* y, const int* incy) {
  plainbits_zcopy(*n, x, *incx, y, *incy);
}

PLAINBITS_BLAS_NAME void sswap_(const int* n, float* x, const int* incx, float* y, const int* incy) {
  plainbits_sswap(*n, x, *incx, y, *incy);
}
PLAINBITS_BLAS_NAME void dswap_(const int* n, double* x, const int* incx, double* y, const int* incy) {
  plainbits_dswap(*n, x, *incx, y, *incy);
}
// x and y are both written, so neither is const.
PLAINBITS_BLAS_NAME void cswap_(const int* n, void* x, const int* incx, void* y, const int* incy) {
  plainbits_cswap(*n, x, *incx, y, *incy);
}
PLAINBITS_BLAS_NAME void zswap_(const int* n, void* x, const int* incx, void* y, const int* incy) {
  plainbits_zswap(*n, x, *incx, y, *incy);
}

// alpha is read through its pointer here, since the C API takes a real scalar by value.
PLAINBITS_BLAS_NAME void sscal_(const int* n, const float* alpha, float* x, const int* incx) {
  plainbits_sscal(*n, *alpha, x, *incx);
}
PLAINBITS_BLAS_NAME void dscal_(const int* n, const double* alpha, double* x, const int* incx) {
  plainbits_dscal(*n, *alpha, x, *incx);
}
// A complex alpha is passed on as the address it came as; only the real scalars are read here.
// Writing *alpha would not even compile on a void pointer.
PLAINBITS_BLAS_NAME void cscal_(const int* n, const void* alpha, void* x, const int* incx) {
  plainbits_cscal(*n, alpha, x, *incx);
}
PLAINBITS_BLAS_NAME void zscal_(const int* n, const void* alpha, void* x, const int* incx) {
  plainbits_zscal(*n, alpha, x, *incx);
}
// A real factor for a complex vector, so alpha points to one float and not to a pair, and is read
// here as in sscal_.
PLAINBITS_BLAS_NAME void csscal_(const int* n, const float* alpha, void* x, const int* incx) {
  plainbits_csscal(*n, *alpha, x, *incx);
}
PLAINBITS_BLAS_NAME void zdscal_(const int* n, const double* alpha, void* x, const int* incx) {
  plainbits_zdscal(*n, *alpha, x, *incx);
}

PLAINBITS_BLAS_NAME void saxpy_(const int* n, const float* alpha, const float* x, const int* incx, float* y,
                                const int* incy) {
  plainbits_saxpy(*n, *alpha, x, *incx, y, *incy);
}
PLAINBITS_BLAS_NAME void daxpy_(const int* n, const double* alpha, const double* x, const int* incx, double* y,
                                const int* incy) {
  // With *n <= 0 nothing but n is read: alpha and the increments are read only as arguments of the
  // skipped call, and y stays as it was.
  if (*n > 0) plainbits_daxpy(*n, *alpha, x, *incx, y, *incy);
}
PLAINBITS_BLAS_NAME void caxpy_(const int* n, const void* alpha, const void* x, const int* incx, void* y,
                                const int* incy) {
  plainbits_caxpy(*n, alpha, x, *incx, y, *incy);
}
PLAINBITS_BLAS_NAME void zaxpy_(const int* n, const void* alpha, const void* x, const int* incx, void* y,
                                const int* incy) {
  plainbits_zaxpy(*n, alpha, x, *incx, y, *incy);
}

// Calls the same helper as sdotsub_, so the two names can't drift apart in value; a change to the
// result belongs in the helper. The other real and integer functions are paired in this way too.
PLAINBITS_BLAS_NAME float sdot_(const int* n, const float* x, const int* incx, const float* y, const int* incy) {
  return sdot(n, x, incx, y, incy);
}
PLAINBITS_BLAS_NAME double ddot_(const int* n, const double* x, const int* incx, const double* y, const int* incy) {
  return ddot(n, x, incx, y, incy);
}
// Returns the pair by value, which the caller must expect: compilers that follow the f2c
// convention pass a hidden first argument for a complex result instead, and would shift every
// argument here by one.
PLAINBITS_BLAS_NAME FortranComplexFloat cdotu_(const int* n, const void* x, const int* incx, const void* y,
                                               const int* incy) {
  // The (0, 0) is what the caller gets if the call writes nothing, as for an *n below 0, which
  // goes in unchanged here.
  plainbits_complex_float result{0, 0};
  plainbits_cdotu(*n, x, *incx, y, *incy, &result);
  return fortran_complex(result);
}
// Conjugates x and not y, so swapping the vectors conjugates the result: x = 1 and y = i give i,
// and swapped they give -i.
PLAINBITS_BLAS_NAME FortranComplexFloat cdotc_(const int* n, const void* x, const int* incx, const void* y,
                                               const int* incy) {
  plainbits_complex_float result{0, 0};
  plainbits_cdotc(*n, x, *incx, y, *incy, &result);
  return fortran_complex(result);
}
PLAINBITS_BLAS_NAME FortranComplexDouble zdotu_(const int* n, const void* x, const int* incx, const void* y,
                                                const int* incy) {
  plainbits_complex_double result{0, 0};
  plainbits_zdotu(*n, x, *incx, y, *incy, &result);
  return fortran_complex(result);
}
// The double form of cdotc_, with x the conjugated vector; the overload of fortran_complex for
// doubles is chosen by the type of result.
PLAINBITS_BLAS_NAME FortranComplexDouble zdotc_(const int* n, const void* x, const int* incx, const void* y,
                                                const int* incy) {
  plainbits_complex_double result{0, 0};
  plainbits_zdotc(*n, x, *incx, y, *incy, &result);
  return fortran_complex(result);
}
// For n <= 0 the reference gives sb itself, rounded through double.
PLAINBITS_BLAS_NAME float sdsdot_(const int* n, const float* sb, const float* x, const int* incx, const float* y,
                                  const int* incy) {
  return sdsdot(n, sb, x, incx, y, incy);
}
// Needs a caller that declares the function as DOUBLE PRECISION although its vectors are REAL,
// because a double is returned.
PLAINBITS_BLAS_NAME double dsdot_(const int* n, const float* x, const int* incx, const float* y, const int* incy) {
  return dsdot(n, x, incx, y, incy);
}

PLAINBITS_BLAS_NAME float snrm2_(const int* n, const float* x, const int* incx) { return snrm2(n, x, incx); }
PLAINBITS_BLAS_NAME double dnrm2_(const int* n, const double* x, const int* incx) { return dnrm2(n, x, incx); }
// The letters before the name give the result and then the elements: a float from single complex
// elements, as dznrm2_ gives a double from double complex ones.
PLAINBITS_BLAS_NAME float scnrm2_(const int* n, const void* x, const int* incx) { return scnrm2(n, x, incx); }
PLAINBITS_BLAS_NAME double dznrm2_(const int* n, const void* x, const int* incx) { return dznrm2(n, x, incx); }

PLAINBITS_BLAS_NAME float sasum_(const int* n, const float* x, const int* incx) { return sasum(n, x, incx); }
PLAINBITS_BLAS_NAME double dasum_(const int* n, const double* x, const int* incx) { return dasum(n, x, incx); }
PLAINBITS_BLAS_NAME float scasum_(const int* n, const void* x, const int* incx) { return scasum(n, x, incx); }
PLAINBITS_BLAS_NAME double dzasum_(const int* n, const void* x, const int* incx) { return dzasum(n, x, incx); }

// The result counts from 1, ready to use as a Fortran subscript, but 0 must be tested for first:
// it means that there was no element. cblas_isamax returns one less for the same element.
PLAINBITS_BLAS_NAME int isamax_(const int* n, const float* x, const int* incx) { return isamax(n, x, incx); }
PLAINBITS_BLAS_NAME int idamax_(const int* n, const double* x, const int* incx) { return idamax(n, x, incx); }
PLAINBITS_BLAS_NAME int icamax_(const int* n, const void* x, const int* incx) { return icamax(n, x, incx); }
PLAINBITS_BLAS_NAME int izamax_(const int* n, const void* x, const int* incx) { return izamax(n, x, incx); }

PLAINBITS_BLAS_NAME float scabs1_(const void* z) { return scabs1(z); }
PLAINBITS_BLAS_NAME double dcabs1_(const void* z) { return dcabs1(z); }

// c and s come by reference as well and are read before the call, so both must be readable even
// for *n <= 0.
PLAINBITS_BLAS_NAME void srot_(const int* n, float* x, const int* incx, float* y, const int* incy, const float* c,
                               const float* s) {
  plainbits_srot(*n, x, *incx, y, *incy, *c, *s);
}
PLAINBITS_BLAS_NAME void drot_(const int* n, double* x, const int* incx, double* y, const int* incy, const double* c,
                               const double* s) {
  plainbits_drot(*n, x, *incx, y, *incy, *c, *s);
}
// The vectors are complex but c and s each point to one real number, unlike crotg_, whose s is
// complex.
PLAINBITS_BLAS_NAME void csrot_(const int* n, void* x, const int* incx, void* y, const int* incy, const float* c,
                                const float* s) {
  plainbits_csrot(*n, x, *incx, y, *incy, *c, *s);
}
PLAINBITS_BLAS_NAME void zdrot_(const int* n, void* x, const int* incx, void* y, const int* incy, const double* c,
                                const double* s) {
  plainbits_zdrot(*n, x, *incx, y, *incy, *c, *s);
}

// The pointers go on unread because a and b are results as well as inputs: they return r and z.
// The c and s written here are what srot_ takes by reference.
PLAINBITS_BLAS_NAME void srotg_(float* a, float* b, float* c, float* s) { plainbits_srotg(a, b, c, s); }
PLAINBITS_BLAS_NAME void drotg_(double* a, double* b, double* c, double* s) { plainbits_drotg(a, b, c, s); }
// b is const here but not in cblas_crotg. Both pass it to plainbits_crotg, which must therefore
// take it as const or this line would not compile. a, c and s are written.
PLAINBITS_BLAS_NAME void crotg_(void* a, const void* b, float* c, void* s) { plainbits_crotg(a, b, c, s); }
PLAINBITS_BLAS_NAME void zrotg_(void* a, const void* b, double* c, void* s) { plainbits_zrotg(a, b, c, s); }

// param holds a flag followed by the matrix entries. By the BLAS definition a flag of -2 stands
// for the identity, which leaves x and y as they are.
PLAINBITS_BLAS_NAME void srotm_(const int* n, float* x, const int* incx, float* y, const int* incy,
                                const float* param) {
  plainbits_srotm(*n, x, *incx, y, *incy, param);
}
PLAINBITS_BLAS_NAME void drotm_(const int* n, double* x, const int* incx, double* y, const int* incy,
                                const double* param) {
  plainbits_drotm(*n, x, *incx, y, *incy, param);
}

// Where the reference's rescaling would never end (it loops for ever),
// nothing is written.
PLAINBITS_BLAS_NAME void srotmg_(float* d1, float* d2, float* x1, const float* y1, float* param) {
  // y1 is the one input that is not updated, so its value is passed; d1, d2, x1 and param stay
  // pointers because results come back through them.
  plainbits_srotmg(d1, d2, x1, *y1, param);
}
PLAINBITS_BLAS_NAME void drotmg_(double* d1, double* d2, double* x1, const double* y1, double* param) {
  plainbits_drotmg(d1, d2, x1, *y1, param);
}

// The reference CBLAS's Fortran wrappers: the function's value, always
// written.
PLAINBITS_BLAS_NAME void sdotsub_(const int* n, const float* x, const int* incx, const float* y, const int* incy,
                                  float* dot) {
  *dot = sdot(n, x, incx, y, incy);
}
// A subroutine with the value in the last argument, so a C caller needn't know how a Fortran
// function returns its value. For *n <= 0 it stores 0.
PLAINBITS_BLAS_NAME void ddotsub_(const int* n, const double* x, const int* incx, const double* y, const int* incy,
                                  double* dot) {
  *dot = ddot(n, x, incx, y, incy);
}
PLAINBITS_BLAS_NAME void cdotusub_(const int* n, const void* x, const int* incx, const void* y, const int* incy,
                                   void* dot) {
  plainbits_complex_float result{0, 0};
  // Clamps a negative *n to 0, which cdotu_ does not do. The result is gathered in a local and
  // stored through dot after the call, so dot gets (0, 0) even if the call writes nothing.
  plainbits_cdotu(*n > 0 ? *n : 0, x, *incx, y, *incy, &result);
  *static_cast<plainbits_complex_float*>(dot) = result;
}
// Calls plainbits_cdotc itself and not cdotc_, since dot wants the plain (re, im) pair and not the
// type a Fortran function returns.
PLAINBITS_BLAS_NAME void cdotcsub_(const int* n, const void* x, const int* incx, const void* y, const int* incy,
                                   void* dot) {
  plainbits_complex_float result{0, 0};
  plainbits_cdotc(*n > 0 ? *n : 0, x, *incx, y, *incy, &result);
  *static_cast<plainbits_complex_float*>(dot) = result;
}
// dot must point to room for two doubles; the void pointer leaves that to the caller.
PLAINBITS_BLAS_NAME void zdotusub_(const int* n, const void* x, const int* incx, const void* y, const int* incy,
                                   void* dot) {
  plainbits_complex_double result{0, 0};
  plainbits_zdotu(*n > 0 ? *n : 0, x, *incx, y, *incy, &result);
  *static_cast<plainbits_complex_double*>(dot) = result;
}
PLAINBITS_BLAS_NAME void zdotcsub_(const int* n, const void* x, const int* incx, const void* y, const int* incy,
                                   void* dot) {
  plainbits_complex_double result{0, 0};
  // x is the conjugated vector, as in zdotc_, and a negative *n becomes an empty product.
  plainbits_zdotc(*n > 0 ? *n : 0, x, *incx, y, *incy, &result);
  *static_cast<plainbits_complex_double*>(dot) = result;
}
// For no elements dot receives *sb and not 0, since the helper starts from it; the other product
// wrappers store 0.
PLAINBITS_BLAS_NAME void sdsdotsub_(const int* n, const float* sb, const float* x, const int* incx, const float* y,
                                    const int* incy, float* dot) {
  *dot = sdsdot(n, sb, x, incx, y, incy);
}
// dot is a pointer to double although x and y are float; a float there would be overrun by the
// store.
PLAINBITS_BLAS_NAME void dsdotsub_(const int* n, const float* x, const int* incx, const float* y, const int* incy,
                                   double* dot) {
  *dot = dsdot(n, x, incx, y, incy);
}
PLAINBITS_BLAS_NAME void snrm2sub_(const int* n, const float* x, const int* incx, float* nrm2) {
  *nrm2 = snrm2(n, x, incx);
}
PLAINBITS_BLAS_NAME void dnrm2sub_(const int* n, const double* x, const int* incx, double* nrm2) {
  *nrm2 = dnrm2(n, x, incx);
}
// The norm is stored as one real number, so nrm2 points to a float and not to a complex pair.
PLAINBITS_BLAS_NAME void scnrm2sub_(const int* n, const void* x, const int* incx, float* nrm2) {
  *nrm2 = scnrm2(n, x, incx);
}
PLAINBITS_BLAS_NAME void dznrm2sub_(const int* n, const void* x, const int* incx, double* nrm2) {
  *nrm2 = dznrm2(n, x, incx);
}
PLAINBITS_BLAS_NAME void sasumsub_(const int* n, const float* x, const int* incx, float* asum) {
  *asum = sasum(n, x, incx);
}
PLAINBITS_BLAS_NAME void dasumsub_(const int* n, const double* x, const int* incx, double* asum) {
  *asum = dasum(n, x, incx);
}
PLAINBITS_BLAS_NAME void scasumsub_(const int* n, const void* x, const int* incx, float* asum) {
  *asum = scasum(n, x, incx);
}
PLAINBITS_BLAS_NAME void dzasumsub_(const int* n, const void* x, const int* incx, double* asum) {
  *asum = dzasum(n, x, incx);
}
// The index is stored as isamax_ returns it, from 1 with 0 for no elements, so a C caller has to
// subtract 1 to subscript an array, after testing for 0.
PLAINBITS_BLAS_NAME void isamaxsub_(const int* n, const float* x, const int* incx, int* iamax) {
  *iamax = isamax(n, x, incx);
}
PLAINBITS_BLAS_NAME void idamaxsub_(const int* n, const double* x, const int* incx, int* iamax) {
  *iamax = idamax(n, x, incx);
}
// iamax points to a 32-bit int, not to the int64_t of the C API, which the helper has already
// narrowed.
PLAINBITS_BLAS_NAME void icamaxsub_(const int* n, const void* x, const int* incx, int* iamax) {
  *iamax = icamax(n, x, incx);
}
PLAINBITS_BLAS_NAME void izamaxsub_(const int* n, const void* x, const int* incx, int* iamax) {
  *iamax = izamax(n, x, incx);
}
// Takes one complex number by address and always stores its value, 0 if the call under it writes
// nothing.
PLAINBITS_BLAS_NAME void scabs1sub_(const void* z, float* cabs1) { *cabs1 = scabs1(z); }
PLAINBITS_BLAS_NAME void dcabs1sub_(const void* z, double* cabs1) { *cabs1 = dcabs1(z); }

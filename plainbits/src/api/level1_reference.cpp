// The Level 1 routines that give the reference BLAS's own algorithms (nrm2,
// asum, i?amax, cabs1, rotg, rotmg): each call's arguments checked before
// anything is written, then the routine of routines/level1_reference.h.
#include "routines/level1_reference.h"

#include <cstdint>

#include "fp_rules.h"
#include "plainbits/plainbits.h"
#include "routines/level1.h"

using namespace plainbits;
using level1::complex_elements;
using level1::vectors_status;

namespace {

using std::size_t;

// The result has T's real type, a float for complex floats. The increment is handed on whatever
// its sign, where asum and iamax below answer one of 0 or below themselves.
template <class T>
int nrm2(int64_t n, const T* x, int64_t incx, real_of<T>* result) {
  if (const int status = vectors_status(n, {{x, incx}})) return status;
  // Checked for n = 0 too, since a norm is stored for an empty vector as well.
  if (result == nullptr) return PLAINBITS_ERR_NULL_POINTER;
  *result = level1::nrm2(static_cast<size_t>(n), x, incx);
  return PLAINBITS_OK;
}

// 0 for an increment of 0 or below, as BLAS's asum gives.
template <class T>
int asum(int64_t n, const T* x, int64_t incx, real_of<T>* result) {
  // Comes before the increment is looked at below, so the 0 for a non-positive incx is given only
  // for arguments that passed.
  if (const int status = vectors_status(n, {{x, incx}})) return status;
  if (result == nullptr) return PLAINBITS_ERR_NULL_POINTER;
  *result = incx > 0 ? level1::asum(static_cast<size_t>(n), x, incx) : real_of<T>(0);
  return PLAINBITS_OK;
}

// -1 where BLAS's i?amax gives 0: no elements, or an increment of 0 or below.
template <class T>
int iamax(int64_t n, const T* x, int64_t incx, int64_t* result) {
  // An error leaves *result as it was. The -1 below is an answer, not an error: it comes with
  // PLAINBITS_OK, so a caller has to look at both.
  if (const int status = vectors_status(n, {{x, incx}})) return status;
  if (result == nullptr) return PLAINBITS_ERR_NULL_POINTER;
  *result = n > 0 && incx > 0 ? level1::iamax(static_cast<size_t>(n), x, incx) : -1;
  return PLAINBITS_OK;
}

// z is one complex number, not a vector, so its null check is made here. R is deduced from result,
// as z carries no type.
template <class R>
int cabs1(const void* z, R* result) {
  if (z == nullptr || result == nullptr) return PLAINBITS_ERR_NULL_POINTER;
  *result = level1::cabs1(*complex_elements<R>(z));
  return PLAINBITS_OK;
}

// Works in place through references: by BLAS's convention a and b bring in the pair to rotate and
// leave with r and z, while c and s are only written.
template <class R>
int rotg(R* a, R* b, R* c, R* s) {
  if (a == nullptr || b == nullptr || c == nullptr || s == nullptr) return PLAINBITS_ERR_NULL_POINTER;
  level1::rotg(*a, *b, *c, *s);
  return PLAINBITS_OK;
}

// The complex form overwrites a with r but leaves b alone, hence its const. c is the only typed
// pointer, so R is deduced from it, and the cosine stays real while the sine is complex.
template <class R>
int complex_rotg(void* a, const void* b, R* c, void* s) {
  if (a == nullptr || b == nullptr || c == nullptr || s == nullptr) return PLAINBITS_ERR_NULL_POINTER;
  // r starts as a copy of *a, and the results are gathered in locals. The caller's memory is
  // written only after rotg has returned, so outputs that overlap b cannot change an input
  // halfway.
  Complex<R> r = *complex_elements<R>(a), sine;
  R cosine;
  level1::rotg(r, *complex_elements<R>(b), cosine, sine);
  *c = cosine;
  *complex_elements<R>(s) = sine;
  *complex_elements<R>(a) = r;
  return PLAINBITS_OK;
}

// level1::rotmg writes nothing where it refuses.
template <class R>
int rotmg(R* d1, R* d2, R* x1, R y1, R* param) {
  // y1 comes by value, being an input only; the other four are reached through pointers, and a
  // null one is refused before the computation starts.
  if (d1 == nullptr || d2 == nullptr || x1 == nullptr || param == nullptr) return PLAINBITS_ERR_NULL_POINTER;
  // A refusal is reported as an overflow, and d1, d2, x1 and param then still hold what the caller
  // put there.
  return level1::rotmg(*d1, *d2, *x1, y1, param) ? PLAINBITS_OK : PLAINBITS_ERR_OVERFLOW;
}

}  // namespace

extern "C" {

int plainbits_snrm2(int64_t n, const float* x, int64_t incx, float* result) { return nrm2(n, x, incx, result); }
int plainbits_dnrm2(int64_t n, const double* x, int64_t incx, double* result) { return nrm2(n, x, incx, result); }
int plainbits_scnrm2(int64_t n, const void* x, int64_t incx, float* result) {
  return nrm2(n, complex_elements<float>(x), incx, result);
}
int plainbits_dznrm2(int64_t n, const void* x, int64_t incx, double* result) {
  return nrm2(n, complex_elements<double>(x), incx, result);
}

int plainbits_sasum(int64_t n, const float* x, int64_t incx, float* result) { return asum(n, x, incx, result); }
int plainbits_dasum(int64_t n, const double* x, int64_t incx, double* result) { return asum(n, x, incx, result); }
int plainbits_scasum(int64_t n, const void* x, int64_t incx, float* result) {
  return asum(n, complex_elements<float>(x), incx, result);
}
int plainbits_dzasum(int64_t n, const void* x, int64_t incx, double* result) {
  return asum(n, complex_elements<double>(x), incx, result);
}

int plainbits_isamax(int64_t n, const float* x, int64_t incx, int64_t* result) { return iamax(n, x, incx, result); }
int plainbits_idamax(int64_t n, const double* x, int64_t incx, int64_t* result) { return iamax(n, x, incx, result); }
int plainbits_icamax(int64_t n, const void* x, int64_t incx, int64_t* result) {
  return iamax(n, complex_elements<float>(x), incx, result);
}
int plainbits_izamax(int64_t n, const void* x, int64_t incx, int64_t* result) {
  return iamax(n, complex_elements<double>(x), incx, result);
}

int plainbits_scabs1(const void* z, float* result) { return cabs1(z, result); }
int plainbits_dcabs1(const void* z, double* result) { return cabs1(z, result); }

int plainbits_srotg(float* a, float* b, float* c, float* s) { return rotg(a, b, c, s); }
int plainbits_drotg(double* a, double* b, double* c, double* s) { return rotg(a, b, c, s); }
int plainbits_crotg(void* a, const void* b, float* c, void* s) { return complex_rotg(a, b, c, s); }
int plainbits_zrotg(void* a, const void* b, double* c, void* s) { return complex_rotg(a, b, c, s); }

int plainbits_srotmg(float* d1, float* d2, float* x1, float y1, float* param) { return rotmg(d1, d2, x1, y1, param); }
int plainbits_drotmg(double* d1, double* d2, double* x1, double y1, double* param) {
  return rotmg(d1, d2, x1, y1, param);
}

}  // extern "C"

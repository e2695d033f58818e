// The Level 1 routines that run element by element, and the dots: each
// call's arguments checked before anything is written, then the routine
// of routines/level1.h on the calling thread.
#include "routines/level1.h"

#include <cstdint>

#include "dispatch.h"
#include "fp_rules.h"
#include "plainbits/plainbits.h"

using namespace plainbits;
using level1::complex_elements;
using level1::vectors_status;

namespace {

using std::size_t;

// Sets the order that the vector routines below keep: a nonzero status goes back before an element
// is touched, and only then is n cast to size_t, where a negative n would become a huge count.
template <class T>
int copy(int64_t n, const T* x, int64_t incx, T* y, int64_t incy) {
  if (const int status = vectors_status(n, {{x, incx}, {y, incy}})) return status;
  level1::copy(static_cast<size_t>(n), x, incx, y, incy);
  return PLAINBITS_OK;
}

template <class T>
int swap(int64_t n, T* x, int64_t incx, T* y, int64_t incy) {
  if (const int status = vectors_status(n, {{x, incx}, {y, incy}})) return status;
  level1::swap(static_cast<size_t>(n), x, incx, y, incy);
  return PLAINBITS_OK;
}

// BLAS's scal does nothing for an increment of 0 or below, nor for alpha = 1.
template <class T>
int scal(int64_t n, T alpha, T* x, int64_t incx) {
  if (const int status = vectors_status(n, {{x, incx}})) return status;
  // The arguments have been checked by now, so a call that would change nothing can still return
  // an error.
  if (incx <= 0 || is_one(alpha)) return PLAINBITS_OK;
  level1::scal(static_cast<size_t>(n), alpha, x, incx);
  return PLAINBITS_OK;
}

// A complex vector scaled by a real alpha. Alpha stays real instead of being widened to a complex
// with a zero imaginary part: by the plain formula, that zero times an infinite part of x would
// give NaN.
template <class R>
int scal_parts(int64_t n, R alpha, void* x, int64_t incx) {
  if (const int status = vectors_status(n, {{x, incx}})) return status;
  if (incx <= 0 || alpha == R(1)) return PLAINBITS_OK;
  level1::scal_parts(static_cast<size_t>(n), alpha, complex_elements<R>(x), incx);
  return PLAINBITS_OK;
}

// Real elements, contiguous, the same array or apart: the path's vectors
// run axpy and rot, each element alone as in the loop.
template <class T>
bool on_the_path(int64_t n, const T* x, int64_t incx, const T* y, int64_t incy) {
  if constexpr (is_complex<T>) {
    return false;
  } else {
    // A partial overlap has to go to the loop. With y == x + 1, writing y[0] changes x[1], which
    // the next element reads; a vector that had loaded x[0] and x[1] together would use the old
    // x[1].
    return incx == 1 && incy == 1 && level1::same_or_apart(x, y, static_cast<size_t>(n));
  }
}

// Tries the active path's kernel first and falls back to level1::axpy for complex elements, for
// strided vectors and for partly overlapping ones.
template <class T>
int axpy(int64_t n, T alpha, const T* x, int64_t incx, T* y, int64_t incy) {
  if (const int status = vectors_status(n, {{x, incx}, {y, incy}})) return status;
  // Returns without reading x, so a NaN or an infinity there does not reach y when alpha is zero.
  if (is_zero(alpha)) return PLAINBITS_OK;
  // on_the_path is already false for complex elements, but a plain if would still instantiate the
  // kernel call for them; if constexpr drops it.
  if constexpr (!is_complex<T>) {
    if (on_the_path(n, x, incx, y, incy)) {
      active_path().kernels<T>().scaled_sum(static_cast<size_t>(n), alpha, x, y);
      return PLAINBITS_OK;
    }
  }
  level1::axpy(static_cast<size_t>(n), alpha, x, incx, y, incy);
  return PLAINBITS_OK;
}

// T is deduced from the vectors, conjugate cannot be: the plain dots take its default, and the
// conjugated ones must name both template arguments.
template <class T, bool conjugate = false>
int dot(int64_t n, const T* x, int64_t incx, const T* y, int64_t incy, T* result) {
  if (const int status = vectors_status(n, {{x, incx}, {y, incy}})) return status;
  // Required even for n = 0, since a value is stored for empty vectors too. An error in the
  // vectors is returned ahead of this one.
  if (result == nullptr) return PLAINBITS_ERR_NULL_POINTER;
  *result = level1::dot<T, conjugate>(static_cast<size_t>(n), x, incx, y, incy);
  return PLAINBITS_OK;
}

// c and s have T's real type, so a complex vector is rotated by a real pair. There is no early
// return as in axpy: c = 1 with s = 0 still goes through the elements.
template <class T>
int rot(int64_t n, T* x, int64_t incx, T* y, int64_t incy, real_of<T> c, real_of<T> s) {
  if (const int status = vectors_status(n, {{x, incx}, {y, incy}})) return status;
  if constexpr (!is_complex<T>) {
    if (on_the_path(n, x, incx, y, incy)) {
      active_path().kernels<T>().rotation(static_cast<size_t>(n), c, s, x, y);
      return PLAINBITS_OK;
    }
  }
  level1::rot(static_cast<size_t>(n), x, incx, y, incy, c, s);
  return PLAINBITS_OK;
}

// param is BLAS's five-element array, its flag first. A null one is refused whatever n is, before
// x or y is written.
template <class R>
int rotm(int64_t n, R* x, int64_t incx, R* y, int64_t incy, const R* param) {
  if (const int status = vectors_status(n, {{x, incx}, {y, incy}})) return status;
  if (param == nullptr) return PLAINBITS_ERR_NULL_POINTER;
  level1::rotm(static_cast<size_t>(n), x, incx, y, incy, param);
  return PLAINBITS_OK;
}

// A complex scalar of the C API, or a refusal where it is null.
template <class R, class F>
int with_scalar(const void* alpha, F f) {
  // This comes before anything f checks, so a null alpha is reported ahead of a bad n or a bad
  // increment.
  if (alpha == nullptr) return PLAINBITS_ERR_NULL_POINTER;
  // The lambdas passed as f take the scalar by value. It is read once, before an element is
  // written, so an alpha that points into the vector being updated keeps its first value for the
  // whole call.
  return f(*complex_elements<R>(alpha));
}

}  // namespace

extern "C" {

int plainbits_scopy(int64_t n, const float* x, int64_t incx, float* y, int64_t incy) {
  return copy(n, x, incx, y, incy);
}
int plainbits_dcopy(int64_t n, const double* x, int64_t incx, double* y, int64_t incy) {
  return copy(n, x, incx, y, incy);
}
// Complex vectors cross the C API as void pointers. complex_elements gives them their element
// type, and the template then deduces T from it.
int plainbits_ccopy(int64_t n, const void* x, int64_t incx, void* y, int64_t incy) {
  return copy(n, complex_elements<float>(x), incx, complex_elements<float>(y), incy);
}
int plainbits_zcopy(int64_t n, const void* x, int64_t incx, void* y, int64_t incy) {
  return copy(n, complex_elements<double>(x), incx, complex_elements<double>(y), incy);
}

int plainbits_sswap(int64_t n, float* x, int64_t incx, float* y, int64_t incy) { return swap(n, x, incx, y, incy); }
int plainbits_dswap(int64_t n, double* x, int64_t incx, double* y, int64_t incy) { return swap(n, x, incx, y, incy); }
int plainbits_cswap(int64_t n, void* x, int64_t incx, void* y, int64_t incy) {
  return swap(n, complex_elements<float>(x), incx, complex_elements<float>(y), incy);
}
int plainbits_zswap(int64_t n, void* x, int64_t incx, void* y, int64_t incy) {
  return swap(n, complex_elements<double>(x), incx, complex_elements<double>(y), incy);
}

int plainbits_sscal(int64_t n, float alpha, float* x, int64_t incx) { return scal(n, alpha, x, incx); }
int plainbits_dscal(int64_t n, double alpha, double* x, int64_t incx) { return scal(n, alpha, x, incx); }
int plainbits_cscal(int64_t n, const void* alpha, void* x, int64_t incx) {
  return with_scalar<float>(alpha, [&](ComplexFloat a) { return scal(n, a, complex_elements<float>(x), incx); });
}
int plainbits_zscal(int64_t n, const void* alpha, void* x, int64_t incx) {
  return with_scalar<double>(alpha, [&](ComplexDouble a) { return scal(n, a, complex_elements<double>(x), incx); });
}
// x is void, so the type of alpha alone picks R: a float alpha means complex float elements, a
// double alpha complex double ones.
int plainbits_csscal(int64_t n, float alpha, void* x, int64_t incx) { return scal_parts(n, alpha, x, incx); }
int plainbits_zdscal(int64_t n, double alpha, void* x, int64_t incx) { return scal_parts(n, alpha, x, incx); }

int plainbits_saxpy(int64_t n, float alpha, const float* x, int64_t incx, float* y, int64_t incy) {
  return axpy(n, alpha, x, incx, y, incy);
}
int plainbits_caxpy(int64_t n, const void* alpha, const void* x, int64_t incx, void* y, int64_t incy) {
  return with_scalar<float>(alpha, [&](ComplexFloat a) {
    return axpy(n, a, complex_elements<float>(x), incx, complex_elements<float>(y), incy);
  });
}
int plainbits_zaxpy(int64_t n, const void* alpha, const void* x, int64_t incx, void* y, int64_t incy) {
  return with_scalar<double>(alpha, [&](ComplexDouble a) {
    return axpy(n, a, complex_elements<double>(x), incx, complex_elements<double>(y), incy);
  });
}

int plainbits_sdot(int64_t n, const float* x, int64_t incx, const float* y, int64_t incy, float* result) {
  return dot(n, x, incx, y, incy, result);
}
int plainbits_cdotu(int64_t n, const void* x, int64_t incx, const void* y, int64_t incy, void* result) {
  return dot(n, complex_elements<float>(x), incx, complex_elements<float>(y), incy, complex_elements<float>(result));
}
// By BLAS's definition the conjugate is taken of x, not of y, so exchanging the two vectors
// conjugates the result.
int plainbits_cdotc(int64_t n, const void* x, int64_t incx, const void* y, int64_t incy, void* result) {
  return dot<ComplexFloat, true>(n, complex_elements<float>(x), incx, complex_elements<float>(y), incy,
                                 complex_elements<float>(result));
}
int plainbits_zdotu(int64_t n, const void* x, int64_t incx, const void* y, int64_t incy, void* result) {
  return dot(n, complex_elements<double>(x), incx, complex_elements<double>(y), incy, complex_elements<double>(result));
}
int plainbits_zdotc(int64_t n, const void* x, int64_t incx, const void* y, int64_t incy, void* result) {
  return dot<ComplexDouble, true>(n, complex_elements<double>(x), incx, complex_elements<double>(y), incy,
                                  complex_elements<double>(result));
}

// By BLAS's definition the sum runs in double from sb, and the cast below rounds it to float once
// at the end. With sb = 1 and products 1e8 and -1e8 that gives 1, where a float sum would lose the
// 1 and give 0.
int plainbits_sdsdot(int64_t n, float sb, const float* x, int64_t incx, const float* y, int64_t incy, float* result) {
  if (const int status = vectors_status(n, {{x, incx}, {y, incy}})) return status;
  if (result == nullptr) return PLAINBITS_ERR_NULL_POINTER;
  *result = static_cast<float>(level1::double_dot(sb, static_cast<size_t>(n), x, incx, y, incy));
  return PLAINBITS_OK;
}
// The same sum as sdsdot's, started at 0.0 and stored as a double, without the final rounding to
// float.
int plainbits_dsdot(int64_t n, const float* x, int64_t incx, const float* y, int64_t incy, double* result) {
  if (const int status = vectors_status(n, {{x, incx}, {y, incy}})) return status;
  if (result == nullptr) return PLAINBITS_ERR_NULL_POINTER;
  *result = level1::double_dot(0.0, static_cast<size_t>(n), x, incx, y, incy);
  return PLAINBITS_OK;
}

int plainbits_srot(int64_t n, float* x, int64_t incx, float* y, int64_t incy, float c, float s) {
  return rot(n, x, incx, y, incy, c, s);
}
int plainbits_drot(int64_t n, double* x, int64_t incx, double* y, int64_t incy, double c, double s) {
  return rot(n, x, incx, y, incy, c, s);
}
int plainbits_csrot(int64_t n, void* x, int64_t incx, void* y, int64_t incy, float c, float s) {
  return rot(n, complex_elements<float>(x), incx, complex_elements<float>(y), incy, c, s);
}
int plainbits_zdrot(int64_t n, void* x, int64_t incx, void* y, int64_t incy, double c, double s) {
  return rot(n, complex_elements<double>(x), incx, complex_elements<double>(y), incy, c, s);
}

int plainbits_srotm(int64_t n, float* x, int64_t incx, float* y, int64_t incy, const float* param) {
  return rotm(n, x, incx, y, incy, param);
}
int plainbits_drotm(int64_t n, double* x, int64_t incx, double* y, int64_t incy, const double* param) {
  return rotm(n, x, incx, y, incy, param);
}

}  // extern "C"

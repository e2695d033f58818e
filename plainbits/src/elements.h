#pragma once
// The routines' element types (float, double and their complex pairs) and
// every rounded operation the contract names on them, one IEEE operation at
// a time (the library is built with -ffp-contract=off): a complex product is
// (fl(fl(ar·br) − fl(ai·bi)), fl(fl(ar·bi) + fl(ai·br))), never a fused or
// library-called one (no __muldc3, whose NaN recovery changes the bits).
#include <cmath>

#include "complex_element.h"

namespace plainbits {


template <class T>
struct RealOfType {
  using type = T;
};
template <class R>
struct RealOfType<Complex<R>> {
  using type = R;
};
// The real type of an element type: float for float and Complex<float>.
template <class T>
using real_of = typename RealOfType<T>::type;

template <class T>
constexpr bool is_complex = false;
template <class R>
constexpr bool is_complex<Complex<R>> = true;

// Real elements: the operations as they are.
inline float times(float a, float b) { return a * b; }
inline double times(double a, double b) { return a * b; }
inline float plus(float a, float b) { return a + b; }
inline double plus(double a, double b) { return a + b; }
inline float minus(float a, float b) { return a - b; }
inline double minus(double a, double b) { return a - b; }
inline float negated(float a) { return -a; }
inline double negated(double a) { return -a; }
inline float conjugated(float a) { return a; }
inline double conjugated(double a) { return a; }
inline float quotient(float a, float b) { return a / b; }
inline double quotient(double a, double b) { return a / b; }
inline float real_part(float a) { return a; }
inline double real_part(double a) { return a; }

// Complex elements, each part rounded on its own.
template <class R>
Complex<R> times(Complex<R> a, Complex<R> b) {
  return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}
template <class R>
Complex<R> plus(Complex<R> a, Complex<R> b) {
  return {a.re + b.re, a.im + b.im};
}
template <class R>
Complex<R> minus(Complex<R> a, Complex<R> b) {
  return {a.re - b.re, a.im - b.im};
}
template <class R>
Complex<R> negated(Complex<R> a) {
  return {-a.re, -a.im};
}
template <class R>
Complex<R> conjugated(Complex<R> a) {
  return {a.re, -a.im};
}
template <class R>
R real_part(Complex<R> a) {
  return a.re;
}

// A real scalar times an element: each part scaled (as Fortran's real *
// complex is compiled: the real's zero imaginary part takes no part).
inline float scaled(float s, float a) { return s * a; }
inline double scaled(double s, double a) { return s * a; }
template <class R>
Complex<R> scaled(R s, Complex<R> a) {
  return {s * a.re, s * a.im};
}

// a / b for complex elements: Smith's division with the larger part of b as
// the divisor's base, as gfortran compiles a complex division (the
// reference BLAS's triangular solves divide so).
template <class R>
Complex<R> quotient(Complex<R> a, Complex<R> b) {
  if (std::fabs(b.re) < std::fabs(b.im)) {
    const R ratio = b.re / b.im;
    const R divisor = b.re * ratio + b.im;
    return {(a.re * ratio + a.im) / divisor, (a.im * ratio - a.re) / divisor};
  }
  const R ratio = b.im / b.re;
  const R divisor = b.im * ratio + b.re;
  return {(a.im * ratio + a.re) / divisor, (a.im - a.re * ratio) / divisor};
}

// An element, conjugated where `conjugate` says so (exact).
template <class T>
T conjugated_if(bool conjugate, T a) {
  return conjugate ? conjugated(a) : a;
}

template <class T>
bool is_zero(T a) {
  if constexpr (is_complex<T>) {
    return a.re == 0 && a.im == 0;
  } else {
    return a == 0;
  }
}
template <class T>
bool is_one(T a) {
  if constexpr (is_complex<T>) {
    return a.re == 1 && a.im == 0;
  } else {
    return a == 1;
  }
}
template <class T>
bool is_minus_one(T a) {
  if constexpr (is_complex<T>) {
    return a.re == -1 && a.im == 0;
  } else {
    return a == -1;
  }
}

}  // namespace plainbits

#pragma once
// The Level 1 routines that run element by element (copy, swap, scal, axpy,
// rot, rotm) and the dots, over float, double and their complex pairs, in
// BLAS's element order (element i of n at x[(n - 1 - i) * |inc|] for a
// negative increment), each operation one rounded IEEE operation.
//
// The element-by-element routines compute each element on its own, so the
// contiguous calls run 16-byte vectors (SSE2, NEON) down the arrays, a lane
// an element (or a part of one), with the same operations in each lane as
// the loop of one element; strided calls, and arrays that overlap without
// being the same, run the loop itself, element after element, which is what
// BLAS's sequential loops give there. A dot is one chain of additions: it
// runs as its plain loop, at the latency of its additions.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "api/arguments.h"
#include "elements.h"
#include "plainbits/plainbits.h"

namespace plainbits {
namespace level1 {

// The refusals of a call on n elements of the vectors (data, increment)
// given, in the C API's order: a negative n, an extent beyond 64 bits, a
// null vector with elements.
struct VectorArgument {
  const void* data;
  std::int64_t inc;
};
inline int vectors_status(std::int64_t n, std::initializer_list<VectorArgument> vectors) {
  if (n < 0) return PLAINBITS_ERR_DIMENSION;
  for (const VectorArgument& v : vectors) {
    std::int64_t end = 0;
    if (!vector_extent(n, v.inc, end)) return PLAINBITS_ERR_OVERFLOW;
  }
  for (const VectorArgument& v : vectors) {
    if (n > 0 && v.data == nullptr) return PLAINBITS_ERR_NULL_POINTER;
  }
  return PLAINBITS_OK;
}

// A complex scalar or array of the C API as the elements it holds.
template <class R>
inline const Complex<R>* complex_elements(const void* data) {
  return static_cast<const Complex<R>*>(data);
}
template <class R>
inline Complex<R>* complex_elements(void* data) {
  return static_cast<Complex<R>*>(data);
}

// 16 bytes of R: two doubles or four floats.
template <class R>
struct BlockOf {
  typedef R type __attribute__((vector_size(16)));
};
template <class R>
using Block = typename BlockOf<R>::type;
template <class R>
constexpr std::size_t block_lanes = 16 / sizeof(R);

template <class R>
inline Block<R> load_block(const R* from) {
  Block<R> v;
  std::memcpy(&v, from, sizeof v);
  return v;
}
template <class R>
inline void store_block(R* to, const Block<R>& v) {
  std::memcpy(to, &v, sizeof v);
}
// Every lane `value`, its sign and payload included.
template <class R>
inline Block<R> splat(R value) {
  Block<R> v;
  for (std::size_t lane = 0; lane < block_lanes<R>; ++lane) v[lane] = value;
  return v;
}

// A complex array's parts, as the reals they are stored as.
template <class T>
inline real_of<T>* parts(T* data) {
  return reinterpret_cast<real_of<T>*>(data);
}
template <class T>
inline const real_of<T>* parts(const T* data) {
  return reinterpret_cast<const real_of<T>*>(data);
}
template <class T>
constexpr std::size_t parts_of = is_complex<T> ? 2 : 1;

// The contiguous arrays x and y of `count` elements of T are the same array
// or do not overlap: the vector loops give the sequential loop's elements.
template <class T>
inline bool same_or_apart(const T* x, const T* y, std::size_t count) {
  const auto a = reinterpret_cast<std::uintptr_t>(x), b = reinterpret_cast<std::uintptr_t>(y);
  const std::uintptr_t bytes = count * sizeof(T);
  return a == b || a + bytes <= b || b + bytes <= a;
}

// The complex products of a block of x's elements (real, imaginary, ...)
// by (ar, ai): (fl(fl(ar·xr) − fl(ai·xi)), fl(fl(ar·xi) + fl(ai·xr))) in
// each pair of lanes, as times() computes one.
inline Block<double> complex_products(const Block<double>& ar, const Block<double>& ai, const Block<double>& x) {
  const Block<double> straight = ar * x, crossed = ai * __builtin_shufflevector(x, x, 1, 0);
  return __builtin_shufflevector(straight - crossed, straight + crossed, 0, 3);
}
inline Block<float> complex_products(const Block<float>& ar, const Block<float>& ai, const Block<float>& x) {
  const Block<float> straight = ar * x, crossed = ai * __builtin_shufflevector(x, x, 1, 0, 3, 2);
  return __builtin_shufflevector(straight - crossed, straight + crossed, 0, 5, 2, 7);
}

// y[i] = x[i], i ascending.
template <class T>
void copy(std::size_t n, const T* x, std::int64_t incx, T* y, std::int64_t incy) {
  if (incx == 1 && incy == 1 && same_or_apart(x, y, n)) {
    // Blocks copied in a loop of their own, not memcpy: glibc's memcpy of
    // a few kilobytes runs `rep movsb`, several times slower on some AMD
    // processors.
    using R = real_of<T>;
    const R* a = parts(x);
    R* b = parts(y);
    const std::size_t count = n * parts_of<T>;
    std::size_t i = 0;
    for (; i + 2 * block_lanes<R> <= count; i += 2 * block_lanes<R>) {
      const Block<R> low = load_block(a + i), high = load_block(a + i + block_lanes<R>);
      store_block(b + i, low);
      store_block(b + i + block_lanes<R>, high);
    }
    for (; i < count; ++i) b[i] = a[i];
    return;
  }
  const ElementsOf<const T> xs(x, static_cast<std::int64_t>(n), incx);
  const ElementsOf<T> ys(y, static_cast<std::int64_t>(n), incy);
  for (std::size_t i = 0; i < n; ++i) ys[i] = xs[i];
}

// x[i] and y[i] exchanged, i ascending.
template <class T>
void swap(std::size_t n, T* x, std::int64_t incx, T* y, std::int64_t incy) {
  if (incx == 1 && incy == 1 && same_or_apart(x, y, n)) {
    using R = real_of<T>;
    R *a = parts(x), *b = parts(y);
    const std::size_t count = n * parts_of<T>;
    std::size_t i = 0;
    for (; i + block_lanes<R> <= count; i += block_lanes<R>) {
      const Block<R> kept = load_block(a + i);
      store_block(a + i, load_block(b + i));
      store_block(b + i, kept);
    }
    for (; i < count; ++i) {
      const R kept = a[i];
      a[i] = b[i];
      b[i] = kept;
    }
    return;
  }
  const ElementsOf<T> xs(x, static_cast<std::int64_t>(n), incx), ys(y, static_cast<std::int64_t>(n), incy);
  for (std::size_t i = 0; i < n; ++i) {
    const T kept = xs[i];
    xs[i] = ys[i];
    ys[i] = kept;
  }
}

// x[i] = fl(alpha·x[i]) for the elements of a positive increment, with
// alpha of the element type (a complex product for complex elements).
template <class T>
void scal(std::size_t n, T alpha, T* x, std::int64_t incx) {
  using R = real_of<T>;
  if (incx == 1) {
    R* a = parts(x);
    const std::size_t count = n * parts_of<T>;
    std::size_t i = 0;
    if constexpr (is_complex<T>) {
      const Block<R> ar = splat(alpha.re), ai = splat(alpha.im);
      for (; i + block_lanes<R> <= count; i += block_lanes<R>) {
        store_block(a + i, complex_products(ar, ai, load_block(a + i)));
      }
      for (std::size_t j = i / 2; j < n; ++j) x[j] = times(alpha, x[j]);
    } else {
      const Block<R> s = splat(alpha);
      for (; i + block_lanes<R> <= count; i += block_lanes<R>) store_block(a + i, s * load_block(a + i));
      for (; i < count; ++i) a[i] = alpha * a[i];
    }
    return;
  }
  const ElementsOf<T> xs(x, static_cast<std::int64_t>(n), incx);
  for (std::size_t i = 0; i < n; ++i) xs[i] = times(alpha, xs[i]);
}

// x[i] = (fl(s·re), fl(s·im)) for complex elements and a real s, a positive
// increment (csscal, zdscal).
template <class R>
void scal_parts(std::size_t n, R s, Complex<R>* x, std::int64_t incx) {
  if (incx == 1) {
    R* a = parts(x);
    const std::size_t count = 2 * n;
    const Block<R> v = splat(s);
    std::size_t i = 0;
    for (; i + block_lanes<R> <= count; i += block_lanes<R>) store_block(a + i, v * load_block(a + i));
    for (; i < count; ++i) a[i] = s * a[i];
    return;
  }
  const ElementsOf<Complex<R>> xs(x, static_cast<std::int64_t>(n), incx);
  for (std::size_t i = 0; i < n; ++i) xs[i] = scaled(s, xs[i]);
}

// y[i] = fl(y[i] + fl(alpha·x[i])), i ascending, alpha not zero.
template <class T>
void axpy(std::size_t n, T alpha, const T* x, std::int64_t incx, T* y, std::int64_t incy) {
  using R = real_of<T>;
  if (incx == 1 && incy == 1 && same_or_apart(x, y, n)) {
    const R* a = parts(x);
    R* b = parts(y);
    const std::size_t count = n * parts_of<T>;
    std::size_t i = 0;
    if constexpr (is_complex<T>) {
      const Block<R> ar = splat(alpha.re), ai = splat(alpha.im);
      for (; i + block_lanes<R> <= count; i += block_lanes<R>) {
        store_block(b + i, load_block(b + i) + complex_products(ar, ai, load_block(a + i)));
      }
      for (std::size_t j = i / 2; j < n; ++j) y[j] = plus(y[j], times(alpha, x[j]));
    } else {
      const Block<R> s = splat(alpha);
      for (; i + block_lanes<R> <= count; i += block_lanes<R>) {
        store_block(b + i, load_block(b + i) + s * load_block(a + i));
      }
      for (; i < count; ++i) b[i] = b[i] + alpha * a[i];
    }
    return;
  }
  const ElementsOf<const T> xs(x, static_cast<std::int64_t>(n), incx);
  const ElementsOf<T> ys(y, static_cast<std::int64_t>(n), incy);
  for (std::size_t i = 0; i < n; ++i) ys[i] = plus(ys[i], times(alpha, xs[i]));
}

// +0.0, then fl(x[i]·y[i]) added, i ascending (x conjugated where
// `conjugate` says), each part of a complex sum its own chain.
template <class T, bool conjugate = false>
T dot(std::size_t n, const T* x, std::int64_t incx, const T* y, std::int64_t incy) {
  const ElementsOf<const T> xs(x, static_cast<std::int64_t>(n), incx), ys(y, static_cast<std::int64_t>(n), incy);
  T sum{};
  for (std::size_t i = 0; i < n; ++i) sum = plus(sum, times(conjugated_if(conjugate, xs[i]), ys[i]));
  return sum;
}

// `start`, then the exact double products of float elements added in
// double, i ascending (sdsdot, dsdot).
inline double double_dot(double start, std::size_t n, const float* x, std::int64_t incx, const float* y,
                         std::int64_t incy) {
  const ElementsOf<const float> xs(x, static_cast<std::int64_t>(n), incx), ys(y, static_cast<std::int64_t>(n), incy);
  double sum = start;
  for (std::size_t i = 0; i < n; ++i) sum = sum + static_cast<double>(xs[i]) * static_cast<double>(ys[i]);
  return sum;
}

// A real value as an element of T: itself, or (value, +0.0).
template <class T>
inline T as_element(real_of<T> value) {
  if constexpr (is_complex<T>) {
    return {value, real_of<T>(0)};
  } else {
    return value;
  }
}

// The plane rotation of the pairs (x[i], y[i]), i ascending: x[i] = fl(fl(c·x)
// + fl(s·y)), y[i] = fl(fl(c·y) − fl(s·x)), with c and s real, y[i] written
// before x[i] as in the reference. For complex
// elements c and s are the complex (c, 0) and (s, 0), each product a complex
// product, as the reference's csrot and zdrot compute them (an infinity in
// one part of x makes a NaN of the other part's product by zero).
template <class T>
void rot(std::size_t n, T* x, std::int64_t incx, T* y, std::int64_t incy, real_of<T> c, real_of<T> s) {
  using R = real_of<T>;
  if (incx == 1 && incy == 1 && same_or_apart(x, y, n)) {
    R *a = parts(x), *b = parts(y);
    const std::size_t count = n * parts_of<T>;
    std::size_t i = 0;
    const Block<R> cs = splat(c), ss = splat(s);
    if constexpr (is_complex<T>) {
      const Block<R> zero = splat(R(0));
      for (; i + block_lanes<R> <= count; i += block_lanes<R>) {
        const Block<R> u = load_block(a + i), v = load_block(b + i);
        const Block<R> t = complex_products(cs, zero, u) + complex_products(ss, zero, v);
        store_block(b + i, complex_products(cs, zero, v) - complex_products(ss, zero, u));
        store_block(a + i, t);
      }
      i /= 2;
    } else {
      for (; i + block_lanes<R> <= count; i += block_lanes<R>) {
        const Block<R> u = load_block(a + i), v = load_block(b + i);
        const Block<R> t = cs * u + ss * v;
        store_block(b + i, cs * v - ss * u);
        store_block(a + i, t);
      }
    }
    const T ct = as_element<T>(c), st = as_element<T>(s);
    for (; i < n; ++i) {
      const T u = x[i], v = y[i], t = plus(times(ct, u), times(st, v));
      y[i] = minus(times(ct, v), times(st, u));
      x[i] = t;
    }
    return;
  }
  const T ct = as_element<T>(c), st = as_element<T>(s);
  const ElementsOf<T> xs(x, static_cast<std::int64_t>(n), incx), ys(y, static_cast<std::int64_t>(n), incy);
  for (std::size_t i = 0; i < n; ++i) {
    const T u = xs[i], v = ys[i], t = plus(times(ct, u), times(st, v));
    ys[i] = minus(times(ct, v), times(st, u));
    xs[i] = t;
  }
}

// The modified rotation H of param = (flag, h11, h21, h12, h22) applied to
// the pairs (w, z) = (x[i], y[i]), i ascending, as the reference's rotm:
// flag -1: (w·h11 + z·h12, w·h21 + z·h22); flag 0: (w + z·h12, w·h21 + z);
// any other flag but -2 (1, or a NaN): (w·h11 + z, −w + h22·z); flag -2
// leaves both.
template <class R>
void rotm(std::size_t n, R* x, std::int64_t incx, R* y, std::int64_t incy, const R* param) {
  const R flag = param[0];
  if (flag + R(2) == R(0)) return;
  const ElementsOf<R> xs(x, static_cast<std::int64_t>(n), incx), ys(y, static_cast<std::int64_t>(n), incy);
  if (flag < R(0)) {
    const R h11 = param[1], h21 = param[2], h12 = param[3], h22 = param[4];
    for (std::size_t i = 0; i < n; ++i) {
      const R w = xs[i], z = ys[i];
      xs[i] = w * h11 + z * h12;
      ys[i] = w * h21 + z * h22;
    }
  } else if (flag == R(0)) {
    const R h21 = param[2], h12 = param[3];
    for (std::size_t i = 0; i < n; ++i) {
      const R w = xs[i], z = ys[i];
      xs[i] = w + z * h12;
      ys[i] = w * h21 + z;
    }
  } else {
    const R h11 = param[1], h22 = param[4];
    for (std::size_t i = 0; i < n; ++i) {
      const R w = xs[i], z = ys[i];
      xs[i] = w * h11 + z;
      ys[i] = -w + h22 * z;
    }
  }
}

}  // namespace level1
}  // namespace plainbits

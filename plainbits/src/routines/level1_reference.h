#pragma once
// The Level 1 routines that are not chains of products: nrm2, asum, i?amax,
// cabs1, rotg and rotmg, each the reference BLAS 3.11's own algorithm,
// operation for operation, as Debian's libblas3 computes it (gfortran 12 at
// -O2: a complex divided by a real is Smith's division by (d, 0), a complex
// times a real the complex product by (u, 0); MAX and MIN of reals compiled
// as x86's maxsd and minsd, whose operand order decides which operand a NaN
// gives: written out below as `greater` and `lesser` in that order).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "api/arguments.h"
#include "elements.h"

namespace plainbits {
namespace level1 {

// a > b ? a : b, and a < b ? a : b: the second operand where either is NaN.
template <class R>
inline R greater(R a, R b) {
  return a > b ? a : b;
}
template <class R>
inline R lesser(R a, R b) {
  return a < b ? a : b;
}

// |re| + |im| (scabs1, dcabs1).
template <class R>
inline R cabs1(Complex<R> z) {
  return std::fabs(z.re) + std::fabs(z.im);
}

// The reference's magnitude of an element for i?amax: |x|, or cabs1.
template <class T>
inline real_of<T> magnitude(T x) {
  if constexpr (is_complex<T>) {
    return cabs1(x);
  } else {
    return std::fabs(x);
  }
}

// Blue's thresholds and scales for nrm2 (the reference's tsml, tbig, ssml,
// sbig: 2^ceil((minexponent - 1) / 2), 2^floor((maxexponent - digits + 1) /
// 2), 2^-floor((minexponent - digits) / 2), 2^-ceil((maxexponent + digits -
// 1) / 2)).
template <class R>
struct Blue;
template <>
struct Blue<float> {
  static constexpr float small = 0x1p-63f, big = 0x1p52f, small_scale = 0x1p75f, big_scale = 0x1p-76f;
};
template <>
struct Blue<double> {
  static constexpr double small = 0x1p-511, big = 0x1p486, small_scale = 0x1p537, big_scale = 0x1p-538;
};

// The Euclidean norm as the reference's nrm2 (Anderson's safe scaling, 3.10
// and later): each part |v| of each element, i ascending (the real part
// before the imaginary), adds to one of three sums of squares: (|v|·sbig)²
// to the big one where |v| > tbig, (|v|·ssml)² to the small one where |v| <
// tsml (only while no big part has been seen), |v|² to the middle one
// otherwise (a NaN too); then the sums combined as the reference combines
// them. Any increment: 0 repeats x[0], a negative one runs BLAS's order.
template <class T>
real_of<T> nrm2(std::size_t n, const T* x, std::int64_t incx) {
  using R = real_of<T>;
  constexpr R tsml = Blue<R>::small, tbig = Blue<R>::big, ssml = Blue<R>::small_scale, sbig = Blue<R>::big_scale;
  constexpr R zero = 0, one = 1, largest = std::numeric_limits<R>::max();
  if (n == 0) return zero;
  bool notbig = true;
  R asml = zero, amed = zero, abig = zero;
  const auto add = [&](R part) {
    const R ax = std::fabs(part);
    if (ax > tbig) {
      const R scaled_down = ax * sbig;
      abig = abig + scaled_down * scaled_down;
      notbig = false;
    } else if (ax < tsml) {
      if (notbig) {
        const R scaled_up = ax * ssml;
        asml = asml + scaled_up * scaled_up;
      }
    } else {
      amed = amed + ax * ax;
    }
  };
  const ElementsOf<const T> xs(x, static_cast<std::int64_t>(n), incx);
  for (std::size_t i = 0; i < n; ++i) {
    if constexpr (is_complex<T>) {
      add(xs[i].re);
      add(xs[i].im);
    } else {
      add(xs[i]);
    }
  }
  R scl = one, sumsq = zero;
  const bool middle = amed > zero || amed > largest || amed != amed;
  if (abig > zero) {
    if (middle) abig = abig + (amed * sbig) * sbig;
    scl = one / sbig;
    sumsq = abig;
  } else if (asml > zero) {
    if (middle) {
      amed = std::sqrt(amed);
      asml = std::sqrt(asml) / ssml;
      R ymin, ymax;
      if (asml > amed) {
        ymin = amed;
        ymax = asml;
      } else {
        ymin = asml;
        ymax = amed;
      }
      scl = one;
      const R ratio = ymin / ymax;
      sumsq = (ymax * ymax) * (one + ratio * ratio);
    } else {
      scl = one / ssml;
      sumsq = asml;
    }
  } else {
    scl = one;
    sumsq = amed;
  }
  return scl * std::sqrt(sumsq);
}

// The sum of the magnitudes as the reference's asum, +0.0 then i
// ascending, for a positive increment: |x[i]| for real elements; for
// complex ones sasum's (s + |re|) + |im| in single precision (scasum adds
// the parts one at a time) and s + (|re| + |im|) in double (dzasum adds
// dcabs1's sum).
template <class T>
real_of<T> asum(std::size_t n, const T* x, std::int64_t incx) {
  using R = real_of<T>;
  const ElementsOf<const T> xs(x, static_cast<std::int64_t>(n), incx);
  R sum = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if constexpr (!is_complex<T>) {
      sum = sum + std::fabs(xs[i]);
    } else if constexpr (std::is_same_v<R, float>) {
      sum = sum + std::fabs(xs[i].re);
      sum = sum + std::fabs(xs[i].im);
    } else {
      sum = sum + cabs1(xs[i]);
    }
  }
  return sum;
}

// The index (from 0) of the first element of largest magnitude, as the
// reference's i?amax, n >= 1 and a positive increment: an element replaces
// the largest so far only where its magnitude compares greater, so a NaN
// is never taken after the first element, and a NaN first is kept.
template <class T>
std::int64_t iamax(std::size_t n, const T* x, std::int64_t incx) {
  const ElementsOf<const T> xs(x, static_cast<std::int64_t>(n), incx);
  std::size_t best = 0;
  real_of<T> largest = magnitude(xs[0]);
  for (std::size_t i = 1; i < n; ++i) {
    const real_of<T> m = magnitude(xs[i]);
    if (m > largest) {
      best = i;
      largest = m;
    }
  }
  return static_cast<std::int64_t>(best);
}

// The reference's safmin and safmax for rotg: 2^max(minexponent - 1, 1 -
// maxexponent) and 2^max(1 - minexponent, maxexponent - 1).
template <class R>
struct Safe;
template <>
struct Safe<float> {
  static constexpr float min = 0x1p-126f, max = 0x1p127f;
};
template <>
struct Safe<double> {
  static constexpr double min = 0x1p-1022, max = 0x1p1023;
};

// The real Givens rotation as the reference's rotg (3.10 and later): c, s
// and r = ±sqrt(a² + b²) (a and b scaled by min(safmax, max(safmin, |a|,
// |b|)) first), r's sign that of the larger of a and b (b's on a tie);
// a becomes r, b the reconstruction value z.
template <class R>
void rotg(R& a, R& b, R& c, R& s) {
  constexpr R zero = 0, one = 1, safmin = Safe<R>::min, safmax = Safe<R>::max;
  const R anorm = std::fabs(a), bnorm = std::fabs(b);
  if (bnorm == zero) {
    c = one;
    s = zero;
    b = zero;
  } else if (anorm == zero) {
    c = zero;
    s = one;
    a = b;
    b = one;
  } else {
    const R scl = lesser(greater(greater(safmin, bnorm), anorm), safmax);
    const R sigma = anorm > bnorm ? std::copysign(one, a) : std::copysign(one, b);
    const R as = a / scl, bs = b / scl;
    const R r = sigma * (scl * std::sqrt(as * as + bs * bs));
    c = a / r;
    s = b / r;
    const R z = anorm > bnorm ? s : c != zero ? one / c : one;
    a = r;
    b = z;
  }
}

// The complex Givens rotation as the reference's rotg (3.10 and later): c
// real, s complex, a becomes r; b is not written.
template <class R>
void rotg(Complex<R>& a, Complex<R> b, R& c, Complex<R>& s) {
  using C = Complex<R>;
  constexpr R zero = 0, one = 1, safmin = Safe<R>::min, safmax = Safe<R>::max;
  const R rtmin = std::sqrt(safmin);
  // A complex by a real, as the reference's compiled code takes one: the
  // real as the complex (d, 0).
  const auto over = [](C z, R d) { return quotient(z, C{d, zero}); };
  const auto by = [](C z, R d) { return times(z, C{d, zero}); };
  const auto abssq = [](C t) { return t.re * t.re + t.im * t.im; };
  const C f = a, g = b;
  C r;
  if (g.re == zero && g.im == zero) {
    c = one;
    s = C{zero, zero};
    r = f;
  } else if (f.re == zero && f.im == zero) {
    c = zero;
    if (g.re == zero) {
      r = C{std::fabs(g.im), zero};
      s = quotient(conjugated(g), r);
    } else if (g.im == zero) {
      r = C{std::fabs(g.re), zero};
      s = quotient(conjugated(g), r);
    } else {
      const R g1 = greater(std::fabs(g.im), std::fabs(g.re));
      const R rtmax = std::sqrt(safmax / 2);
      if (g1 > rtmin && g1 < rtmax) {
        const R d = std::sqrt(abssq(g));
        s = over(conjugated(g), d);
        r = C{d, zero};
      } else {
        const R u = lesser(greater(g1, safmin), safmax);
        const C gs = over(g, u);
        const R d = std::sqrt(abssq(gs));
        s = over(conjugated(gs), d);
        r = C{d * u, zero};
      }
    }
  } else {
    const R f1 = greater(std::fabs(f.re), std::fabs(f.im)), g1 = greater(std::fabs(g.re), std::fabs(g.im));
    R rtmax = std::sqrt(safmax / 4);
    if (f1 > rtmin && f1 < rtmax && g1 > rtmin && g1 < rtmax) {
      const R f2 = abssq(f), g2 = abssq(g), h2 = f2 + g2;
      if (f2 >= h2 * safmin) {
        c = std::sqrt(f2 / h2);
        r = over(f, c);
        rtmax = rtmax * 2;
        if (f2 > rtmin && h2 < rtmax) {
          s = times(conjugated(g), over(f, std::sqrt(f2 * h2)));
        } else {
          s = times(conjugated(g), over(r, h2));
        }
      } else {
        const R d = std::sqrt(f2 * h2);
        c = f2 / d;
        r = c >= safmin ? over(f, c) : by(f, h2 / d);
        s = times(conjugated(g), over(f, d));
      }
    } else {
      const R f_or_safmin = greater(f1, safmin);
      const R u = lesser(greater(g1, f_or_safmin), safmax);
      const C gs = over(g, u);
      const R g2 = abssq(gs);
      R w, f2, h2;
      C fs;
      if (f1 / u < rtmin) {
        const R v = lesser(safmax, f_or_safmin);
        w = v / u;
        fs = over(f, v);
        f2 = abssq(fs);
        h2 = f2 * (w * w) + g2;
      } else {
        w = one;
        fs = over(f, u);
        f2 = abssq(fs);
        h2 = f2 + g2;
      }
      if (f2 >= h2 * safmin) {
        c = std::sqrt(f2 / h2);
        r = over(fs, c);
        rtmax = rtmax * 2;
        if (f2 > rtmin && h2 < rtmax) {
          s = times(conjugated(gs), over(fs, std::sqrt(f2 * h2)));
        } else {
          s = times(conjugated(gs), over(r, h2));
        }
      } else {
        const R d = std::sqrt(f2 * h2);
        c = f2 / d;
        r = c >= safmin ? over(fs, c) : by(fs, h2 / d);
        s = times(conjugated(gs), over(fs, d));
      }
      c = c * w;
      r = by(r, u);
    }
  }
  a = r;
}

// The modified Givens rotation as the reference's rotmg: param = (flag,
// h11, h21, h12, h22), of which the flag's form stores the elements it
// does not imply (-1: all four; 0: h21 and h12; 1: h11 and h22; -2: none,
// and d1, d2, x1 are left), d1, d2 and x1 rescaled by gam = 4096 until
// within [rgamsq, gamsq]. False, and nothing written, where that rescaling
// never ends (the reference loops for ever): d1 negative or +Inf, or d2
// infinite, when they are to be rescaled.
template <class R>
bool rotmg(R& d1_inout, R& d2_inout, R& x1_inout, R y1, R* param) {
  constexpr R zero = 0, one = 1, two = 2, gam = 4096;
  // The reference's constants, as its DATA statements give them.
  constexpr R gamsq = std::is_same_v<R, float> ? R(1.67772E7f) : R(16777216.0);
  constexpr R rgamsq = std::is_same_v<R, float> ? R(5.96046E-8f) : R(5.9604645E-8);
  R d1 = d1_inout, d2 = d2_inout, x1 = x1_inout;
  R flag, h11 = zero, h12 = zero, h21 = zero, h22 = zero;
  if (d1 < zero) {
    flag = -one;
    d1 = zero;
    d2 = zero;
    x1 = zero;
  } else {
    const R p2 = d2 * y1;
    if (p2 == zero) {
      param[0] = -two;
      return true;
    }
    const R p1 = d1 * x1, q2 = p2 * y1, q1 = p1 * x1;
    if (std::fabs(q1) > std::fabs(q2)) {
      h21 = -y1 / x1;
      h12 = p2 / p1;
      const R u = one - h12 * h21;
      if (u > zero) {
        flag = zero;
        d1 = d1 / u;
        d2 = d2 / u;
        x1 = x1 * u;
      } else {
        flag = -one;
        h11 = h12 = h21 = h22 = zero;
        d1 = d2 = x1 = zero;
      }
    } else if (q2 < zero) {
      flag = -one;
      h11 = h12 = h21 = h22 = zero;
      d1 = d2 = x1 = zero;
    } else {
      flag = one;
      h11 = p1 / p2;
      h22 = x1 / y1;
      const R u = one + h11 * h22;
      const R t = d2 / u;
      d2 = d1 / u;
      d1 = t;
      x1 = y1 * u;
    }
    if (d1 != zero && (d1 < zero || d1 == std::numeric_limits<R>::infinity())) return false;
    if (d2 != zero && std::fabs(d2) == std::numeric_limits<R>::infinity()) return false;
    if (d1 != zero) {
      while (d1 <= rgamsq || d1 >= gamsq) {
        if (flag == zero) {
          h11 = one;
          h22 = one;
        } else {
          h21 = -one;
          h12 = one;
        }
        flag = -one;
        if (d1 <= rgamsq) {
          d1 = d1 * (gam * gam);
          x1 = x1 / gam;
          h11 = h11 / gam;
          h12 = h12 / gam;
        } else {
          d1 = d1 / (gam * gam);
          x1 = x1 * gam;
          h11 = h11 * gam;
          h12 = h12 * gam;
        }
      }
    }
    if (d2 != zero) {
      while (std::fabs(d2) <= rgamsq || std::fabs(d2) >= gamsq) {
        if (flag == zero) {
          h11 = one;
          h22 = one;
        } else {
          h21 = -one;
          h12 = one;
        }
        flag = -one;
        if (std::fabs(d2) <= rgamsq) {
          d2 = d2 * (gam * gam);
          h21 = h21 / gam;
          h22 = h22 / gam;
        } else {
          d2 = d2 / (gam * gam);
          h21 = h21 * gam;
          h22 = h22 * gam;
        }
      }
    }
  }
  if (flag < zero) {
    param[1] = h11;
    param[2] = h21;
    param[3] = h12;
    param[4] = h22;
  } else if (flag == zero) {
    param[2] = h21;
    param[3] = h12;
  } else {
    param[1] = h11;
    param[4] = h22;
  }
  param[0] = flag;
  d1_inout = d1;
  d2_inout = d2;
  x1_inout = x1;
  return true;
}

}  // namespace level1
}  // namespace plainbits

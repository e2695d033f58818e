// The Level 1 routines: the C API against the contract's plain loops in s,
// d, c and z (increments 1, 2, -1, -3 and 0, sizes across the vector
// loops' blocks, special values, the same array as x and y), its
// refusals, and the BLAS names against the reference BLAS (Debian's
// libblas3) bit for bit: every Level 1 routine through its Fortran name,
// nrm2 on tiny, huge, subnormal, infinite and NaN parts, rotg and rotmg on
// their edge cases, i?amax on NaN and ties, and the CBLAS and *sub_ names.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "plainbits/plainbits.h"
#include "reference_blas.h"
#include "test_elements.h"

namespace {

// A complex element, and the contract's operations on elements.
using test_elements::complex_v;
using test_elements::Cx;
using test_elements::real_t;
using test_elements::RealOf;

// The plain loops below are written once for the four element types and reach their arithmetic
// through mul, add, sub and conj. For complex arguments both overloads match, and the one on Cx<R>
// is chosen as the more specialized, so a real T gets one operation and a complex T the formula on
// parts.
template <class R>
R mul(R a, R b) {
  return a * b;
}
// Four products, one subtraction and one addition, each rounded on its own: (1, 2) times (3, 4) is
// (3 - 8, 4 + 6) = (-5, 10). The expected bits rest on this form; a fused multiply-add or a
// formula with three products would round otherwise. Infinities get no special care: (1, 0) times
// (1, inf) has real part 1 - 0 * inf, a NaN.
template <class R>
Cx<R> mul(Cx<R> a, Cx<R> b) {
  return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}
template <class R>
R add(R a, R b) {
  return a + b;
}
template <class R>
Cx<R> add(Cx<R> a, Cx<R> b) {
  return {a.re + b.re, a.im + b.im};
}
template <class R>
R sub(R a, R b) {
  return a - b;
}
template <class R>
Cx<R> sub(Cx<R> a, Cx<R> b) {
  return {a.re - b.re, a.im - b.im};
}
// The identity, there so that the dot test compiles for real types: it skips the conjugated round
// with an ordinary if, so the call to conj is still instantiated for float and double.
template <class R>
R conj(R a) {
  return a;
}
// The sign is flipped, not subtracted from zero: an imaginary part of +0.0 becomes -0.0, which the
// comparison by bits tells apart.
template <class R>
Cx<R> conj(Cx<R> a) {
  return {a.re, -a.im};
}
// A real as an element: itself, or (r, +0.0).
template <class T>
T element(real_t<T> r) {
  // A scalar made complex here goes through the whole complex product, so its zero imaginary part
  // takes part: (0.6, 0) times (1, inf) has the real part 0.6 - 0 * inf, a NaN. The tests of rot
  // count on that; the scaling by a real scalar multiplies part by part instead.
  if constexpr (complex_v<T>) {
    return {r, 0};
  } else {
    return r;
  }
}

// Bit for bit, a NaN matching any NaN, part by part.
template <class R>
bool same_real(R a, R b) {
  // memcmp tells -0.0 from +0.0, which == would merge. A NaN equals no value under ==, hence the
  // second clause; its sign and payload don't count.
  return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}
template <class T>
bool same(const T& a, const T& b) {
  if constexpr (complex_v<T>) {
    return same_real(a.re, b.re) && same_real(a.im, b.im);
  } else {
    return same_real(a, b);
  }
}
// Hexadecimal floats show the exact value, so two results one unit in the last place apart print
// differently. A double takes at most 24 characters this way, a complex element 52 with its
// brackets and comma, which fits the buffer.
template <class T>
std::string text(const T& a) {
  char buffer[96];
  if constexpr (complex_v<T>) {
    std::snprintf(buffer, sizeof buffer, "(%a, %a)", static_cast<double>(a.re), static_cast<double>(a.im));
  } else {
    std::snprintf(buffer, sizeof buffer, "%a", static_cast<double>(a));
  }
  return buffer;
}
// Compares whole vectors, so the elements between the strided ones and the two past the end are
// checked along with the results. A routine that writes outside its stride fails here as surely as
// one that rounds differently. It stops at the first difference and reports its index in storage,
// not its place in BLAS's order.
template <class T>
::testing::AssertionResult same_elements(const std::vector<T>& actual, const std::vector<T>& expected) {
  if (actual.size() != expected.size()) return ::testing::AssertionFailure() << "sizes differ";
  for (std::size_t i = 0; i < actual.size(); ++i) {
    if (!same(actual[i], expected[i])) {
      return ::testing::AssertionFailure()
             << "element " << i << ": " << text(actual[i]) << ", expected " << text(expected[i]);
    }
  }
  return ::testing::AssertionSuccess();
}

// Element i of n, inc apart, in BLAS's order.
template <class T>
T& at(std::vector<T>& v, std::int64_t n, std::int64_t inc, std::int64_t i) {
  // A negative increment starts at the far end: with n = 4 and inc = -3, i = 0 is at index 3 * 3 =
  // 9 and i = 3 at index 0, so no index goes below zero. With inc = 0 each i names index 0, and
  // the loops read and write that one element n times over. Needs 0 <= i < n.
  return v[static_cast<std::size_t>(inc >= 0 ? i * inc : (n - 1 - i) * -inc)];
}

// Random reals over 2^-20 .. 2^20 of both signs, one in `every` a special
// value: zeros of both signs, infinities, NaN, subnormals, the largest.
template <class R>
R random_real(std::mt19937_64& random, int every) {
  using L = std::numeric_limits<R>;
  const R specials[] = {R(0),           -R(0),           L::infinity(),    -L::infinity(),
                        L::quiet_NaN(), L::denorm_min(), -L::denorm_min(), L::max(),
                        -L::max(),      L::min()};
  // With every = 0 the first test fails and no special value appears; nothing is drawn for the
  // choice either, so changing `every` also changes the numbers that follow from the same seed.
  if (every > 0 && std::uniform_int_distribution<int>(0, every - 1)(random) == 0) {
    return specials[std::uniform_int_distribution<std::size_t>(0, std::size(specials) - 1)(random)];
  }
  // A fraction scaled by a power of two, which is exact: the fraction keeps its random low bits
  // and the exponents spread over 41 values. Sums of such terms lose bits at nearly each step, so
  // adding them in another order tends to show in the result.
  const R m = std::uniform_real_distribution<R>(R(1), R(2))(random);
  const int e = std::uniform_int_distribution<int>(-20, 20)(random);
  return (std::uniform_int_distribution<int>(0, 1)(random) ? -1 : 1) * std::ldexp(m, e);
}
template <class T>
T random_element(std::mt19937_64& random, int every) {
  if constexpr (complex_v<T>) {
    // The parts are drawn one after the other, real first, and each may be special on its own: an
    // infinite real part can stand beside an ordinary or a NaN imaginary one.
    const real_t<T> re = random_real<real_t<T>>(random, every);
    return {re, random_real<real_t<T>>(random, every)};
  } else {
    return random_real<T>(random, every);
  }
}
// A vector of n elements inc apart, with the elements between them (and
// two past the end) random too: a routine must leave them as they are.
template <class T>
std::vector<T> random_vector(std::int64_t n, std::int64_t inc, std::mt19937_64& random, int every) {
  // The storage from the first to the last element used: n = 4 with inc = -3 spans 3 * 3 + 1 = 10,
  // so the vector has 12. An increment of 0 spans one element, and n = 0 none, which leaves just
  // the two guard elements and a non-null data pointer. Callers must pass n >= 0 or have it
  // treated as 0.
  const std::int64_t span = n > 0 ? (n - 1) * (inc < 0 ? -inc : inc) + 1 : 0;
  std::vector<T> v(static_cast<std::size_t>(span + 2));
  for (T& e : v) e = random_element<T>(random, every);
  return v;
}

// The C API and the BLAS names of each element type.
template <class T>
struct Api;
// The specializations give the C functions of a type the same names and signatures, so a typed
// test calls Api<T>::axpy without knowing the precision. The real ones have no dotc and no
// scal_real; a test may name those only inside if constexpr on complex_v<T>, or it won't compile
// for float and double.
template <>
struct Api<float> {
  using T = float;
  static constexpr const char* prefix = "s";
  static constexpr const char* real_prefix = "s";  // nrm2, asum
  static constexpr const char* rot_name = "srot_";
  static int copy(int64_t n, const T* x, int64_t ix, T* y, int64_t iy) { return plainbits_scopy(n, x, ix, y, iy); }
  static int swap(int64_t n, T* x, int64_t ix, T* y, int64_t iy) { return plainbits_sswap(n, x, ix, y, iy); }
  static int scal(int64_t n, T a, T* x, int64_t ix) { return plainbits_sscal(n, a, x, ix); }
  static int axpy(int64_t n, T a, const T* x, int64_t ix, T* y, int64_t iy) {
    return plainbits_saxpy(n, a, x, ix, y, iy);
  }
  static int dotu(int64_t n, const T* x, int64_t ix, const T* y, int64_t iy, T* r) {
    return plainbits_sdot(n, x, ix, y, iy, r);
  }
  static int nrm2(int64_t n, const T* x, int64_t ix, float* r) { return plainbits_snrm2(n, x, ix, r); }
  static int asum(int64_t n, const T* x, int64_t ix, float* r) { return plainbits_sasum(n, x, ix, r); }
  static int iamax(int64_t n, const T* x, int64_t ix, int64_t* r) { return plainbits_isamax(n, x, ix, r); }
  static int rot(int64_t n, T* x, int64_t ix, T* y, int64_t iy, float c, float s) {
    return plainbits_srot(n, x, ix, y, iy, c, s);
  }
};
template <>
struct Api<double> {
  using T = double;
  static constexpr const char* prefix = "d";
  static constexpr const char* real_prefix = "d";
  static constexpr const char* rot_name = "drot_";
  static int copy(int64_t n, const T* x, int64_t ix, T* y, int64_t iy) { return plainbits_dcopy(n, x, ix, y, iy); }
  static int swap(int64_t n, T* x, int64_t ix, T* y, int64_t iy) { return plainbits_dswap(n, x, ix, y, iy); }
  static int scal(int64_t n, T a, T* x, int64_t ix) { return plainbits_dscal(n, a, x, ix); }
  static int axpy(int64_t n, T a, const T* x, int64_t ix, T* y, int64_t iy) {
    return plainbits_daxpy(n, a, x, ix, y, iy);
  }
  static int dotu(int64_t n, const T* x, int64_t ix, const T* y, int64_t iy, T* r) {
    return plainbits_ddot(n, x, ix, y, iy, r);
  }
  static int nrm2(int64_t n, const T* x, int64_t ix, double* r) { return plainbits_dnrm2(n, x, ix, r); }
  static int asum(int64_t n, const T* x, int64_t ix, double* r) { return plainbits_dasum(n, x, ix, r); }
  static int iamax(int64_t n, const T* x, int64_t ix, int64_t* r) { return plainbits_idamax(n, x, ix, r); }
  static int rot(int64_t n, T* x, int64_t ix, T* y, int64_t iy, double c, double s) {
    return plainbits_drot(n, x, ix, y, iy, c, s);
  }
};
// For complex types the names no longer follow from one prefix: copy is c + copy, the norm sc +
// nrm2, and the rotation with real c and s is csrot. That is why the three strings are kept apart.
template <>
struct Api<Cx<float>> {
  using T = Cx<float>;
  static constexpr const char* prefix = "c";
  static constexpr const char* real_prefix = "sc";
  static constexpr const char* rot_name = "csrot_";
  static int copy(int64_t n, const T* x, int64_t ix, T* y, int64_t iy) { return plainbits_ccopy(n, x, ix, y, iy); }
  static int swap(int64_t n, T* x, int64_t ix, T* y, int64_t iy) { return plainbits_cswap(n, x, ix, y, iy); }
  // The C API takes a complex scalar by address. The wrapper takes it by value and passes the
  // address of its own copy, which keeps one signature for real and complex; a null alpha can
  // therefore be tried only by calling the C function directly, as the refusal cases do.
  static int scal(int64_t n, T a, T* x, int64_t ix) { return plainbits_cscal(n, &a, x, ix); }
  static int scal_real(int64_t n, float a, T* x, int64_t ix) { return plainbits_csscal(n, a, x, ix); }
  static int axpy(int64_t n, T a, const T* x, int64_t ix, T* y, int64_t iy) {
    return plainbits_caxpy(n, &a, x, ix, y, iy);
  }
  static int dotu(int64_t n, const T* x, int64_t ix, const T* y, int64_t iy, T* r) {
    return plainbits_cdotu(n, x, ix, y, iy, r);
  }
  static int dotc(int64_t n, const T* x, int64_t ix, const T* y, int64_t iy, T* r) {
    return plainbits_cdotc(n, x, ix, y, iy, r);
  }
  static int nrm2(int64_t n, const T* x, int64_t ix, float* r) { return plainbits_scnrm2(n, x, ix, r); }
  static int asum(int64_t n, const T* x, int64_t ix, float* r) { return plainbits_scasum(n, x, ix, r); }
  static int iamax(int64_t n, const T* x, int64_t ix, int64_t* r) { return plainbits_icamax(n, x, ix, r); }
  static int rot(int64_t n, T* x, int64_t ix, T* y, int64_t iy, float c, float s) {
    return plainbits_csrot(n, x, ix, y, iy, c, s);
  }
};
template <>
struct Api<Cx<double>> {
  using T = Cx<double>;
  static constexpr const char* prefix = "z";
  static constexpr const char* real_prefix = "dz";
  static constexpr const char* rot_name = "zdrot_";
  static int copy(int64_t n, const T* x, int64_t ix, T* y, int64_t iy) { return plainbits_zcopy(n, x, ix, y, iy); }
  static int swap(int64_t n, T* x, int64_t ix, T* y, int64_t iy) { return plainbits_zswap(n, x, ix, y, iy); }
  static int scal(int64_t n, T a, T* x, int64_t ix) { return plainbits_zscal(n, &a, x, ix); }
  static int scal_real(int64_t n, double a, T* x, int64_t ix) { return plainbits_zdscal(n, a, x, ix); }
  static int axpy(int64_t n, T a, const T* x, int64_t ix, T* y, int64_t iy) {
    return plainbits_zaxpy(n, &a, x, ix, y, iy);
  }
  static int dotu(int64_t n, const T* x, int64_t ix, const T* y, int64_t iy, T* r) {
    return plainbits_zdotu(n, x, ix, y, iy, r);
  }
  static int dotc(int64_t n, const T* x, int64_t ix, const T* y, int64_t iy, T* r) {
    return plainbits_zdotc(n, x, ix, y, iy, r);
  }
  static int nrm2(int64_t n, const T* x, int64_t ix, double* r) { return plainbits_dznrm2(n, x, ix, r); }
  static int asum(int64_t n, const T* x, int64_t ix, double* r) { return plainbits_dzasum(n, x, ix, r); }
  static int iamax(int64_t n, const T* x, int64_t ix, int64_t* r) { return plainbits_izamax(n, x, ix, r); }
  static int rot(int64_t n, T* x, int64_t ix, T* y, int64_t iy, double c, double s) {
    return plainbits_zdrot(n, x, ix, y, iy, c, s);
  }
};

// Sizes on both sides of 4 and 8, and one past 16 and 32, so that a loop working in blocks of
// those widths is run with no block, with whole blocks, and with a remainder of one or more
// elements.
const std::int64_t sizes[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 17, 33};
const std::int64_t increments[] = {1, 2, -1, -3, 0};

template <class T>
class Level1 : public ::testing::Test {};
using ElementTypes = ::testing::Types<float, double, Cx<float>, Cx<double>>;
// Names the typed tests by BLAS prefix, as in Level1/z, in place of a number. The index that gtest
// passes is unused.
struct ElementNames {
  template <class T>
  static std::string GetName(int) {
    return Api<T>::prefix;
  }
};
TYPED_TEST_SUITE(Level1, ElementTypes, ElementNames);

// Every size and pair of increments, random data with special values.
template <class F>
void for_every_form(F f) {
  // The seed is fixed and the generator local, so each test that comes through here starts from
  // the same sequence and a failure repeats. The callback draws from it by reference, giving new
  // data to each of the 11 * 5 * 5 = 275 forms. An ASSERT inside the callback leaves only the
  // callback: the remaining forms still run.
  std::mt19937_64 random(2027);
  for (const std::int64_t n : sizes) {
    for (const std::int64_t incx : increments) {
      for (const std::int64_t incy : increments) f(n, incx, incy, random);
    }
  }
}

// Each routine runs on copies of x and y while the plain loop works on other copies, and then the
// vectors are compared whole. The increment 0 is the hard case throughout: the same element is
// read or written n times, so the outcome depends on the loop's order.
TYPED_TEST(Level1, CopySwapAxpyAndRotAreTheirPlainLoops) {
  using T = TypeParam;
  using R = real_t<T>;
  std::mt19937_64 alpha_random(5);
  const T alphas[] = {element<T>(1), element<T>(-1), element<T>(R(0.75)), random_element<T>(alpha_random, 0),
                      element<T>(0)};
  for_every_form([&](std::int64_t n, std::int64_t incx, std::int64_t incy, std::mt19937_64& random) {
    const auto x = random_vector<T>(n, incx, random, 6);
    const auto y = random_vector<T>(n, incy, random, 6);
    {
      // With incy = 0 the writes land on one element and the last one stays: n = 3, incx = 1 gives
      // y[0] = x[2]. With incx = 0, x[0] is spread over y.
      auto got = y, expected = y;
      auto xs = x;
      for (std::int64_t i = 0; i < n; ++i) at(expected, n, incy, i) = at(xs, n, incx, i);
      ASSERT_EQ(Api<T>::copy(n, x.data(), incx, got.data(), incy), PLAINBITS_OK);
      ASSERT_TRUE(same_elements(got, expected)) << "copy " << n << " " << incx << " " << incy;
    }
    {
      // Swapping step by step matters when one increment is 0. For n = 2, incx = 0, incy = 1, x =
      // (a) and y = (b, c): the first step leaves x = b, y[0] = a, the second x = c, y[1] = b. The
      // result is x = c, y = (a, b), which exchanging blocks of elements at once wouldn't give.
      auto gx = x, gy = y, ex = x, ey = y;
      for (std::int64_t i = 0; i < n; ++i) {
        const T kept = at(ex, n, incx, i);
        at(ex, n, incx, i) = at(ey, n, incy, i);
        at(ey, n, incy, i) = kept;
      }
      ASSERT_EQ(Api<T>::swap(n, gx.data(), incx, gy.data(), incy), PLAINBITS_OK);
      ASSERT_TRUE(same_elements(gx, ex) && same_elements(gy, ey)) << "swap " << n << " " << incx << " " << incy;
    }
    for (const T& alpha : alphas) {
      auto got = y, expected = y;
      auto xs = x;
      // An alpha of +0.0 must leave y as it is, even where x is infinite or NaN and the product
      // would be NaN. Nor may adding a zero turn a -0.0 in y into +0.0. The comparison is by bits,
      // so for complex elements both parts have to be +0.0.
      const bool zero = same(alpha, element<T>(0));
      for (std::int64_t i = 0; i < n && !zero; ++i) {
        at(expected, n, incy, i) = add(at(expected, n, incy, i), mul(alpha, at(xs, n, incx, i)));
      }
      ASSERT_EQ(Api<T>::axpy(n, alpha, x.data(), incx, got.data(), incy), PLAINBITS_OK);
      ASSERT_TRUE(same_elements(got, expected)) << "axpy " << n << " " << incx << " " << incy << " " << text(alpha);
    }
    // The pair (1, 0) has no shortcut: an infinite x makes 0 * x a NaN in the new y, and the
    // routine has to give it too. The last pair isn't a rotation at all, as 0.0625 + 9 isn't 1;
    // the loop only multiplies and adds, whatever c and s are.
    const R cs[][2] = {{R(0.6), R(0.8)}, {R(1), R(0)}, {R(-0.25), R(3)}};
    for (const auto& c : cs) {
      auto gx = x, gy = y, ex = x, ey = y;
      const T ct = element<T>(c[0]), st = element<T>(c[1]);
      for (std::int64_t i = 0; i < n; ++i) {
        // Both old values are read and t is formed before anything is written, as y's new value
        // needs the old x. With an increment of 0 the next step reads what this one wrote, so u
        // and v must be fetched anew in each step.
        const T u = at(ex, n, incx, i), v = at(ey, n, incy, i), t = add(mul(ct, u), mul(st, v));
        at(ey, n, incy, i) = sub(mul(ct, v), mul(st, u));
        at(ex, n, incx, i) = t;
      }
      ASSERT_EQ(Api<T>::rot(n, gx.data(), incx, gy.data(), incy, c[0], c[1]), PLAINBITS_OK);
      ASSERT_TRUE(same_elements(gx, ex) && same_elements(gy, ey)) << "rot " << n << " " << incx << " " << incy;
    }
  });
}

TYPED_TEST(Level1, ScalIsItsPlainLoopAndQuietForIncrementsBelowOne) {
  using T = TypeParam;
  using R = real_t<T>;
  std::mt19937_64 random(7);
  const T alphas[] = {element<T>(0), element<T>(1), element<T>(-1), element<T>(R(3)), random_element<T>(random, 0)};
  for (const std::int64_t n : sizes) {
    for (const std::int64_t incx : increments) {
      const auto x = random_vector<T>(n, incx, random, 6);
      for (const T& alpha : alphas) {
        auto got = x, expected = x;
        // Two cases return OK and leave x alone: an increment below one, and alpha equal to one.
        // The second shows for complex elements, where going through the product would turn (1,
        // inf) into a NaN real part. Alpha zero is no such case: it is multiplied through, so an
        // infinity becomes NaN and -3 becomes -0.0 rather than +0.0.
        if (incx > 0 && !same(alpha, element<T>(1))) {
          for (std::int64_t i = 0; i < n; ++i) at(expected, n, incx, i) = mul(alpha, at(expected, n, incx, i));
        }
        ASSERT_EQ(Api<T>::scal(n, alpha, got.data(), incx), PLAINBITS_OK);
        ASSERT_TRUE(same_elements(got, expected)) << "scal " << n << " " << incx << " " << text(alpha);
      }
      // Only complex elements have a scaling by a real scalar; for a real T the call wouldn't
      // compile.
      if constexpr (complex_v<T>) {
        for (const R s : {R(0), R(1), R(-2), R(0.3)}) {
          auto got = x, expected = x;
          for (std::int64_t i = 0; i < n && incx > 0 && s != 1; ++i) {
            T& e = at(expected, n, incx, i);
            // Each part is multiplied alone, without the cross terms of a complex product. Scaling
            // (1, inf) by 0 gives (0, NaN) here, where the product with (0, 0) would make both
            // parts NaN, so the routine can't be written as the complex scal with a zero imaginary
            // part.
            e = {s * e.re, s * e.im};
          }
          ASSERT_EQ(Api<T>::scal_real(n, s, got.data(), incx), PLAINBITS_OK);
          ASSERT_TRUE(same_elements(got, expected)) << "real scal " << n << " " << incx << " " << s;
        }
      }
    }
  }
}

TYPED_TEST(Level1, DotsAreOneChainFromPlusZero) {
  using T = TypeParam;
  for_every_form([&](std::int64_t n, std::int64_t incx, std::int64_t incy, std::mt19937_64& random) {
    // Two rounds, since special values hide rounding: once a sum is NaN, any NaN matches and the
    // order of the additions no longer shows. The round with every = 0 has finite data alone and
    // catches a changed order; the round with 5 catches wrong handling of infinities, NaN and
    // signed zeros.
    for (const int every : {0, 5}) {
      auto x = random_vector<T>(n, incx, random, every), y = random_vector<T>(n, incy, random, every);
      for (const bool conjugate : {false, true}) {
        if (conjugate && !complex_v<T>) continue;
        // The chain starts at +0.0, not at the first product. If each product is -0.0, the sum is
        // still +0.0, because +0.0 + -0.0 is +0.0; starting from the first product would give
        // -0.0. It is also the result for n = 0.
        T expected = element<T>(0);
        for (std::int64_t i = 0; i < n; ++i) {
          const T a = at(x, n, incx, i);
          expected = add(expected, mul(conjugate ? conj(a) : a, at(y, n, incy, i)));
        }
        // Set to a random value first, so that a routine which returns OK without storing its
        // result doesn't pass by chance.
        T got = random_element<T>(random, 0);
        if constexpr (complex_v<T>) {
          // The choice between dotc and dotu sits inside if constexpr because the real types have
          // no dotc to name.
          ASSERT_EQ((conjugate ? Api<T>::dotc : Api<T>::dotu)(n, x.data(), incx, y.data(), incy, &got), PLAINBITS_OK);
        } else {
          ASSERT_EQ(Api<T>::dotu(n, x.data(), incx, y.data(), incy, &got), PLAINBITS_OK);
        }
        ASSERT_TRUE(same(got, expected)) << n << " " << incx << " " << incy << ": " << text(got) << ", expected "
                                         << text(expected);
      }
    }
  });
}

TEST(Level1Dots, SdsdotAndDsdotSumExactProductsInDouble) {
  for_every_form([&](std::int64_t n, std::int64_t incx, std::int64_t incy, std::mt19937_64& random) {
    auto x = random_vector<float>(n, incx, random, 5), y = random_vector<float>(n, incy, random, 5);
    const float sb = random_real<float>(random, 0);
    // sb is the first term of the chain, not added at the end: the sums round differently in the
    // two orders. The second sum is that of dsdot, which has no sb and starts from zero.
    double sum = sb, plain = 0;
    for (std::int64_t i = 0; i < n; ++i) {
      // Widening before the product makes it exact: two 24-bit significands give at most 48 bits,
      // and a double holds 53. So the only roundings are those of the additions, and for sdsdot
      // the one to float at the end.
      const double p = static_cast<double>(at(x, n, incx, i)) * static_cast<double>(at(y, n, incy, i));
      sum = sum + p;
      plain = plain + p;
    }
    float got = 0;
    double got_double = 0;
    ASSERT_EQ(plainbits_sdsdot(n, sb, x.data(), incx, y.data(), incy, &got), PLAINBITS_OK);
    ASSERT_EQ(plainbits_dsdot(n, x.data(), incx, y.data(), incy, &got_double), PLAINBITS_OK);
    // The sum is narrowed to float once, after the loop. Narrowing it at each step would round n
    // times and give other bits.
    ASSERT_TRUE(same(got, static_cast<float>(sum)) && same(got_double, plain)) << n << " " << incx << " " << incy;
  });
}

// x and y the same array: each element's new value from its old one alone,
// as the plain loop gives it (rot writes y's value, then x's).
TYPED_TEST(Level1, TheSameArrayAsXAndY) {
  using T = TypeParam;
  using R = real_t<T>;
  // Passing one array as both x and y is allowed and has a defined result. The two sizes are a
  // short one and one long enough for several blocks of a vector loop, with one element over.
  std::mt19937_64 random(11);
  for (const std::int64_t n : {5, 33}) {
    const auto v = random_vector<T>(n, 1, random, 0);
    const T alpha = random_element<T>(random, 0);
    auto got = v, expected = v;
    for (T& e : expected) e = add(e, mul(alpha, e));
    // The loop above also changed the two elements past the n in use; they are put back here,
    // since the routine must not touch them.
    for (std::size_t i = static_cast<std::size_t>(n); i < v.size(); ++i) expected[i] = v[i];
    ASSERT_EQ(Api<T>::axpy(n, alpha, got.data(), 1, got.data(), 1), PLAINBITS_OK);
    ASSERT_TRUE(same_elements(got, expected)) << "axpy";
    got = v;
    expected = v;
    const R c = R(0.6), s = R(0.8);
    for (std::int64_t i = 0; i < n; ++i) {
      T& e = expected[static_cast<std::size_t>(i)];
      // Both new values come from the same old e: for e = 5, y's would be about 3 - 4 = -1 and x's
      // about 3 + 4 = 7. They go to one place, x's last, so the expected element is the sum alone.
      e = add(mul(element<T>(c), e), mul(element<T>(s), e));
    }
    ASSERT_EQ(Api<T>::rot(n, got.data(), 1, got.data(), 1, c, s), PLAINBITS_OK);
    ASSERT_TRUE(same_elements(got, expected)) << "rot";
    got = v;
    // Swapping an array with itself and copying it onto itself must change nothing, so the two run
    // in a row and one comparison serves both.
    ASSERT_EQ(Api<T>::swap(n, got.data(), 1, got.data(), 1), PLAINBITS_OK);
    ASSERT_EQ(Api<T>::copy(n, got.data(), 1, got.data(), 1), PLAINBITS_OK);
    ASSERT_TRUE(same_elements(got, v)) << "swap, copy";
    // y one element past x: the loop's order, element after element
    got = v;
    expected = v;
    // Each write is the next read, so the first element runs through the array: (a, b, c, d)
    // becomes (a, a, a, a). A memmove, or a loop that loads a block before storing it, would give
    // (a, a, b, c). Only n - 1 elements are copied, which keeps the last write at index n - 1.
    for (std::int64_t i = 0; i + 1 < n; ++i)
      expected[static_cast<std::size_t>(i + 1)] = expected[static_cast<std::size_t>(i)];
    ASSERT_EQ(Api<T>::copy(n - 1, got.data(), 1, got.data() + 1, 1), PLAINBITS_OK);
    ASSERT_TRUE(same_elements(got, expected)) << "overlapping copy";
  }
}

TYPED_TEST(Level1, ResultsOfNoElements) {
  using T = TypeParam;
  using R = real_t<T>;
  // The results are set to 7 before the calls, a value that no right answer here has, so a call
  // that stores nothing is noticed.
  R r = 7;
  int64_t index = 7;
  // With n = 0 the null vector is accepted: no element is to be read, and the result is still
  // written. The same holds for iamax and dotu below.
  ASSERT_EQ(Api<T>::nrm2(0, nullptr, 1, &r), PLAINBITS_OK);
  EXPECT_TRUE(same(r, R(0)));
  r = 7;
  T one[1] = {element<T>(1)};
  // One element is there, but the increment is 0, and asum counts that as no elements: the sum is
  // 0, not 1.
  ASSERT_EQ(Api<T>::asum(1, one, 0, &r), PLAINBITS_OK);
  EXPECT_TRUE(same(r, R(0)));
  ASSERT_EQ(Api<T>::iamax(0, nullptr, 1, &index), PLAINBITS_OK);
  EXPECT_EQ(index, -1);
  index = 7;
  // The C API's index is zero-based, so -1 stands for no element. An increment below one gives
  // that answer although n is 1; the same element with increment 1 gives index 0.
  ASSERT_EQ(Api<T>::iamax(1, one, -1, &index), PLAINBITS_OK);
  EXPECT_EQ(index, -1);
  ASSERT_EQ(Api<T>::iamax(1, one, 1, &index), PLAINBITS_OK);
  EXPECT_EQ(index, 0);
  T d = element<T>(5);
  ASSERT_EQ(Api<T>::dotu(0, nullptr, 1, nullptr, 1, &d), PLAINBITS_OK);
  EXPECT_TRUE(same(d, element<T>(0)));
}

// Every refusal: its status, and nothing written.
TEST(Level1Refusals, WriteNothing) {
  // The cases share these arrays and results through captures by reference, and the check after
  // each call looks at values in them. The increment `huge` is about 2^62: four elements that far
  // apart would need the offset 3 * huge, past the largest int64_t. INT64_MIN, used for swap, is
  // refused as well; its absolute value has no int64_t.
  float x[4] = {1, 2, 3, 4}, y[4] = {5, 6, 7, 8}, r = 9, param[5] = {-1, 1, 2, 3, 4};
  double dx[4] = {1, 2, 3, 4}, dr = 9;
  plainbits_complex_float cx[2] = {{1, 2}, {3, 4}}, alpha = {2, 0}, cr = {9, 9};
  int64_t index = 9;
  const int64_t huge = INT64_MAX / 2;
  // The name goes into the failure message; the call is stored and runs only in the loop below.
  // The lambdas hold references to this test's locals, so the table must not outlive the test.
  struct Case {
    const char* name;
    int status;
    std::function<int()> call;
  };
  const Case cases[] = {
      {"copy negative n", PLAINBITS_ERR_DIMENSION, [&] { return plainbits_scopy(-1, x, 1, y, 1); }},
      {"copy null y", PLAINBITS_ERR_NULL_POINTER, [&] { return plainbits_scopy(2, x, 1, nullptr, 1); }},
      {"copy overflowing increment", PLAINBITS_ERR_OVERFLOW, [&] { return plainbits_scopy(4, x, 1, y, huge); }},
      {"swap INT64_MIN increment", PLAINBITS_ERR_OVERFLOW, [&] { return plainbits_sswap(2, x, INT64_MIN, y, 1); }},
      {"scal null x", PLAINBITS_ERR_NULL_POINTER, [&] { return plainbits_dscal(1, 2, nullptr, 1); }},
      {"cscal null alpha", PLAINBITS_ERR_NULL_POINTER, [&] { return plainbits_cscal(2, nullptr, cx, 1); }},
      {"csscal negative n", PLAINBITS_ERR_DIMENSION, [&] { return plainbits_csscal(-2, 2, cx, 1); }},
      {"axpy null x", PLAINBITS_ERR_NULL_POINTER, [&] { return plainbits_saxpy(2, 2, nullptr, 1, y, 1); }},
      {"caxpy null alpha", PLAINBITS_ERR_NULL_POINTER, [&] { return plainbits_caxpy(2, nullptr, cx, 1, cx, 1); }},
      {"dot null result", PLAINBITS_ERR_NULL_POINTER, [&] { return plainbits_sdot(2, x, 1, y, 1, nullptr); }},
      {"cdotc overflow", PLAINBITS_ERR_OVERFLOW, [&] { return plainbits_cdotc(4, cx, huge, cx, 1, &cr); }},
      {"sdsdot negative n", PLAINBITS_ERR_DIMENSION, [&] { return plainbits_sdsdot(-1, 1, x, 1, y, 1, &r); }},
      {"dsdot null y", PLAINBITS_ERR_NULL_POINTER, [&] { return plainbits_dsdot(1, x, 1, nullptr, 1, &dr); }},
      {"nrm2 null x", PLAINBITS_ERR_NULL_POINTER, [&] { return plainbits_dnrm2(1, nullptr, 1, &dr); }},
      {"nrm2 null result", PLAINBITS_ERR_NULL_POINTER, [&] { return plainbits_dnrm2(1, dx, 1, nullptr); }},
      {"asum negative n", PLAINBITS_ERR_DIMENSION, [&] { return plainbits_scasum(-1, cx, 1, &r); }},
      {"iamax null result", PLAINBITS_ERR_NULL_POINTER, [&] { return plainbits_isamax(2, x, 1, nullptr); }},
      {"iamax overflow", PLAINBITS_ERR_OVERFLOW, [&] { return plainbits_icamax(4, cx, huge, &index); }},
      {"cabs1 null z", PLAINBITS_ERR_NULL_POINTER, [&] { return plainbits_scabs1(nullptr, &r); }},
      {"rot null y", PLAINBITS_ERR_NULL_POINTER, [&] { return plainbits_srot(2, x, 1, nullptr, 1, 1, 0); }},
      {"rotm null param", PLAINBITS_ERR_NULL_POINTER, [&] { return plainbits_srotm(2, x, 1, y, 1, nullptr); }},
      {"rotg null s", PLAINBITS_ERR_NULL_POINTER, [&] { return plainbits_srotg(x, y, &r, nullptr); }},
      {"crotg null b", PLAINBITS_ERR_NULL_POINTER, [&] { return plainbits_crotg(cx, nullptr, &r, &cr); }},
      {"rotmg null d2", PLAINBITS_ERR_NULL_POINTER, [&] { return plainbits_srotmg(x, nullptr, y, 1, param); }},
      // d1 negative after the rotation (the reference's rescaling of d1 never ends)
      {"rotmg endless d1", PLAINBITS_ERR_OVERFLOW,
       [&] {
         // This case has its own inputs, so it checks them itself and returns -1 in place of the
         // status if one has changed. The values are chosen for underflow: d2 * y1 * y1 is
         // -1e-400, below what a double can hold, so it becomes a negative zero and a test for
         // less than zero doesn't see it.
         double d1 = 1, d2 = -1, x1 = 1e-300, p[5] = {7, 7, 7, 7, 7};
         const int status = plainbits_drotmg(&d1, &d2, &x1, 1e-200, p);
         return status == PLAINBITS_ERR_OVERFLOW && d1 == 1 && d2 == -1 && x1 == 1e-300 && p[0] == 7 ? status : -1;
       }},
      {"rotmg endless d2", PLAINBITS_ERR_OVERFLOW,
       [&] {
         // An infinity stays infinite however often it is divided by a finite factor, so a loop
         // that rescales until the value is in range would have no end.
         float d1 = 1, d2 = std::numeric_limits<float>::infinity(), x1 = 1, p[5] = {7, 7, 7, 7, 7};
         const int status = plainbits_srotmg(&d1, &d2, &x1, 1, p);
         return status == PLAINBITS_ERR_OVERFLOW && d1 == 1 && x1 == 1 && p[0] == 7 ? status : -1;
       }},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.call(), c.status) << c.name;
    // Checked after each call, not once at the end, so that the first name reported is the one
    // that wrote. The values stay changed after that, so the cases after it fail here too.
    EXPECT_TRUE(x[0] == 1 && x[3] == 4 && y[0] == 5 && y[3] == 8 && r == 9 && dx[0] == 1 && dr == 9 && cx[0].re == 1 &&
                cx[1].im == 4 && cr.re == 9 && index == 9 && param[1] == 1 && alpha.re == 2)
        << c.name << " wrote";
  }
}

// The reference BLAS against the BLAS names, bit for bit. Each case runs a
// routine on copies of the same data through both.
template <class F>
F face(const char* name) {
  // Looks through the process's global scope in load order and takes the first definition, which
  // is what an ordinary caller of the BLAS name would be bound to. Gives null if there is none. F
  // has to match the routine's real signature; the cast checks nothing.
  return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}
// Fills the pair that the tests below index as 0 for plainbits and 1 for the reference. EXPECT is
// used because ASSERT needs a function returning void; callers wrap the result in ASSERT_TRUE so
// that they stop before calling through a null pointer. Where calls are joined by &&, the first
// missing name ends the lookup.
template <class F>
bool both(const std::string& name, F& ours, F& theirs) {
  ours = face<F>(name.c_str());
  theirs = reference_routine<F>(name.c_str());
  EXPECT_NE(ours, nullptr) << name;
  EXPECT_NE(theirs, nullptr) << name;
  return ours != nullptr && theirs != nullptr;
}

class Oracle : public ::testing::Test {
 protected:
  // Decides whether a comparison means anything before a test body runs. An absent reference skips
  // the test, while names that resolve to another library fail it: otherwise the reference could
  // be compared with itself, or with a third BLAS, and agree without plainbits being called.
  void SetUp() override {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers' runtime refuses a library loaded with RTLD_DEEPBIND, as the reference is";
#endif
    if (reference_blas() == nullptr) GTEST_SKIP() << "no reference BLAS at " << PLAINBITS_REFERENCE_BLAS;
    // the names looked up are plainbits' BLAS object's
    Dl_info info{};
    ASSERT_NE(dladdr(face<void*>("dnrm2_"), &info), 0);
    // realpath resolves links, so two different paths to one file compare equal. It allocates both
    // strings, and they are freed before the last ASSERT, which returns from SetUp when it fails.
    char* const found = realpath(info.dli_fname, nullptr);
    char* const built = realpath(PLAINBITS_BLAS_OBJECT, nullptr);
    const bool same = found != nullptr && built != nullptr && std::strcmp(found, built) == 0;
    std::free(found);
    std::free(built);
    ASSERT_TRUE(same) << info.dli_fname;
  }
};
// Takes over SetUp from Oracle, so the typed tests skip or fail on the same conditions as the
// untyped ones.
template <class T>
class OracleOf : public Oracle {};
TYPED_TEST_SUITE(OracleOf, ElementTypes, ElementNames);

// A size of -1 is included here because a Fortran BLAS name has no status to return; what it does
// with a negative count is compared with the reference instead.
const int oracle_sizes[] = {-1, 0, 1, 2, 3, 5, 6, 7, 13, 32};
const int oracle_increments[] = {1, 2, -1, -2, 0};

TYPED_TEST(OracleOf, EveryRoutineOfVectors) {
  using T = TypeParam;
  using R = real_t<T>;
  const std::string p = Api<T>::prefix, rp = Api<T>::real_prefix;
  using Copy = void (*)(const int*, const T*, const int*, T*, const int*);
  using Swap = void (*)(const int*, T*, const int*, T*, const int*);
  using Scal = void (*)(const int*, const T*, T*, const int*);
  using RealScal = void (*)(const int*, const R*, T*, const int*);
  using Axpy = void (*)(const int*, const T*, const T*, const int*, T*, const int*);
  // a COMPLEX function's value comes back as C's complex does, in the
  // registers of a struct of its two parts
  using Dot = T (*)(const int*, const T*, const int*, const T*, const int*);
  using Norm = R (*)(const int*, const T*, const int*);
  using Index = int (*)(const int*, const T*, const int*);
  using Rot = void (*)(const int*, T*, const int*, T*, const int*, const R*, const R*);
  Copy copy[2];
  Swap swap[2];
  Scal scal[2];
  RealScal real_scal[2] = {nullptr, nullptr};
  Axpy axpy[2];
  Dot dotu[2], dotc[2] = {nullptr, nullptr};
  Norm nrm2[2], asum[2];
  Index iamax[2];
  Rot rot[2];
  ASSERT_TRUE(both(p + "copy_", copy[0], copy[1]) && both(p + "swap_", swap[0], swap[1]) &&
              both(p + "scal_", scal[0], scal[1]) && both(p + "axpy_", axpy[0], axpy[1]) &&
              both(complex_v<T> ? p + "dotu_" : p + "dot_", dotu[0], dotu[1]) && both(rp + "nrm2_", nrm2[0], nrm2[1]) &&
              both(rp + "asum_", asum[0], asum[1]) && both("i" + p + "amax_", iamax[0], iamax[1]) &&
              both(Api<T>::rot_name, rot[0], rot[1]));
  if constexpr (complex_v<T>) {
    // The scaling by a real scalar is csscal for complex float and zdscal for complex double. The
    // first letter of the norm's prefix, sc or dz, tells which one belongs to T.
    ASSERT_TRUE(
        both(p + "dotc_", dotc[0], dotc[1]) &&
        both(rp.substr(0, 1) == "s" ? std::string("csscal_") : std::string("zdscal_"), real_scal[0], real_scal[1]));
  }
  std::mt19937_64 random(3);
  const T alphas[] = {element<T>(0), element<T>(1), element<T>(-1), element<T>(2), random_element<T>(random, 0)};
  for (const int n : oracle_sizes) {
    for (const int incx : oracle_increments) {
      for (const int incy : oracle_increments) {
        // Only the test's vectors use the clamped count; the routines get n itself, so a negative
        // one reaches them along with vectors that hold just the two guard elements.
        const std::int64_t m = n > 0 ? n : 0;
        for (const int every : {0, 4}) {
          const auto x = random_vector<T>(m, incx, random, every), y = random_vector<T>(m, incy, random, every);
          // Both runs on copies; the outcome compared array by array.
          const auto check = [&](const char* what, auto run) {
            // Each run has fresh copies, so nothing carries over from one routine to the next.
            // Both vectors are compared, also where a routine should only read one: an axpy that
            // changed x would fail here.
            std::vector<T> x0 = x, y0 = y, x1 = x, y1 = y;
            run(0, x0.data(), y0.data());
            run(1, x1.data(), y1.data());
            ASSERT_TRUE(same_elements(x0, x1)) << what << " x, n " << n << ", incs " << incx << " " << incy;
            ASSERT_TRUE(same_elements(y0, y1)) << what << " y, n " << n << ", incs " << incx << " " << incy;
          };
          check("copy", [&](int k, T* a, T* b) { copy[k](&n, a, &incx, b, &incy); });
          check("swap", [&](int k, T* a, T* b) { swap[k](&n, a, &incx, b, &incy); });
          for (const T& alpha : alphas) {
            check("scal", [&](int k, T* a, T*) { scal[k](&n, &alpha, a, &incx); });
            check("axpy", [&](int k, T* a, T* b) { axpy[k](&n, &alpha, a, &incx, b, &incy); });
            if constexpr (complex_v<T>) {
              check("real scal", [&](int k, T* a, T*) { real_scal[k](&n, &alpha.re, a, &incx); });
            }
          }
          const R rotations[][2] = {{R(0.6), R(0.8)}, {R(1), R(0)}, {R(-2), R(0.5)}};
          for (const auto& cs : rotations) {
            check("rot", [&](int k, T* a, T* b) { rot[k](&n, a, &incx, b, &incy, &cs[0], &cs[1]); });
          }
          // Filled inside check, so the functions that return a value are also tested for leaving
          // x and y alone. Real results are stored as elements, so that one loop compares the four
          // of them; for a real T there is no dotc and both sides hold zero. The index of iamax is
          // kept apart, as an int.
          T values[2][6];
          int indices[2];
          check("functions", [&](int k, T* a, T* b) {
            values[k][0] = dotu[k](&n, a, &incx, b, &incy);
            values[k][1] = dotc[k] != nullptr ? dotc[k](&n, a, &incx, b, &incy) : T{};
            values[k][2] = element<T>(nrm2[k](&n, a, &incx));
            values[k][3] = element<T>(asum[k](&n, a, &incx));
            indices[k] = iamax[k](&n, a, &incx);
          });
          for (int v = 0; v < 4; ++v) {
            ASSERT_TRUE(same(values[0][v], values[1][v]))
                << "function " << v << ", n " << n << ", incs " << incx << " " << incy << ": " << text(values[0][v])
                << ", the reference " << text(values[1][v]);
          }
          ASSERT_EQ(indices[0], indices[1]) << "iamax, n " << n << ", inc " << incx;
        }
      }
    }
  }
}

// nrm2's three sums: parts tiny (below tsml), huge (above tbig), subnormal,
// in the middle, infinite and NaN, alone and together, in every order.
TYPED_TEST(OracleOf, Nrm2OnEveryScale) {
  using T = TypeParam;
  using R = real_t<T>;
  using L = std::numeric_limits<R>;
  using Norm = R (*)(const int*, const T*, const int*);
  Norm nrm2[2];
  ASSERT_TRUE(both(std::string(Api<T>::real_prefix) + "nrm2_", nrm2[0], nrm2[1]));
  // The factor drawn below, from 1/8 to 8, moves these values across the borders of their range:
  // three times the smallest normal number, divided by 8, is subnormal, and the largest finite
  // value doubled is infinite. So one entry can reach more than one branch.
  const R kinds[] = {L::min() * R(3), L::denorm_min(), R(1e-25), L::max() / R(4), R(1e20),  L::max(), R(1), R(0.75),
                     L::infinity(),   L::quiet_NaN(),  R(0),     -R(1e-30),       -L::max()};
  std::mt19937_64 random(13);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kinds) - 1);
  for (int trial = 0; trial < 3000; ++trial) {
    // Lengths 1 to 7 in turn, so that a part at an extreme scale is met alone as well as mixed
    // with others.
    const int n = 1 + trial % 7;
    std::vector<T> x(static_cast<std::size_t>(n));
    for (T& e : x) {
      const R scale = std::ldexp(R(1), std::uniform_int_distribution<int>(-3, 3)(random));
      if constexpr (complex_v<T>) {
        e = {kinds[pick(random)] * scale, kinds[pick(random)] * scale};
      } else {
        e = kinds[pick(random)] * scale;
      }
    }
    for (const int inc : {1, -1}) {
      const R ours = nrm2[0](&n, x.data(), &inc), theirs = nrm2[1](&n, x.data(), &inc);
      ASSERT_TRUE(same(ours, theirs)) << "trial " << trial << ": " << text(ours) << ", the reference " << text(theirs);
    }
  }
}

// i?amax: ties (the first is taken), NaN first, NaN later, infinities.
TYPED_TEST(OracleOf, IamaxOnTiesAndNaN) {
  using T = TypeParam;
  using R = real_t<T>;
  using Index = int (*)(const int*, const T*, const int*);
  Index iamax[2];
  ASSERT_TRUE(both("i" + std::string(Api<T>::prefix) + "amax_", iamax[0], iamax[1]));
  // So few magnitudes make ties frequent. A complex element is ranked by |re| + |im|, so different
  // elements can tie as well: (1, 2) and (-2, 1) both count 3.
  const R values[] = {R(1), -R(1), R(2), std::numeric_limits<R>::quiet_NaN(), std::numeric_limits<R>::infinity(),
                      R(0), -R(2)};
  std::mt19937_64 random(17);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(values) - 1);
  for (int trial = 0; trial < 2000; ++trial) {
    const int n = 1 + trial % 6;
    std::vector<T> x(static_cast<std::size_t>(n));
    for (T& e : x) {
      if constexpr (complex_v<T>) {
        e = {values[pick(random)], values[pick(random)]};
      } else {
        e = values[pick(random)];
      }
    }
    const int inc = 1;
    // Both give Fortran's index, which counts from one, unlike the C API's. It is compared as it
    // stands, without a conversion that could hide an offset.
    ASSERT_EQ(iamax[0](&n, x.data(), &inc), iamax[1](&n, x.data(), &inc)) << "trial " << trial;
  }
}

// rotg on the edge cases: zeros, either larger, equal magnitudes, signs,
// the scaled ranges, infinities and NaN.
TYPED_TEST(OracleOf, RotgOnEdgeCases) {
  using T = TypeParam;
  using R = real_t<T>;
  using L = std::numeric_limits<R>;
  using Rotg = void (*)(T*, T*, R*, T*);
  Rotg rotg[2];
  ASSERT_TRUE(both(std::string(Api<T>::prefix) + "rotg_", rotg[0], rotg[1]));
  const R values[] = {R(0),
                      -R(0),
                      R(1),
                      -R(1),
                      R(3),
                      R(-4),
                      L::min(),
                      L::denorm_min(),
                      L::max(),
                      -L::max(),
                      R(1e-20),
                      R(1e18),
                      std::sqrt(L::min()),
                      L::infinity(),
                      -L::infinity(),
                      L::quiet_NaN(),
                      R(0.5),
                      R(7e-30)};
  std::mt19937_64 random(19);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(values) - 1);
  // For real elements the 18 values make 324 pairs, and each turns up about 60 times in the 20000
  // trials. For complex ones there are 18^4 = 104976 combinations, so those trials are a sample.
  for (int trial = 0; trial < 20000; ++trial) {
    T a, b;
    if constexpr (complex_v<T>) {
      a = {values[pick(random)], values[pick(random)]};
      b = {values[pick(random)], values[pick(random)]};
    } else {
      a = values[pick(random)];
      b = values[pick(random)];
    }
    // rotg overwrites its arguments: a becomes r, and for real types b becomes z. So each run has
    // its own pair, and the originals are kept for the message.
    T a0 = a, b0 = b, s0{}, a1 = a, b1 = b, s1{};
    R c0 = 0, c1 = 0;
    rotg[0](&a0, &b0, &c0, &s0);
    rotg[1](&a1, &b1, &c1, &s1);
    ASSERT_TRUE(same(a0, a1) && same(b0, b1) && same(c0, c1) && same(s0, s1))
        << "rotg(" << text(a) << ", " << text(b) << "): r " << text(a0) << " " << text(a1) << ", z " << text(b0) << " "
        << text(b1) << ", c " << text(c0) << " " << text(c1) << ", s " << text(s0) << " " << text(s1);
  }
}

// rotmg on its branches: d1 negative, p2 zero, either q larger, u at or
// below zero, the rescalings up and down, and rotm with every flag.
int c_rotmg(float* d1, float* d2, float* x1, float y1, float* p) { return plainbits_srotmg(d1, d2, x1, y1, p); }
// The two overloads let the template below call the C function for its R by one name. y1 goes by
// value here, but by address through the Fortran name.
int c_rotmg(double* d1, double* d2, double* x1, double y1, double* p) { return plainbits_drotmg(d1, d2, x1, y1, p); }

template <class R>
void check_rotmg_and_rotm(const char* rotmg_name, const char* rotm_name) {
  using Rotmg = void (*)(R*, R*, R*, const R*, R*);
  using Rotm = void (*)(const int*, R*, const int*, R*, const int*, const R*);
  Rotmg rotmg[2];
  Rotm rotm[2];
  ASSERT_TRUE(both(rotmg_name, rotmg[0], rotmg[1]) && both(rotm_name, rotm[0], rotm[1]));
  const R values[] = {R(0),   -R(0),  R(1),  -R(1),    R(2),    R(0.5),  R(3e-5), R(1e-9),
                      R(5e4), R(2e8), R(-3), R(1e-15), R(7e12), R(4096), R(1.5),  std::numeric_limits<R>::quiet_NaN()};
  std::mt19937_64 random(23);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(values) - 1);
  for (int trial = 0; trial < 20000; ++trial) {
    const R d1 = values[pick(random)], d2 = values[pick(random)], x1 = values[pick(random)], y1 = values[pick(random)];
    // One array holds what rotmg changes: d1, d2 and x1 in 0 to 2, the five parameters in 3 to 7.
    // The parameters start as 9 because rotmg stores only those its flag calls for; comparing the
    // eight elements thus also shows that both leave the same ones unwritten.
    R in[2][8] = {{d1, d2, x1, 9, 9, 9, 9, 9}, {d1, d2, x1, 9, 9, 9, 9, 9}};
    // skipped where plainbits refuses: the reference would never return
    R probe[8] = {d1, d2, x1, 9, 9, 9, 9, 9};
    // The probe runs on a copy, since a successful call changes its arguments and the two runs
    // compared below must start from the original values.
    if (c_rotmg(&probe[0], &probe[1], &probe[2], y1, &probe[3]) != PLAINBITS_OK) continue;
    for (int k = 0; k < 2; ++k) rotmg[k](&in[k][0], &in[k][1], &in[k][2], &y1, &in[k][3]);
    for (int e = 0; e < 8; ++e) {
      ASSERT_TRUE(same(in[0][e], in[1][e]))
          << "rotmg(" << text(d1) << ", " << text(d2) << ", " << text(x1) << ", " << text(y1) << "): element " << e
          << ": " << text(in[0][e]) << ", the reference " << text(in[1][e]);
    }
    // rotm with the parameters made (flags -2, -1, 0, 1)
    const int n = 5;
    // Five elements at increment -2 span 4 * 2 + 1 = 9, so 12 are enough for both increments. Both
    // routines get the same parameters, those of plainbits' rotmg, which the loop above has just
    // found equal to the reference's; a difference here is therefore rotm's own.
    for (const int inc : {1, -2}) {
      std::vector<R> x(12), y(12);
      for (std::size_t i = 0; i < x.size(); ++i) {
        x[i] = values[pick(random)];
        y[i] = values[pick(random)];
      }
      std::vector<R> x0 = x, y0 = y;
      rotm[0](&n, x0.data(), &inc, y0.data(), &inc, &in[0][3]);
      rotm[1](&n, x.data(), &inc, y.data(), &inc, &in[0][3]);
      ASSERT_TRUE(same_elements(x0, x) && same_elements(y0, y)) << "rotm, flag " << text(in[0][3]);
    }
  }
}
// A fatal failure in the first call returns from the helper only, so the double routines are still
// tested when the float ones differ.
TEST_F(Oracle, RotmgAndRotmOnTheirBranches) {
  check_rotmg_and_rotm<float>("srotmg_", "srotm_");
  check_rotmg_and_rotm<double>("drotmg_", "drotm_");
}

TEST_F(Oracle, MixedPrecisionDotsAndCabs1) {
  using Sdsdot = float (*)(const int*, const float*, const float*, const int*, const float*, const int*);
  using Dsdot = double (*)(const int*, const float*, const int*, const float*, const int*);
  using Scabs1 = float (*)(const Cx<float>*);
  using Dcabs1 = double (*)(const Cx<double>*);
  Sdsdot sdsdot[2];
  Dsdot dsdot[2];
  Scabs1 scabs1[2];
  Dcabs1 dcabs1[2];
  ASSERT_TRUE(both("sdsdot_", sdsdot[0], sdsdot[1]) && both("dsdot_", dsdot[0], dsdot[1]) &&
              both("scabs1_", scabs1[0], scabs1[1]) && both("dcabs1_", dcabs1[0], dcabs1[1]));
  std::mt19937_64 random(29);
  for (const int n : oracle_sizes) {
    for (const int incx : oracle_increments) {
      for (const int incy : oracle_increments) {
        const std::int64_t m = n > 0 ? n : 0;
        const auto x = random_vector<float>(m, incx, random, 5), y = random_vector<float>(m, incy, random, 5);
        // One in three values of sb is special, so sdsdot is also tried with an infinite or NaN
        // start, including for n <= 0, where no product follows it.
        const float sb = random_real<float>(random, 3);
        ASSERT_TRUE(same(sdsdot[0](&n, &sb, x.data(), &incx, y.data(), &incy),
                         sdsdot[1](&n, &sb, x.data(), &incx, y.data(), &incy)));
        ASSERT_TRUE(
            same(dsdot[0](&n, x.data(), &incx, y.data(), &incy), dsdot[1](&n, x.data(), &incx, y.data(), &incy)));
      }
    }
  }
  // These take one element and no count or increment, so they need no place in the loops over
  // sizes.
  for (int trial = 0; trial < 200; ++trial) {
    const auto z = random_element<Cx<float>>(random, 3);
    const auto w = random_element<Cx<double>>(random, 3);
    ASSERT_TRUE(same(scabs1[0](&z), scabs1[1](&z)) && same(dcabs1[0](&w), dcabs1[1](&w)));
  }
}

// The CBLAS names and the *sub_ wrappers against the reference's own, a
// call each with negative increments.
TEST_F(Oracle, CblasAndSubNames) {
  std::mt19937_64 random(31);
  // The vectors of 7 elements hold 6 * 2 + 1 + 2 = 15 and 6 * 3 + 1 + 2 = 21. The blocks below
  // that pass another increment, 1 or 2, stay within the 15 of x or cx: 7 elements at increment 2
  // reach index 12.
  const int n = 7, incx = -2, incy = 3;
  const auto x = random_vector<double>(n, incx, random, 0), y = random_vector<double>(n, incy, random, 0);
  const auto cx = random_vector<Cx<float>>(n, incx, random, 0), cy = random_vector<Cx<float>>(n, incy, random, 0);
  {
    using F = double (*)(int, const double*, int, const double*, int);
    F f[2];
    ASSERT_TRUE(both("cblas_ddot", f[0], f[1]));
    EXPECT_TRUE(same(f[0](n, x.data(), incx, y.data(), incy), f[1](n, x.data(), incx, y.data(), incy)));
  }
  {
    using F = void (*)(int, const void*, int, const void*, int, void*);
    F f[2];
    ASSERT_TRUE(both("cblas_cdotc_sub", f[0], f[1]));
    Cx<float> r[2];
    // The complex result comes back through the last argument, not as a return value, so this name
    // needs no agreement on how a complex is returned.
    for (int k = 0; k < 2; ++k) f[k](n, cx.data(), incx, cy.data(), incy, &r[k]);
    EXPECT_TRUE(same(r[0], r[1]));
  }
  {
    using F = std::size_t (*)(int, const void*, int);
    F f[2];
    ASSERT_TRUE(both("cblas_icamax", f[0], f[1]));
    EXPECT_EQ(f[0](n, cx.data(), 1), f[1](n, cx.data(), 1));
    // With no elements the index can't be -1, as the return type is unsigned; whatever the
    // reference gives for an empty vector is what is asked for.
    EXPECT_EQ(f[0](0, cx.data(), 1), f[1](0, cx.data(), 1));
  }
  {
    using F = double (*)(int, const double*, int);
    for (const char* name : {"cblas_dnrm2", "cblas_dasum"}) {
      F f[2];
      ASSERT_TRUE(both(name, f[0], f[1]));
      EXPECT_TRUE(same(f[0](n, x.data(), 2), f[1](n, x.data(), 2))) << name;
    }
  }
  {
    using F = void (*)(int, double*, int, double*, int, double, double);
    F f[2];
    ASSERT_TRUE(both("cblas_drot", f[0], f[1]));
    auto x0 = x, y0 = y, x1 = x, y1 = y;
    f[0](n, x0.data(), incx, y0.data(), incy, 0.6, 0.8);
    f[1](n, x1.data(), incx, y1.data(), incy, 0.6, 0.8);
    EXPECT_TRUE(same_elements(x0, x1) && same_elements(y0, y1));
  }
  {
    using F = void (*)(void*, void*, float*, void*);
    F f[2];
    ASSERT_TRUE(both("cblas_crotg", f[0], f[1]));
    // a is overwritten by r, so it is there twice, while both runs can read the one b.
    Cx<float> a[2] = {{3, -4}, {3, -4}}, b = {1e-3f, 2}, s[2];
    float c[2];
    for (int k = 0; k < 2; ++k) f[k](&a[k], &b, &c[k], &s[k]);
    EXPECT_TRUE(same(a[0], a[1]) && same(c[0], c[1]) && same(s[0], s[1]));
  }
  {
    using F = void (*)(double*, double*, double*, double, double*);
    F f[2];
    ASSERT_TRUE(both("cblas_drotmg", f[0], f[1]));
    // Laid out as in the rotmg test above: d1, d2, x1, then the five parameters. CBLAS takes y1,
    // here 1.25, by value.
    double v[2][8] = {{2, 3, 0.5, 0, 9, 9, 9, 9}, {2, 3, 0.5, 0, 9, 9, 9, 9}};
    for (int k = 0; k < 2; ++k) f[k](&v[k][0], &v[k][1], &v[k][2], 1.25, &v[k][3]);
    EXPECT_TRUE(same_elements(std::vector<double>(v[0], v[0] + 8), std::vector<double>(v[1], v[1] + 8)));
  }
  {
    using F = float (*)(int, float, const float*, int, const float*, int);
    F f[2];
    ASSERT_TRUE(both("cblas_sdsdot", f[0], f[1]));
    const auto sx = random_vector<float>(n, 1, random, 0), sy = random_vector<float>(n, 1, random, 0);
    // For the counts 0 and -1 there are no products to add, so these rounds compare what each
    // makes of the start value 0.3 alone.
    for (const int m : {n, 0, -1})
      EXPECT_TRUE(same(f[0](m, 0.3f, sx.data(), 1, sy.data(), 1), f[1](m, 0.3f, sx.data(), 1, sy.data(), 1)));
  }
  {
    using F = void (*)(const int*, const void*, const int*, const void*, const int*, void*);
    F f[2];
    ASSERT_TRUE(both("zdotcsub_", f[0], f[1]));
    const auto zx = random_vector<Cx<double>>(n, 1, random, 0), zy = random_vector<Cx<double>>(n, 1, random, 0);
    Cx<double> r[2];
    const int one = 1;
    // Called as a Fortran subroutine: the count and increments go by address, and the result is
    // stored through the last argument.
    for (int k = 0; k < 2; ++k) f[k](&n, zx.data(), &one, zy.data(), &one, &r[k]);
    EXPECT_TRUE(same(r[0], r[1]));
  }
  {
    using F = void (*)(const int*, const float*, const int*, int*);
    F f[2];
    ASSERT_TRUE(both("isamaxsub_", f[0], f[1]));
    const auto sx = random_vector<float>(n, 1, random, 0);
    int r[2];
    // The second round asks for the index of an empty vector; the result is an int stored through
    // the last argument.
    for (const int m : {n, 0}) {
      const int one = 1;
      for (int k = 0; k < 2; ++k) f[k](&m, sx.data(), &one, &r[k]);
      EXPECT_EQ(r[0], r[1]);
    }
  }
  {
    using F = void (*)(const int*, const double*, const int*, double*);
    for (const char* name : {"dnrm2sub_", "dasumsub_"}) {
      F f[2];
      ASSERT_TRUE(both(name, f[0], f[1]));
      double r[2];
      const int two = 2;
      for (int k = 0; k < 2; ++k) f[k](&n, x.data(), &two, &r[k]);
      EXPECT_TRUE(same(r[0], r[1])) << name;
    }
  }
}

}  // namespace

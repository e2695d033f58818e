// The Level 2 routines on general, symmetric and hermitian matrices against
// the plain loops of their chains, written here element by element from the
// contract, bit for bit, in s, d, c and z: both layouts, every transpose and
// uplo, band widths, packed storage, increments 1, 2, -1 and -3, padded
// leading dimensions whose padding holds NaNs (read-only operands) or
// sentinels that must stay (outputs), special values, every kind of alpha
// and beta; the refusals, which write nothing; and the Fortran names against
// Debian's reference BLAS where its loops run in the contract's order.
#include <dlfcn.h>

#include <cmath>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plainbits/plainbits.h"
#include "reference_blas.h"
#include "test_elements.h"

namespace {

// The layout, transpose and uplo codes go through the public API as plain ints, so the tests can
// loop over lists such as {Col, Row} and also pass values outside the enumerations in the refusal
// cases.
constexpr int Col = PLAINBITS_COL_MAJOR, Row = PLAINBITS_ROW_MAJOR;
constexpr int NoTrans = PLAINBITS_NO_TRANS, Trans = PLAINBITS_TRANS, ConjTrans = PLAINBITS_CONJ_TRANS;
constexpr int Upper = PLAINBITS_UPPER, Lower = PLAINBITS_LOWER;

// The test's own complex element and arithmetic, each operation rounded.
using test_elements::complex_v;
using test_elements::Cx;
using test_elements::RealOf;

// The expected bits rest on a product being rounded to the element type before the add that
// follows it. If the compiler fused the two into one multiply-add, the sum would round once
// instead of twice, and the bit comparisons further down could fail although the library had not
// changed.
float mul(float a, float b) { return a * b; }
double mul(double a, double b) { return a * b; }
template <class R>
Cx<R> mul(Cx<R> a, Cx<R> b) {
  // The four products are formed first and then combined, with no recovery step for infinities, so
  // an infinite part may end in NaN. For (1, 2) times (3, 4): rr = 3, ii = 8, ri = 4 and ir = 6,
  // which gives (-5, 10).
  const R rr = a.re * b.re, ii = a.im * b.im, ri = a.re * b.im, ir = a.im * b.re;
  return {rr - ii, ri + ir};
}
float add(float a, float b) { return a + b; }
double add(double a, double b) { return a + b; }
template <class R>
Cx<R> add(Cx<R> a, Cx<R> b) {
  return {a.re + b.re, a.im + b.im};
}
float sub(float a, float b) { return a - b; }
double sub(double a, double b) { return a - b; }
template <class R>
Cx<R> sub(Cx<R> a, Cx<R> b) {
  return {a.re - b.re, a.im - b.im};
}
// Conjugating a real element returns it unchanged. That lets the same template bodies serve the
// symmetric routines of s and d and the hermitian ones of c and z.
float conj(float a) { return a; }
double conj(double a) { return a; }
template <class R>
Cx<R> conj(Cx<R> a) {
  // Negation flips the sign of a zero imaginary part too, so conj(-1) is (-1, -0.0). Scalars that
  // may have been conjugated are therefore compared by value in equal_to and not by their bits.
  return {a.re, -a.im};
}
// A real scalar times an element, each part.
template <class R>
R scale(R s, R a) {
  return s * a;
}
template <class R>
Cx<R> scale(R s, Cx<R> a) {
  // Two products, not a complex multiply by (s, 0). The full multiply would add the terms 0·im and
  // 0·re, which become NaN when a part is infinite and can turn a -0.0 part into +0.0.
  return {s * a.re, s * a.im};
}
template <class T>
T conj_if(bool c, T a) {
  return c ? conj(a) : a;
}

template <class T>
T make(double re, double im = 0) {
  using R = typename RealOf<T>::type;
  // The real types drop the imaginary argument, so one literal serves the four element types:
  // make(0.375, -0.8125) is 0.375 in s and d. The branch has to be a compile-time one, since a
  // float or double cannot be built from two parts.
  if constexpr (complex_v<T>) {
    return T{static_cast<R>(re), static_cast<R>(im)};
  } else {
    return static_cast<T>(re);
  }
}
// A scalar's value (so -0.0 is 0, and conj(-1) is -1).
template <class T>
bool equal_to(T a, double re, double im = 0) {
  // Both parts must match, so (1, 0.5) does not count as 1. A NaN scalar matches nothing and falls
  // through to the general multiply in the functions that call this.
  if constexpr (complex_v<T>) {
    return a.re == re && a.im == im;
  } else {
    return a == re;
  }
}

// The chain's start value and term, as the contract says them.
template <class T, class S>
T start(S beta, T c) {
  // For beta = 0 the chain starts at +0.0 without looking at c, so a NaN already in y does not
  // reach the result. The tests plant such a NaN in y to hold the library to this.
  if (equal_to(beta, 0)) return T{};
  // The element is returned as it is, not multiplied by one. A complex product (1, 0)·(-0.0, -0.0)
  // has the real part -0.0 - (-0.0) = +0.0, so multiplying would lose the sign of a zero.
  if (equal_to(beta, 1)) return c;
  if constexpr (std::is_same_v<S, T>) {
    return mul(beta, c);
  } else {
    return scale(beta, c);
  }
}
template <class T, class S>
T term(T sum, S alpha, T p) {
  // Here alpha multiplies a product p that is already rounded, unlike in update_term. The two
  // shortcuts are more than speed for complex elements: (1, 0) times (inf, 2) would form 0·inf in
  // the imaginary part and give NaN, while the plain add keeps p as it is.
  if (equal_to(alpha, 1)) return add(sum, p);
  if (equal_to(alpha, -1)) return sub(sum, p);
  if constexpr (std::is_same_v<S, T>) {
    return add(sum, mul(alpha, p));
  } else {
    return add(sum, scale(alpha, p));
  }
}

// A rank update's term, x(i)·v with v the column's factor (y(j) or x(j)):
// added for alpha = 1, subtracted for -1, else x(i)·fl(alpha·v) added.
template <class T, class S>
T update_term(T sum, S alpha, T xi, T v) {
  // The products below are grouped as x(i) times the scaled factor. With a scalar that is not ±1,
  // fl(x·fl(alpha·v)) and fl(alpha·fl(x·v)) may differ in the last bit, so regrouping the general
  // case would change the expected values.
  if (equal_to(alpha, 1)) return add(sum, mul(xi, v));
  if (equal_to(alpha, -1)) return sub(sum, mul(xi, v));
  // The scalar has the element type in ger, syr and the rank-two updates, and is real with complex
  // elements in her and hpr. The second case goes to scale, so no zero imaginary part of alpha
  // enters the arithmetic.
  if constexpr (std::is_same_v<S, T>) {
    return add(sum, mul(xi, mul(alpha, v)));
  } else {
    return add(sum, mul(xi, scale(alpha, v)));
  }
}

// Bit for bit, NaN by NaN-ness.
template <class R>
bool same_real(R a, R b) {
  // memcmp tells -0.0 from +0.0, which == would not. NaNs are let through whatever their sign and
  // payload, because which NaN an operation yields depends on the operands and the instruction,
  // not on the order of the chain.
  return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof(R)) == 0;
}
template <class T>
bool same(T a, T b) {
  if constexpr (complex_v<T>) {
    return same_real(a.re, b.re) && same_real(a.im, b.im);
  } else {
    return same_real(a, b);
  }
}
template <class T>
bool identical(T a, T b) {
  // Compares raw bytes, NaN payloads included. It is meant for memory that must not have been
  // written, where same would accept one NaN in place of another.
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

template <class T>
T nan_value() {
  // Both parts are NaN for complex elements, so a stray read of padding or of a gap spoils the
  // result whichever part is used.
  const double q = std::numeric_limits<double>::quiet_NaN();
  return make<T>(q, q);
}
template <class T>
T sentinel() {
  // Both numbers are exact in float as well as in double, so the sentinel keeps its value in every
  // precision. Its parts lie far outside the [-1, 1] range of the random inputs, so an untouched
  // slot is not mistaken for an element.
  return make<T>(-777.25, 555.5);
}

// Values with full mantissas in [-1, 1], so that another order of a chain
// rounds differently.
template <class T>
struct Values {
  // The seed is fixed and a new Values starts the same sequence again, so a failure repeats from
  // run to run. Adding or removing a draw shifts the values that follow it.
  std::mt19937_64 engine{20270104};
  T next() {
    std::uniform_real_distribution<double> d(-1, 1);
    // The two draws are separate declarators, which fixes their order; as arguments of one call
    // they could be evaluated either way round. Real types draw the imaginary part too and discard
    // it, so the engine advances by the same amount for real and complex elements.
    const double re = d(engine), im = d(engine);
    return make<T>(re, im);
  }
};

// A vector of n logical elements stored `inc` apart, its gaps holding `gap`.
template <class T>
struct Vector {
  // The constructor fills the storage with the gap value first and then puts the logical elements
  // in place. With n elements it holds 1 + (n - 1)·|inc| slots: 4 elements at increment -3 take
  // 10. An empty vector still gets one slot, so the pointer handed to the library is not null and
  // a write for n = 0 would be seen.
  std::vector<T> data;
  int64_t n, inc;
  Vector(const std::vector<T>& values, int64_t increment, T gap)
      : data(values.empty() ? 1 : 1 + (values.size() - 1) * static_cast<size_t>(std::abs(increment)), gap),
        n(static_cast<int64_t>(values.size())),
        inc(increment) {
    for (int64_t i = 0; i < n; ++i) at(i) = values[static_cast<size_t>(i)];
  }
  // Follows the BLAS rule for negative increments: the caller passes the start of the array, and
  // logical element 0 lies at the far end. For n = 4 and inc = -3, element 0 is at slot 9 and
  // element 3 at slot 0.
  T& at(int64_t i) { return data[static_cast<size_t>(inc < 0 ? (n - 1 - i) * -inc : i * inc)]; }
};

// The C API, a name for every precision.
template <class T>
struct Api;

// One signature per operation, so the typed tests can call Api<T> without knowing the precision;
// the letter p is pasted into the C name. The real ger ignores its bool, which the complex version
// uses to choose gerc or geru. The complex version also passes the addresses of its by-value
// scalars, sends the symmetric names to the hermitian routines, and takes a real alpha in syr and
// spr, because her and hpr do.
#define REAL_API(T, p)                                                                                              \
  template <>                                                                                                      \
  struct Api<T> {                                                                                                  \
    static int gemv(int l, int t, int64_t m, int64_t n, T al, const T* a, int64_t lda, const T* x, int64_t ix,     \
                    T be, T* y, int64_t iy) {                                                                      \
      return plainbits_##p##gemv(l, t, m, n, al, a, lda, x, ix, be, y, iy);                                        \
    }                                                                                                              \
    static int gbmv(int l, int t, int64_t m, int64_t n, int64_t kl, int64_t ku, T al, const T* a, int64_t lda,     \
                    const T* x, int64_t ix, T be, T* y, int64_t iy) {                                              \
      return plainbits_##p##gbmv(l, t, m, n, kl, ku, al, a, lda, x, ix, be, y, iy);                                \
    }                                                                                                              \
    static int ger(bool, int l, int64_t m, int64_t n, T al, const T* x, int64_t ix, const T* y, int64_t iy, T* a,  \
                   int64_t lda) {                                                                                  \
      return plainbits_##p##ger(l, m, n, al, x, ix, y, iy, a, lda);                                                \
    }                                                                                                              \
    static int symv(int l, int u, int64_t n, T al, const T* a, int64_t lda, const T* x, int64_t ix, T be, T* y,    \
                    int64_t iy) {                                                                                  \
      return plainbits_##p##symv(l, u, n, al, a, lda, x, ix, be, y, iy);                                           \
    }                                                                                                              \
    static int sbmv(int l, int u, int64_t n, int64_t k, T al, const T* a, int64_t lda, const T* x, int64_t ix,     \
                    T be, T* y, int64_t iy) {                                                                      \
      return plainbits_##p##sbmv(l, u, n, k, al, a, lda, x, ix, be, y, iy);                                        \
    }                                                                                                              \
    static int spmv(int l, int u, int64_t n, T al, const T* a, const T* x, int64_t ix, T be, T* y, int64_t iy) {   \
      return plainbits_##p##spmv(l, u, n, al, a, x, ix, be, y, iy);                                                \
    }                                                                                                              \
    static int syr(int l, int u, int64_t n, T al, const T* x, int64_t ix, T* a, int64_t lda) {                     \
      return plainbits_##p##syr(l, u, n, al, x, ix, a, lda);                                                       \
    }                                                                                                              \
    static int spr(int l, int u, int64_t n, T al, const T* x, int64_t ix, T* a) {                                  \
      return plainbits_##p##spr(l, u, n, al, x, ix, a);                                                            \
    }                                                                                                              \
    static int syr2(int l, int u, int64_t n, T al, const T* x, int64_t ix, const T* y, int64_t iy, T* a,           \
                    int64_t lda) {                                                                                 \
      return plainbits_##p##syr2(l, u, n, al, x, ix, y, iy, a, lda);                                               \
    }                                                                                                              \
    static int spr2(int l, int u, int64_t n, T al, const T* x, int64_t ix, const T* y, int64_t iy, T* a) {         \
      return plainbits_##p##spr2(l, u, n, al, x, ix, y, iy, a);                                                    \
    }                                                                                                              \
  };
REAL_API(float, s)
REAL_API(double, d)

#define COMPLEX_API(T, p)                                                                                           \
  template <>                                                                                                      \
  struct Api<T> {                                                                                                  \
    using R = typename RealOf<T>::type;                                                                            \
    static int gemv(int l, int t, int64_t m, int64_t n, T al, const T* a, int64_t lda, const T* x, int64_t ix,     \
                    T be, T* y, int64_t iy) {                                                                      \
      return plainbits_##p##gemv(l, t, m, n, &al, a, lda, x, ix, &be, y, iy);                                      \
    }                                                                                                              \
    static int gbmv(int l, int t, int64_t m, int64_t n, int64_t kl, int64_t ku, T al, const T* a, int64_t lda,     \
                    const T* x, int64_t ix, T be, T* y, int64_t iy) {                                              \
      return plainbits_##p##gbmv(l, t, m, n, kl, ku, &al, a, lda, x, ix, &be, y, iy);                              \
    }                                                                                                              \
    static int ger(bool c, int l, int64_t m, int64_t n, T al, const T* x, int64_t ix, const T* y, int64_t iy,      \
                   T* a, int64_t lda) {                                                                            \
      return c ? plainbits_##p##gerc(l, m, n, &al, x, ix, y, iy, a, lda)                                           \
               : plainbits_##p##geru(l, m, n, &al, x, ix, y, iy, a, lda);                                          \
    }                                                                                                              \
    static int symv(int l, int u, int64_t n, T al, const T* a, int64_t lda, const T* x, int64_t ix, T be, T* y,    \
                    int64_t iy) {                                                                                  \
      return plainbits_##p##hemv(l, u, n, &al, a, lda, x, ix, &be, y, iy);                                         \
    }                                                                                                              \
    static int sbmv(int l, int u, int64_t n, int64_t k, T al, const T* a, int64_t lda, const T* x, int64_t ix,     \
                    T be, T* y, int64_t iy) {                                                                      \
      return plainbits_##p##hbmv(l, u, n, k, &al, a, lda, x, ix, &be, y, iy);                                      \
    }                                                                                                              \
    static int spmv(int l, int u, int64_t n, T al, const T* a, const T* x, int64_t ix, T be, T* y, int64_t iy) {   \
      return plainbits_##p##hpmv(l, u, n, &al, a, x, ix, &be, y, iy);                                              \
    }                                                                                                              \
    static int syr(int l, int u, int64_t n, R al, const T* x, int64_t ix, T* a, int64_t lda) {                     \
      return plainbits_##p##her(l, u, n, al, x, ix, a, lda);                                                       \
    }                                                                                                              \
    static int spr(int l, int u, int64_t n, R al, const T* x, int64_t ix, T* a) {                                  \
      return plainbits_##p##hpr(l, u, n, al, x, ix, a);                                                            \
    }                                                                                                              \
    static int syr2(int l, int u, int64_t n, T al, const T* x, int64_t ix, const T* y, int64_t iy, T* a,           \
                    int64_t lda) {                                                                                 \
      return plainbits_##p##her2(l, u, n, &al, x, ix, y, iy, a, lda);                                              \
    }                                                                                                              \
    static int spr2(int l, int u, int64_t n, T al, const T* x, int64_t ix, const T* y, int64_t iy, T* a) {         \
      return plainbits_##p##hpr2(l, u, n, &al, x, ix, y, iy, a);                                                   \
    }                                                                                                              \
  };
COMPLEX_API(Cx<float>, c)
COMPLEX_API(Cx<double>, z)

// The scalars every routine is called with: 0, 1, -1, 2 and another value.
template <class S>
std::vector<S> alphas() {
  // The list reaches the branches of term and update_term: no term at all, a plain add, a plain
  // subtract, and the general multiply twice, once by a power of two and once by a factor whose
  // products usually round. The imaginary part of the last one is dropped for real types.
  return {make<S>(0), make<S>(1), make<S>(-1), make<S>(2), make<S>(0.375, -0.8125)};
}
template <class S>
std::vector<S> betas() {
  // One value for each branch of start: the element not read, the element unchanged, and the
  // element scaled.
  return {make<S>(0), make<S>(1), make<S>(-0.625, 0.25)};
}
// Pairs of incx and incy. Across the four pairs, x and y each take the values 1, 2, -1 and -3, and
// the last pair has both vectors stored backwards.
const int64_t increments[][2] = {{1, 1}, {2, -1}, {-3, 2}, {-1, -3}};

// ---- the plain loops ----

// A logical matrix, rows x columns, row by row.
template <class T>
struct Logical {
  // Holds the matrix apart from either tested layout, so the expected values do not depend on the
  // index formulas that place elements in the stored array. In a 4 x 5 matrix, a(2, 3) is v[2·5 +
  // 3] = v[13].
  int64_t rows, cols;
  std::vector<T> v;
  T& operator()(int64_t i, int64_t j) { return v[static_cast<size_t>(i * cols + j)]; }
};

// op(A)'s element (i, j) from A's, and whether it is in A's band.
template <class T>
T op_element(Logical<T>& a, int trans, int64_t i, int64_t j) {
  // No band test happens here; the caller makes it, with the indices swapped for the transposed
  // forms. For real elements ConjTrans gives the same value as Trans, since conj returns its
  // argument.
  if (trans == NoTrans) return a(i, j);
  return conj_if(trans == ConjTrans, a(j, i));
}

// An empty fixture that exists to carry the type list: a TYPED_TEST on it is instantiated for the
// four element types and reports each one separately.
template <class T>
class Level2 : public ::testing::Test {};
using ElementTypes = ::testing::Types<float, double, Cx<float>, Cx<double>>;
TYPED_TEST_SUITE(Level2, ElementTypes);

// gemv and gbmv: y(i) from beta, then op(A)(i, j)·x(j), j ascending over
// its row's band.
template <class T>
void check_general(bool band) {
  // The ASSERT macros return from the function they stand in, so this helper must return void, and
  // its first mismatch ends the whole sweep for that element type.
  Values<T> values;
  // The sizes with a zero side still ask for work. With m = 3 and n = 0, op(A) = A has three rows
  // and no terms, so y has three elements and must come back as start(beta, y), not untouched.
  const int64_t sizes[][2] = {{0, 3}, {3, 0}, {1, 1}, {4, 5}, {6, 3}};
  // Pairs of kl and ku. The last pair is wider than the largest matrix here, so the band storage
  // has rows that hold no element of A and stay NaN.
  const int64_t bands[][2] = {{0, 0}, {1, 2}, {2, 0}, {7, 9}};
  for (const auto& size : sizes) {
    const int64_t m = size[0], n = size[1];
    for (const auto& bw : bands) {
      // A dense matrix has no band widths to vary, so gemv runs with the first entry alone. The
      // addresses can be compared because bw is a reference into the array, not a copy.
      if (!band && &bw != &bands[0]) break;
      // For gemv the widths m - 1 and n - 1 make in_band true at every position, so the
      // expected-value loop below needs no separate dense case.
      const int64_t kl = band ? bw[0] : (m > 0 ? m - 1 : 0), ku = band ? bw[1] : (n > 0 ? n - 1 : 0);
      auto in_band = [&](int64_t i, int64_t j) { return j - ku <= i && i <= j + kl; };
      Logical<T> a{m, n, std::vector<T>(static_cast<size_t>(m * n))};
      for (auto& e : a.v) e = values.next();
      // A signed zero in the first element checks how a chain begins. In the real 1 x 1 case with
      // beta = 0, alpha = 1 and a positive x, the product is -0.0, and +0.0 + -0.0 is +0.0; code
      // that stored the product without adding it to the start value would return -0.0.
      if (m > 0 && n > 0) a(0, 0) = make<T>(-0.0, -0.0);
      for (int layout : {Col, Row}) {
        // the stored array: NaN wherever no element of A is, the padding included
        const int64_t lines = layout == Col ? n : m;  // columns (column-major) or rows
        // The number of entries a stored line uses: the kl + ku + 1 diagonals for a band matrix,
        // otherwise the length of a column or a row. The leading dimension adds two slots of
        // padding to it.
        const int64_t height = band ? kl + ku + 1 : (layout == Col ? m : n);
        const int64_t lda = std::max<int64_t>(height, 1) + 2;
        // At least one slot is allocated, so an empty matrix still comes with a pointer that is
        // not null.
        std::vector<T> stored(static_cast<size_t>(std::max<int64_t>(lines * lda, 1)), nan_value<T>());
        // Band storage keeps the diagonal at a fixed offset within a line, ku in a column and kl
        // in a row. With kl = 1, ku = 2 and lda = 6, a(1, 2) goes to 2 + 1 - 2 + 2·6 = 13
        // column-major and to 1·6 + 1 + 2 - 1 = 8 row-major.
        for (int64_t i = 0; i < m; ++i) {
          for (int64_t j = 0; j < n; ++j) {
            if (!in_band(i, j)) continue;
            const int64_t at = !band ? (layout == Col ? i + j * lda : i * lda + j)
                                     : (layout == Col ? ku + i - j + j * lda : i * lda + kl + j - i);
            stored[static_cast<size_t>(at)] = a(i, j);
          }
        }
        for (int trans : {NoTrans, Trans, ConjTrans}) {
          // Transposing swaps the lengths: x has n elements and y has m without it, the other way
          // round with it.
          const int64_t xn = trans == NoTrans ? n : m, yn = trans == NoTrans ? m : n;
          std::vector<T> x(static_cast<size_t>(xn)), y0(static_cast<size_t>(yn));
          for (auto& e : x) e = values.next();
          for (auto& e : y0) e = values.next();
          // An infinity makes a wrong pairing of elements easy to see. In the complex types it may
          // become NaN once alpha is multiplied in, for instance by inf - inf, and this is why
          // results are compared with same and not byte by byte.
          if (m == 6 && xn > 1) x[1] = make<T>(std::numeric_limits<double>::infinity());
          for (const auto& inc : increments) {
            for (T alpha : alphas<T>()) {
              for (T beta : betas<T>()) {
                // A fresh copy for each combination, because the planted NaN must not leak into
                // the cases where beta is not zero and y is read.
                std::vector<T> y = y0;
                if (equal_to(beta, 0) && yn > 0) y[0] = nan_value<T>();  // not read
                std::vector<T> expected(y.size());
                for (int64_t i = 0; i < yn; ++i) {
                  T s = start(beta, y[static_cast<size_t>(i)]);
                  // With alpha = 0 no term is formed. Multiplying by zero instead would give NaN
                  // for the infinite x element and could change the sign of a zero result.
                  if (!equal_to(alpha, 0)) {
                    for (int64_t j = 0; j < xn; ++j) {
                      // Bounds are tested on A's own indices. Element (i, j) of the transposed
                      // matrix is A(j, i), so the arguments swap.
                      const bool in = trans == NoTrans ? in_band(i, j) : in_band(j, i);
                      if (in) s = term(s, alpha, mul(op_element(a, trans, i, j), x[static_cast<size_t>(j)]));
                    }
                  }
                  expected[static_cast<size_t>(i)] = s;
                }
                // The gaps of x hold NaN, since x is read only and a stray read should show in the
                // result. The gaps of y hold the sentinel, since there the concern is a stray
                // write.
                Vector<T> xs(x, inc[0], nan_value<T>()), ys(y, inc[1], sentinel<T>());
                const int status =
                    band ? Api<T>::gbmv(layout, trans, m, n, kl, ku, alpha, stored.data(), lda, xs.data.data(), xs.inc,
                                        beta, ys.data.data(), ys.inc)
                         : Api<T>::gemv(layout, trans, m, n, alpha, stored.data(), lda, xs.data.data(), xs.inc, beta,
                                        ys.data.data(), ys.inc);
                ASSERT_EQ(status, PLAINBITS_OK);
                const std::string where = "m " + std::to_string(m) + " n " + std::to_string(n) + " kl " +
                                          std::to_string(kl) + " ku " + std::to_string(ku) + " layout " +
                                          std::to_string(layout) + " trans " + std::to_string(trans) + " inc " +
                                          std::to_string(inc[0]) + "," + std::to_string(inc[1]);
                // A slot is an element of y if its address matches one of the logical positions,
                // otherwise it is a gap and must still hold the sentinel. When y is empty the
                // single allocated slot counts as a gap, so this also catches a write for a zero
                // length.
                for (size_t e = 0; e < ys.data.size(); ++e) {
                  bool element = false;
                  for (int64_t i = 0; i < yn; ++i) element |= &ys.at(i) == &ys.data[e];
                  if (!element) {
                    ASSERT_TRUE(identical(ys.data[e], sentinel<T>())) << where;
                  }
                }
                // The values come after the gaps. The comparison goes through ys.at, which maps a
                // logical index to its slot for either sign of the increment, so expected stays in
                // logical order.
                for (int64_t i = 0; i < yn; ++i) {
                  ASSERT_TRUE(same(ys.at(i), expected[static_cast<size_t>(i)])) << where << " element " << i;
                }
              }
            }
          }
        }
      }
    }
  }
}

TYPED_TEST(Level2, GemvIsThePlainLoopOnEveryForm) { check_general<TypeParam>(false); }
TYPED_TEST(Level2, GbmvIsThePlainLoopOnEveryForm) { check_general<TypeParam>(true); }

// ger, geru, gerc: A(i, j) from itself, one term x(i)·y(j) (gerc: conj(y(j))),
// fl(x(i)·fl(alpha·y(j))) for alpha other than +-1.
TYPED_TEST(Level2, GerIsThePlainLoopOnEveryForm) {
  using T = TypeParam;
  Values<T> values;
  const int64_t sizes[][2] = {{0, 2}, {2, 0}, {1, 1}, {4, 5}, {5, 3}};
  for (bool conjugate : {false, true}) {
    // The real types have a single ger, so the second pass, which selects gerc, is left out for
    // them.
    if (conjugate && !complex_v<T>) break;
    for (const auto& size : sizes) {
      const int64_t m = size[0], n = size[1];
      std::vector<T> x(static_cast<size_t>(m)), y(static_cast<size_t>(n));
      Logical<T> a{m, n, std::vector<T>(static_cast<size_t>(m * n))};
      for (auto& e : a.v) e = values.next();
      for (auto& e : x) e = values.next();
      for (auto& e : y) e = values.next();
      // The -0.0 in A matters most for alpha = 0, where the element must keep its bits. Row 1 gets
      // the infinity through x, so it ends up with infinities or NaN while the other rows stay
      // finite.
      if (m > 1 && n > 1) {
        x[1] = make<T>(std::numeric_limits<double>::infinity());
        a(0, 0) = make<T>(-0.0, -0.0);
      }
      for (int layout : {Col, Row}) {
        const int64_t lda = std::max<int64_t>(layout == Col ? m : n, 1) + 1;
        for (const auto& inc : increments) {
          for (T alpha : alphas<T>()) {
            // A is the output here, so its padding is filled with the sentinel and not with NaN.
            // The array is rebuilt for each alpha because the call updates it in place.
            std::vector<T> stored(static_cast<size_t>(std::max<int64_t>((layout == Col ? n : m) * lda, 1)),
                                  sentinel<T>());
            auto at = [&](int64_t i, int64_t j) -> T& {
              return stored[static_cast<size_t>(layout == Col ? i + j * lda : i * lda + j)];
            };
            for (int64_t i = 0; i < m; ++i) {
              for (int64_t j = 0; j < n; ++j) at(i, j) = a(i, j);
            }
            // Taken after the elements are placed, so it holds both A's values and the padding as
            // the library receives them.
            std::vector<T> before = stored;
            Vector<T> xs(x, inc[0], nan_value<T>()), ys(y, inc[1], nan_value<T>());
            ASSERT_EQ(Api<T>::ger(conjugate, layout, m, n, alpha, xs.data.data(), xs.inc, ys.data.data(), ys.inc,
                                  stored.data(), lda),
                      PLAINBITS_OK);
            // A checked element is put back to its earlier value at once. Afterwards the array
            // should equal the copy taken before the call, so one byte comparison over the whole
            // of it finds writes to the padding without working out which slots are padding.
            for (int64_t i = 0; i < m; ++i) {
              for (int64_t j = 0; j < n; ++j) {
                T expected = a(i, j);
                if (!equal_to(alpha, 0)) {
                  // The column's factor is y(j), conjugated for gerc before alpha multiplies it.
                  // Conjugating the scaled product instead would conjugate alpha as well and give
                  // another value.
                  expected = update_term(expected, alpha, x[static_cast<size_t>(i)],
                                         conj_if(conjugate, y[static_cast<size_t>(j)]));
                }
                ASSERT_TRUE(same(at(i, j), expected)) << i << "," << j << " layout " << layout;
                at(i, j) = before[static_cast<size_t>(&at(i, j) - stored.data())];
              }
            }
            for (size_t e = 0; e < stored.size(); ++e) ASSERT_TRUE(identical(stored[e], before[e])) << e;
          }
        }
      }
    }
  }
}

// The storage of a symmetric or hermitian matrix's `uplo` triangle: the
// position of its element (i, j), or -1 where it is not stored.
struct Storage {
  // The fields below are filled by aggregate initialisation in the order form, layout, uplo, n, k,
  // lda, so reordering them would silently change what the brace lists in the tests mean. Only the
  // band form consults k, and packed storage ignores lda.
  enum Form { full, band, packed } form;
  int layout, uplo;
  int64_t n, k, lda;
  // Never less than 1, so n = 0 still yields an array with a usable address.
  int64_t size() const { return form == packed ? std::max<int64_t>(n * (n + 1) / 2, 1) : std::max<int64_t>(n * lda, 1); }
  bool stored(int64_t i, int64_t j) const {
    // The diagonal belongs to both triangles, so i == j passes for either uplo.
    if (uplo == Upper ? i > j : i < j) return false;
    return form != band || std::abs(i - j) <= k;
  }
  int64_t at(int64_t i, int64_t j) const {
    // Index formulas below are valid just for positions inside the stored triangle and band, so
    // the test comes first; callers use the -1 both to skip elements and to look for the mirrored
    // one.
    if (!stored(i, j)) return -1;
    const bool col = layout == Col, up = uplo == Upper;
    switch (form) {
      case full:
        return col ? i + j * lda : i * lda + j;
      case band:
        // The diagonal is entry k of a line when the stored part precedes it (upper by columns,
        // lower by rows), and entry 0 when the stored part follows it. With k = 2 and lda = 4,
        // upper column-major (1, 2) is at 2 + 1 - 2 + 8 = 9, and lower row-major (2, 1) is at 8 +
        // 2 + 1 - 2 = 9 too.
        if (col) return up ? k + i - j + j * lda : i - j + j * lda;
        return up ? i * lda + j - i : i * lda + k + j - i;
      case packed:
        // Upper column j begins after the 1 + 2 + ... + j entries before it. Lower columns shrink
        // by one each time: for n = 5, column 0 takes slots 0 to 4, column 1 starts at slot 5 with
        // (1, 1), and (3, 1) is at 3 + 1·(10 - 1 - 1)/2 = 7.
        if (col) return up ? i + j * (j + 1) / 2 : i + j * (2 * n - j - 1) / 2;
        // the rows packed one after another: upper row i holds columns i..n-1, lower row i columns 0..i
        return up ? i * n - i * (i - 1) / 2 + (j - i) : i * (i + 1) / 2 + j;
    }
    return -1;
  }
};

std::vector<Storage> storages(int64_t n, Storage::Form form) {
  std::vector<Storage> all;
  // Width 0 leaves just the diagonal, and 9 reaches past the corner of every order used with this
  // list, so the band then covers the full triangle.
  const int64_t widths[] = {0, 1, 2, 9};
  for (int layout : {Col, Row}) {
    for (int uplo : {Upper, Lower}) {
      if (form == Storage::band) {
        // A band line uses k + 1 entries, so k + 2 leaves one slot of padding. The band form
        // yields 16 storages for an order, the other two forms 4 each.
        for (int64_t k : widths) all.push_back({form, layout, uplo, n, k, k + 2});
      } else {
        all.push_back({form, layout, uplo, n, n > 0 ? n - 1 : 0, std::max<int64_t>(n, 1) + 2});
      }
    }
  }
  return all;
}

// A(i, j) as the product reads it: the stored element, or the stored A(j, i)
// (conjugated, hermitian) for the other triangle; none outside the band.
template <class T>
bool symmetric_element(const Storage& s, const std::vector<T>& stored, int64_t i, int64_t j, T& element) {
  // On the diagonal both positions are the same and the first branch wins, so a diagonal element
  // comes back unconjugated with its stored imaginary part; the hermitian product deals with that
  // part itself. On a false return the output argument is left as it was.
  const int64_t at = s.at(i, j), mirror = s.at(j, i);
  if (at >= 0) return element = stored[static_cast<size_t>(at)], true;
  if (mirror >= 0) return element = conj(stored[static_cast<size_t>(mirror)]), true;
  return false;
}

// symv, hemv, sbmv, hbmv, spmv, hpmv: y(i) from beta, then A(i, j)·x(j), j
// ascending; a hermitian diagonal's real part r times x(j) part by part.
TYPED_TEST(Level2, SymmetricProductIsThePlainLoopOnEveryForm) {
  using T = TypeParam;
  Values<T> values;
  for (auto form : {Storage::full, Storage::band, Storage::packed}) {
    for (int64_t n : {0, 1, 2, 5, 9}) {  // 9: two blocks of four columns and one more
      for (const Storage& s : storages(n, form)) {
        // The opposite triangle, the slots outside the band and the padding stay NaN, so reading a
        // mirrored element from the wrong place shows up in the result.
        std::vector<T> stored(static_cast<size_t>(s.size()), nan_value<T>());
        for (int64_t i = 0; i < n; ++i) {
          for (int64_t j = 0; j < n; ++j) {
            if (s.at(i, j) >= 0) stored[static_cast<size_t>(s.at(i, j))] = values.next();
          }
        }
        if (n > 1) stored[static_cast<size_t>(s.at(1, 1))] = make<T>(-0.0, 0.5);  // its imaginary part not read
        std::vector<T> x(static_cast<size_t>(n)), y0(static_cast<size_t>(n));
        for (auto& e : x) e = values.next();
        for (auto& e : y0) e = values.next();
        if (n == 5) x[3] = make<T>(-std::numeric_limits<double>::infinity());
        for (const auto& inc : increments) {
          for (T alpha : alphas<T>()) {
            for (T beta : betas<T>()) {
              std::vector<T> y = y0;
              if (equal_to(beta, 0) && n > 0) y[0] = nan_value<T>();
              std::vector<T> expected(y.size());
              for (int64_t i = 0; i < n; ++i) {
                T sum = start(beta, y[static_cast<size_t>(i)]);
                for (int64_t j = 0; j < n && !equal_to(alpha, 0); ++j) {
                  T element{};
                  // An element outside the band adds no term. Adding a zero in its place would not
                  // be the same: 0·(-inf) is NaN, and a sum of -0.0 would turn into +0.0.
                  if (!symmetric_element(s, stored, i, j, element)) continue;
                  T p = mul(element, x[static_cast<size_t>(j)]);
                  if constexpr (complex_v<T>) {
                    // The imaginary part of a hermitian diagonal counts as zero even when the
                    // storage holds something else. For a stored (2, 0.5) and x = (3, 4) the
                    // product is (6, 8), where a full complex multiply would give (4, 9.5).
                    if (i == j) p = scale(element.re, x[static_cast<size_t>(j)]);
                  }
                  sum = term(sum, alpha, p);
                }
                expected[static_cast<size_t>(i)] = sum;
              }
              Vector<T> xs(x, inc[0], nan_value<T>()), ys(y, inc[1], sentinel<T>());
              int status = 0;
              // Packed storage takes no leading dimension and the band form takes k as well, so
              // the three calls differ although the expected values came from one loop through
              // Storage.
              if (form == Storage::full) {
                status = Api<T>::symv(s.layout, s.uplo, n, alpha, stored.data(), s.lda, xs.data.data(), xs.inc, beta,
                                      ys.data.data(), ys.inc);
              } else if (form == Storage::band) {
                status = Api<T>::sbmv(s.layout, s.uplo, n, s.k, alpha, stored.data(), s.lda, xs.data.data(), xs.inc,
                                      beta, ys.data.data(), ys.inc);
              } else {
                status = Api<T>::spmv(s.layout, s.uplo, n, alpha, stored.data(), xs.data.data(), xs.inc, beta,
                                      ys.data.data(), ys.inc);
              }
              ASSERT_EQ(status, PLAINBITS_OK);
              const std::string where = "form " + std::to_string(form) + " n " + std::to_string(n) + " k " +
                                        std::to_string(s.k) + " layout " + std::to_string(s.layout) + " uplo " +
                                        std::to_string(s.uplo) + " inc " + std::to_string(inc[0]) + "," +
                                        std::to_string(inc[1]);
              // A checked element is overwritten with the sentinel, so the loop over the whole
              // storage that follows finds any write into the gaps, and for n = 0 any write to the
              // one allocated slot.
              for (int64_t i = 0; i < n; ++i) {
                ASSERT_TRUE(same(ys.at(i), expected[static_cast<size_t>(i)])) << where << " element " << i;
                ys.at(i) = sentinel<T>();
              }
              for (const T& e : ys.data) ASSERT_TRUE(identical(e, sentinel<T>())) << where;
            }
          }
        }
      }
    }
  }
}

// dsymv's fast path (alpha = 1 or -1) reads its triangle in panels of
// columns, each panel's diagonal block made whole, and the panel's blocks off
// the diagonal in groups of 4 or 8 columns and steps of 2 to 8 rows: sizes
// around those (and a few hundred), every form, padded, against the plain
// loop.
TEST(Level2Double, DsymvIsThePlainLoopAcrossItsBlocks) {
  Values<double> values;
  const int64_t sizes[] = {1, 3, 7, 8, 9, 15, 16, 17, 23, 24, 25, 47, 48, 49, 95, 97, 130, 301};
  const int64_t increments_used[][2] = {{1, 1}, {2, -1}, {-1, 2}};
  for (int64_t n : sizes) {
    for (int layout : {Col, Row}) {
      for (int uplo : {Upper, Lower}) {
        // The leading dimension is n + 3, so lines do not start at multiples of the block sizes
        // the routine works in, and the three extra slots per line hold NaN.
        const Storage s{Storage::full, layout, uplo, n, n - 1, n + 3};
        std::vector<double> stored(static_cast<size_t>(s.size()), nan_value<double>());
        for (int64_t i = 0; i < n; ++i) {
          for (int64_t j = 0; j < n; ++j) {
            if (s.at(i, j) >= 0) stored[static_cast<size_t>(s.at(i, j))] = values.next();
          }
        }
        std::vector<double> x(static_cast<size_t>(n)), y0(static_cast<size_t>(n));
        for (auto& e : x) e = values.next();
        for (auto& e : y0) e = values.next();
        // A zero multiplier in the middle of x gives zero terms of either sign, which must still
        // take part in the chain like the others.
        if (n > 20) x[static_cast<size_t>(n / 2)] = -0.0;
        for (const auto& inc : increments_used) {
          for (double alpha : {0.0, 1.0, -1.0, 2.0}) {
            for (double beta : {0.0, 1.0, -0.625}) {
              std::vector<double> y = y0;
              // The NaN goes to the last element here, so for orders that are no multiple of a
              // block it falls among the leftover rows, where beta = 0 must keep y from being read
              // as well.
              if (beta == 0.0) y[static_cast<size_t>(n - 1)] = nan_value<double>();
              std::vector<double> expected(y.size());
              for (int64_t i = 0; i < n; ++i) {
                double sum = start(beta, y[static_cast<size_t>(i)]);
                for (int64_t j = 0; j < n && alpha != 0.0; ++j) {
                  double element = 0;
                  // The return value can be ignored: in the full form either (i, j) or (j, i) is
                  // stored, so an element is found for each position.
                  symmetric_element(s, stored, i, j, element);
                  sum = term(sum, alpha, mul(element, x[static_cast<size_t>(j)]));
                }
                expected[static_cast<size_t>(i)] = sum;
              }
              // A copy for the byte comparison after the call. The matrix is an input, so
              // completing a diagonal block must not write the mirrored values into the caller's
              // array, and comparing bytes covers the NaN slots as well.
              const std::vector<double> before = stored;
              Vector<double> xs(x, inc[0], nan_value<double>()), ys(y, inc[1], sentinel<double>());
              // Calls the C function directly and not through Api, since this test concerns the
              // double version alone.
              ASSERT_EQ(plainbits_dsymv(layout, uplo, n, alpha, stored.data(), s.lda, xs.data.data(), xs.inc, beta,
                                        ys.data.data(), ys.inc),
                        PLAINBITS_OK);
              const std::string where = "n " + std::to_string(n) + " layout " + std::to_string(layout) + " uplo " +
                                        std::to_string(uplo) + " inc " + std::to_string(inc[0]) + "," +
                                        std::to_string(inc[1]) + " alpha " + std::to_string(alpha) + " beta " +
                                        std::to_string(beta);
              for (int64_t i = 0; i < n; ++i) {
                ASSERT_TRUE(same(ys.at(i), expected[static_cast<size_t>(i)])) << where << " element " << i;
                ys.at(i) = sentinel<double>();
              }
              for (const double& e : ys.data) ASSERT_TRUE(identical(e, sentinel<double>())) << where;
              ASSERT_EQ(std::memcmp(before.data(), stored.data(), before.size() * sizeof(double)), 0) << where;
            }
          }
        }
      }
    }
  }
}

// syr, her, spr, hpr (one term) and syr2, her2, spr2, hpr2 (two): each
// stored element from itself; the other triangle and the padding untouched.
TYPED_TEST(Level2, SymmetricUpdatesAreThePlainLoopOnEveryForm) {
  using T = TypeParam;
  using R = typename RealOf<T>::type;
  // For complex elements the wrapper sends these names to the hermitian routines, so this one flag
  // decides the conjugation, the type of alpha and the treatment of the diagonal.
  constexpr bool hermitian = complex_v<T>;
  Values<T> values;
  for (bool two : {false, true}) {
    // There is no band form among these updates, so just the full and packed storages are swept.
    for (auto form : {Storage::full, Storage::packed}) {
      for (int64_t n : {0, 1, 3, 5}) {
        for (const Storage& s : storages(n, form)) {
          // The matrix is written here, so whatever is not a stored element holds the sentinel:
          // the opposite triangle as well as the padding.
          std::vector<T> original(static_cast<size_t>(s.size()), sentinel<T>());
          for (int64_t i = 0; i < n; ++i) {
            for (int64_t j = 0; j < n; ++j) {
              if (s.at(i, j) >= 0) original[static_cast<size_t>(s.at(i, j))] = values.next();
            }
          }
          // The imaginary part 0.25 shows what happens to a hermitian diagonal: an update with a
          // nonzero alpha must clear it, while alpha = 0 must leave it in place.
          if (n > 1) original[static_cast<size_t>(s.at(0, 0))] = make<T>(-0.0, 0.25);
          std::vector<T> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
          for (auto& e : x) e = values.next();
          for (auto& e : y) e = values.next();
          // The infinity sits in y, so it reaches the rank-two updates and leaves the rank-one
          // results finite.
          if (n > 2) y[2] = make<T>(std::numeric_limits<double>::infinity());
          for (const auto& inc : increments) {
            for (T alpha : alphas<T>()) {
              std::vector<T> stored = original;
              Vector<T> xs(x, inc[0], nan_value<T>()), ys(y, inc[1], nan_value<T>());
              int status = 0;
              R her_alpha{};
              if constexpr (hermitian) {
                // The rank-one hermitian updates take a real scalar, so the real part of the
                // complex test value is used: 0, 1, -1, 2 and 0.375.
                her_alpha = alpha.re;
              }
              // The rank-one branches have to be separated at compile time, because the wrapper's
              // syr and spr take the real type for complex elements and a complex alpha would not
              // convert to it. The rank-two calls take the element type in both cases.
              if (two) {
                status = form == Storage::full ? Api<T>::syr2(s.layout, s.uplo, n, alpha, xs.data.data(), xs.inc,
                                                              ys.data.data(), ys.inc, stored.data(), s.lda)
                                               : Api<T>::spr2(s.layout, s.uplo, n, alpha, xs.data.data(), xs.inc,
                                                              ys.data.data(), ys.inc, stored.data());
              } else if constexpr (hermitian) {
                status = form == Storage::full
                             ? Api<T>::syr(s.layout, s.uplo, n, her_alpha, xs.data.data(), xs.inc, stored.data(), s.lda)
                             : Api<T>::spr(s.layout, s.uplo, n, her_alpha, xs.data.data(), xs.inc, stored.data());
              } else {
                status = form == Storage::full
                             ? Api<T>::syr(s.layout, s.uplo, n, alpha, xs.data.data(), xs.inc, stored.data(), s.lda)
                             : Api<T>::spr(s.layout, s.uplo, n, alpha, xs.data.data(), xs.inc, stored.data());
              }
              ASSERT_EQ(status, PLAINBITS_OK);
              // Starting from the input array leaves the sentinel in place wherever nothing is
              // stored, so expected describes the complete memory after the call and not just the
              // triangle.
              std::vector<T> expected = original;
              for (int64_t i = 0; i < n; ++i) {
                for (int64_t j = 0; j < n; ++j) {
                  const int64_t at = s.at(i, j);
                  if (at < 0) continue;
                  T e = original[static_cast<size_t>(at)];
                  const T xi = x[static_cast<size_t>(i)], yi = y[static_cast<size_t>(i)];
                  // Only the column's factors are conjugated, never x(i) or y(i), which makes the
                  // terms x·conj(y) and y·conj(x) in the hermitian case and plain products in the
                  // symmetric one.
                  const T xj = conj_if(hermitian, x[static_cast<size_t>(j)]), yj = conj_if(hermitian, y[static_cast<size_t>(j)]);
                  if (two) {
                    if (equal_to(alpha, 0)) continue;
                    // The x·y term goes in first and the y·x term is added to that rounded sum,
                    // with alpha conjugated for the second in the hermitian case. Adding the two
                    // terms together first could round differently. A conjugated -1 is (-1, -0.0),
                    // which equal_to still takes for -1, so the term is subtracted.
                    e = update_term(update_term(e, alpha, xi, yj), conj_if(hermitian, alpha), yi, xj);
                  } else if constexpr (hermitian) {
                    if (equal_to(her_alpha, 0)) continue;
                    e = update_term(e, her_alpha, xi, xj);
                  } else {
                    if (equal_to(alpha, 0)) continue;
                    e = update_term(e, alpha, xi, xj);
                  }
                  if constexpr (hermitian) {
                    // Set after the terms, so it also removes a rounding remainder or a NaN in the
                    // imaginary part. The alpha = 0 branches above leave the loop body earlier,
                    // and the stored value then keeps its imaginary part.
                    if (i == j) e.im = 0;
                  }
                  expected[static_cast<size_t>(at)] = e;
                }
              }
              const std::string where = std::string(two ? "rank two" : "rank one") + " form " + std::to_string(form) +
                                        " n " + std::to_string(n) + " layout " + std::to_string(s.layout) +
                                        " uplo " + std::to_string(s.uplo) + " inc " + std::to_string(inc[0]) + "," +
                                        std::to_string(inc[1]);
              // Where the sentinel is expected, the bytes must be unchanged. Elsewhere a NaN may
              // carry a different payload, so the looser comparison applies.
              for (size_t e = 0; e < stored.size(); ++e) {
                if (identical(expected[e], sentinel<T>())) {
                  ASSERT_TRUE(identical(stored[e], sentinel<T>())) << where << " at " << e;
                } else {
                  ASSERT_TRUE(same(stored[e], expected[e])) << where << " at " << e;
                }
              }
            }
          }
        }
      }
    }
  }
}

// ---- refusals: the status, and nothing written ----

TYPED_TEST(Level2, RefusalsWriteNothing) {
  using T = TypeParam;
  using R = typename RealOf<T>::type;
  const T one = make<T>(1), two = make<T>(2);
  // Picked so that the extent of a matrix leaves the range of int64_t. A 2 x 3 column-major matrix
  // with this leading dimension spans 2·(2^62 - 1) + 2 = 2^63 elements, one more than INT64_MAX.
  // The packed case uses n = INT64_MAX / 4, whose n(n + 1)/2 is far beyond it as well.
  const int64_t huge = INT64_MAX / 2;
  // Large enough for the small orders below, so that the argument named in a case is the reason
  // for its refusal and not some other property of the call.
  std::vector<T> a(64, make<T>(0.5)), x(16, make<T>(0.25));
  struct Case {
    const char* name;
    int status;
    // The output array is passed in when the case runs, so each case gets a fresh one. The lambdas
    // capture the inputs by reference, which holds because the table and the inputs live in the
    // same scope.
    std::function<int(T* out)> call;
  };
  R her_alpha = 1;
  // Each entry spoils one argument of an otherwise acceptable call and names the status expected
  // for it. For the bad leading dimensions the least valid value is one above the one passed: a
  // row-major 2 x 3 gemv needs 3, a gbmv with kl = ku = 1 needs 3 diagonals, and both are given 2.
  const Case cases[] = {
      {"gemv layout", PLAINBITS_ERR_LAYOUT, [&](T* y) { return Api<T>::gemv(0, NoTrans, 2, 2, one, a.data(), 2, x.data(), 1, two, y, 1); }},
      {"gemv trans", PLAINBITS_ERR_TRANSPOSE, [&](T* y) { return Api<T>::gemv(Col, 110, 2, 2, one, a.data(), 2, x.data(), 1, two, y, 1); }},
      {"gemv m", PLAINBITS_ERR_DIMENSION, [&](T* y) { return Api<T>::gemv(Col, NoTrans, -1, 2, one, a.data(), 2, x.data(), 1, two, y, 1); }},
      {"gemv lda", PLAINBITS_ERR_LEADING_DIMENSION, [&](T* y) { return Api<T>::gemv(Row, NoTrans, 2, 3, one, a.data(), 2, x.data(), 1, two, y, 1); }},
      {"gemv incx", PLAINBITS_ERR_INCREMENT, [&](T* y) { return Api<T>::gemv(Col, NoTrans, 2, 2, one, a.data(), 2, x.data(), 0, two, y, 1); }},
      {"gemv null a", PLAINBITS_ERR_NULL_POINTER, [&](T* y) { return Api<T>::gemv(Col, NoTrans, 2, 2, one, nullptr, 2, x.data(), 1, two, y, 1); }},
      {"gemv overflow", PLAINBITS_ERR_OVERFLOW, [&](T* y) { return Api<T>::gemv(Col, NoTrans, 2, 3, one, a.data(), huge, x.data(), 1, two, y, 1); }},
      {"gbmv kl", PLAINBITS_ERR_DIMENSION, [&](T* y) { return Api<T>::gbmv(Col, NoTrans, 2, 2, -1, 0, one, a.data(), 2, x.data(), 1, two, y, 1); }},
      {"gbmv lda", PLAINBITS_ERR_LEADING_DIMENSION, [&](T* y) { return Api<T>::gbmv(Row, Trans, 2, 2, 1, 1, one, a.data(), 2, x.data(), 1, two, y, 1); }},
      {"gbmv incy", PLAINBITS_ERR_INCREMENT, [&](T* y) { return Api<T>::gbmv(Col, NoTrans, 2, 2, 0, 0, one, a.data(), 1, x.data(), 1, two, y, 0); }},
      {"ger layout", PLAINBITS_ERR_LAYOUT, [&](T* y) { return Api<T>::ger(true, 103, 2, 2, one, x.data(), 1, x.data(), 1, y, 2); }},
      {"ger n", PLAINBITS_ERR_DIMENSION, [&](T* y) { return Api<T>::ger(true, Col, 2, -2, one, x.data(), 1, x.data(), 1, y, 2); }},
      {"ger lda", PLAINBITS_ERR_LEADING_DIMENSION, [&](T* y) { return Api<T>::ger(false, Col, 3, 2, one, x.data(), 1, x.data(), 1, y, 2); }},
      {"ger incy", PLAINBITS_ERR_INCREMENT, [&](T* y) { return Api<T>::ger(false, Row, 2, 2, one, x.data(), 1, x.data(), 0, y, 2); }},
      {"ger null x", PLAINBITS_ERR_NULL_POINTER, [&](T* y) { return Api<T>::ger(false, Row, 2, 2, one, nullptr, 1, x.data(), 1, y, 2); }},
      {"symv uplo", PLAINBITS_ERR_UPLO, [&](T* y) { return Api<T>::symv(Col, 120, 2, one, a.data(), 2, x.data(), 1, two, y, 1); }},
      {"symv n", PLAINBITS_ERR_DIMENSION, [&](T* y) { return Api<T>::symv(Col, Upper, -1, one, a.data(), 2, x.data(), 1, two, y, 1); }},
      {"symv lda", PLAINBITS_ERR_LEADING_DIMENSION, [&](T* y) { return Api<T>::symv(Row, Lower, 3, one, a.data(), 2, x.data(), 1, two, y, 1); }},
      {"symv incx", PLAINBITS_ERR_INCREMENT, [&](T* y) { return Api<T>::symv(Col, Upper, 2, one, a.data(), 2, x.data(), 0, two, y, 1); }},
      {"sbmv k", PLAINBITS_ERR_DIMENSION, [&](T* y) { return Api<T>::sbmv(Col, Upper, 2, -1, one, a.data(), 2, x.data(), 1, two, y, 1); }},
      {"sbmv lda", PLAINBITS_ERR_LEADING_DIMENSION, [&](T* y) { return Api<T>::sbmv(Col, Upper, 4, 2, one, a.data(), 2, x.data(), 1, two, y, 1); }},
      {"spmv null ap", PLAINBITS_ERR_NULL_POINTER, [&](T* y) { return Api<T>::spmv(Col, Upper, 2, one, nullptr, x.data(), 1, two, y, 1); }},
      {"spmv incy", PLAINBITS_ERR_INCREMENT, [&](T* y) { return Api<T>::spmv(Row, Lower, 2, one, a.data(), x.data(), 1, two, y, 0); }},
      {"spmv overflow", PLAINBITS_ERR_OVERFLOW, [&](T* y) { return Api<T>::spmv(Row, Lower, INT64_MAX / 4, one, a.data(), x.data(), 1, two, y, 1); }},
      {"syr uplo", PLAINBITS_ERR_UPLO, [&](T* y) {
         // The scalar's type differs between syr and her, so the choice must be made at compile
         // time, as in the two rank-one cases that follow.
         if constexpr (complex_v<T>) {
           return Api<T>::syr(Col, 0, 2, her_alpha, x.data(), 1, y, 2);
         } else {
           return Api<T>::syr(Col, 0, 2, one, x.data(), 1, y, 2);
         } }},
      {"syr lda", PLAINBITS_ERR_LEADING_DIMENSION, [&](T* y) {
         if constexpr (complex_v<T>) {
           return Api<T>::syr(Row, Upper, 3, her_alpha, x.data(), 1, y, 2);
         } else {
           return Api<T>::syr(Row, Upper, 3, one, x.data(), 1, y, 2);
         } }},
      {"spr incx", PLAINBITS_ERR_INCREMENT, [&](T* y) {
         if constexpr (complex_v<T>) {
           return Api<T>::spr(Col, Lower, 2, her_alpha, x.data(), 0, y);
         } else {
           return Api<T>::spr(Col, Lower, 2, one, x.data(), 0, y);
         } }},
      {"syr2 incy", PLAINBITS_ERR_INCREMENT, [&](T* y) { return Api<T>::syr2(Col, Upper, 2, one, x.data(), 1, x.data(), 0, y, 2); }},
      {"syr2 null y", PLAINBITS_ERR_NULL_POINTER, [&](T* y) { return Api<T>::syr2(Col, Upper, 2, one, x.data(), 1, nullptr, 1, y, 2); }},
      {"spr2 n", PLAINBITS_ERR_DIMENSION, [&](T* y) { return Api<T>::spr2(Row, Lower, -3, one, x.data(), 1, x.data(), 1, y); }},
  };
  // The status check is an EXPECT, so the remaining cases still run after a wrong code, while a
  // write to the output stops the test.
  for (const Case& c : cases) {
    std::vector<T> out(16, sentinel<T>());
    EXPECT_EQ(c.call(out.data()), c.status) << c.name;
    for (const T& e : out) ASSERT_TRUE(identical(e, sentinel<T>())) << c.name;
  }
}

// Complex scalars passed as null pointers are refused.
TEST(Level2Complex, NullScalarsAreRefused) {
  // Real routines take their scalars by value, so a null scalar can occur in the complex ones
  // alone. The output vectors start from recognisable numbers, (3, 4) for y and (1, 0) for a,
  // which the last two loops look for again.
  std::vector<Cx<double>> a(4, {1, 0}), x(2, {1, 0}), y(2, {3, 4});
  const Cx<double> one{1, 0};
  EXPECT_EQ(plainbits_zgemv(Col, NoTrans, 2, 2, nullptr, a.data(), 2, x.data(), 1, &one, y.data(), 1),
            PLAINBITS_ERR_NULL_POINTER);
  // Here alpha is given and beta is null, so the check must cover both pointers and not stop at
  // the first.
  EXPECT_EQ(plainbits_zhemv(Col, Upper, 2, &one, a.data(), 2, x.data(), 1, nullptr, y.data(), 1),
            PLAINBITS_ERR_NULL_POINTER);
  EXPECT_EQ(plainbits_zgerc(Col, 2, 2, nullptr, x.data(), 1, x.data(), 1, a.data(), 2), PLAINBITS_ERR_NULL_POINTER);
  EXPECT_EQ(plainbits_zher2(Col, Upper, 2, nullptr, x.data(), 1, x.data(), 1, a.data(), 2), PLAINBITS_ERR_NULL_POINTER);
  for (const auto& e : y) EXPECT_TRUE(e.re == 3 && e.im == 4);
  for (const auto& e : a) EXPECT_TRUE(e.re == 1 && e.im == 0);
}

// ---- the Fortran names against the reference BLAS ----
//
// Column-major gemv N and gbmv N (y(i)'s terms j ascending, each from
// fl(alpha·x(j))·A(i, j)): the reference's loops run in the contract's
// order, so for alpha = ±1 or a power of two, finite operands without zeros
// (the reference skips a zero multiplier), they give its bits. ger, geru and
// gerc (x(i)·fl(alpha·y(j))), syr, spr, her, hpr (x(i)·fl(alpha·x(j))), syr2
// and spr2 (the x·y term, then the y·x term) form their terms as the
// reference does: its bits for any alpha. her2 and hpr2 too, off their
// diagonal: there the reference adds the two terms' real parts first.

// The library's Fortran names, loaded as the reference is.
void* plainbits_blas() {
  // Opened once, on first use, and not closed, so the function pointers taken from it stay valid
  // for the whole run. RTLD_LOCAL keeps its names out of the global scope: the reference defines
  // the same Fortran names, and the two must not replace each other.
  static void* const handle = dlopen(PLAINBITS_BLAS_OBJECT, RTLD_NOW | RTLD_LOCAL);
  return handle;
}
template <class F>
F plainbits_routine(const char* name) {
  // A library that failed to load gives a null pointer instead of a lookup in a null handle, and
  // the tests assert on the pointer before calling through it.
  void* const handle = plainbits_blas();
  return handle != nullptr ? reinterpret_cast<F>(dlsym(handle, name)) : nullptr;
}

// The two of one name, or a skip where the reference is not installed.
template <class F>
struct Pair {
  // The constructor uses the name just for the two lookups and does not keep it, so callers may
  // pass c_str() of a temporary string. Either pointer can be null: the tests skip when the
  // reference is absent and fail when the library's own routine is.
  F ours = nullptr, reference = nullptr;
  explicit Pair(const char* name) : ours(plainbits_routine<F>(name)), reference(reference_routine<F>(name)) {}
};

template <class T>
constexpr char letter() {
  // Fortran names begin with the precision letter and the external symbol ends in an underscore,
  // so double and "gemv" give "dgemv_" in blas_name.
  if constexpr (std::is_same_v<T, float>) return 's';
  if constexpr (std::is_same_v<T, double>) return 'd';
  if constexpr (std::is_same_v<T, Cx<float>>) return 'c';
  return 'z';
}
template <class T>
std::string blas_name(const char* routine) {
  return std::string(1, letter<T>()) + routine + "_";
}

// Values without zeros, parts in [1/4, 1] of either sign.
template <class T>
std::vector<T> nonzero(Values<T>& values, int64_t n) {
  // The magnitude is mapped from [0, 1] to [0.25, 1] and the sign is kept: -0.2 becomes -(0.25 +
  // 0.75·0.2) = -0.4. Complex parts are mapped one by one, so neither part is zero.
  std::vector<T> v(static_cast<size_t>(n));
  for (auto& e : v) {
    T r = values.next();
    if constexpr (complex_v<T>) {
      r.re = std::copysign(0.25f + 0.75f * std::fabs(r.re), r.re);
      r.im = std::copysign(0.25f + 0.75f * std::fabs(r.im), r.im);
    } else {
      r = std::copysign(static_cast<T>(0.25) + static_cast<T>(0.75) * std::fabs(r), r);
    }
    e = r;
  }
  return v;
}

template <class T>
std::vector<T> oracle_alphas() {
  // Powers of two change the exponent and not the mantissa, so it makes no difference whether
  // alpha multiplies x(j) or the finished product. This holds while nothing underflows or
  // overflows, which the magnitudes from nonzero keep far away.
  return {make<T>(1), make<T>(-1), make<T>(2), make<T>(0.5)};
}
// The rank updates scale the column's factor first, as the reference does:
// any alpha.
template <class T>
std::vector<T> update_oracle_alphas() {
  return {make<T>(1), make<T>(-1), make<T>(2), make<T>(0.5), make<T>(-0.3, 0.7)};
}

template <class T>
bool all_same(const std::vector<T>& a, const std::vector<T>& b) {
  // The tests compare whole arrays with this, so padding, gaps and the opposite triangle must
  // agree between the two libraries too, not just the elements.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](T x, T y) { return same(x, y); });
}

using Gemv = void (*)(const char*, const int*, const int*, const void*, const void*, const int*, const void*,
                      const int*, const void*, void*, const int*, size_t);
using Gbmv = void (*)(const char*, const int*, const int*, const int*, const int*, const void*, const void*,
                      const int*, const void*, const int*, const void*, void*, const int*, size_t);

template <class T>
void check_general_against_reference(bool band) {
  // One function type serves the four precisions, because Fortran takes its arguments by address
  // and the element pointers can be passed as void pointers.
  Pair<Gemv> gemv(blas_name<T>("gemv").c_str());
  Pair<Gbmv> gbmv(blas_name<T>("gbmv").c_str());
  // GTEST_SKIP returns from this helper, so nothing after it runs with a null pointer. A missing
  // routine in the library under test is a failure, not a skip.
  if (gemv.reference == nullptr) GTEST_SKIP() << "no reference BLAS at " << PLAINBITS_REFERENCE_BLAS;
  ASSERT_TRUE(gemv.ours != nullptr && gbmv.ours != nullptr) << dlerror();
  Values<T> values;
  const int sizes[][2] = {{1, 1}, {5, 4}, {3, 7}};
  const int bands[][2] = {{0, 0}, {1, 2}, {3, 0}, {8, 9}};
  for (const auto& size : sizes) {
    for (const auto& bw : bands) {
      const int m = size[0], n = size[1], kl = bw[0], ku = bw[1];
      // One slot of padding below the band and two below the dense columns. The whole array is
      // filled with nonzero values, including places that hold no element, since here the two
      // results are compared with each other.
      const int lda = band ? kl + ku + 1 + 1 : m + 2;
      const std::vector<T> a = nonzero(values, static_cast<int64_t>(lda) * n), x0 = nonzero(values, n),
                           y0 = nonzero(values, m);
      for (const auto& inc : increments) {
        const int incx = static_cast<int>(inc[0]), incy = static_cast<int>(inc[1]);
        // The gaps can be ordinary numbers: both libraries get the same input, and stray reads are
        // the concern of the plain-loop tests above.
        const Vector<T> xs(x0, incx, make<T>(0.5));
        for (T alpha : oracle_alphas<T>()) {
          for (T beta : betas<T>()) {
            // Both outputs start as the same bytes, gap values included, so comparing the complete
            // storage afterwards also covers writes outside the elements.
            Vector<T> ours(y0, incy, make<T>(0.75)), theirs = ours;
            const char trans = 'N';
            if (band) {
              // The trailing 1 is the length of the character argument, which Fortran compilers
              // commonly pass by value after the visible arguments.
              gbmv.ours(&trans, &m, &n, &kl, &ku, &alpha, a.data(), &lda, xs.data.data(), &incx, &beta,
                        ours.data.data(), &incy, 1);
              gbmv.reference(&trans, &m, &n, &kl, &ku, &alpha, a.data(), &lda, xs.data.data(), &incx, &beta,
                             theirs.data.data(), &incy, 1);
            } else {
              gemv.ours(&trans, &m, &n, &alpha, a.data(), &lda, xs.data.data(), &incx, &beta, ours.data.data(),
                        &incy, 1);
              gemv.reference(&trans, &m, &n, &alpha, a.data(), &lda, xs.data.data(), &incx, &beta,
                             theirs.data.data(), &incy, 1);
            }
            ASSERT_TRUE(all_same(ours.data, theirs.data))
                << (band ? "gbmv" : "gemv") << " m " << m << " n " << n << " kl " << kl << " ku " << ku << " inc "
                << incx << "," << incy;
          }
        }
      }
      // The band widths have no meaning for gemv, so it runs once for each size.
      if (!band) break;
    }
  }
}

TYPED_TEST(Level2, GemvNoTransposeIsTheReferenceBlas) { check_general_against_reference<TypeParam>(false); }
TYPED_TEST(Level2, GbmvNoTransposeIsTheReferenceBlas) { check_general_against_reference<TypeParam>(true); }

using Ger = void (*)(const int*, const int*, const void*, const void*, const int*, const void*, const int*, void*,
                     const int*);

TYPED_TEST(Level2, GerIsTheReferenceBlas) {
  using T = TypeParam;
  Values<T> values;
  for (const char* routine : {"ger", "geru", "gerc"}) {
    // Skips the names a type does not have: real types run ger alone, complex types run geru and
    // gerc.
    if (complex_v<T> == (std::string(routine) == "ger")) continue;
    Pair<Ger> ger(blas_name<T>(routine).c_str());
    if (ger.reference == nullptr) GTEST_SKIP() << "no reference BLAS";
    ASSERT_NE(ger.ours, nullptr);
    for (int m : {1, 4}) {
      for (int n : {1, 5}) {
        const int lda = m + 1;
        const std::vector<T> a0 = nonzero(values, lda * n), x = nonzero(values, m), y = nonzero(values, n);
        for (const auto& inc : increments) {
          const int incx = static_cast<int>(inc[0]), incy = static_cast<int>(inc[1]);
          const Vector<T> xs(x, incx, make<T>(0.5)), ys(y, incy, make<T>(0.5));
          // The longer list is allowed here because both sides multiply alpha into y(j) before
          // x(i) comes in, so even a factor that rounds gives the same bits.
          for (T alpha : update_oracle_alphas<T>()) {
            std::vector<T> ours = a0, theirs = a0;
            ger.ours(&m, &n, &alpha, xs.data.data(), &incx, ys.data.data(), &incy, ours.data(), &lda);
            ger.reference(&m, &n, &alpha, xs.data.data(), &incx, ys.data.data(), &incy, theirs.data(), &lda);
            ASSERT_TRUE(all_same(ours, theirs)) << routine << " m " << m << " n " << n;
          }
        }
      }
    }
  }
}

using Syr = void (*)(const char*, const int*, const void*, const void*, const int*, void*, const int*, size_t);
using Spr = void (*)(const char*, const int*, const void*, const void*, const int*, void*, size_t);
using Syr2 = void (*)(const char*, const int*, const void*, const void*, const int*, const void*, const int*, void*,
                      const int*, size_t);
using Spr2 = void (*)(const char*, const int*, const void*, const void*, const int*, const void*, const int*, void*,
                      size_t);

TYPED_TEST(Level2, SymmetricUpdatesAreTheReferenceBlas) {
  using T = TypeParam;
  using R = typename RealOf<T>::type;
  constexpr bool hermitian = complex_v<T>;
  // The hermitian names take the place of the symmetric ones for complex types. The function types
  // are the same for both, because the scalar travels as an untyped pointer.
  Pair<Syr> syr(blas_name<T>(hermitian ? "her" : "syr").c_str());
  Pair<Spr> spr(blas_name<T>(hermitian ? "hpr" : "spr").c_str());
  Pair<Syr2> syr2(blas_name<T>(hermitian ? "her2" : "syr2").c_str());
  Pair<Spr2> spr2(blas_name<T>(hermitian ? "hpr2" : "spr2").c_str());
  if (syr.reference == nullptr) GTEST_SKIP() << "no reference BLAS";
  ASSERT_TRUE(syr.ours && spr.ours && syr2.ours && spr2.ours);
  Values<T> values;
  for (int n : {1, 2, 5}) {
    const int lda = n + 2;
    const std::vector<T> a0 = nonzero(values, lda * n), x = nonzero(values, n), y = nonzero(values, n);
    for (char uplo : {'U', 'L'}) {
      // the diagonal's place, full and packed, where her2 and hpr2 differ
      std::vector<bool> full_diagonal(a0.size()), packed_diagonal(static_cast<size_t>(n * (n + 1) / 2));
      // Marks the diagonal so that the rank-two hermitian comparisons can leave it out. In packed
      // storage with n = 5, element (1, 1) is at 1 + 1 = 2 for upper columns and at 1·(10 - 1 +
      // 1)/2 = 5 for lower ones.
      for (int j = 0; j < n; ++j) {
        full_diagonal[static_cast<size_t>(j + j * lda)] = true;
        packed_diagonal[static_cast<size_t>(uplo == 'U' ? j + j * (j + 1) / 2 : j * (2 * n - j + 1) / 2)] = true;
      }
      for (const auto& inc : increments) {
        const int incx = static_cast<int>(inc[0]), incy = static_cast<int>(inc[1]);
        const Vector<T> xs(x, incx, make<T>(0.5)), ys(y, incy, make<T>(0.5));
        for (T alpha : update_oracle_alphas<T>()) {
          // her and hpr take a real alpha, so each complex test value is mapped to one. The fifth
          // value has no match in the chain of tests and falls to 0.5, like the fourth.
          const R real_alpha = static_cast<R>(equal_to(alpha, 1) ? 1 : equal_to(alpha, -1) ? -1 : equal_to(alpha, 2) ? 2 : 0.5);
          // The pointer must lead to a real number for her and hpr and to an element for syr and
          // spr; the untyped parameter would accept the wrong one without complaint.
          const void* alpha1 = hermitian ? static_cast<const void*>(&real_alpha) : static_cast<const void*>(&alpha);
          const std::string where = std::string(1, uplo) + " n " + std::to_string(n) + " inc " +
                                    std::to_string(incx) + "," + std::to_string(incy);
          std::vector<T> ours = a0, theirs = a0;
          syr.ours(&uplo, &n, alpha1, xs.data.data(), &incx, ours.data(), &lda, 1);
          syr.reference(&uplo, &n, alpha1, xs.data.data(), &incx, theirs.data(), &lda, 1);
          ASSERT_TRUE(all_same(ours, theirs)) << "syr/her " << where;
          // The packed matrix reuses the first n(n + 1)/2 values of the full one, which is fewer
          // than the (n + 2)·n available.
          std::vector<T> packed_ours(a0.begin(), a0.begin() + n * (n + 1) / 2), packed_theirs = packed_ours;
          spr.ours(&uplo, &n, alpha1, xs.data.data(), &incx, packed_ours.data(), 1);
          spr.reference(&uplo, &n, alpha1, xs.data.data(), &incx, packed_theirs.data(), 1);
          ASSERT_TRUE(all_same(packed_ours, packed_theirs)) << "spr/hpr " << where;
          // Reset both copies, since the rank-one call has changed them and the rank-two
          // comparison must start from equal inputs.
          ours = theirs = a0;
          syr2.ours(&uplo, &n, &alpha, xs.data.data(), &incx, ys.data.data(), &incy, ours.data(), &lda, 1);
          syr2.reference(&uplo, &n, &alpha, xs.data.data(), &incx, ys.data.data(), &incy, theirs.data(), &lda, 1);
          // Compared one by one instead of through all_same, because the hermitian diagonal has to
          // be passed over. For real types the whole array is still checked, padding included.
          for (size_t e = 0; e < ours.size(); ++e) {
            if (hermitian && full_diagonal[e]) continue;
            ASSERT_TRUE(same(ours[e], theirs[e])) << "syr2/her2 " << where << " at " << e;
          }
          packed_ours.assign(a0.begin(), a0.begin() + n * (n + 1) / 2);
          packed_theirs = packed_ours;
          spr2.ours(&uplo, &n, &alpha, xs.data.data(), &incx, ys.data.data(), &incy, packed_ours.data(), 1);
          spr2.reference(&uplo, &n, &alpha, xs.data.data(), &incx, ys.data.data(), &incy, packed_theirs.data(), 1);
          for (size_t e = 0; e < packed_ours.size(); ++e) {
            if (hermitian && packed_diagonal[e]) continue;
            ASSERT_TRUE(same(packed_ours[e], packed_theirs[e])) << "spr2/hpr2 " << where << " at " << e;
          }
        }
      }
    }
  }
}

// The CBLAS names of the complex routines against the reference CBLAS, in
// the forms whose reference order is the contract's: row-major calls too
// (the reference computes them as column-major calls of the transpose, on
// conjugated copies of x and y for chemv, cher, cher2, cgerc and cgemv's
// conjugate transpose). Those copies have the increment 1, so that the
// reference takes a zero incX or incY there as the first element repeated,
// as libplainbits-blas does.
template <class R>
void check_cblas_complex() {
  using C = Cx<R>;
  // The prefix follows the real type: float gives the c routines and double the z routines.
  const std::string p = complex_v<C> && std::is_same_v<R, float> ? "c" : "z";
  using CblasGemv = void (*)(int, int, int, int, const void*, const void*, int, const void*, int, const void*, void*, int);
  using CblasGer = void (*)(int, int, int, const void*, const void*, int, const void*, int, void*, int);
  using Hemv = void (*)(int, int, int, const void*, const void*, int, const void*, int, const void*, void*, int);
  using Her = void (*)(int, int, int, R, const void*, int, void*, int);
  using Her2 = void (*)(int, int, int, const void*, const void*, int, const void*, int, void*, int);
  using Hpr2 = void (*)(int, int, int, const void*, const void*, int, const void*, int, void*);
  Pair<CblasGemv> gemv(("cblas_" + p + "gemv").c_str());
  if (gemv.reference == nullptr) GTEST_SKIP() << "no reference BLAS";
  Pair<CblasGer> gerc(("cblas_" + p + "gerc").c_str()), geru(("cblas_" + p + "geru").c_str());
  Pair<Hemv> hemv(("cblas_" + p + "hemv").c_str());
  Pair<Her> her(("cblas_" + p + "her").c_str());
  Pair<Her2> her2(("cblas_" + p + "her2").c_str());
  Pair<Hpr2> hpr2(("cblas_" + p + "hpr2").c_str());
  ASSERT_TRUE(gemv.ours && gerc.ours && geru.ours && hemv.ours && her.ours && her2.ours && hpr2.ours);
  Values<C> values;
  // alpha is a power of two with no imaginary part, so multiplying it in before or after a product
  // gives the same bits, as in the Fortran comparison.
  const C alpha = make<C>(2), beta = make<C>(-0.625, 0.25);
  // The leading dimension exceeds both sides of the 3 x 4 matrix as well as the order 5 used for
  // the hermitian updates, so one array of 36 elements serves all the calls in either layout.
  const int m = 3, n = 4, lda = 6;
  const std::vector<C> a = nonzero(values, lda * 6), x = nonzero(values, 6 * 3), y0 = nonzero(values, 6 * 3);
  for (int layout : {Col, Row}) {
    for (int incx : {1, -2, 0}) {
      for (int trans : {NoTrans, Trans, ConjTrans}) {
        // the reference's order is the contract's where its Fortran call is N
        if ((layout == Col) != (trans == NoTrans)) continue;
        // A zero incx is tried just where the reference works on a conjugated copy of x, which is
        // the row-major conjugate transpose for gemv.
        if (incx == 0 && !(layout == Row && trans == ConjTrans)) continue;
        std::vector<C> ours = y0, theirs = y0;
        gemv.ours(layout, trans, m, n, &alpha, a.data(), lda, x.data(), incx, &beta, ours.data(), 2);
        gemv.reference(layout, trans, m, n, &alpha, a.data(), lda, x.data(), incx, &beta, theirs.data(), 2);
        ASSERT_TRUE(all_same(ours, theirs)) << "gemv layout " << layout << " trans " << trans << " incx " << incx;
      }
      // For the rank-one updates it is y that gets copied, and just by a row-major gerc, so that
      // is the one combination in which incy = 0 is tried.
      for (int incy : {1, 0}) {
        for (auto* ger : {&gerc, &geru}) {
          if (incx == 0 || (incy == 0 && (ger != &gerc || layout != Row))) continue;
          std::vector<C> ours = a, theirs = a;
          ger->ours(layout, m, n, &alpha, x.data(), incx, y0.data(), incy, ours.data(), lda);
          ger->reference(layout, m, n, &alpha, x.data(), incx, y0.data(), incy, theirs.data(), lda);
          ASSERT_TRUE(all_same(ours, theirs)) << "ger layout " << layout << " incx " << incx << " incy " << incy;
        }
      }
      // Column-major hermitian calls work on the caller's vectors without a copy, so the zero
      // increment has no counterpart in the reference there.
      if (incx == 0 && layout == Col) continue;
      for (int uplo : {Upper, Lower}) {
        // hemv of order 2 whose Fortran call is lower: the reference's order is the contract's
        if ((layout == Col) == (uplo == Upper)) continue;
        // Order 2 leaves one off-diagonal term in each row. From order 3 on, the reference gathers
        // a row's mirrored terms in a sum of their own before adding them to y, and that rounds
        // differently from a single chain.
        std::vector<C> ours = y0, theirs = y0;
        hemv.ours(layout, uplo, 2, &alpha, a.data(), lda, x.data(), incx, &beta, ours.data(), 1);
        hemv.reference(layout, uplo, 2, &alpha, a.data(), lda, x.data(), incx, &beta, theirs.data(), 1);
        ASSERT_TRUE(all_same(ours, theirs)) << "hemv layout " << layout << " incx " << incx;
      }
      // The rank-one update can be compared in full, diagonal included, and for both triangles,
      // since each element receives a single term.
      for (int uplo : {Upper, Lower}) {
        std::vector<C> ours = a, theirs = a;
        her.ours(layout, uplo, 5, R(0.5), x.data(), incx, ours.data(), lda);
        her.reference(layout, uplo, 5, R(0.5), x.data(), incx, theirs.data(), lda);
        ASSERT_TRUE(all_same(ours, theirs)) << "her layout " << layout << " incx " << incx;
        for (int incy : {-1, 0}) {
          if (incy == 0 && layout == Col) continue;
          ours = theirs = a;
          her2.ours(layout, uplo, 5, &alpha, x.data(), incx, y0.data(), incy, ours.data(), lda);
          her2.reference(layout, uplo, 5, &alpha, x.data(), incx, y0.data(), incy, theirs.data(), lda);
          // 15 is 5·6/2, the packed size for order 5, taken from the front of the same random
          // values.
          std::vector<C> packed_ours(a.begin(), a.begin() + 15), packed_theirs = packed_ours;
          hpr2.ours(layout, uplo, 5, &alpha, x.data(), incx, y0.data(), incy, packed_ours.data());
          hpr2.reference(layout, uplo, 5, &alpha, x.data(), incx, y0.data(), incy, packed_theirs.data());
          // i and j run over the whole square, so the index i + j·lda covers the stored and the
          // opposite triangle in either layout; the opposite one must be unchanged on both sides.
          for (int i = 0; i < 5; ++i) {
            for (int j = 0; j < 5; ++j) {
              if (i == j) continue;  // the diagonal: the reference adds the terms' sum
              ASSERT_TRUE(same(ours[static_cast<size_t>(i + j * lda)], theirs[static_cast<size_t>(i + j * lda)]))
                  << "her2 layout " << layout << " uplo " << uplo << " incx " << incx << " incy " << incy;
            }
          }
          for (size_t e = 0; e < packed_ours.size(); ++e) {
            // the packed diagonal's places, row by row or column by column
            bool diagonal = false;
            for (int j = 0; j < 5; ++j) {
              // Column-major upper and row-major lower pack their elements to the same places, and
              // so do the other two combinations. For j = 1 the diagonal is at slot 2 in the first
              // kind and at slot 5 in the second.
              const bool upper_columns = (layout == Col) == (uplo == Upper);
              diagonal |= e == static_cast<size_t>(upper_columns ? j + j * (j + 1) / 2 : j * (2 * 5 - j + 1) / 2);
            }
            if (!diagonal) {
              ASSERT_TRUE(same(packed_ours[e], packed_theirs[e])) << "hpr2 layout " << layout << " at " << e;
            }
          }
        }
      }
    }
  }
}

TEST(Level2Cblas, ComplexFormsAreTheReferenceCblas) {
  // A skip inside the helper returns from the helper alone, so the second call still runs and
  // makes its own check for the reference.
  check_cblas_complex<float>();
  check_cblas_complex<double>();
}

// The Fortran names' refusals: the program's own xerbla_ (this one) named
// with the routine and the reference's position of the first refused
// argument, and nothing written.
std::string refused_name;
// This and refused_name are the channel between xerbla_ and the test below. They are cleared
// before each call, so a routine that does not report leaves an empty name and position 0, which
// match no case.
int refused_position = 0;

}  // namespace

// Defined outside the unnamed namespace because it needs external linkage and default visibility
// to be found from a loaded library. The usual xerbla_ of the reference stops the program; this
// one returns, so the test goes on to the next case.
extern "C" __attribute__((visibility("default"))) void xerbla_(const char* name, const int* info, size_t) {
  // A Fortran string has no terminating null, so a fixed six characters are taken. Shorter routine
  // names are padded with blanks, which is why the table expects "DGER  ".
  refused_name.assign(name, 6);
  refused_position = *info;
}

namespace {

TEST(Level2Fortran, RefusalsNameTheReferencePosition) {
  using V = const void*;
  // Fortran arguments are addresses, so even the constants need variables to point to.
  const int one = 1, two = 2, three = 3, zero = 0, minus = -1;
  const double alpha = 1, beta = 0;
  // Cases of other precisions get these arrays of doubles through untyped pointers. That works
  // because the calls are meant to be refused on their sizes, flags and increments, before the
  // elements matter.
  std::vector<double> a(64, 0.5), x(16, 0.25);
  std::vector<double> out(64, -7.0);
  double* const o = out.data();
  using Call = std::function<void()>;
  // Returns an untyped pointer that each case casts to the signature of its routine, so one lookup
  // serves the whole table.
  auto f = [](const char* name) { return plainbits_routine<void*>(name); };
  struct Case {
    const char* name;
    int position;
    Call call;
  };
  using FortranGemv = void (*)(const char*, const int*, const int*, V, V, const int*, V, const int*, V, void*, const int*);
  using FortranGbmv = void (*)(const char*, const int*, const int*, const int*, const int*, V, V, const int*, V, const int*,
                        V, void*, const int*);
  using FortranGer = void (*)(const int*, const int*, V, V, const int*, V, const int*, void*, const int*);
  using FortranSymv = void (*)(const char*, const int*, V, V, const int*, V, const int*, V, void*, const int*);
  using FortranSbmv = void (*)(const char*, const int*, const int*, V, V, const int*, V, const int*, V, void*, const int*);
  using FortranSpmv = void (*)(const char*, const int*, V, V, V, const int*, V, void*, const int*);
  using FortranSyr = void (*)(const char*, const int*, V, V, const int*, void*, const int*);
  using FortranSpr = void (*)(const char*, const int*, V, V, const int*, void*);
  using FortranSyr2 = void (*)(const char*, const int*, V, V, const int*, V, const int*, void*, const int*);
  using FortranSpr2 = void (*)(const char*, const int*, V, V, const int*, V, const int*, void*);
  // Positions count the Fortran arguments from 1. For gemv these are trans, m, n, alpha, a, lda,
  // x, incx, beta, y and incy, so ZGEMV with m = 3 and lda = 2 reports 6. In gbmv kl and ku come
  // after n, which makes a negative kl position 4 and a short lda position 8.
  const Case cases[] = {
      {"SGEMV ", 1, [&] { reinterpret_cast<FortranGemv>(f("sgemv_"))("X", &two, &two, &alpha, a.data(), &two, x.data(), &one, &beta, o, &one); }},
      {"ZGEMV ", 6, [&] { reinterpret_cast<FortranGemv>(f("zgemv_"))("C", &three, &two, &alpha, a.data(), &two, x.data(), &one, &beta, o, &one); }},
      {"DGBMV ", 4, [&] { reinterpret_cast<FortranGbmv>(f("dgbmv_"))("N", &two, &two, &minus, &one, &alpha, a.data(), &three, x.data(), &one, &beta, o, &one); }},
      {"CGBMV ", 8, [&] { reinterpret_cast<FortranGbmv>(f("cgbmv_"))("T", &two, &two, &one, &one, &alpha, a.data(), &two, x.data(), &one, &beta, o, &one); }},
      {"SGBMV ", 13, [&] { reinterpret_cast<FortranGbmv>(f("sgbmv_"))("N", &two, &two, &zero, &zero, &alpha, a.data(), &one, x.data(), &one, &beta, o, &zero); }},
      {"DGER  ", 9, [&] { reinterpret_cast<FortranGer>(f("dger_"))(&three, &two, &alpha, x.data(), &one, x.data(), &one, o, &two); }},
      {"ZGERC ", 5, [&] { reinterpret_cast<FortranGer>(f("zgerc_"))(&two, &two, &alpha, x.data(), &zero, x.data(), &one, o, &two); }},
      {"CGERU ", 2, [&] { reinterpret_cast<FortranGer>(f("cgeru_"))(&two, &minus, &alpha, x.data(), &one, x.data(), &one, o, &two); }},
      {"DSYMV ", 1, [&] { reinterpret_cast<FortranSymv>(f("dsymv_"))("A", &two, &alpha, a.data(), &two, x.data(), &one, &beta, o, &one); }},
      {"CHEMV ", 10, [&] { reinterpret_cast<FortranSymv>(f("chemv_"))("L", &two, &alpha, a.data(), &two, x.data(), &one, &beta, o, &zero); }},
      {"SSBMV ", 3, [&] { reinterpret_cast<FortranSbmv>(f("ssbmv_"))("U", &two, &minus, &alpha, a.data(), &two, x.data(), &one, &beta, o, &one); }},
      {"ZHBMV ", 6, [&] { reinterpret_cast<FortranSbmv>(f("zhbmv_"))("U", &three, &two, &alpha, a.data(), &two, x.data(), &one, &beta, o, &one); }},
      {"DSPMV ", 6, [&] { reinterpret_cast<FortranSpmv>(f("dspmv_"))("U", &two, &alpha, a.data(), x.data(), &zero, &beta, o, &one); }},
      {"CHPMV ", 2, [&] { reinterpret_cast<FortranSpmv>(f("chpmv_"))("L", &minus, &alpha, a.data(), x.data(), &one, &beta, o, &one); }},
      {"SSYR  ", 7, [&] { reinterpret_cast<FortranSyr>(f("ssyr_"))("U", &three, &alpha, x.data(), &one, o, &two); }},
      {"ZHER  ", 5, [&] { reinterpret_cast<FortranSyr>(f("zher_"))("L", &two, &alpha, x.data(), &zero, o, &two); }},
      {"DSPR  ", 1, [&] { reinterpret_cast<FortranSpr>(f("dspr_"))("Q", &two, &alpha, x.data(), &one, o); }},
      {"DSYR2 ", 9, [&] { reinterpret_cast<FortranSyr2>(f("dsyr2_"))("U", &three, &alpha, x.data(), &one, x.data(), &one, o, &two); }},
      {"CHER2 ", 7, [&] { reinterpret_cast<FortranSyr2>(f("cher2_"))("L", &two, &alpha, x.data(), &one, x.data(), &zero, o, &two); }},
      {"ZHPR2 ", 5, [&] { reinterpret_cast<FortranSpr2>(f("zhpr2_"))("U", &two, &alpha, x.data(), &zero, x.data(), &one, o); }},
      {"SSPR2 ", 7, [&] { reinterpret_cast<FortranSpr2>(f("sspr2_"))("U", &two, &alpha, x.data(), &one, x.data(), &zero, o); }},
  };
  // The name and position are checked with EXPECT, so one wrong case does not hide the rest. The
  // output array is shared by the cases and not refilled, which is why a change in it stops the
  // test: later cases would fail for the same write.
  for (const Case& c : cases) {
    refused_name.clear();
    refused_position = 0;
    c.call();
    EXPECT_EQ(refused_name, c.name);
    EXPECT_EQ(refused_position, c.position) << c.name;
    for (double e : out) ASSERT_EQ(e, -7.0) << c.name;
  }
}

}  // namespace

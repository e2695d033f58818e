// The Level 3 routines against the contract's plain loops, element by
// element, bit for bit, in s, d, c and z: every layout, side, uplo,
// transpose and diagonal; small and odd sizes and one near 40; leading
// dimensions past the data, their padding a NaN that must stay as it was
// (a stride taken for a width shows there); the triangle a routine must not
// read filled with NaN; NaN in C where beta = 0; alpha and beta 0, 1, -1, 2
// and others; refused calls that write nothing; a product split along k;
// and Debian's reference BLAS as the oracle of the forms whose loops run in
// the contract's order.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "plainbits/plainbits.h"
#include "reference_blas.h"
#include "test_elements.h"

namespace {

using Index = std::int64_t;

using test_elements::complex_v;
using test_elements::Cx;
using test_elements::real_t;
using test_elements::RealOf;

// The contract's operations, one rounding each (built with -ffp-contract=off).
inline float mul(float a, float b) { return a * b; }
inline double mul(double a, double b) { return a * b; }
template <class R>
Cx<R> mul(Cx<R> a, Cx<R> b) {
  // Two rounded products and one rounded sum or difference for each part, with no recovery of
  // infinities: (inf, 0) times (1, 0) gives (inf, NaN), because the imaginary part adds inf * 0.
  // The checks compare bits, so this order of operations must not be rearranged or replaced by a
  // library's complex multiply.
  return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}
template <class R>
Cx<R> mul(R s, Cx<R> a) {  // a real scalar scales each part
  // Not the same as multiplying by (s, 0). With a.im infinite, the full complex product would
  // compute s * a.re - 0 * inf and turn the real part into NaN, while here it stays s * a.re.
  // start() and with() pick this overload when beta or alpha is a real and the element is complex,
  // as in herk and for her2k's beta.
  return {s * a.re, s * a.im};
}
inline float add(float a, float b) { return a + b; }
inline double add(double a, double b) { return a + b; }
template <class R>
Cx<R> add(Cx<R> a, Cx<R> b) {
  return {a.re + b.re, a.im + b.im};
}
inline float sub(float a, float b) { return a - b; }
inline double sub(double a, double b) { return a - b; }
template <class R>
Cx<R> sub(Cx<R> a, Cx<R> b) {
  return {a.re - b.re, a.im - b.im};
}
// The identity for reals lets op_at() and the conjugating checks run unchanged in s and d, where a
// conjugate transpose has to give the same result as a plain transpose.
inline float conj(float a) { return a; }
inline double conj(double a) { return a; }
template <class R>
Cx<R> conj(Cx<R> a) {
  // Only the sign bit of the imaginary part changes, so +0 becomes -0, a difference that
  // same_part() sees.
  return {a.re, -a.im};
}
inline float div(float a, float b) { return a / b; }
inline double div(double a, double b) { return a / b; }
template <class R>
Cx<R> div(Cx<R> a, Cx<R> b) {  // Smith's, as gfortran divides
  // Scaling by the larger part of b avoids forming b.re * b.re + b.im * b.im, which could
  // overflow. For (1, 2) / (3, 4) the second branch runs: r = 0.75, d = 6.25, and the result is
  // (2.75 / 6.25, 0.5 / 6.25) = (0.44, 0.08). A NaN in either part of b fails the comparison and
  // also takes the second branch.
  if (std::fabs(b.re) >= std::fabs(b.im)) {
    const R r = b.im / b.re, d = b.im * r + b.re;
    return {(a.im * r + a.re) / d, (a.im - a.re * r) / d};
  }
  const R r = b.re / b.im, d = b.re * r + b.im;
  return {(a.re * r + a.im) / d, (a.im * r - a.re) / d};
}
template <class S>
bool equals(S s, double v) {
  // A complex scalar matches only when its imaginary part is zero: (1, 0) counts as 1, (1, 0.5)
  // does not. The comparison is by value, so -0.0 matches 0 and takes the same shortcut, while a
  // NaN matches nothing and goes through the full multiplication.
  if constexpr (complex_v<S>) {
    return s.re == v && s.im == 0;
  } else {
    return s == v;
  }
}
template <class T>
T zero() {
  return T{};
}
template <class T>
T from(double re, double im = 0) {
  // For a real type the imaginary argument is dropped, so from<T>(0.7, -0.4) is 0.7 in s and d.
  // This is what lets one typed test body name the same scalars for all four element types.
  if constexpr (complex_v<T>) {
    return {static_cast<real_t<T>>(re), static_cast<real_t<T>>(im)};
  } else {
    return static_cast<T>(re);
  }
}

// The chain's start value and term.
template <class T, class S>
T start(S beta, T c) {
  // For beta = 0 the old element is not looked at and the chain starts at +0; multiplying instead
  // would carry a NaN of C into the result.
  if (equals(beta, 0)) return T{};
  // For beta = 1 the old element enters with its bits unchanged. A complex multiplication by (1,
  // 0) would not do that: (inf, 1) would come back with a NaN imaginary part.
  if (equals(beta, 1)) return c;
  return mul(beta, c);
}
template <class T, class S>
T with(T sum, S alpha, T p) {
  // For alpha = 1 or -1 the product is added or subtracted as it is. Otherwise alpha multiplies
  // the finished product p, and that result is rounded before the sum: sum + fl(alpha * p).
  // Scaling one of the two factors by alpha first would round differently and change the last bits
  // for a value such as 0.7.
  if (equals(alpha, 1)) return add(sum, p);
  if (equals(alpha, -1)) return sub(sum, p);
  return add(sum, mul(alpha, p));
}

// Short names for the C API's argument values. The refusal tests pass 0 as the bad value of every
// one of these kinds, so 0 must not become a valid value of any of them.
constexpr int row_major = PLAINBITS_ROW_MAJOR, col_major = PLAINBITS_COL_MAJOR;
constexpr int N = PLAINBITS_NO_TRANS, T_ = PLAINBITS_TRANS, C_ = PLAINBITS_CONJ_TRANS;
constexpr int upper = PLAINBITS_UPPER, lower = PLAINBITS_LOWER;
constexpr int left = PLAINBITS_LEFT, right = PLAINBITS_RIGHT;
constexpr int unit = PLAINBITS_UNIT, non_unit = PLAINBITS_NON_UNIT;
const int layouts[] = {col_major, row_major};
const int uplos[] = {upper, lower};
const int sides[] = {left, right};
const int diags[] = {non_unit, unit};

// A matrix as stored, rows x columns, `pad` elements past each row or
// column holding a NaN sentinel of its own payload.
template <class T>
struct Matrix {
  Index rows, columns;
  // The distance in elements between the starts of neighbouring columns (column-major) or rows
  // (row-major). It includes the padding, so it can be larger than the matrix is wide.
  int ld;  // as the Fortran and CBLAS names take it too
  bool row_major_;
  std::vector<T> data;
  // With ld = 5, element (1, 2) is at 1 * 5 + 2 = 7 in row-major and at 1 + 2 * 5 = 11 in
  // column-major. No bounds are checked: an index past the row or column lands in the padding or
  // in the next one.
  T& at(Index i, Index j) { return data[static_cast<std::size_t>(row_major_ ? i * ld + j : i + j * ld)]; }
  T at(Index i, Index j) const { return data[static_cast<std::size_t>(row_major_ ? i * ld + j : i + j * ld)]; }
};

// The bits are copied into place with memcpy, so the payload arrives exactly as written. same()
// compares padding byte by byte, so a routine that writes a NaN of another payload there is caught
// as well as one that writes a number.
template <class R>
R sentinel_part() {
  if constexpr (std::is_same_v<R, float>) {
    std::uint32_t bits = 0x7fc12345u;
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
  } else {
    std::uint64_t bits = 0x7ff8000012345678ull;
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
  }
}
template <class T>
T sentinel() {
  using R = real_t<T>;
  if constexpr (complex_v<T>) {
    return {sentinel_part<R>(), sentinel_part<R>()};
  } else {
    return sentinel_part<R>();
  }
}
template <class T>
T nan_value() {
  // Both parts are NaN in c and z, so a routine that reads just one part of a forbidden element
  // still spreads a NaN into its result, where the comparison with a finite expected value fails.
  return from<T>(std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN());
}

// Values of every magnitude's bits, within [-2, 2], never zero; where
// `with_specials` is set, one part in six an infinity, a zero of either sign
// or a NaN.
bool with_specials = false;
// The magnitudes lie in [0.25, 2), so ordinary data has no zero, infinity or subnormal, and sums
// over the sizes used here stay far from overflow even in single precision.
template <class T>
T random_value(std::mt19937_64& random) {
  std::uniform_real_distribution<double> part(0.25, 2.0);
  std::bernoulli_distribution sign(0.5);
  std::uniform_int_distribution<int> special(0, 29);
  const double specials[] = {INFINITY, -INFINITY, 0.0, -0.0, NAN};
  const auto one = [&] {
    // Five of the thirty equally likely draws pick a special value, which is one in six. A complex
    // element draws once for each part, so 11 of 36 elements hold at least one. With the flag off,
    // the fixed 5 skips the specials and uses up no random number.
    const int s = with_specials ? special(random) : 5;
    if (s < 5) return specials[s];
    return sign(random) ? -part(random) : part(random);
  };
  if constexpr (complex_v<T>) {
    // The real part is drawn in a statement of its own. With two calls to one() in a single
    // argument list the compiler could choose which runs first, and a seed would no longer give
    // one fixed matrix.
    const double re = one();
    return from<T>(re, one());
  } else {
    return from<T>(one());
  }
}

template <class T>
Matrix<T> matrix(int layout, Index rows, Index columns, Index pad, std::mt19937_64& random) {
  const bool rm = layout == row_major;
  // width is the run of elements that lie next to each other in memory, outer the number of such
  // runs.
  const Index width = rm ? columns : rows, outer = rm ? rows : columns;
  // The leading dimension is at least 1 even for an empty matrix. A 3 x 2 matrix with pad 1 gets
  // ld 4 in column-major (positions 3 and 7 are padding) and ld 3 in row-major (positions 2, 5 and
  // 8).
  const int ld = static_cast<int>((width > 1 ? width : 1) + pad);
  // The whole buffer starts as sentinels, and only the elements are then overwritten, so what is
  // left is the padding. The last row or column has its padding too, which lets a write just past
  // the end of the matrix show. At least one run is allocated, so data() points at real storage
  // when a size is 0.
  Matrix<T> m{rows, columns, ld, rm,
              std::vector<T>(static_cast<std::size_t>(ld * (outer > 0 ? outer : 1)), sentinel<T>())};
  for (Index i = 0; i < rows; ++i) {
    for (Index j = 0; j < columns; ++j) m.at(i, j) = random_value<T>(random);
  }
  return m;
}

// The same bits: NaN for NaN within the matrix, every byte in its padding.
template <class R>
bool same_part(R a, R b) {
  // Arithmetic does not pin down the sign or payload of a NaN result, so any NaN matches any
  // other. For the rest the bytes decide, which tells -0.0 from 0.0, two values that == would call
  // equal.
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::memcmp(&a, &b, sizeof a) == 0;
}
template <class T>
bool same_value(T a, T b) {
  if constexpr (complex_v<T>) {
    return same_part(a.re, b.re) && same_part(a.im, b.im);
  } else {
    return same_part(a, b);
  }
}
template <class T>
::testing::AssertionResult same(const Matrix<T>& got, const Matrix<T>& expected) {
  // Both matrices must have the same shape, layout and ld, as they do when one was copied from the
  // other before the call. The first pass compares the elements and marks their positions; the
  // second takes every position left unmarked as padding. Elements of a triangle that must stay
  // untouched belong to the first pass, so a NaN there only has to remain a NaN.
  std::vector<bool> inside(got.data.size(), false);
  for (Index i = 0; i < got.rows; ++i) {
    for (Index j = 0; j < got.columns; ++j) {
      const auto at = static_cast<std::size_t>(got.row_major_ ? i * got.ld + j : i + j * got.ld);
      inside[at] = true;
      if (!same_value(got.data[at], expected.data[at])) {
        return ::testing::AssertionFailure() << "element (" << i << ", " << j << ") differs";
      }
    }
  }
  for (std::size_t at = 0; at < got.data.size(); ++at) {
    // Bytes are compared here, not values: the padding was never computed, so even a NaN must
    // still have its first payload.
    if (!inside[at] && std::memcmp(&got.data[at], &expected.data[at], sizeof(T)) != 0) {
      return ::testing::AssertionFailure() << "padding at " << at << " was written";
    }
  }
  return ::testing::AssertionSuccess();
}

// The C API, one entry a routine, the scalars as values of the element type
// (herk's and her2k's real ones as reals).
template <class T>
struct Api;
// Gives Api<T> one static function for each routine, pasting the letter p into the C name: with s
// and float, Api<float>::gemm calls plainbits_sgemm. The typed tests can then call every element
// type alike. The real API takes its scalars by value, and the wrappers hand back the status
// unchanged.
#define REAL_API(p, T)                                                                                                \
  template <>                                                                                                         \
  struct Api<T> {                                                                                                     \
    static int gemm(int l, int ta, int tb, Index m, Index n, Index k, T al, const T* A, Index lda, const T* B,        \
                    Index ldb, T be, T* C, Index ldc) {                                                               \
      return plainbits_##p##gemm(l, ta, tb, m, n, k, al, A, lda, B, ldb, be, C, ldc);                                 \
    }                                                                                                                 \
    static int gemmtr(int l, int u, int ta, int tb, Index n, Index k, T al, const T* A, Index lda, const T* B,     \
                      Index ldb, T be, T* C, Index ldc) {                                                             \
      return plainbits_##p##gemmtr(l, u, ta, tb, n, k, al, A, lda, B, ldb, be, C, ldc);                               \
    }                                                                                                                 \
    static int symm(int l, int s, int u, Index m, Index n, T al, const T* A, Index lda, const T* B, Index ldb, T be,  \
                    T* C, Index ldc) {                                                                                \
      return plainbits_##p##symm(l, s, u, m, n, al, A, lda, B, ldb, be, C, ldc);                                      \
    }                                                                                                                 \
    static int syrk(int l, int u, int t, Index n, Index k, T al, const T* A, Index lda, T be, T* C, Index ldc) {      \
      return plainbits_##p##syrk(l, u, t, n, k, al, A, lda, be, C, ldc);                                              \
    }                                                                                                                 \
    static int syr2k(int l, int u, int t, Index n, Index k, T al, const T* A, Index lda, const T* B, Index ldb, T be, \
                     T* C, Index ldc) {                                                                               \
      return plainbits_##p##syr2k(l, u, t, n, k, al, A, lda, B, ldb, be, C, ldc);                                     \
    }                                                                                                                 \
    static int trmm(int l, int s, int u, int t, int d, Index m, Index n, T al, const T* A, Index lda, T* B,           \
                    Index ldb) {                                                                                      \
      return plainbits_##p##trmm(l, s, u, t, d, m, n, al, A, lda, B, ldb);                                            \
    }                                                                                                                 \
    static int trsm(int l, int s, int u, int t, int d, Index m, Index n, T al, const T* A, Index lda, T* B,           \
                    Index ldb) {                                                                                      \
      return plainbits_##p##trsm(l, s, u, t, d, m, n, al, A, lda, B, ldb);                                            \
    }                                                                                                                 \
  };
// The real versions have no hemm, herk or her2k. A test that names one of these must do so inside
// an if constexpr on complex_v<T>, or it will not compile for s and d. The complex versions take
// alpha and beta by value as well but pass their addresses on, except for the real scalars, which
// go by value.
REAL_API(s, float)
REAL_API(d, double)
#define COMPLEX_API(p, R)                                                                                             \
  template <>                                                                                                         \
  struct Api<Cx<R>> {                                                                                                 \
    using T = Cx<R>;                                                                                                  \
    static int gemm(int l, int ta, int tb, Index m, Index n, Index k, T al, const T* A, Index lda, const T* B,        \
                    Index ldb, T be, T* C, Index ldc) {                                                               \
      return plainbits_##p##gemm(l, ta, tb, m, n, k, &al, A, lda, B, ldb, &be, C, ldc);                               \
    }                                                                                                                 \
    static int gemmtr(int l, int u, int ta, int tb, Index n, Index k, T al, const T* A, Index lda, const T* B,     \
                      Index ldb, T be, T* C, Index ldc) {                                                             \
      return plainbits_##p##gemmtr(l, u, ta, tb, n, k, &al, A, lda, B, ldb, &be, C, ldc);                             \
    }                                                                                                                 \
    static int symm(int l, int s, int u, Index m, Index n, T al, const T* A, Index lda, const T* B, Index ldb, T be,  \
                    T* C, Index ldc) {                                                                                \
      return plainbits_##p##symm(l, s, u, m, n, &al, A, lda, B, ldb, &be, C, ldc);                                    \
    }                                                                                                                 \
    static int hemm(int l, int s, int u, Index m, Index n, T al, const T* A, Index lda, const T* B, Index ldb, T be,  \
                    T* C, Index ldc) {                                                                                \
      return plainbits_##p##hemm(l, s, u, m, n, &al, A, lda, B, ldb, &be, C, ldc);                                    \
    }                                                                                                                 \
    static int syrk(int l, int u, int t, Index n, Index k, T al, const T* A, Index lda, T be, T* C, Index ldc) {      \
      return plainbits_##p##syrk(l, u, t, n, k, &al, A, lda, &be, C, ldc);                                            \
    }                                                                                                                 \
    static int herk(int l, int u, int t, Index n, Index k, R al, const T* A, Index lda, R be, T* C, Index ldc) {      \
      return plainbits_##p##herk(l, u, t, n, k, al, A, lda, be, C, ldc);                                              \
    }                                                                                                                 \
    static int syr2k(int l, int u, int t, Index n, Index k, T al, const T* A, Index lda, const T* B, Index ldb, T be, \
                     T* C, Index ldc) {                                                                               \
      return plainbits_##p##syr2k(l, u, t, n, k, &al, A, lda, B, ldb, &be, C, ldc);                                   \
    }                                                                                                                 \
    static int her2k(int l, int u, int t, Index n, Index k, T al, const T* A, Index lda, const T* B, Index ldb, R be, \
                     T* C, Index ldc) {                                                                               \
      return plainbits_##p##her2k(l, u, t, n, k, &al, A, lda, B, ldb, be, C, ldc);                                    \
    }                                                                                                                 \
    static int trmm(int l, int s, int u, int t, int d, Index m, Index n, T al, const T* A, Index lda, T* B,           \
                    Index ldb) {                                                                                      \
      return plainbits_##p##trmm(l, s, u, t, d, m, n, &al, A, lda, B, ldb);                                           \
    }                                                                                                                 \
    static int trsm(int l, int s, int u, int t, int d, Index m, Index n, T al, const T* A, Index lda, T* B,           \
                    Index ldb) {                                                                                      \
      return plainbits_##p##trsm(l, s, u, t, d, m, n, &al, A, lda, B, ldb);                                           \
    }                                                                                                                 \
  };
COMPLEX_API(c, float)
COMPLEX_API(z, double)

// The scalars a test runs through: 0, 1, -1, 2 and another.
template <class S>
std::vector<S> alphas() {
  // The first three values reach the shortcuts in start() and with(). 2 takes the general path
  // with an exact multiplication, and the last one, 0.7 in s and d, takes it with rounding, so a
  // wrong order of operations shows in the last bits.
  return {from<S>(0), from<S>(1), from<S>(-1), from<S>(2), from<S>(0.7, -0.4)};
}
template <class S>
std::vector<S> betas() {
  return {from<S>(0), from<S>(1), from<S>(0.3, 0.6)};
}

// op(A)(i, l) of a stored matrix.
template <class T>
T op_at(const Matrix<T>& a, int trans, Index i, Index l) {
  // i and l index op(A), not the stored matrix: for a transposed operand the indexes swap, so
  // element (0, 2) of op(A) is read from (2, 0).
  if (trans == N) return a.at(i, l);
  return trans == C_ ? conj(a.at(l, i)) : a.at(l, i);
}

// C's start: NaN where beta = 0 (it must not be read), values otherwise.
template <class T, class S>
Matrix<T> output(int layout, Index m, Index n, Index pad, S beta, std::mt19937_64& random) {
  // The elements are drawn even when they are replaced by NaN next, so the padding is set up in
  // the same way and the generator moves on by the same amount whatever beta is.
  Matrix<T> c = matrix<T>(layout, m, n, pad, random);
  if (equals(beta, 0)) {
    for (Index i = 0; i < m; ++i) {
      for (Index j = 0; j < n; ++j) c.at(i, j) = nan_value<T>();
    }
  }
  return c;
}

// Sizes: 0, 1, small and odd, and one near 40.
struct Sizes {
  // op(A) is m x k, op(B) is k x n and C is m x n in the gemm checks. The rank-k checks take m as
  // the order of C and leave n unused.
  int m, n, k;
};
// The entries with m = 0 or n = 0 give gemm nothing to write. The one with k = 0 has an empty sum,
// so each element of C must become its start value, which for beta = 0 means zeros over the NaN.
const Sizes sizes[] = {{1, 1, 1}, {2, 3, 1}, {3, 2, 4}, {5, 7, 3}, {9, 4, 6},
                       {4, 9, 8}, {0, 3, 2}, {3, 0, 2}, {3, 2, 0}};
// All three sizes are odd, so code that works in groups of 2, 4, 8 or more elements has a
// remainder to deal with in every dimension.
const Sizes large = {41, 37, 39};

template <class T>
class Level3 : public ::testing::Test {};
using Elements = ::testing::Types<float, double, Cx<float>, Cx<double>>;
// Replaces the numbers GoogleTest would give the types, so a failure reads as
// Level3/z.GemmIsThePlainLoop. The last return covers Cx<double>, the one type of Elements not
// tested for above it.
class ElementNames {
 public:
  template <class T>
  static std::string GetName(int) {
    if (std::is_same_v<T, float>) return "s";
    if (std::is_same_v<T, double>) return "d";
    if (std::is_same_v<T, Cx<float>>) return "c";
    return "z";
  }
};
TYPED_TEST_SUITE(Level3, Elements, ElementNames);

template <class T>
std::vector<int> transposes() {
  // The list is the same for reals, where C_ must be accepted and act as T_.
  return {N, T_, C_};
}

// gemm: C(i, j) from its start, + alpha·(op(A)(i, l)·op(B)(l, j)), l ascending.
template <class T>
void check_gemm(int layout, int ta, int tb, Sizes s, T alpha, T beta, Index pad, std::mt19937_64& random) {
  const bool at = ta != N, bt = tb != N;
  // A transposed operand is stored with its sizes swapped, so that op(A) is m x k in every case.
  // For m = 2, n = 3, k = 1 and a transposed A, the stored matrix is 1 x 2.
  const Matrix<T> A = matrix<T>(layout, at ? s.k : s.m, at ? s.m : s.k, pad, random);
  const Matrix<T> B = matrix<T>(layout, bt ? s.n : s.k, bt ? s.k : s.n, pad, random);
  // expected starts as a copy of C, padding included. The loop below reads the old element from it
  // just before overwriting that element, and whatever the loop leaves alone keeps its first value
  // and must be found unchanged in C.
  Matrix<T> C = output<T>(layout, s.m, s.n, pad, beta, random), expected = C;
  for (Index i = 0; i < s.m; ++i) {
    for (Index j = 0; j < s.n; ++j) {
      T sum = start(beta, expected.at(i, j));
      // With alpha = 0 no product is formed at all. Adding 0 * p instead would let an infinity or
      // NaN in A or B reach C and could turn a -0.0 into +0.0.
      if (!equals(alpha, 0)) {
        for (Index l = 0; l < s.k; ++l) sum = with(sum, alpha, mul(op_at(A, ta, i, l), op_at(B, tb, l, j)));
      }
      expected.at(i, j) = sum;
    }
  }
  // A failed ASSERT_EQ returns from this helper only: the comparison for this case is left out,
  // and the test goes on with its next case.
  ASSERT_EQ(Api<T>::gemm(layout, ta, tb, s.m, s.n, s.k, alpha, A.data.data(), A.ld, B.data.data(), B.ld, beta,
                         C.data.data(), C.ld),
            PLAINBITS_OK);
  EXPECT_TRUE(same(C, expected)) << "layout " << layout << " " << ta << tb << " m " << s.m << " n " << s.n << " k "
                                 << s.k;
}

TYPED_TEST(Level3, GemmIsThePlainLoop) {
  using T = TypeParam;
  // Each test starts its own generator from a fixed seed, so a failure comes back with the same
  // data on the next run, whichever other tests are run with it.
  std::mt19937_64 random(1);
  for (int layout : layouts) {
    for (int ta : transposes<T>()) {
      for (int tb : transposes<T>()) {
        for (const Sizes& s : sizes) {
          for (T alpha : alphas<T>()) {
            // s.m % 2 + 1 makes the padding 1 for even m and 2 for odd m, so the leading dimension
            // is larger than the data in every call. Here 2 layouts, 9 pairs of transposes and 9
            // sizes with 15 pairs of scalars, plus the large size, make 2448 products for each
            // element type.
            for (T beta : betas<T>()) check_gemm(layout, ta, tb, s, alpha, beta, s.m % 2 + 1, random);
          }
        }
        check_gemm(layout, ta, tb, large, from<T>(0.7, -0.4), from<T>(0.3, 0.6), 3, random);
      }
    }
  }
}

// Complex gemm through its kernels: products large enough to cross their
// tiles and blocks of columns, conjugated operands on either side, every
// kind of alpha and beta (NaN in C where beta = 0); and one large enough to
// be split among threads, the same bits on 1, 2, 3 and 7 of them.
TYPED_TEST(Level3, ComplexGemmAcrossItsBlocksIsThePlainLoop) {
  using T = TypeParam;
  // In s and d the body is empty and the test simply passes.
  if constexpr (complex_v<T>) {
    std::mt19937_64 random(11);
    struct Form {
      int layout, ta, tb;
      double alpha_re, alpha_im, beta_re, beta_im;
    };
    // Each row sets a layout, the two transposes and the parts of alpha and beta. Together the
    // rows reach alpha = 1, -1, 2 and a general value, and beta = 0, 1 and a general value,
    // without paying for every combination at this size.
    const Form forms[] = {{col_major, N, N, 1, 0, 0, 0},      {row_major, C_, C_, -1, 0, 1, 0},
                          {col_major, C_, T_, 0.7, -0.4, 0.3, 0.6}, {row_major, N, C_, 2, 0, 0, 0},
                          {col_major, T_, C_, 1, 0, 0.3, 0.6},  {row_major, C_, N, 0.7, -0.4, 1, 0}};
    for (const Form& f : forms) {
      check_gemm(f.layout, f.ta, f.tb, {150, 130, 300}, from<T>(f.alpha_re, f.alpha_im), from<T>(f.beta_re, f.beta_im),
                 3, random);
    }
    // About 18 million products (200 * 150 * 600). The call below uses C_ and T_, so A is stored k
    // x m and B n x k.
    const Index m = 200, n = 150, k = 600;
    const Matrix<T> A = matrix<T>(col_major, k, m, 1, random), B = matrix<T>(col_major, n, k, 2, random);
    // Kept unchanged, so that each thread count begins from the same C; beta is neither 0 nor 1,
    // so the old values enter every result.
    const Matrix<T> start = matrix<T>(col_major, m, n, 1, random);
    // only the environment's count where it names one (one under an
    // emulator whose threads do not start)
    const std::vector<std::int64_t> counts = std::getenv("PLAINBITS_THREADS") != nullptr
                                                 ? std::vector<std::int64_t>{plainbits_threads()}
                                                 : std::vector<std::int64_t>{1, 2, 3, 7};
    // The first count's result is the yardstick for the others: its own comparison cannot fail,
    // and with a single count in the list this loop checks only the status. How the bits compare
    // with the plain loop is tested by the forms above.
    std::vector<Matrix<T>> results;
    for (const std::int64_t threads : counts) {
      plainbits_set_threads(threads);
      Matrix<T> C = start;
      ASSERT_EQ(Api<T>::gemm(col_major, C_, T_, m, n, k, from<T>(0.7, -0.4), A.data.data(), A.ld, B.data.data(), B.ld,
                             from<T>(0.3, 0.6), C.data.data(), C.ld),
                PLAINBITS_OK);
      results.push_back(C);
      EXPECT_TRUE(same(C, results.front())) << threads << " threads";
    }
    // The setting outlives the calls, so it goes back to 0 here and the last count of the list
    // does not carry over into the tests that run after this one.
    plainbits_set_threads(0);
  }
}

// gemmtr: the uplo triangle of gemm's C, each element gemm's chain; the
// other triangle (NaN where beta = 0) untouched.
template <class T>
void check_gemmtr(int layout, int uplo, int ta, int tb, Index n, Index k, T alpha, T beta, Index pad,
                  std::mt19937_64& random) {
  const bool at = ta != N, bt = tb != N;
  const Matrix<T> A = matrix<T>(layout, at ? k : n, at ? n : k, pad, random);
  const Matrix<T> B = matrix<T>(layout, bt ? n : k, bt ? k : n, pad, random);
  // C is n x n. Where beta = 0 all of it starts as NaN, so the triangle that is not asked for
  // stays NaN in expected, and a routine that fills or clears the full square is caught.
  Matrix<T> C = output<T>(layout, n, n, pad, beta, random), expected = C;
  for (Index i = 0; i < n; ++i) {
    for (Index j = 0; j < n; ++j) {
      // For upper, the elements with i > j are skipped, for lower those with i < j. The diagonal
      // belongs to both triangles.
      if (uplo == upper ? i > j : i < j) continue;
      T sum = start(beta, expected.at(i, j));
      if (!equals(alpha, 0)) {
        for (Index l = 0; l < k; ++l) sum = with(sum, alpha, mul(op_at(A, ta, i, l), op_at(B, tb, l, j)));
      }
      expected.at(i, j) = sum;
    }
  }
  ASSERT_EQ(Api<T>::gemmtr(layout, uplo, ta, tb, n, k, alpha, A.data.data(), A.ld, B.data.data(), B.ld, beta,
                           C.data.data(), C.ld),
            PLAINBITS_OK);
  EXPECT_TRUE(same(C, expected)) << "layout " << layout << " uplo " << uplo << " " << ta << tb << " n " << n << " k "
                                 << k;
}

TYPED_TEST(Level3, GemmtrIsThePlainLoop) {
  using T = TypeParam;
  std::mt19937_64 random(14);
  for (int layout : layouts) {
    for (int uplo : uplos) {
      for (int ta : transposes<T>()) {
        for (int tb : transposes<T>()) {
          for (const Sizes& s : sizes) {
            for (T alpha : alphas<T>()) {
              // n is s.m, and s.n plays no part, so the entry {3, 0, 2} is an ordinary case here;
              // {0, 3, 2} is the one with an empty C.
              for (T beta : betas<T>()) check_gemmtr(layout, uplo, ta, tb, s.m, s.k, alpha, beta, s.m % 2 + 1, random);
            }
          }
          // Past the triangle's blocks of rows, for the kernels' path.
          for (Index n : {Index{large.m}, Index{70}}) {
            // A general alpha and beta first, then alpha = -1 with beta = 0, so the larger sizes
            // also run the subtracting path and the start from a C full of NaN.
            check_gemmtr(layout, uplo, ta, tb, n, large.k, from<T>(0.7, -0.4), from<T>(0.3, 0.6), 3, random);
            check_gemmtr(layout, uplo, ta, tb, n, large.k, from<T>(-1), from<T>(0), 1, random);
          }
        }
      }
    }
  }
}

// symm and hemm: A from its stored triangle (the other one NaN, never
// read; hemm's diagonal's imaginary part NaN, taken as zero).
template <class T>
Matrix<T> symmetric(int layout, Index n, int uplo, bool hermitian, Index pad, std::mt19937_64& random) {
  Matrix<T> a = matrix<T>(layout, n, n, pad, random);
  for (Index i = 0; i < n; ++i) {
    for (Index j = 0; j < n; ++j) {
      // Reading one element of the wrong triangle puts a NaN into the sums that use it, and a
      // mismatch with the finite expected value follows. Without this, a routine that took A as a
      // full matrix could fail only by its numbers.
      if (uplo == upper ? i > j : i < j) a.at(i, j) = nan_value<T>();
    }
    if constexpr (complex_v<T>) {
      // The imaginary part of a Hermitian diagonal is zero by definition and need not be stored as
      // such. NaN in its place shows any routine that reads it instead of taking it as zero.
      if (hermitian) a.at(i, i).im = std::numeric_limits<real_t<T>>::quiet_NaN();
    }
  }
  return a;
}
template <class T>
T symmetric_at(const Matrix<T>& a, int uplo, bool hermitian, Index i, Index j) {
  // The diagonal has to be handled before the triangle test, which would return the stored element
  // with its NaN imaginary part.
  if (i == j && hermitian) {
    T d = a.at(i, i);
    if constexpr (complex_v<T>) d.im = 0;
    return d;
  }
  // Inside the stored triangle the element is read directly, otherwise its mirror image is. With
  // upper, element (2, 0) comes from (0, 2), conjugated for a Hermitian matrix and as it is for a
  // symmetric one.
  if (uplo == upper ? i <= j : i >= j) return a.at(i, j);
  return hermitian ? conj(a.at(j, i)) : a.at(j, i);
}

template <class T>
void check_symm(bool hermitian, int layout, int side, int uplo, Sizes s, T alpha, T beta, Index pad,
                std::mt19937_64& random) {
  // A is square and takes the size of the side it multiplies on: m x m from the left, n x n from
  // the right. The inner sum runs over that same size, so s.k is not used.
  const Index ka = side == left ? s.m : s.n;
  const Matrix<T> A = symmetric<T>(layout, ka, uplo, hermitian, pad, random);
  const Matrix<T> B = matrix<T>(layout, s.m, s.n, pad, random);
  Matrix<T> C = output<T>(layout, s.m, s.n, pad, beta, random), expected = C;
  for (Index i = 0; i < s.m; ++i) {
    for (Index j = 0; j < s.n; ++j) {
      T sum = start(beta, expected.at(i, j));
      if (!equals(alpha, 0)) {
        // l runs up through the whole row or column of A, crossing from the mirrored triangle into
        // the stored one at the diagonal. A routine that handles the two triangles in separate
        // passes must still add the terms of each element in this order to get the same bits.
        for (Index l = 0; l < ka; ++l) {
          const T p = side == left ? mul(symmetric_at(A, uplo, hermitian, i, l), B.at(l, j))
                                   : mul(B.at(i, l), symmetric_at(A, uplo, hermitian, l, j));
          sum = with(sum, alpha, p);
        }
      }
      expected.at(i, j) = sum;
    }
  }
  int status = 0;
  // if constexpr is needed here because Api<float> and Api<double> have no hemm; a plain if on
  // hermitian would still have to compile that call.
  if constexpr (complex_v<T>) {
    status = hermitian ? Api<T>::hemm(layout, side, uplo, s.m, s.n, alpha, A.data.data(), A.ld, B.data.data(), B.ld,
                                      beta, C.data.data(), C.ld)
                       : Api<T>::symm(layout, side, uplo, s.m, s.n, alpha, A.data.data(), A.ld, B.data.data(), B.ld,
                                      beta, C.data.data(), C.ld);
  } else {
    status = Api<T>::symm(layout, side, uplo, s.m, s.n, alpha, A.data.data(), A.ld, B.data.data(), B.ld, beta,
                          C.data.data(), C.ld);
  }
  ASSERT_EQ(status, PLAINBITS_OK);
  EXPECT_TRUE(same(C, expected)) << (hermitian ? "hemm" : "symm") << " layout " << layout << " side " << side
                                 << " uplo " << uplo << " m " << s.m << " n " << s.n;
}

TYPED_TEST(Level3, SymmAndHemmAreThePlainLoop) {
  using T = TypeParam;
  std::mt19937_64 random(2);
  for (bool hermitian : {false, true}) {
    // In s and d a Hermitian matrix is a symmetric one, and there is no separate routine to call.
    if (hermitian && !complex_v<T>) continue;
    for (int layout : layouts) {
      for (int side : sides) {
        for (int uplo : uplos) {
          for (const Sizes& s : sizes) {
            for (T alpha : alphas<T>()) {
              for (T beta : betas<T>()) check_symm(hermitian, layout, side, uplo, s, alpha, beta, 1, random);
            }
          }
          check_symm(hermitian, layout, side, uplo, large, from<T>(2), from<T>(0.3, 0.6), 2, random);
        }
      }
    }
  }
}

// syrk, herk, syr2k and her2k: the triangle of C, the other one untouched.
// S: alpha's type, R: beta's.
template <class T, class S, class R>
void check_update(bool two, bool hermitian, int layout, int uplo, int trans, Index n, Index k, S alpha, R beta,
                  Index pad, std::mt19937_64& random) {
  // The types of alpha and beta, deduced from the call, select the routine further down, while
  // `two` and `hermitian` select the expected values. The caller must keep them in step: both
  // scalars of type T for syrk and syr2k, a real beta alone for her2k with `two` true, and both
  // real for herk with `two` false.
  const bool t = trans != N;
  const Matrix<T> A = matrix<T>(layout, t ? k : n, t ? n : k, pad, random);
  const Matrix<T> B = matrix<T>(layout, t ? k : n, t ? n : k, pad, random);
  Matrix<T> C = output<T>(layout, n, n, pad, beta, random), expected = C;
  // The second factor is row j of op(A) or op(B), conjugated for the Hermitian updates. Without
  // the conjugate the diagonal of a herk would not be real.
  const auto other = [&](T x) { return hermitian ? conj(x) : x; };
  S alpha2 = alpha;
  // her2k scales its second product by the conjugate of alpha, which makes element (j, i) the
  // conjugate of (i, j). In syr2k both products take alpha itself.
  if constexpr (complex_v<S>) alpha2 = hermitian ? conj(alpha) : alpha;
  for (Index j = 0; j < n; ++j) {
    for (Index i = 0; i < n; ++i) {
      if (uplo == upper ? i > j : i < j) continue;
      T sum = start(beta, expected.at(i, j));
      if (!equals(alpha, 0)) {
        for (Index l = 0; l < k; ++l) {
          if (two) {
            // For each l the two products join the running sum one after the other, A times B
            // first. Adding them to each other before the sum, or running through all the A times
            // B terms first, would round differently.
            sum = with(sum, alpha, mul(op_at(A, trans, i, l), other(op_at(B, trans, j, l))));
            sum = with(sum, alpha2, mul(op_at(B, trans, i, l), other(op_at(A, trans, j, l))));
          } else {
            sum = with(sum, alpha, mul(op_at(A, trans, i, l), other(op_at(A, trans, j, l))));
          }
        }
      }
      if constexpr (complex_v<T>) {
        // This holds whatever the scalars and sizes are: even with k = 0 and beta = 1, where the
        // real part keeps its bits, the diagonal must come out with an imaginary part of +0.
        if (hermitian && i == j) sum.im = 0;
      }
      expected.at(i, j) = sum;
    }
  }
  int status = -1;
  T* c = C.data.data();
  // Each branch names routines that exist only for some types, so the choice is made at compile
  // time. In s and d both scalars have type T, so the first branch is taken and the Hermitian
  // calls are never compiled.
  if constexpr (std::is_same_v<S, T> && std::is_same_v<R, T>) {  // syrk, syr2k
    status =
        two ? Api<T>::syr2k(layout, uplo, trans, n, k, alpha, A.data.data(), A.ld, B.data.data(), B.ld, beta, c, C.ld)
            : Api<T>::syrk(layout, uplo, trans, n, k, alpha, A.data.data(), A.ld, beta, c, C.ld);
  } else if constexpr (std::is_same_v<S, T>) {  // her2k
    status = Api<T>::her2k(layout, uplo, trans, n, k, alpha, A.data.data(), A.ld, B.data.data(), B.ld, beta, c, C.ld);
  } else {  // herk
    status = Api<T>::herk(layout, uplo, trans, n, k, alpha, A.data.data(), A.ld, beta, c, C.ld);
  }
  ASSERT_EQ(status, PLAINBITS_OK);
  EXPECT_TRUE(same(C, expected)) << (two ? "2k" : "k") << (hermitian ? " hermitian" : "") << " layout " << layout
                                 << " uplo " << uplo << " trans " << trans << " n " << n << " k " << k;
}

// The transposes each update takes.
template <class T>
std::vector<int> update_transposes(bool hermitian) {
  // Reals accept all three, with C_ acting as T_. In c and z a symmetric update takes no C_ and a
  // Hermitian one no T_; RefusedCallsWriteNothing checks that those are refused.
  if (!complex_v<T>) return {N, T_, C_};
  return hermitian ? std::vector<int>{N, C_} : std::vector<int>{N, T_};
}

TYPED_TEST(Level3, SyrkAndSyr2kAreThePlainLoop) {
  using T = TypeParam;
  std::mt19937_64 random(3);
  for (bool two : {false, true}) {
    for (int layout : layouts) {
      for (int uplo : uplos) {
        for (int trans : update_transposes<T>(false)) {
          for (const Sizes& s : sizes) {
            for (T alpha : alphas<T>()) {
              for (T beta : betas<T>())
                check_update<T>(two, false, layout, uplo, trans, s.m, s.k, alpha, beta, 1, random);
            }
          }
          check_update<T>(two, false, layout, uplo, trans, large.m, large.k, from<T>(0.7, -0.4), from<T>(0.3, 0.6), 2,
                          random);
        }
      }
    }
  }
}

TYPED_TEST(Level3, HerkAndHer2kAreThePlainLoop) {
  using T = TypeParam;
  if constexpr (complex_v<T>) {
    using R = real_t<T>;
    std::mt19937_64 random(4);
    for (bool two : {false, true}) {
      for (int layout : layouts) {
        for (int uplo : uplos) {
          for (int trans : update_transposes<T>(true)) {
            for (const Sizes& s : sizes) {
              // beta comes from betas<R>(), so it is real: 0, 1 or 0.3. Together with an alpha of
              // type T this selects her2k, and with an alpha of type R herk.
              for (R beta : betas<R>()) {
                if (two) {
                  for (T alpha : alphas<T>())
                    check_update<T>(true, true, layout, uplo, trans, s.m, s.k, alpha, beta, 1, random);
                } else {
                  for (R alpha : alphas<R>())
                    check_update<T>(false, true, layout, uplo, trans, s.m, s.k, alpha, beta, 1, random);
                }
              }
            }
          }
        }
      }
    }
  }
}

// trmm and trsm: A's other triangle NaN (and its diagonal, for a unit one).
template <class T>
Matrix<T> triangular(int layout, Index n, int uplo, int diag, Index pad, std::mt19937_64& random) {
  Matrix<T> a = matrix<T>(layout, n, n, pad, random);
  for (Index i = 0; i < n; ++i) {
    for (Index j = 0; j < n; ++j) {
      if (uplo == upper ? i > j : i < j) a.at(i, j) = nan_value<T>();
    }
    if (diag == unit) {
      // A unit diagonal is never to be read, so a NaN stands where a careless routine would find a
      // number.
      a.at(i, i) = nan_value<T>();
    } else {  // a diagonal of 2.25 .. 4 keeps a long solve's values in range
      // d is the real part of the diagonal element, or the whole element in s and d. It is pushed
      // away from zero with its sign kept: 0.25 becomes 2.25 and -1.5 becomes -3.5. The solves
      // divide by this element, so small ones would make the values grow from step to step.
      real_t<T>& d = reinterpret_cast<real_t<T>*>(&a.at(i, i))[0];
      d = d > 0 ? d + 2 : d - 2;
    }
  }
  return a;
}

// op(A)(i, k) of a triangular A, 1 on a unit diagonal.
template <class T>
T triangle_at(const Matrix<T>& a, int trans, int diag, Index i, Index k) {
  // The stored diagonal is NaN when it is a unit one, so the 1 has to come from here and not from
  // the matrix.
  if (i == k && diag == unit) return from<T>(1);
  return op_at(a, trans, i, k);
}

template <class T>
void check_triangular(bool solve, int layout, int side, int uplo, int trans, int diag, Index m, Index n, T alpha,
                      Index pad, std::mt19937_64& random) {
  const Index ka = side == left ? m : n;
  const Matrix<T> A = triangular<T>(layout, ka, uplo, diag, pad, random);
  // B is both input and output of these routines; expected and scaled are taken from it before the
  // call overwrites it.
  Matrix<T> B = matrix<T>(layout, m, n, pad, random), expected = B;
  // b' = fl(alpha·b), zeros for alpha = 0
  Matrix<T> scaled = B;
  for (Index i = 0; i < m; ++i) {
    for (Index j = 0; j < n; ++j) {
      // alpha is applied once to each element of B before any product with A, unlike gemm, where
      // it multiplies each finished product. For alpha = 1 the element keeps its bits.
      scaled.at(i, j) = equals(alpha, 0) ? T{} : equals(alpha, 1) ? B.at(i, j) : mul(alpha, B.at(i, j));
    }
  }
  // Transposing swaps the triangles, so op(A) is upper for an upper A taken as it is and for a
  // lower A transposed. With uplo lower and T_, both comparisons are false, hence equal, and
  // op_upper is true.
  const bool op_upper = (uplo == upper) == (trans == N);
  const auto a_at = [&](Index i, Index k) { return triangle_at(A, trans, diag, i, k); };
  // Nothing is read from A here, and trsm does not divide by its diagonal, so the result is exact
  // zeros.
  if (equals(alpha, 0)) {
    expected = scaled;
  } else if (!solve) {
    for (Index i = 0; i < m; ++i) {
      for (Index j = 0; j < n; ++j) {
        // the diagonal's term, then outward from it
        T sum;
        if (side == left) {
          // With a unit diagonal the chain starts from the scaled element itself. Multiplying it
          // by 1 would change some complex values, such as one with an infinite part.
          sum = diag == unit ? scaled.at(i, j) : mul(a_at(i, i), scaled.at(i, j));
          if (op_upper) {
            // For an upper op(A) the nonzero elements of row i lie at and to the right of the
            // diagonal, for a lower one at and to its left. Both loops begin next to the diagonal:
            // with m = 4 and i = 2 the terms come as k = 2, 3 for upper and k = 2, 1, 0 for lower.
            for (Index k = i + 1; k < m; ++k) sum = add(sum, mul(a_at(i, k), scaled.at(k, j)));
          } else {
            for (Index k = i - 1; k >= 0; --k) sum = add(sum, mul(a_at(i, k), scaled.at(k, j)));
          }
        } else {
          sum = diag == unit ? scaled.at(i, j) : mul(scaled.at(i, j), a_at(j, j));
          if (op_upper) {
            // From the right, column j of op(A) is what counts, and an upper one has its elements
            // above the diagonal. The loop therefore runs down from j - 1 to 0, while a lower one
            // runs up from j + 1. The products read scaled and never expected, so the order in
            // which the elements are computed has no effect here.
            for (Index k = j - 1; k >= 0; --k) sum = add(sum, mul(scaled.at(i, k), a_at(k, j)));
          } else {
            for (Index k = j + 1; k < n; ++k) sum = add(sum, mul(scaled.at(i, k), a_at(k, j)));
          }
        }
        expected.at(i, j) = sum;
      }
    }
  } else if (side == left) {
    for (Index j = 0; j < n; ++j) {
      // forward (lower) or backward (upper) substitution down the column
      for (Index s = 0; s < m; ++s) {
        // s counts the steps and i is the unknown solved in that step: the last row first for an
        // upper op(A), the first row first for a lower one. Each step needs the unknowns already
        // stored in expected by the steps before it.
        const Index i = op_upper ? m - 1 - s : s;
        T sum = scaled.at(i, j);
        if (op_upper) {
          // The terms are subtracted in the order in which their unknowns were solved, beginning
          // with the one farthest from the diagonal. Summing them first and subtracting once would
          // give other bits.
          for (Index k = m - 1; k > i; --k) sum = sub(sum, mul(a_at(i, k), expected.at(k, j)));
        } else {
          for (Index k = 0; k < i; ++k) sum = sub(sum, mul(a_at(i, k), expected.at(k, j)));
        }
        // One division by the diagonal ends the chain; multiplying by a reciprocal would round
        // twice. For a lower matrix with rows (4, 0) and (2, 4) and a scaled column (8, 12), the
        // steps give 8 / 4 = 2 and then (12 - 2 * 2) / 4 = 2.
        expected.at(i, j) = diag == unit ? sum : div(sum, a_at(i, i));
      }
    }
  } else {
    for (Index i = 0; i < m; ++i) {
      // X·op(A) = B': forward along the row for an upper op(A), backward for a lower
      for (Index s = 0; s < n; ++s) {
        // From the right, the equation for column j of an upper op(A) holds the unknowns 0 to j,
        // so the first column can be solved first. For a lower op(A) it holds j to n - 1, and the
        // solve starts at the last.
        const Index j = op_upper ? s : n - 1 - s;
        T sum = scaled.at(i, j);
        if (op_upper) {
          for (Index k = 0; k < j; ++k) sum = sub(sum, mul(expected.at(i, k), a_at(k, j)));
        } else {
          for (Index k = n - 1; k > j; --k) sum = sub(sum, mul(expected.at(i, k), a_at(k, j)));
        }
        expected.at(i, j) = diag == unit ? sum : div(sum, a_at(j, j));
      }
    }
  }
  const int status =
      solve ? Api<T>::trsm(layout, side, uplo, trans, diag, m, n, alpha, A.data.data(), A.ld, B.data.data(), B.ld)
            : Api<T>::trmm(layout, side, uplo, trans, diag, m, n, alpha, A.data.data(), A.ld, B.data.data(), B.ld);
  ASSERT_EQ(status, PLAINBITS_OK);
  EXPECT_TRUE(same(B, expected)) << (solve ? "trsm" : "trmm") << " layout " << layout << " side " << side << " uplo "
                                 << uplo << " trans " << trans << " diag " << diag << " m " << m << " n " << n;
}

TYPED_TEST(Level3, TrmmAndTrsmAreThePlainLoop) {
  using T = TypeParam;
  std::mt19937_64 random(5);
  for (bool solve : {false, true}) {
    for (int layout : layouts) {
      for (int side : sides) {
        for (int uplo : uplos) {
          for (int trans : transposes<T>()) {
            for (int diag : diags) {
              for (const Sizes& s : sizes) {
                for (T alpha : alphas<T>()) {
                  check_triangular(solve, layout, side, uplo, trans, diag, s.m, s.n, alpha, 1, random);
                }
              }
              // The sizes are 41 x 37, so A has order 41 from the left and 37 from the right.
              check_triangular(solve, layout, side, uplo, trans, diag, large.m, large.n, from<T>(0.7, -0.4), 2, random);
            }
          }
        }
      }
    }
  }
}

// alpha = 0 reads neither operand: NaN in A and B leave C's start value
// (and trmm's and trsm's B zeros, over NaN).
TYPED_TEST(Level3, AlphaZeroReadsNeitherOperand) {
  using T = TypeParam;
  const Index n = 4;
  // c is carried from one call to the next and each expected value builds on the one before: (1.5,
  // -0.5) doubles to (3, -1) and then to (6, -2), and stays there when beta is 1. All these values
  // are exact, so no rounding enters. A new call in this chain changes what the later ones must
  // find.
  std::vector<T> nans(n * n, nan_value<T>()), c(n * n, from<T>(1.5, -0.5)), b(n * n, nan_value<T>());
  const T zero = from<T>(0), beta = from<T>(2);
  ASSERT_EQ(Api<T>::gemm(col_major, N, N, n, n, n, zero, nans.data(), n, nans.data(), n, beta, c.data(), n), 0);
  for (const T& x : c) EXPECT_TRUE(same_value(x, from<T>(3, -1)));
  ASSERT_EQ(Api<T>::symm(row_major, right, lower, n, n, zero, nans.data(), n, nans.data(), n, beta, c.data(), n), 0);
  for (const T& x : c) EXPECT_TRUE(same_value(x, from<T>(6, -2)));
  ASSERT_EQ(Api<T>::syr2k(col_major, upper, N, n, n, zero, nans.data(), n, nans.data(), n, from<T>(1), c.data(), n), 0);
  for (const T& x : c) EXPECT_TRUE(same_value(x, from<T>(6, -2)));
  for (bool solve : {false, true}) {
    // The first pass leaves zeros in b, so the NaN has to be put back, or the second routine could
    // pass without writing anything.
    std::fill(b.begin(), b.end(), nan_value<T>());
    ASSERT_EQ((solve ? Api<T>::trsm : Api<T>::trmm)(col_major, left, upper, N, non_unit, n, n, zero, nans.data(), n,
                                                    b.data(), n),
              0);
    // The comparison is by bits, so -0.0 would fail: the zeros must be positive, which a
    // multiplication of negative elements by 0 would not give.
    for (const T& x : b) EXPECT_TRUE(same_value(x, zero));
  }
}

// A product split along k, carried on with beta = 1, has the whole's bits
// (gemm and syrk).
TYPED_TEST(Level3, ASplitProductHasTheWholesBits) {
  using T = TypeParam;
  std::mt19937_64 random(6);
  // The sum over 9 terms is cut into the first 4 and the remaining 5, two unequal and partly odd
  // lengths.
  const Index m = 7, n = 5, k = 9, k1 = 4;
  for (int layout : layouts) {
    const T alpha = from<T>(0.7, -0.4), beta = from<T>(0.3, 0.6);
    // op(A) = A (m x k), op(B) = B^T (B n x k): the parts of k are column blocks of both
    const Matrix<T> A = matrix<T>(layout, m, k, 0, random), B = matrix<T>(layout, n, k, 0, random);
    // split begins as a copy of whole, so both ways of computing start from the same C.
    Matrix<T> whole = matrix<T>(layout, m, n, 0, random), split = whole;
    const auto column = [&](const Matrix<T>& x, Index l) {
      // The address where column l of the stored matrix begins: l elements in for row-major, l
      // leading dimensions in for column-major. The block keeps the ld of the full matrix, so it
      // can be handed to a routine as a matrix of its own.
      return &x.data[static_cast<std::size_t>(layout == row_major ? l : l * x.ld)];
    };
    ASSERT_EQ(Api<T>::gemm(layout, N, T_, m, n, k, alpha, A.data.data(), A.ld, B.data.data(), B.ld, beta,
                           whole.data.data(), whole.ld),
              0);
    ASSERT_EQ(Api<T>::gemm(layout, N, T_, m, n, k1, alpha, A.data.data(), A.ld, B.data.data(), B.ld, beta,
                           split.data.data(), split.ld),
              0);
    // Starting with beta = 1 takes the partial sums over without rounding them, and the terms l =
    // 4 to 8 then follow as they would in the single call. This works only because the terms are
    // added one at a time with l ascending; a routine that summed blocks on the side would fail
    // here.
    ASSERT_EQ(Api<T>::gemm(layout, N, T_, m, n, k - k1, alpha, column(A, k1), A.ld, column(B, k1), B.ld, from<T>(1),
                           split.data.data(), split.ld),
              0);
    EXPECT_TRUE(same(split, whole)) << "gemm, layout " << layout;
    Matrix<T> c_whole = matrix<T>(layout, m, m, 0, random), c_split = c_whole;
    ASSERT_EQ(Api<T>::syrk(layout, lower, N, m, k, alpha, A.data.data(), A.ld, beta, c_whole.data.data(), m), 0);
    ASSERT_EQ(Api<T>::syrk(layout, lower, N, m, k1, alpha, A.data.data(), A.ld, beta, c_split.data.data(), m), 0);
    // The same split for the lower triangle: only the first call applies beta, the second must
    // leave the partial result as its start.
    ASSERT_EQ(Api<T>::syrk(layout, lower, N, m, k - k1, alpha, column(A, k1), A.ld, from<T>(1), c_split.data.data(), m),
              0);
    EXPECT_TRUE(same(c_split, c_whole)) << "syrk, layout " << layout;
  }
}

// Refused calls return their status and write nothing.
TYPED_TEST(Level3, RefusedCallsWriteNothing) {
  using T = TypeParam;
  std::mt19937_64 random(7);
  const Matrix<T> A = matrix<T>(col_major, 4, 4, 0, random);
  Matrix<T> C = matrix<T>(col_major, 4, 4, 0, random);
  const Matrix<T> before = C;
  const T* a = A.data.data();
  T* c = C.data.data();
  // half is the beta of the calls on C, and alpha is never 0, so a call that went ahead despite
  // its bad argument would change C and be seen at the end.
  const T one = from<T>(1), half = from<T>(0.5);
  struct Case {
    const char* what;
    // status is filled in by the call itself while the table is built, so all the calls of the
    // table have run before the first result is compared.
    int status, expected;
  };
  // Each call has one bad argument. Some depend on the shape: symm from the right with n = 4 needs
  // lda 4 although m is 2; gemmtr with a transposed A of 2 x 4 needs lda 2 and gets 1; a row-major
  // transposed syr2k needs 4 and gets 3. An lda of INT64_MAX is large enough as a leading
  // dimension but makes the size of A overflow. syrk's bad transpose is C_ for complex elements
  // and 0 for reals, which accept C_.
  const Case cases[] = {
      {"gemm layout", Api<T>::gemm(0, N, N, 4, 4, 4, one, a, 4, a, 4, half, c, 4), PLAINBITS_ERR_LAYOUT},
      {"gemm transa", Api<T>::gemm(col_major, 0, N, 4, 4, 4, one, a, 4, a, 4, half, c, 4), PLAINBITS_ERR_TRANSPOSE},
      {"gemm m < 0", Api<T>::gemm(col_major, N, N, -1, 4, 4, one, a, 4, a, 4, half, c, 4), PLAINBITS_ERR_DIMENSION},
      {"gemm lda", Api<T>::gemm(col_major, N, N, 4, 4, 4, one, a, 3, a, 4, half, c, 4),
       PLAINBITS_ERR_LEADING_DIMENSION},
      {"gemm row-major ldb", Api<T>::gemm(row_major, N, N, 4, 4, 4, one, a, 4, a, 3, half, c, 4),
       PLAINBITS_ERR_LEADING_DIMENSION},
      {"gemm null A", Api<T>::gemm(col_major, N, N, 4, 4, 4, one, nullptr, 4, a, 4, half, c, 4),
       PLAINBITS_ERR_NULL_POINTER},
      {"gemm overflow", Api<T>::gemm(col_major, N, N, 4, 4, 4, one, a, INT64_MAX, a, 4, half, c, 4),
       PLAINBITS_ERR_OVERFLOW},
      {"gemmtr uplo", Api<T>::gemmtr(col_major, 0, N, N, 4, 4, one, a, 4, a, 4, half, c, 4), PLAINBITS_ERR_UPLO},
      {"gemmtr transb", Api<T>::gemmtr(row_major, lower, N, 0, 4, 4, one, a, 4, a, 4, half, c, 4),
       PLAINBITS_ERR_TRANSPOSE},
      {"gemmtr k < 0", Api<T>::gemmtr(col_major, upper, N, N, 4, -1, one, a, 4, a, 4, half, c, 4),
       PLAINBITS_ERR_DIMENSION},
      {"gemmtr trans lda", Api<T>::gemmtr(col_major, upper, T_, N, 4, 2, one, a, 1, a, 4, half, c, 4),
       PLAINBITS_ERR_LEADING_DIMENSION},
      {"gemmtr ldc", Api<T>::gemmtr(row_major, upper, N, N, 4, 4, one, a, 4, a, 4, half, c, 3),
       PLAINBITS_ERR_LEADING_DIMENSION},
      {"gemmtr null B", Api<T>::gemmtr(col_major, upper, N, N, 4, 4, one, a, 4, nullptr, 4, half, c, 4),
       PLAINBITS_ERR_NULL_POINTER},
      {"symm side", Api<T>::symm(col_major, 0, upper, 4, 4, one, a, 4, a, 4, half, c, 4), PLAINBITS_ERR_SIDE},
      {"symm uplo", Api<T>::symm(col_major, left, 0, 4, 4, one, a, 4, a, 4, half, c, 4), PLAINBITS_ERR_UPLO},
      {"symm right lda", Api<T>::symm(col_major, right, upper, 2, 4, one, a, 3, a, 4, half, c, 4),
       PLAINBITS_ERR_LEADING_DIMENSION},
      {"syrk uplo", Api<T>::syrk(col_major, 0, N, 4, 4, one, a, 4, half, c, 4), PLAINBITS_ERR_UPLO},
      {"syrk trans", Api<T>::syrk(col_major, upper, complex_v<T> ? C_ : 0, 4, 4, one, a, 4, half, c, 4),
       PLAINBITS_ERR_TRANSPOSE},
      {"syrk k < 0", Api<T>::syrk(col_major, upper, N, 4, -1, one, a, 4, half, c, 4), PLAINBITS_ERR_DIMENSION},
      {"syrk ldc", Api<T>::syrk(col_major, upper, N, 4, 4, one, a, 4, half, c, 3), PLAINBITS_ERR_LEADING_DIMENSION},
      {"syr2k null B", Api<T>::syr2k(col_major, upper, N, 4, 4, one, a, 4, nullptr, 4, half, c, 4),
       PLAINBITS_ERR_NULL_POINTER},
      {"syr2k trans lda", Api<T>::syr2k(row_major, upper, T_, 4, 2, one, a, 3, a, 4, half, c, 4),
       PLAINBITS_ERR_LEADING_DIMENSION},
      {"trmm side", Api<T>::trmm(col_major, 0, upper, N, unit, 4, 4, half, a, 4, c, 4), PLAINBITS_ERR_SIDE},
      {"trmm diag", Api<T>::trmm(col_major, left, upper, N, 0, 4, 4, half, a, 4, c, 4), PLAINBITS_ERR_DIAG},
      {"trsm trans", Api<T>::trsm(col_major, left, upper, 0, unit, 4, 4, half, a, 4, c, 4), PLAINBITS_ERR_TRANSPOSE},
      {"trsm n < 0", Api<T>::trsm(col_major, left, upper, N, unit, 4, -2, half, a, 4, c, 4), PLAINBITS_ERR_DIMENSION},
      {"trsm ldb", Api<T>::trsm(row_major, right, upper, N, unit, 4, 4, half, a, 4, c, 2),
       PLAINBITS_ERR_LEADING_DIMENSION},
      {"trsm null A", Api<T>::trsm(col_major, right, upper, N, unit, 4, 4, half, nullptr, 4, c, 4),
       PLAINBITS_ERR_NULL_POINTER},
  };
  for (const Case& x : cases) EXPECT_EQ(x.status, x.expected) << x.what;
  if constexpr (complex_v<T>) {
    EXPECT_EQ(Api<T>::herk(col_major, upper, T_, 4, 4, 1, a, 4, 0.5, c, 4), PLAINBITS_ERR_TRANSPOSE);
    EXPECT_EQ(Api<T>::her2k(col_major, upper, T_, 4, 4, one, a, 4, a, 4, 0.5, c, 4), PLAINBITS_ERR_TRANSPOSE);
    EXPECT_EQ(Api<T>::hemm(col_major, left, upper, 4, 4, one, a, 4, a, 4, half, c, 2), PLAINBITS_ERR_LEADING_DIMENSION);
    // Called directly, because Api's gemm takes alpha by value and cannot pass a null pointer for
    // it. The two functions have one signature, so the choice can be made with a conditional.
    const auto gemm = std::is_same_v<T, Cx<double>> ? plainbits_zgemm : plainbits_cgemm;
    EXPECT_EQ(gemm(col_major, N, N, 4, 4, 4, nullptr, a, 4, a, 4, &half, c, 4), PLAINBITS_ERR_NULL_POINTER);
  }
  // One comparison covers every call above: C must still have its first bits, padding and all.
  EXPECT_TRUE(same(C, before));
}

// Infinities, signed zeros and NaN in every operand: each element still its
// chain (a NaN as a NaN), every term added, whatever its factors.
TYPED_TEST(Level3, SpecialValuesFollowTheChains) {
  using T = TypeParam;
  std::mt19937_64 random(8);
  // The flag is shared by all calls of random_value(), so from here on every matrix holds
  // specials. The other tests have no zero among their random elements and would not notice a
  // routine that skips a term because a factor is zero; here, zero times infinity must give NaN.
  with_specials = true;
  const Sizes s = {6, 5, 7};
  for (int layout : layouts) {
    // alpha = 0 is left out, since it would skip the products this test is about.
    for (T alpha : {from<T>(1), from<T>(-1), from<T>(0.7, -0.4)}) {
      for (T beta : betas<T>()) {
        check_gemm(layout, N, C_, s, alpha, beta, 1, random);
        check_gemm(layout, T_, N, s, alpha, beta, 1, random);
        // complex_v<T> as the first argument makes this hemm in c and z and symm in s and d.
        check_symm(complex_v<T>, layout, right, lower, s, alpha, beta, 1, random);
        check_update<T>(true, false, layout, upper, N, s.m, s.k, alpha, beta, 1, random);
      }
      for (int side : sides) {
        for (int trans : {N, C_}) {
          check_triangular(false, layout, side, upper, trans, non_unit, s.m, s.n, alpha, 1, random);
          // trmm runs with an upper A and trsm with a lower one, both from each side and with and
          // without a transpose, which gives each routine both an upper and a lower op(A).
          check_triangular(true, layout, side, lower, trans, non_unit, s.m, s.n, alpha, 1, random);
        }
      }
    }
    if constexpr (complex_v<T>) {
      check_update<T>(false, true, layout, lower, C_, s.m, s.k, real_t<T>(2), real_t<T>(0.5), 1, random);
    }
  }
  // Must go back to false, or every test that runs afterwards would get infinities and NaN in its
  // data.
  with_specials = false;
}

// Debian's reference BLAS, column-major, through its Fortran names (the
// hidden lengths of the character arguments passed as 1).
using L = std::size_t;
// Pointer types for calling Fortran routines: every argument goes by address, and each character
// argument adds one length at the end of the list, so Gemm has two and Triangular four. S is the
// type of alpha and R that of beta, as in check_update(); Reference<T> alone makes both T.
template <class T, class S = T, class R = S>
struct Reference {
  using Gemm = void (*)(const char*, const char*, const int*, const int*, const int*, const T*, const T*, const int*,
                        const T*, const int*, const T*, T*, const int*, L, L);
  using Gemmtr = void (*)(const char*, const char*, const char*, const int*, const int*, const T*, const T*, const int*,
                          const T*, const int*, const T*, T*, const int*, L, L, L);
  using Syrk = void (*)(const char*, const char*, const int*, const int*, const S*, const T*, const int*, const R*, T*,
                        const int*, L, L);
  using Syr2k = void (*)(const char*, const char*, const int*, const int*, const T*, const T*, const int*, const T*,
                         const int*, const R*, T*, const int*, L, L);
  using Triangular = void (*)(const char*, const char*, const char*, const char*, const int*, const int*, const T*,
                              const T*, const int*, T*, const int*, L, L, L, L);
};
template <class T>
std::string prefixed(const char* name) {
  // Builds the symbol gfortran gives a routine: the letter of the type, the name in lower case and
  // a trailing underscore, so "gemm" in z becomes "zgemm_".
  const char* p = std::is_same_v<T, float>       ? "s"
                  : std::is_same_v<T, double>    ? "d"
                  : std::is_same_v<T, Cx<float>> ? "c"
                                                 : "z";
  return std::string(p) + name + "_";
}
// Turns an argument value of the C API into the letter the Fortran names take. A single switch can
// serve all kinds because the values in its cases differ, or it would not compile. non_unit has no
// case of its own and gets its 'N' from the default.
char letter(int v) {
  switch (v) {
    case N:
      return 'N';
    case T_:
      return 'T';
    case C_:
      return 'C';
    case upper:
      return 'U';
    case lower:
      return 'L';
    case left:
      return 'L';
    case right:
      return 'R';
    case unit:
      return 'U';
    default:
      return 'N';
  }
}

// Powers of two and +-1, where the reference's products agree with the
// contract's terms.
template <class S>
std::vector<S> oracle_alphas() {
  // The reference multiplies alpha into one factor before it forms the product, while the contract
  // scales the finished product. With a power of two or a sign change that step is exact for the
  // values used here, so both orders end in the same bits; with 0.7 they could differ in the last
  // one.
  return {from<S>(1), from<S>(-1), from<S>(2), from<S>(0.5)};
}
template <class S>
std::vector<S> oracle_betas() {
  // beta scales the old element in a single multiplication before any term is added, in both, so
  // it needs no such limit and may be a value that rounds.
  return {from<S>(0), from<S>(1), from<S>(0.3, 0.6)};
}
const Sizes oracle_sizes[] = {{1, 1, 1}, {3, 2, 4}, {5, 7, 3}, {9, 8, 6}, {17, 13, 11}};

// Whether plainbits and the reference agree on C (its diagonal left out
// where `off_diagonal`) over the oracle's sizes and scalars.
template <class T>
::testing::AssertionResult agree(Matrix<T>& ours, Matrix<T>& theirs, bool off_diagonal) {
  if (off_diagonal) {
    // Copies the reference's diagonal over ours, so these elements match by construction. It
    // changes `ours`, which must not be used as a result afterwards.
    for (Index i = 0; i < ours.rows && i < ours.columns; ++i) ours.at(i, i) = theirs.at(i, i);
  }
  return same(ours, theirs);
}

template <class T>
::testing::AssertionResult gemm_oracle(int ta, int tb) {
  const auto reference = reference_routine<typename Reference<T>::Gemm>(prefixed<T>("gemm").c_str());
  // No counterpart counts as a pass, so a routine that the installed reference does not have
  // cannot fail the test.
  if (reference == nullptr) return ::testing::AssertionSuccess() << "no reference";
  std::mt19937_64 random(11);
  for (const Sizes& s : oracle_sizes) {
    for (T alpha : oracle_alphas<T>()) {
      for (T beta : oracle_betas<T>()) {
        const bool at = ta != N, bt = tb != N;
        const Matrix<T> A = matrix<T>(col_major, at ? s.k : s.m, at ? s.m : s.k, 1, random);
        const Matrix<T> B = matrix<T>(col_major, bt ? s.n : s.k, bt ? s.k : s.n, 1, random);
        // Both results start from one C with ordinary numbers, even for beta = 0, and carry the
        // same sentinels in their padding.
        Matrix<T> ours = matrix<T>(col_major, s.m, s.n, 1, random), theirs = ours;
        Api<T>::gemm(col_major, ta, tb, s.m, s.n, s.k, alpha, A.data.data(), A.ld, B.data.data(), B.ld, beta,
                     ours.data.data(), ours.ld);
        const char a = letter(ta), b = letter(tb);
        // Fortran takes sizes by address as 32-bit integers, so each one needs a variable of its
        // own.
        const int m = s.m, n = s.n, k = s.k, lda = A.ld, ldb = B.ld, ldc = ours.ld;
        reference(&a, &b, &m, &n, &k, &alpha, A.data.data(), &lda, B.data.data(), &ldb, &beta, theirs.data.data(), &ldc,
                  1, 1);
        // Returns at the first disagreement with the sizes added to the message; the caller adds
        // the form.
        if (auto r = agree(ours, theirs, false); !r) return r << " (m " << m << " n " << n << " k " << k << ")";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// gemmtr, where the reference has it (its release 3.12).
template <class T>
::testing::AssertionResult gemmtr_oracle(int uplo, int tb) {
  const auto reference = reference_routine<typename Reference<T>::Gemmtr>(prefixed<T>("gemmtr").c_str());
  if (reference == nullptr) return ::testing::AssertionSuccess() << "no reference";
  std::mt19937_64 random(15);
  for (const Sizes& s : oracle_sizes) {
    for (T alpha : oracle_alphas<T>()) {
      for (T beta : oracle_betas<T>()) {
        const bool bt = tb != N;
        // op(A) is A here, so A is always n x k, and only B changes its shape with the transpose.
        // s.m serves as n.
        const Matrix<T> A = matrix<T>(col_major, s.m, s.k, 1, random);
        const Matrix<T> B = matrix<T>(col_major, bt ? s.m : s.k, bt ? s.k : s.m, 1, random);
        Matrix<T> ours = matrix<T>(col_major, s.m, s.m, 1, random), theirs = ours;
        Api<T>::gemmtr(col_major, uplo, N, tb, s.m, s.k, alpha, A.data.data(), A.ld, B.data.data(), B.ld, beta,
                       ours.data.data(), ours.ld);
        const char u = letter(uplo), a = 'N', b = letter(tb);
        const int n = s.m, k = s.k, lda = A.ld, ldb = B.ld, ldc = ours.ld;
        reference(&u, &a, &b, &n, &k, &alpha, A.data.data(), &lda, B.data.data(), &ldb, &beta, theirs.data.data(), &ldc,
                  1, 1, 1);
        if (auto r = agree(ours, theirs, false); !r) return r << " (n " << n << " k " << k << ")";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// syrk, herk, syr2k, her2k (S alpha's type, R beta's).
template <class T, class S, class R>
::testing::AssertionResult update_oracle(bool two, bool hermitian, int uplo, int trans, bool off_diagonal) {
  // The flags pick the name and the types S and R pick the signature, so they must fit together as
  // in check_update(): both flags true give "zher2k_" in z, which needs T for alpha and a real for
  // beta.
  const std::string name = prefixed<T>(hermitian ? (two ? "her2k" : "herk") : (two ? "syr2k" : "syrk"));
  std::mt19937_64 random(12);
  for (const Sizes& s : oracle_sizes) {
    for (S alpha : oracle_alphas<S>()) {
      for (R beta : oracle_betas<R>()) {
        const bool t = trans != N;
        const Matrix<T> A = matrix<T>(col_major, t ? s.k : s.m, t ? s.m : s.k, 1, random);
        const Matrix<T> B = matrix<T>(col_major, t ? s.k : s.m, t ? s.m : s.k, 1, random);
        Matrix<T> ours = matrix<T>(col_major, s.m, s.m, 1, random), theirs = ours;
        const char u = letter(uplo), tr = letter(trans);
        // B has the same shape and padding as A in these updates, so lda also serves as its
        // leading dimension in the reference call.
        const int n = s.m, k = s.k, lda = A.ld, ldc = ours.ld;
        T* c = ours.data.data();
        if constexpr (std::is_same_v<S, T> && std::is_same_v<R, T>) {
          if (two) {
            Api<T>::syr2k(col_major, uplo, trans, n, k, alpha, A.data.data(), A.ld, B.data.data(), B.ld, beta, c, ldc);
          } else {
            Api<T>::syrk(col_major, uplo, trans, n, k, alpha, A.data.data(), A.ld, beta, c, ldc);
          }
        } else if constexpr (std::is_same_v<S, T>) {
          Api<T>::her2k(col_major, uplo, trans, n, k, alpha, A.data.data(), A.ld, B.data.data(), B.ld, beta, c, ldc);
        } else {
          Api<T>::herk(col_major, uplo, trans, n, k, alpha, A.data.data(), A.ld, beta, c, ldc);
        }
        // The Syr2k signature takes alpha as a T, so this block can compile only where S is T; for
        // herk, with its real alpha, it drops out.
        if constexpr (std::is_same_v<S, T>) {
          if (two) {
            const auto reference = reference_routine<typename Reference<T, T, R>::Syr2k>(name.c_str());
            if (reference == nullptr) return ::testing::AssertionSuccess() << "no reference";
            reference(&u, &tr, &n, &k, &alpha, A.data.data(), &lda, B.data.data(), &lda, &beta, theirs.data.data(),
                      &ldc, 1, 1);
          }
        }
        if (!two) {
          const auto reference = reference_routine<typename Reference<T, S, R>::Syrk>(name.c_str());
          if (reference == nullptr) return ::testing::AssertionSuccess() << "no reference";
          reference(&u, &tr, &n, &k, &alpha, A.data.data(), &lda, &beta, theirs.data.data(), &ldc, 1, 1);
        }
        // For her2k the diagonal is taken from the reference first, so only the elements off it
        // are compared.
        if (auto r = agree(ours, theirs, off_diagonal); !r) return r << " (n " << n << " k " << k << ")";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

template <class T>
::testing::AssertionResult triangular_oracle(bool solve, int side, int uplo, int trans, int diag) {
  const auto reference =
      reference_routine<typename Reference<T>::Triangular>(prefixed<T>(solve ? "trsm" : "trmm").c_str());
  if (reference == nullptr) return ::testing::AssertionSuccess() << "no reference";
  std::mt19937_64 random(13);
  for (const Sizes& s : oracle_sizes) {
    for (T alpha : oracle_alphas<T>()) {
      const Index ka = side == left ? s.m : s.n;
      // The diagonal holds numbers even when the call says it is a unit one. A side that reads it
      // by mistake then computes with a value of 2.25 or more in place of 1, and the two results
      // differ.
      const Matrix<T> A = triangular<T>(col_major, ka, uplo, non_unit, 1, random);
      Matrix<T> ours = matrix<T>(col_major, s.m, s.n, 1, random), theirs = ours;
      (solve ? Api<T>::trsm : Api<T>::trmm)(col_major, side, uplo, trans, diag, s.m, s.n, alpha, A.data.data(), A.ld,
                                            ours.data.data(), ours.ld);
      const char sd = letter(side), u = letter(uplo), tr = letter(trans), d = letter(diag);
      const int m = s.m, n = s.n, lda = A.ld, ldb = ours.ld;
      reference(&sd, &u, &tr, &d, &m, &n, &alpha, A.data.data(), &lda, theirs.data.data(), &ldb, 1, 1, 1, 1);
      if (auto r = agree(ours, theirs, false); !r) return r << " (m " << m << " n " << n << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

// The forms whose reference loops run in the contract's order, bit for bit
// for alpha = +-1 and powers of two (beta any): gemm and gemmtr (where the
// reference has it) with op(A) = A; syrk,
// syr2k and herk N; her2k N off its diagonal (the reference adds a
// diagonal's two products together first); trmm where its loop moves away
// from the diagonal (left: LUN, LLN, LLT, LLC; right: RUT, RUC and every
// RL); trsm on the left but for LLT and LLC (whose reference sums ascending
// where the substitution descends), on the right with a unit diagonal but
// for RLN (the reference multiplies by a reciprocal of the diagonal, and
// sums RLN ascending).
TYPED_TEST(Level3, TheReferenceGivesTheSameBitsInItsOrdersForms) {
  using T = TypeParam;
  // Without the library the whole test is reported as skipped, not as passed.
  if (reference_blas() == nullptr) GTEST_SKIP() << "the reference BLAS is not installed";
  for (int tb : transposes<T>()) EXPECT_TRUE(gemm_oracle<T>(N, tb)) << "gemm N" << letter(tb);
  for (int uplo : uplos) {
    for (int tb : transposes<T>()) EXPECT_TRUE(gemmtr_oracle<T>(uplo, tb)) << "gemmtr " << letter(uplo) << "N" << letter(tb);
    // The extra parentheses are needed: the preprocessor would otherwise split the macro's
    // argument at the commas between the template arguments.
    EXPECT_TRUE((update_oracle<T, T, T>(false, false, uplo, N, false))) << "syrk " << letter(uplo);
    EXPECT_TRUE((update_oracle<T, T, T>(true, false, uplo, N, false))) << "syr2k " << letter(uplo);
    if constexpr (complex_v<T>) {
      using R = real_t<T>;
      EXPECT_TRUE((update_oracle<T, R, R>(false, true, uplo, N, false))) << "herk " << letter(uplo);
      // The last argument leaves the diagonal out, which no other update here needs.
      EXPECT_TRUE((update_oracle<T, T, R>(true, true, uplo, N, true))) << "her2k " << letter(uplo);
    }
  }
  struct Form {
    bool solve;
    int side, uplo, trans;
    bool unit_only;
  };
  // A form belongs in this list only if the reference adds its terms in the contract's order.
  // Adding one that does not would fail in the last bits with both libraries correct in their own
  // terms.
  const Form forms[] = {
      {false, left, upper, N, false},  {false, left, lower, N, false},   {false, left, lower, T_, false},
      {false, left, lower, C_, false}, {false, right, upper, T_, false}, {false, right, upper, C_, false},
      {false, right, lower, N, false}, {false, right, lower, T_, false}, {false, right, lower, C_, false},
      {true, left, upper, N, false},   {true, left, upper, T_, false},   {true, left, upper, C_, false},
      {true, left, lower, N, false},   {true, right, upper, N, true},    {true, right, upper, T_, true},
      {true, right, upper, C_, true},  {true, right, lower, T_, true},   {true, right, lower, C_, true},
  };
  for (const Form& f : forms) {
    for (int diag : diags) {
      // These solves are compared for a unit diagonal only, where no division takes place and the
      // way the diagonal is applied cannot matter.
      if (f.unit_only && diag != unit) continue;
      EXPECT_TRUE(triangular_oracle<T>(f.solve, f.side, f.uplo, f.trans, diag))
          << (f.solve ? "trsm " : "trmm ") << letter(f.side) << letter(f.uplo) << letter(f.trans) << letter(diag);
    }
  }
}

// The BLAS names of libplainbits-blas: the Fortran names compute what the
// C API computes column-major, the CBLAS names what it computes in their
// layout (the reference's oracle forms through them too), and their
// refusals reach the program's own handlers at the reference's positions.
struct Handled {
  std::string name;
  int position = 0;
};
// The one place both handlers write to. The refusal test reads it after each call and clears it,
// so a refusal left over from one call cannot stand in for the next.
Handled last_refusal;

}  // namespace

extern "C" {
// The program's own handlers (exported), as the netlib tests define them.
__attribute__((visibility("default"))) void xerbla_(const char* name, const int* info, std::size_t length) {
  // A Fortran name has no terminating zero, only a length, and may be padded with blanks. At most
  // seven characters are taken and trailing blanks dropped, so "SGEMM " is stored as "SGEMM".
  std::size_t n = length < 7 ? length : 7;  // six letters, seven for gemmtr
  while (n > 0 && name[n - 1] == ' ') --n;
  last_refusal = {std::string(name, n), *info};
}
__attribute__((visibility("default"))) void cblas_xerbla(int info, const char* routine, const char*, ...) {
  // The message format and its arguments are ignored. The handler returns instead of ending the
  // program, so the refused call comes back to the test and the next one can run.
  last_refusal = {routine, info};
}
// Declared here by hand and without the hidden lengths of the character arguments, so the tests
// below call these names the way a C program that leaves them out does. Complex arrays and scalars
// pass as void pointers.
void sgemm_(const char*, const char*, const int*, const int*, const int*, const float*, const float*, const int*,
            const float*, const int*, const float*, float*, const int*);
void zherk_(const char*, const char*, const int*, const int*, const double*, const void*, const int*, const double*,
            void*, const int*);
void cher2k_(const char*, const char*, const int*, const int*, const void*, const void*, const int*, const void*,
             const int*, const float*, void*, const int*);
void ctrsm_(const char*, const char*, const char*, const char*, const int*, const int*, const void*, const void*,
            const int*, void*, const int*);
void dtrmm_(const char*, const char*, const char*, const char*, const int*, const int*, const double*, const double*,
            const int*, double*, const int*);
void zsymm_(const char*, const char*, const int*, const int*, const void*, const void*, const int*, const void*,
            const int*, const void*, void*, const int*);
void ssyr2k_(const char*, const char*, const int*, const int*, const float*, const float*, const int*, const float*,
             const int*, const float*, float*, const int*);
// The CBLAS names take their enumerations as plain int, and the tests pass the C API's own
// constants for them, so both sets of values have to agree.
void cblas_zgemm(int, int, int, int, int, int, const void*, const void*, int, const void*, int, const void*, void*,
                 int);
void dgemmtr_(const char*, const char*, const char*, const int*, const int*, const double*, const double*, const int*,
              const double*, const int*, const double*, double*, const int*);
void cblas_zgemmtr(int, int, int, int, int, int, const void*, const void*, int, const void*, int, const void*, void*,
                   int);
void cblas_sgemmtr(int, int, int, int, int, int, float, const float*, int, const float*, int, float, float*, int);
void cblas_csyrk(int, int, int, int, int, const void*, const void*, int, const void*, void*, int);
void cblas_zherk(int, int, int, int, int, double, const void*, int, double, void*, int);
void cblas_strsm(int, int, int, int, int, int, int, float, const float*, int, float*, int);
void cblas_chemm(int, int, int, int, int, const void*, const void*, int, const void*, int, const void*, void*, int);
void cblas_dsyr2k(int, int, int, int, int, double, const double*, int, const double*, int, double, double*, int);
}

namespace {

TEST(Level3Faces, TheFortranNamesComputeTheColumnMajorCall) {
  std::mt19937_64 random(21);
  const int m = 5, n = 4, k = 3;
  {
    // B is stored n x k because the call transposes it. ours and api start equal, so any
    // difference afterwards comes from the two ways in.
    const Matrix<float> A = matrix<float>(col_major, m, k, 1, random), B = matrix<float>(col_major, n, k, 1, random);
    Matrix<float> ours = matrix<float>(col_major, m, n, 1, random), api = ours;
    const float alpha = 0.7f, beta = -1;
    const int lda = A.ld, ldb = B.ld, ldc = ours.ld;
    // The lower-case "n" is deliberate input: the Fortran names must take letters in either case.
    sgemm_("n", "T", &m, &n, &k, &alpha, A.data.data(), &lda, B.data.data(), &ldb, &beta, ours.data.data(), &ldc);
    plainbits_sgemm(col_major, N, T_, m, n, k, alpha, A.data.data(), A.ld, B.data.data(), B.ld, beta, api.data.data(),
                    api.ld);
    EXPECT_TRUE(same(ours, api)) << "sgemm_";
  }
  {
    using Z = Cx<double>;
    // With "C" the product is A's conjugate transpose times A, so A is k x n and C has order n.
    // Both scalars of zherk are real.
    const Matrix<Z> A = matrix<Z>(col_major, k, n, 0, random);
    Matrix<Z> ours = matrix<Z>(col_major, n, n, 2, random), api = ours;
    const double alpha = 2, beta = 0.3;
    const int lda = A.ld, ldc = ours.ld;
    zherk_("L", "C", &n, &k, &alpha, A.data.data(), &lda, &beta, ours.data.data(), &ldc);
    plainbits_zherk(col_major, lower, C_, n, k, alpha, A.data.data(), A.ld, beta, api.data.data(), api.ld);
    EXPECT_TRUE(same(ours, api)) << "zherk_";
  }
  {
    using Cf = Cx<float>;
    const Matrix<Cf> A = matrix<Cf>(col_major, n, k, 1, random), B = matrix<Cf>(col_major, n, k, 1, random);
    Matrix<Cf> ours = matrix<Cf>(col_major, n, n, 1, random), api = ours;
    // alpha has an imaginary part, so swapping it with its conjugate in the second product would
    // show, while beta stays a real number.
    const Cf alpha = from<Cf>(0.5, 2);
    const float beta = 1;
    const int lda = A.ld, ldc = ours.ld;
    cher2k_("U", "N", &n, &k, &alpha, A.data.data(), &lda, B.data.data(), &lda, &beta, ours.data.data(), &ldc);
    plainbits_cher2k(col_major, upper, N, n, k, &alpha, A.data.data(), A.ld, B.data.data(), B.ld, beta, api.data.data(),
                     api.ld);
    EXPECT_TRUE(same(ours, api)) << "cher2k_";
  }
  {
    // A multiplies from the right and has order n = 4. Its lower triangle is NaN, so a face that
    // mixed up the letters for side or uplo would spread NaN or be refused.
    const Matrix<double> A = triangular<double>(col_major, n, upper, non_unit, 1, random);
    Matrix<double> ours = matrix<double>(col_major, m, n, 1, random), api = ours;
    const double alpha = -0.3;
    const int lda = A.ld, ldb = ours.ld;
    dtrmm_("R", "U", "T", "N", &m, &n, &alpha, A.data.data(), &lda, ours.data.data(), &ldb);
    plainbits_dtrmm(col_major, right, upper, T_, non_unit, m, n, alpha, A.data.data(), A.ld, api.data.data(), api.ld);
    EXPECT_TRUE(same(ours, api)) << "dtrmm_";
  }
  {
    const Matrix<double> A = matrix<double>(col_major, k, m, 1, random), B = matrix<double>(col_major, m, k, 1, random);
    Matrix<double> ours = matrix<double>(col_major, m, m, 1, random), api = ours;
    const double alpha = 0.7, beta = -0.3;
    const int lda = A.ld, ldb = B.ld, ldc = ours.ld;
    // "C" on a real routine has to act as "T", which is why the C API call next to it passes T_
    // for both operands.
    dgemmtr_("L", "T", "C", &m, &k, &alpha, A.data.data(), &lda, B.data.data(), &ldb, &beta, ours.data.data(), &ldc);
    plainbits_dgemmtr(col_major, lower, T_, T_, m, k, alpha, A.data.data(), lda, B.data.data(), ldb, beta,
                      api.data.data(), ldc);
    EXPECT_TRUE(same(ours, api)) << "dgemmtr_";
  }
  {
    using Z = Cx<double>;
    const Matrix<Z> A = symmetric<Z>(col_major, n, lower, false, 1, random), B = matrix<Z>(col_major, m, n, 1, random);
    Matrix<Z> ours = matrix<Z>(col_major, m, n, 1, random), api = ours;
    // beta = 0 over a C with ordinary numbers: whatever was in it must not enter the result.
    const Z alpha = from<Z>(1), beta = from<Z>(0);
    const int lda = A.ld, ldb = B.ld, ldc = ours.ld;
    zsymm_("R", "L", &m, &n, &alpha, A.data.data(), &lda, B.data.data(), &ldb, &beta, ours.data.data(), &ldc);
    plainbits_zsymm(col_major, right, lower, m, n, &alpha, A.data.data(), A.ld, B.data.data(), B.ld, &beta,
                    api.data.data(), api.ld);
    EXPECT_TRUE(same(ours, api)) << "zsymm_";
  }
}

TEST(Level3Faces, TheCblasNamesComputeTheirLayoutsCall) {
  std::mt19937_64 random(22);
  const int m = 4, n = 5, k = 3;
  {
    using Z = Cx<double>;
    // C_ applies to A, so A is stored k x m. In row-major the leading dimension counts columns,
    // here m or n plus the padding.
    const Matrix<Z> A = matrix<Z>(row_major, k, m, 1, random), B = matrix<Z>(row_major, k, n, 1, random);
    Matrix<Z> ours = matrix<Z>(row_major, m, n, 1, random), api = ours;
    const Z alpha = from<Z>(0.7, -0.4), beta = from<Z>(0.3, 0.6);
    cblas_zgemm(row_major, C_, N, m, n, k, &alpha, A.data.data(), A.ld, B.data.data(), B.ld, &beta, ours.data.data(),
                ours.ld);
    plainbits_zgemm(row_major, C_, N, m, n, k, &alpha, A.data.data(), A.ld, B.data.data(), B.ld, &beta, api.data.data(),
                    api.ld);
    EXPECT_TRUE(same(ours, api)) << "cblas_zgemm";
  }
  {
    using Z = Cx<double>;
    // With C_ on B both operands are stored m x k, and C has order m.
    const Matrix<Z> A = matrix<Z>(row_major, m, k, 1, random), B = matrix<Z>(row_major, m, k, 1, random);
    Matrix<Z> ours = matrix<Z>(row_major, m, m, 1, random), api = ours;
    const Z alpha = from<Z>(-1), beta = from<Z>(0.3, 0.6);
    cblas_zgemmtr(row_major, upper, N, C_, m, k, &alpha, A.data.data(), A.ld, B.data.data(), B.ld, &beta,
                  ours.data.data(), ours.ld);
    plainbits_zgemmtr(row_major, upper, N, C_, m, k, &alpha, A.data.data(), A.ld, B.data.data(), B.ld, &beta,
                      api.data.data(), api.ld);
    EXPECT_TRUE(same(ours, api)) << "cblas_zgemmtr";
  }
  {
    // as the reference CBLAS does, a row-major csyrk takes ConjTrans as Trans
    using Cf = Cx<float>;
    const Matrix<Cf> A = matrix<Cf>(row_major, k, n, 1, random);
    Matrix<Cf> ours = matrix<Cf>(row_major, n, n, 1, random), api = ours;
    const Cf alpha = from<Cf>(2), beta = from<Cf>(0.5, 1);
    // The two calls differ on purpose: C_ goes in through the CBLAS name, T_ through the C API. In
    // column-major the same argument is refused, as the refusal test further down checks.
    cblas_csyrk(row_major, upper, C_, n, k, &alpha, A.data.data(), A.ld, &beta, ours.data.data(), ours.ld);
    plainbits_csyrk(row_major, upper, T_, n, k, &alpha, A.data.data(), A.ld, &beta, api.data.data(), api.ld);
    EXPECT_TRUE(same(ours, api)) << "cblas_csyrk";
  }
  {
    // The diagonal is NaN as well as the upper triangle, so losing the unit flag on the way
    // through the CBLAS name would fill the result with NaN.
    const Matrix<float> A = triangular<float>(row_major, m, lower, unit, 1, random);
    Matrix<float> ours = matrix<float>(row_major, m, n, 1, random), api = ours;
    cblas_strsm(row_major, left, lower, T_, unit, m, n, 2, A.data.data(), A.ld, ours.data.data(), ours.ld);
    plainbits_strsm(row_major, left, lower, T_, unit, m, n, 2, A.data.data(), A.ld, api.data.data(), api.ld);
    EXPECT_TRUE(same(ours, api)) << "cblas_strsm";
  }
  {
    using Cf = Cx<float>;
    // From the right A has order n. The imaginary parts of its diagonal are NaN, so the result
    // also shows that the call arrives as a Hermitian product and not as a symmetric one.
    const Matrix<Cf> A = symmetric<Cf>(row_major, n, upper, true, 0, random),
                     B = matrix<Cf>(row_major, m, n, 0, random);
    Matrix<Cf> ours = matrix<Cf>(row_major, m, n, 1, random), api = ours;
    const Cf alpha = from<Cf>(-1), beta = from<Cf>(1);
    cblas_chemm(row_major, right, upper, m, n, &alpha, A.data.data(), A.ld, B.data.data(), B.ld, &beta,
                ours.data.data(), ours.ld);
    plainbits_chemm(row_major, right, upper, m, n, &alpha, A.data.data(), A.ld, B.data.data(), B.ld, &beta,
                    api.data.data(), api.ld);
    EXPECT_TRUE(same(ours, api)) << "cblas_chemm";
  }
}

// The Fortran names of the oracle's forms give the reference's bits.
TEST(Level3Faces, TheFortranNamesGiveTheReferencesBits) {
  if (reference_blas() == nullptr) GTEST_SKIP() << "the reference BLAS is not installed";
  std::mt19937_64 random(23);
  const int m = 6, n = 5, k = 7;
  {
    const Matrix<float> A = matrix<float>(col_major, m, k, 1, random), B = matrix<float>(col_major, k, n, 1, random);
    Matrix<float> ours = matrix<float>(col_major, m, n, 1, random), theirs = ours;
    // alpha is -1, one of the values for which the reference's order of multiplying makes no
    // difference, while beta may be any value. The two blocks below keep to 0.5 and 2 for the same
    // reason.
    const float alpha = -1, beta = 0.3f;
    const int lda = A.ld, ldb = B.ld, ldc = ours.ld;
    sgemm_("N", "N", &m, &n, &k, &alpha, A.data.data(), &lda, B.data.data(), &ldb, &beta, ours.data.data(), &ldc);
    // The reference gets the two hidden lengths after its last argument, which the call to sgemm_
    // above leaves out.
    reference_routine<Reference<float>::Gemm>("sgemm_")("N", "N", &m, &n, &k, &alpha, A.data.data(), &lda,
                                                        B.data.data(), &ldb, &beta, theirs.data.data(), &ldc, 1, 1);
    EXPECT_TRUE(same(ours, theirs)) << "sgemm_";
  }
  {
    using Cf = Cx<float>;
    const Matrix<Cf> A = triangular<Cf>(col_major, m, upper, non_unit, 1, random);
    Matrix<Cf> ours = matrix<Cf>(col_major, m, n, 1, random), theirs = ours;
    const Cf alpha = from<Cf>(0.5);
    const int lda = A.ld, ldb = ours.ld;
    // An upper A, conjugate-transposed, from the left: one of the solves whose reference loops
    // follow the contract's order, and with a non-unit diagonal it also compares the complex
    // division.
    ctrsm_("L", "U", "C", "N", &m, &n, &alpha, A.data.data(), &lda, ours.data.data(), &ldb);
    reference_routine<Reference<Cf>::Triangular>("ctrsm_")("L", "U", "C", "N", &m, &n, &alpha, A.data.data(), &lda,
                                                           theirs.data.data(), &ldb, 1, 1, 1, 1);
    EXPECT_TRUE(same(ours, theirs)) << "ctrsm_";
  }
  {
    const Matrix<float> A = matrix<float>(col_major, n, k, 1, random), B = matrix<float>(col_major, n, k, 1, random);
    Matrix<float> ours = matrix<float>(col_major, n, n, 1, random), theirs = ours;
    const float alpha = 2, beta = 1;
    const int lda = A.ld, ldc = ours.ld;
    ssyr2k_("L", "N", &n, &k, &alpha, A.data.data(), &lda, B.data.data(), &lda, &beta, ours.data.data(), &ldc);
    reference_routine<Reference<float>::Syr2k>("ssyr2k_")("L", "N", &n, &k, &alpha, A.data.data(), &lda, B.data.data(),
                                                          &lda, &beta, theirs.data.data(), &ldc, 1, 1);
    EXPECT_TRUE(same(ours, theirs)) << "ssyr2k_";
  }
}

// Refusals at the reference's positions (the Fortran names', and the CBLAS
// names' where no row-major swap of sizes applies), nothing written.
TEST(Level3Faces, RefusalsReachTheProgramsHandlersAtTheReferencesPositions) {
  // Every call below uses sizes of 2 at most, so these buffers are much larger than needed. c and
  // cd are the only outputs, filled with 2 so that a write would show.
  std::vector<float> a(64, 1), c(64, 2);
  std::vector<double> ad(64, 1), cd(64, 2);
  const std::vector<float> c_before = c;
  const std::vector<double> cd_before = cd;
  const int two = 2, one = 1, minus = -1;
  const float alpha = 1;
  const double alpha_d = 1;
  struct Expected {
    const char* what;
    Handled handled;
  };
  std::vector<std::pair<Handled, Handled>> results;
  // Clearing the record after each check matters: a call that reported nothing would otherwise be
  // compared with the refusal before it.
  const auto check = [&](const char* what, const char* name, int position) {
    EXPECT_EQ(last_refusal.name, name) << what;
    EXPECT_EQ(last_refusal.position, position) << what;
    last_refusal = {};
  };
  sgemm_("X", "N", &two, &two, &two, &alpha, a.data(), &two, a.data(), &two, &alpha, c.data(), &two);
  check("sgemm_ transa", "SGEMM", 1);
  // Positions count the arguments from 1, with the alpha and array arguments included, which makes
  // ldb the tenth. B is transposed, so it is n x k, and its leading dimension has to be at least n
  // = 2.
  sgemm_("N", "T", &two, &two, &two, &alpha, a.data(), &two, a.data(), &one, &alpha, c.data(), &two);
  check("sgemm_ ldb", "SGEMM", 10);
  ssyr2k_("U", "N", &two, &minus, &alpha, a.data(), &two, a.data(), &two, &alpha, c.data(), &two);
  check("ssyr2k_ k", "SSYR2K", 4);
  dtrmm_("L", "U", "N", "X", &two, &two, &alpha_d, ad.data(), &two, cd.data(), &two);
  check("dtrmm_ diag", "DTRMM", 4);
  // From the right A has order n = 2, so an lda of 1 is too small; it is the ninth argument, after
  // alpha and A.
  dtrmm_("R", "U", "N", "N", &two, &two, &alpha_d, ad.data(), &one, cd.data(), &two);
  check("dtrmm_ lda", "DTRMM", 9);
  zherk_("U", "T", &two, &two, &alpha_d, ad.data(), &two, &alpha_d, cd.data(), &two);
  check("zherk_ trans", "ZHERK", 2);
  // In the CBLAS names the layout is argument 1, so each position is one higher than in the
  // Fortran name: ldb is the eleventh there and the twelfth here.
  cblas_strsm(col_major, left, upper, N, unit, 2, 2, 1, a.data(), 2, c.data(), 1);
  check("cblas_strsm ldb", "cblas_strsm", 12);
  // Counting the arguments would give 2 for uplo, but in row-major the number expected is 3. The
  // positions checked here are the ones the reference reports, and they do not always match the
  // place in the argument list.
  cblas_dsyr2k(row_major, 0, N, 2, 2, 1, ad.data(), 2, ad.data(), 2, 1, cd.data(), 2);
  check("cblas_dsyr2k row-major uplo", "cblas_dsyr2k", 3);
  // A Hermitian update has no plain transpose, so T_ is refused at the position of trans, the
  // third argument.
  cblas_zherk(col_major, upper, T_, 2, 2, 1, ad.data(), 2, 1, cd.data(), 2);
  check("cblas_zherk column-major Trans", "cblas_zherk", 3);
  cblas_csyrk(col_major, upper, C_, 2, 2, &alpha, a.data(), 2, &alpha, c.data(), 2);
  check("cblas_csyrk column-major ConjTrans", "cblas_csyrk", 3);
  cblas_zgemm(col_major, N, N, 2, 2, 2, &alpha_d, ad.data(), 2, ad.data(), 2, &alpha_d, cd.data(), 1);
  check("cblas_zgemm ldc", "cblas_zgemm", 14);
  cblas_chemm(col_major, 0, upper, 2, 2, &alpha, a.data(), 2, a.data(), 2, &alpha, c.data(), 2);
  check("cblas_chemm side", "cblas_chemm", 2);
  // The name has seven letters, one more than the other routines here, so this also checks that
  // the handler keeps it whole.
  dgemmtr_("X", "N", "N", &two, &two, &alpha_d, ad.data(), &two, ad.data(), &two, &alpha_d, cd.data(), &two);
  check("dgemmtr_ uplo", "DGEMMTR", 1);
  dgemmtr_("U", "N", "T", &two, &two, &alpha_d, ad.data(), &two, ad.data(), &one, &alpha_d, cd.data(), &two);
  check("dgemmtr_ ldb", "DGEMMTR", 10);
  // Also row-major with a bad uplo, yet the position expected is 2, unlike the 3 for cblas_dsyr2k
  // above.
  cblas_sgemmtr(row_major, 0, N, N, 2, 2, 1, a.data(), 2, a.data(), 2, 1, c.data(), 2);
  check("cblas_sgemmtr uplo", "cblas_sgemmtr", 2);
  cblas_sgemmtr(col_major, lower, N, 0, 2, 2, 1, a.data(), 2, a.data(), 2, 1, c.data(), 2);
  check("cblas_sgemmtr transb", "cblas_sgemmtr", 4);
  cblas_sgemmtr(col_major, lower, N, N, 2, -1, 1, a.data(), 2, a.data(), 2, 1, c.data(), 2);
  check("cblas_sgemmtr k", "cblas_sgemmtr", 6);
  cblas_sgemmtr(col_major, lower, N, N, 2, 2, 1, a.data(), 2, a.data(), 2, 1, c.data(), 1);
  check("cblas_sgemmtr ldc", "cblas_sgemmtr", 14);
  // Checked once at the end for all the refused calls together; exact comparison is right here,
  // since the values were never to be computed with.
  EXPECT_EQ(c, c_before);
  EXPECT_EQ(cd, cd_before);
}

}  // namespace

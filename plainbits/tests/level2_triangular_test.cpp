// trmv, trsv and their band and packed forms, in s, d, c and z: the C API
// against the chains written as plain loops, on every form (layouts, uplo,
// trans, diag, band widths, packed), increments 1, 2, -1 and -3, the other
// triangle and the padding NaN or sentinels that must stay as they were;
// refused arguments that write nothing; the BLAS names against Debian's
// reference BLAS where its loops run in the chains' order (all of them,
// with no zero in x), and their refusals' positions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "plainbits/plainbits.h"
#include "reference_blas.h"

namespace {

// The two parts lie side by side, real first and with no padding, so a vector of these can be
// handed to the complex routines as an array and compared whole with memcmp.
template <class R>
struct Cx {
  R re, im;
};

// The contract's operations, one rounded operation at a time.
float mul(float a, float b) { return a * b; }
double mul(double a, double b) { return a * b; }
float add(float a, float b) { return a + b; }
double add(double a, double b) { return a + b; }
float sub(float a, float b) { return a - b; }
double sub(double a, double b) { return a - b; }
float quot(float a, float b) { return a / b; }
double quot(double a, double b) { return a / b; }
// For the real types conjugation is the identity, so chains() can apply conj without asking for
// the type and a conjugate transpose gives the same values as a plain one.
float conj(float a) { return a; }
double conj(double a) { return a; }
template <class R>
Cx<R> mul(Cx<R> a, Cx<R> b) {
  // Each of the four products is formed before the sums: (1 + 2i)(3 + 4i) has rr = 3, ii = 8, ri =
  // 4 and ir = 6, which gives -5 + 10i. Swapping the operands of rr - ii, or folding a product
  // into the sum, could change the last bit and so the expected result.
  const R rr = a.re * b.re, ii = a.im * b.im, ri = a.re * b.im, ir = a.im * b.re;
  return {rr - ii, ri + ir};
}
template <class R>
Cx<R> add(Cx<R> a, Cx<R> b) {
  return {a.re + b.re, a.im + b.im};
}
template <class R>
Cx<R> sub(Cx<R> a, Cx<R> b) {
  return {a.re - b.re, a.im - b.im};
}
template <class R>
Cx<R> conj(Cx<R> a) {
  return {a.re, -a.im};
}
// Smith's division: with |br| >= |bi|, r = bi / br, d = bi r + br, ((ai r +
// ar) / d, (ai - ar r) / d); the parts' roles exchanged otherwise.
template <class R>
Cx<R> quot(Cx<R> a, Cx<R> b) {
  // Equal magnitudes take this branch. A NaN in either part makes the comparison false and sends
  // the division to the second form, and a zero divisor comes here, where r = 0 / 0 is already
  // NaN.
  if (std::fabs(b.re) >= std::fabs(b.im)) {
    const R r = b.im / b.re, br = b.im * r, d = br + b.re, air = a.im * r, arr = a.re * r;
    return {(air + a.re) / d, (a.im - arr) / d};
  }
  // (6 + 8i) / (3 + 4i) comes here: r = 0.75, br = 2.25, d = 6.25, arr = 4.5 and air = 6, so the
  // quotient is (12.5 / 6.25, 0 / 6.25) = 2 + 0i.
  const R r = b.re / b.im, br = b.re * r, d = br + b.im, arr = a.re * r, air = a.im * r;
  return {(arr + a.im) / d, (air - a.re) / d};
}

// Maps an element type to the type of its parts: a real type to itself, and Cx<R> to R through the
// specialization below. complex_type rests on this, being true exactly where the two types differ.
template <class T>
struct Real {
  using type = T;
};
template <class R>
struct Real<Cx<R>> {
  using type = R;
};
template <class T>
constexpr bool complex_type = !std::is_same_v<T, typename Real<T>::type>;

// Builds an element of either kind from two parts. For a real type the second part is dropped, but
// the caller has already computed it, so a random draw made for it is still spent.
template <class T>
T make(typename Real<T>::type re, typename Real<T>::type im) {
  if constexpr (complex_type<T>) {
    return {re, im};
  } else {
    (void)im;
    return re;
  }
}
template <class R>
bool same_real(R a, R b) {
  // Strict about bits except for NaNs: +0 and -0 differ, while two NaNs are equal whatever their
  // sign and payload. Results are compared this way, because the chains fix where a NaN appears
  // but not its bits.
  return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}
template <class T>
bool same(T a, T b) {
  if constexpr (complex_type<T>) {
    return same_real(a.re, b.re) && same_real(a.im, b.im);
  } else {
    return same_real(a, b);
  }
}
template <class T>
bool same_bytes(const std::vector<T>& a, const std::vector<T>& b) {
  // Stricter than same(): NaNs must match in payload too. It suits memory that must not have been
  // written, and results of finite data, where any differing bit counts.
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}

// The API's functions, overloaded on the element type.
#define API_OVERLOADS(p, T)                                                                                \
  int trmv(int l, int u, int t, int d, int64_t n, const T* a, int64_t lda, T* x, int64_t inc) {            \
    return plainbits_##p##trmv(l, u, t, d, n, a, lda, x, inc);                                             \
  }                                                                                                        \
  int trsv(int l, int u, int t, int d, int64_t n, const T* a, int64_t lda, T* x, int64_t inc) {            \
    return plainbits_##p##trsv(l, u, t, d, n, a, lda, x, inc);                                             \
  }                                                                                                        \
  int tbmv(int l, int u, int t, int d, int64_t n, int64_t k, const T* a, int64_t lda, T* x, int64_t inc) { \
    return plainbits_##p##tbmv(l, u, t, d, n, k, a, lda, x, inc);                                          \
  }                                                                                                        \
  int tbsv(int l, int u, int t, int d, int64_t n, int64_t k, const T* a, int64_t lda, T* x, int64_t inc) { \
    return plainbits_##p##tbsv(l, u, t, d, n, k, a, lda, x, inc);                                          \
  }                                                                                                        \
  int tpmv(int l, int u, int t, int d, int64_t n, const T* a, T* x, int64_t inc) {                         \
    return plainbits_##p##tpmv(l, u, t, d, n, a, x, inc);                                                  \
  }                                                                                                        \
  int tpsv(int l, int u, int t, int d, int64_t n, const T* a, T* x, int64_t inc) {                         \
    return plainbits_##p##tpsv(l, u, t, d, n, a, x, inc);                                                  \
  }
// Each expansion defines six overloads told apart by the element pointer, which lets the templates
// below call trmv or tbsv without naming a precision.
API_OVERLOADS(s, float)
API_OVERLOADS(d, double)
API_OVERLOADS(c, Cx<float>)
API_OVERLOADS(z, Cx<double>)

enum Storage { full, band, packed };
// One row of the table of routines: storage picks the argument list, solve picks between the
// product and the solve, and name is what the BLAS symbol names are built from.
struct Routine {
  Storage storage;
  bool solve;
  const char* name;  // without its precision's letter
};
// The order matters: the blocked test takes trmv and trsv as routines[0] and routines[3], so a row
// inserted or moved here must be followed there.
constexpr Routine routines[] = {{full, false, "trmv"}, {band, false, "tbmv"}, {packed, false, "tpmv"},
                                {full, true, "trsv"},  {band, true, "tbsv"},  {packed, true, "tpsv"}};

// One call's form.
struct Form {
  // Plain ints rather than an enumeration, so that the refusal tests can put 0 where no valid
  // setting is.
  int layout, uplo, trans, diag;
  std::int64_t n, k;  // k: the bands, for the band forms
};

// Tells which triangle op(A) fills, as either transpose swaps them: lower with a transpose
// compares false with false and gives true, upper. This, not uplo itself, decides the direction in
// which chains() runs.
bool upper_of_op(const Form& f) { return (f.uplo == PLAINBITS_UPPER) == (f.trans == PLAINBITS_NO_TRANS); }

// Whether A(i, j) is stored: its triangle, and its band.
bool stored(const Form& f, Storage s, std::int64_t i, std::int64_t j) {
  // i and j index A itself, not op(A), so only uplo counts here and trans plays no part.
  if (f.uplo == PLAINBITS_UPPER ? j < i : i < j) return false;
  return s != band || (i > j ? i - j : j - i) <= f.k;
}

// A(i, j)'s place in the array of its storage (lda for full and band).
std::int64_t place(const Form& f, Storage s, std::int64_t lda, std::int64_t i, std::int64_t j) {
  // Gives a position only for elements that stored() accepts; for others the band and packed
  // formulas would land on another element's place or outside the array.
  const bool row_major = f.layout == PLAINBITS_ROW_MAJOR, upper = f.uplo == PLAINBITS_UPPER;
  const std::int64_t n = f.n, k = f.k;
  switch (s) {
    case full:
      return row_major ? i * lda + j : i + j * lda;
    case band:
      // In the band forms each row (row-major) or column (column-major) takes lda places, with the
      // diagonal at offset 0 or k. Column-major upper with k = 1 and lda = 4 puts A(2, 2) at 1 + 8
      // = 9 and A(1, 2) just before it at 0 + 8 = 8.
      if (row_major) return upper ? (j - i) + i * lda : (k + j - i) + i * lda;
      return upper ? (k + i - j) + j * lda : (i - j) + j * lda;
    case packed:
      // Rows of the upper triangle shrink by one each time, so row i starts at i n - i (i - 1) /
      // 2: for n = 3 at 0, 3 and 5, and A(1, 2) is at 1 + 3 = 4. The lower triangle's rows grow
      // instead, row i starting at i (i + 1) / 2. Column-major is the same with i and j exchanged
      // and the triangles swapped.
      if (row_major) return upper ? (j - i) + i * n - i * (i - 1) / 2 : j + i * (i + 1) / 2;
      return upper ? i + j * (j + 1) / 2 : (i - j) + j * n - j * (j - 1) / 2;
  }
  return 0;
}

template <class T>
T quiet_nan() {
  // Both parts are NaN, so a stray read of such an element spoils the real and the imaginary part
  // of whatever it enters.
  const auto nan = std::numeric_limits<typename Real<T>::type>::quiet_NaN();
  return make<T>(nan, nan);
}

// The chains as the contract defines them, on the logical matrix a (n x n,
// row by row) and the vector x in BLAS's element order.
template <class T>
std::vector<T> chains(const Form& f, Storage s, bool solve, const std::vector<T>& a, std::vector<T> x) {
  // x is a copy owned by this function: the product reads it unchanged, while the solve overwrites
  // it with the solution as it goes.
  const std::int64_t n = f.n;
  const bool unit = f.diag == PLAINBITS_UNIT, upper = upper_of_op(f);
  // Reads op(A)(i, k) from the row-by-row matrix, exchanging the indices for either transpose.
  // Only stored elements and, in a non-unit call, the diagonal are asked for.
  const auto op = [&](std::int64_t i, std::int64_t k) {
    if (f.trans == PLAINBITS_NO_TRANS) return a[i * n + k];
    const T e = a[k * n + i];
    return f.trans == PLAINBITS_CONJ_TRANS ? conj(e) : e;
  };
  // The distance from the diagonal is the same for (i, k) and (k, i), so this test holds for op(A)
  // as well as for A. Terms outside the band must be left out, not added as zeros: zero times an
  // infinity in x would be NaN, and adding +0 can change the sign of a zero sum.
  const auto term = [&](std::int64_t i, std::int64_t k) {  // op(A)(i, k) stored
    return s != band || (i > k ? i - k : k - i) <= f.k;
  };
  if (!solve) {
    // The sums go to a separate vector so that each row multiplies the x that came in, not
    // elements already replaced.
    std::vector<T> y(x.size());
    for (std::int64_t i = 0; i < n; ++i) {
      // The chain starts at the diagonal. With a unit diagonal it starts from x(i) itself, with no
      // multiplication and no look at the stored diagonal.
      T sum = unit ? x[i] : mul(op(i, i), x[i]);
      if (upper) {
        // Terms are added outwards from the diagonal: row 0 of an upper 3 x 3 is (a00 x0 + a01 x1)
        // + a02 x2. Another order may round differently, so the loop's direction is part of the
        // expected result.
        for (std::int64_t k = i + 1; k < n; ++k)
          if (term(i, k)) sum = add(sum, mul(op(i, k), x[k]));
      } else {
        // The lower triangle also moves away from the diagonal, so k runs down: row 2 is (a22 x2 +
        // a21 x1) + a20 x0.
        for (std::int64_t k = i - 1; k >= 0; --k)
          if (term(i, k)) sum = add(sum, mul(op(i, k), x[k]));
      }
      y[i] = sum;
    }
    return y;
  }
  if (upper) {  // backward
    // Rows are solved from the last up, so each x[k] with k > i already holds its solution when
    // row i uses it.
    for (std::int64_t i = n - 1; i >= 0; --i) {
      T sum = x[i];
      // Here the farthest term comes first, the opposite of the product's order: row 0 of a 3 x 3
      // is ((x0 - a02 x2) - a01 x1) / a00. The division comes once, at the end.
      for (std::int64_t k = n - 1; k > i; --k)
        if (term(i, k)) sum = sub(sum, mul(op(i, k), x[k]));
      x[i] = unit ? sum : quot(sum, op(i, i));
    }
  } else {
    // Forward substitution: rows go from the first down, and k rises from 0, so the farthest term
    // from the diagonal is again subtracted first.
    for (std::int64_t i = 0; i < n; ++i) {
      T sum = x[i];
      for (std::int64_t k = 0; k < i; ++k)
        if (term(i, k)) sum = sub(sum, mul(op(i, k), x[k]));
      x[i] = unit ? sum : quot(sum, op(i, i));
    }
  }
  return x;
}

// A case's data: values of both signs over a few binades (sums that round
// differently in another order), the diagonal away from zero; with
// `specials`, one element in five a zero of either sign, an infinity, a NaN
// or a subnormal.
template <class T>
struct Data {
  // One generator serves all the draws of a test in sequence, so an added, removed or reordered
  // draw or case changes the data of every case after it. The fixed seeds make a run repeatable
  // with the same library.
  std::mt19937_64 random;
  explicit Data(std::uint64_t seed) : random(seed) {}
  typename Real<T>::type part(bool specials, bool nonzero) {
    using R = typename Real<T>::type;
    // Ordinary parts have magnitudes from 1/16 up to just under 16 and are never zero, since the
    // mantissa is at least 1.
    std::uniform_real_distribution<R> mantissa(1, 2);
    std::uniform_int_distribution<int> exponent(-4, 3), sign(0, 1), pick(0, 9);
    // Two picks in ten give a special value, decided separately for each part, so a complex
    // element can have just one special part. Without specials nothing is drawn for the pick.
    if (specials && pick(random) < 2) {
      // The two zeros must stay in front: nonzero excludes them by starting the index at 2 instead
      // of 0.
      const R values[] = {0,
                          -R(0),
                          std::numeric_limits<R>::infinity(),
                          -std::numeric_limits<R>::infinity(),
                          std::numeric_limits<R>::quiet_NaN(),
                          std::numeric_limits<R>::denorm_min()};
      return values[std::uniform_int_distribution<int>(nonzero ? 2 : 0, 5)(random)];
    }
    return (sign(random) ? -1 : 1) * std::ldexp(mantissa(random), exponent(random));
  }
  T value(bool specials, bool nonzero = false) {
    // The real part is drawn in its own statement so that it always comes before the imaginary
    // one. Real types spend the second draw too, as make() drops it.
    const auto re = part(specials, nonzero);
    return make<T>(re, part(specials, nonzero));
  }
};

// A call laid out: the logical matrix, its storage (the rest NaN), x among
// sentinels.
template <class T>
struct Laid {
  // logical is the n x n matrix row by row with zeros where nothing is stored, and x is in element
  // order; these two feed chains(). stored and buffer hold the same values arranged as the routine
  // receives them.
  std::vector<T> logical, stored, x, buffer;
  std::int64_t lda = 1;
};

template <class T>
T sentinel() {
  // Both numbers are exact in float and far above the magnitudes drawn for matrix and vector, so a
  // sentinel has the same value in every precision and stands out in a result.
  return make<T>(typename Real<T>::type(12345.5), typename Real<T>::type(-678.25));
}

// The BLAS rule for a negative increment: element 0 sits at the far end. With n = 3 and inc = -3,
// elements 0, 1 and 2 are at 6, 3 and 0, so the pointer passed is still the start of the buffer.
std::int64_t at(std::int64_t n, std::int64_t inc, std::int64_t i) { return inc > 0 ? i * inc : (n - 1 - i) * -inc; }

template <class T>
Laid<T> lay(const Form& f, Storage s, std::int64_t inc, Data<T>& data, bool specials, bool x_nonzero = false) {
  Laid<T> laid;
  const std::int64_t n = f.n;
  laid.logical.assign(static_cast<std::size_t>(n * n), make<T>(0, 0));
  // Two places more than the k + 1 or n that the form needs, so a routine that takes the width for
  // lda reads wrong elements.
  laid.lda = s == band ? f.k + 3 : n + 2;  // padded
  // The packed array gets two places past its n (n + 1) / 2 elements. The other forms keep at
  // least one row or column, so the array is not empty even for n = 0.
  const std::size_t size = s == packed ? static_cast<std::size_t>(n * (n + 1) / 2 + 2)
                                       : static_cast<std::size_t>(laid.lda * (n > 0 ? n : 1));
  // All starts as NaN, and only stored elements are then overwritten. A read of the other triangle
  // or the padding therefore shows up as NaN in the result.
  laid.stored.assign(size, quiet_nan<T>());
  if (s == packed) laid.stored[size - 1] = laid.stored[size - 2] = sentinel<T>();
  for (std::int64_t i = 0; i < n; ++i) {
    for (std::int64_t j = 0; j < n; ++j) {
      if (!stored(f, s, i, j)) continue;
      T v = data.value(specials);
      // Ordinary cases redraw the diagonal so that solves don't grow out of hand. With specials it
      // keeps its first value, and zeros, infinities and NaNs reach the division.
      if (i == j && !specials) {  // away from zero, its larger part either one (both ways of Smith's division)
        // Scaling by 4 gives this part a magnitude from 1/4 to just under 64, against 1/16 to just
        // under 16 for the other, so it usually is the larger. The coin below then decides whether
        // it becomes the real or the imaginary part.
        const auto larger = std::ldexp(data.part(false, true), 2), smaller = data.part(false, true);
        v = data.random() % 2 ? make<T>(larger, smaller) : make<T>(smaller, larger);
      }
      laid.logical[static_cast<std::size_t>(i * n + j)] = v;
      laid.stored[static_cast<std::size_t>(place(f, s, laid.lda, i, j))] = v;
    }
  }
  // The diagonal of a unit call is never read.
  if (f.diag == PLAINBITS_UNIT) {
    // Only the stored copy is spoiled. The logical matrix keeps the drawn value, which chains()
    // does not look at in a unit call.
    for (std::int64_t i = 0; i < n; ++i)
      laid.stored[static_cast<std::size_t>(place(f, s, laid.lda, i, i))] = quiet_nan<T>();
  }
  const std::int64_t step = inc > 0 ? inc : -inc;
  // The last element is at (n - 1) step, and two more slots follow it. For n = 3 and inc = 2 that
  // is 7 slots: elements at 0, 2 and 4, gaps at 1, 3, 5 and 6. With n = 0 there are two gaps
  // alone.
  laid.buffer.assign(static_cast<std::size_t>(n > 0 ? (n - 1) * step + 3 : 2), sentinel<T>());
  for (std::int64_t i = 0; i < n; ++i) {
    const T v = data.value(specials, x_nonzero);
    laid.x.push_back(v);
    laid.buffer[static_cast<std::size_t>(at(n, inc, i))] = v;
  }
  return laid;
}

template <class T>
int call_api(const Routine& r, const Form& f, const T* a, std::int64_t lda, T* x, std::int64_t inc) {
  // The band forms alone pass k, and the packed ones drop lda. T has to be named by the caller
  // where a pointer is a bare nullptr, since it can't be deduced from that.
  switch (r.storage) {
    case full:
      return r.solve ? trsv(f.layout, f.uplo, f.trans, f.diag, f.n, a, lda, x, inc)
                     : trmv(f.layout, f.uplo, f.trans, f.diag, f.n, a, lda, x, inc);
    case band:
      return r.solve ? tbsv(f.layout, f.uplo, f.trans, f.diag, f.n, f.k, a, lda, x, inc)
                     : tbmv(f.layout, f.uplo, f.trans, f.diag, f.n, f.k, a, lda, x, inc);
    case packed:
      return r.solve ? tpsv(f.layout, f.uplo, f.trans, f.diag, f.n, a, x, inc)
                     : tpmv(f.layout, f.uplo, f.trans, f.diag, f.n, a, x, inc);
  }
  return -1;
}

std::string describe(const Routine& r, const Form& f, std::int64_t inc) {
  return std::string(r.name) + (f.layout == PLAINBITS_ROW_MAJOR ? " row-major" : " column-major") +
         (f.uplo == PLAINBITS_UPPER ? " upper" : " lower") +
         (f.trans == PLAINBITS_NO_TRANS ? " N"
          : f.trans == PLAINBITS_TRANS  ? " T"
                                        : " C") +
         (f.diag == PLAINBITS_UNIT ? " unit" : " non-unit") + " n " + std::to_string(f.n) + " k " +
         std::to_string(f.k) + " inc " + std::to_string(inc);
}

// The element types, as the typed tests run them.
template <class T>
class Triangular : public ::testing::Test {};
using Types = ::testing::Types<float, double, Cx<float>, Cx<double>>;
// Each TYPED_TEST below runs once for each of the four element types, with its own data generator.
TYPED_TEST_SUITE(Triangular, Types);

constexpr int layouts[] = {PLAINBITS_COL_MAJOR, PLAINBITS_ROW_MAJOR};
constexpr int uplos[] = {PLAINBITS_UPPER, PLAINBITS_LOWER};
constexpr int transposes[] = {PLAINBITS_NO_TRANS, PLAINBITS_TRANS, PLAINBITS_CONJ_TRANS};
constexpr int diags[] = {PLAINBITS_NON_UNIT, PLAINBITS_UNIT};
constexpr std::int64_t increments[] = {1, 2, -1, -3};

// Every form of every routine against its chains; the matrix's other
// triangle, its unit diagonal, its padding and x's gaps NaN or sentinels
// that stay as they were.
TYPED_TEST(Triangular, EveryFormHasTheChainsBits) {
  using T = TypeParam;
  Data<T> data(20270104);
  int count = 0;
  for (const Routine& r : routines) {
    for (const std::int64_t n : {0, 1, 2, 3, 6, 13}) {
      std::vector<std::int64_t> widths{0};
      // The widths run from the diagonal alone to n + 2, which is more diagonals than the matrix
      // has; then every element of the triangle lies in the band and the array has places that
      // belong to no element.
      if (r.storage == band) widths = {0, 1, 3, n + 2};
      for (const std::int64_t k : widths) {
        for (const int layout : layouts) {
          for (const int uplo : uplos) {
            for (const int trans : transposes) {
              for (const int diag : diags) {
                for (const std::int64_t inc : increments) {
                  const Form f{layout, uplo, trans, diag, n, k};
                  // One call in three has special values. The loops over trans, diag and increment
                  // make 24 calls, a multiple of 3, so the same eight combinations get them in
                  // each such round.
                  const bool specials = ++count % 3 == 0;
                  Laid<T> laid = lay(f, r.storage, inc, data, specials);
                  const std::vector<T> stored_before = laid.stored;
                  // The routine works on this copy, so laid.buffer still shows what each gap held
                  // before the call.
                  std::vector<T> buffer = laid.buffer;
                  ASSERT_EQ(call_api(r, f, laid.stored.data(), laid.lda, buffer.data(), inc), PLAINBITS_OK)
                      << describe(r, f, inc);
                  const std::vector<T> expected = chains(f, r.storage, r.solve, laid.logical, laid.x);
                  // Compared by bytes, because the array is partly NaN and those must be the very
                  // same NaNs.
                  ASSERT_TRUE(same_bytes(laid.stored, stored_before)) << describe(r, f, inc);
                  // Walks over slots rather than elements, so that each slot of the buffer is
                  // checked, as an element or as a gap.
                  for (std::size_t e = 0; e < buffer.size(); ++e) {
                    bool element = false;
                    for (std::int64_t i = 0; i < n; ++i) {
                      // Finds the element that lives in slot e, if there is one. With n = 2 and
                      // inc = -3, slot 3 is element 0, slot 0 is element 1, and slots 1, 2, 4 and
                      // 5 are gaps.
                      if (static_cast<std::size_t>(at(n, inc, i)) != e) continue;
                      element = true;
                      ASSERT_TRUE(same(buffer[e], expected[static_cast<std::size_t>(i)]))
                          << describe(r, f, inc) << ": element " << i;
                    }
                    if (!element) {
                      // A gap has to keep its exact bytes, without the allowance that same() makes
                      // for NaNs.
                      ASSERT_EQ(std::memcmp(&buffer[e], &laid.buffer[e], sizeof(T)), 0)
                          << describe(r, f, inc) << ": gap " << e;
                    }
                  }
                }
              }
            }
          }
        }
      }
    }
  }
}

// A NaN or an infinity beside a zero multiplier: every term is added (the
// reference skips a zero x(j) in its no-transpose forms).
TEST(TriangularChains, EveryTermIsAddedBesideAZero) {
  const double inf = std::numeric_limits<double>::infinity();
  // Upper 2 x 2, column-major: x = (1, 0), A(0, 1) = inf: x(0) = A(0,0) + inf * 0 = NaN.
  double a[] = {2.0, 0.0, inf, 3.0};
  double x[] = {1.0, 0.0};
  ASSERT_EQ(
      plainbits_dtrmv(PLAINBITS_COL_MAJOR, PLAINBITS_UPPER, PLAINBITS_NO_TRANS, PLAINBITS_NON_UNIT, 2, a, 2, x, 1),
      PLAINBITS_OK);
  EXPECT_TRUE(std::isnan(x[0]));
  EXPECT_EQ(x[1], 0.0);
  // x(1) = -0.0 over -3: +0.0, as a division gives it.
  double b[] = {2.0, 0.0, 1.0, -3.0};
  double y[] = {1.0, -0.0};
  ASSERT_EQ(
      plainbits_dtrsv(PLAINBITS_COL_MAJOR, PLAINBITS_UPPER, PLAINBITS_NO_TRANS, PLAINBITS_NON_UNIT, 2, b, 2, y, 1),
      PLAINBITS_OK);
  EXPECT_FALSE(std::signbit(y[1]));
  // y(0) = (1 - 1 * 0) / 2 = 0.5, using the y(1) solved just before.
  EXPECT_EQ(y[0], 0.5);
}

// Refused arguments: the status, and nothing written.
TYPED_TEST(Triangular, RefusedArgumentsWriteNothing) {
  using T = TypeParam;
  Data<T> data(7);
  const Form good{PLAINBITS_COL_MAJOR, PLAINBITS_UPPER, PLAINBITS_NO_TRANS, PLAINBITS_NON_UNIT, 4, 1};
  struct Refusal {
    const char* what;
    Form f;
    std::int64_t lda_change, inc;
    int status;
  };
  const Form g = good;
  // Each row departs from the valid call in one argument only, so the status can come from that
  // argument alone. INT64_MIN is the increment that has no positive counterpart in 64 bits.
  const Refusal refusals[] = {
      {"layout", {0, g.uplo, g.trans, g.diag, g.n, g.k}, 0, 1, PLAINBITS_ERR_LAYOUT},
      {"uplo", {g.layout, 0, g.trans, g.diag, g.n, g.k}, 0, 1, PLAINBITS_ERR_UPLO},
      {"trans", {g.layout, g.uplo, 0, g.diag, g.n, g.k}, 0, 1, PLAINBITS_ERR_TRANSPOSE},
      {"diag", {g.layout, g.uplo, g.trans, 0, g.n, g.k}, 0, 1, PLAINBITS_ERR_DIAG},
      {"n", {g.layout, g.uplo, g.trans, g.diag, -1, g.k}, 0, 1, PLAINBITS_ERR_DIMENSION},
      {"incx", g, 0, 0, PLAINBITS_ERR_INCREMENT},
      {"incx overflow", g, 0, INT64_MIN, PLAINBITS_ERR_OVERFLOW},
  };
  for (const Routine& r : routines) {
    Laid<T> laid = lay(good, r.storage, 1, data, false);
    // All the refused calls of a routine share one buffer, and the single comparison after them
    // covers them all.
    const std::vector<T> before = laid.buffer;
    for (const Refusal& refusal : refusals) {
      EXPECT_EQ(call_api(r, refusal.f, laid.stored.data(), laid.lda, laid.buffer.data(), refusal.inc), refusal.status)
          << r.name << " " << refusal.what;
    }
    // Leading dimensions below the matrix's width, band widths below 0.
    if (r.storage == full) {
      // n is 4, so an lda of 3 is the largest value that is too small.
      EXPECT_EQ(call_api(r, good, laid.stored.data(), good.n - 1, laid.buffer.data(), 1),
                PLAINBITS_ERR_LEADING_DIMENSION);
      // n and lda of 2^32 each are valid alone, but their product 2^64 doesn't fit in 64 signed
      // bits. The arrays are far smaller than such a call describes, so the refusal has to come
      // before any element is touched.
      EXPECT_EQ(call_api(r, {g.layout, g.uplo, g.trans, g.diag, INT64_C(1) << 32, 0}, laid.stored.data(),
                         INT64_C(1) << 32, laid.buffer.data(), 1),
                PLAINBITS_ERR_OVERFLOW);
    }
    if (r.storage == band) {
      // With k = 1 a band needs lda of at least k + 1 = 2, so passing k itself is one short.
      EXPECT_EQ(call_api(r, good, laid.stored.data(), good.k, laid.buffer.data(), 1), PLAINBITS_ERR_LEADING_DIMENSION);
      EXPECT_EQ(call_api(r, {g.layout, g.uplo, g.trans, g.diag, g.n, -1}, laid.stored.data(), laid.lda,
                         laid.buffer.data(), 1),
                PLAINBITS_ERR_DIMENSION);
      // lda = 2^31 is wide enough for k = 2^30, so the leading dimension is valid and only the
      // product with n = 2^40, which is 2^71, is out of range.
      EXPECT_EQ(call_api(r, {g.layout, g.uplo, g.trans, g.diag, INT64_C(1) << 40, INT64_C(1) << 30}, laid.stored.data(),
                         INT64_C(1) << 31, laid.buffer.data(), 1),
                PLAINBITS_ERR_OVERFLOW);
    }
    if (r.storage == packed) {
      // n (n + 1) / 2 for n = 2^32 is 2^63 + 2^31, just past the largest signed 64-bit value. The
      // lda of 1 is not passed on by the packed forms.
      EXPECT_EQ(call_api(r, {g.layout, g.uplo, g.trans, g.diag, INT64_C(1) << 32, 0}, laid.stored.data(), 1,
                         laid.buffer.data(), 1),
                PLAINBITS_ERR_OVERFLOW);
    }
    // The matrix and the vector are tested one at a time, with the other pointer valid, so each
    // null is refused on its own account.
    EXPECT_EQ(call_api<T>(r, good, nullptr, laid.lda, laid.buffer.data(), 1), PLAINBITS_ERR_NULL_POINTER);
    EXPECT_EQ(call_api<T>(r, good, laid.stored.data(), laid.lda, nullptr, 1), PLAINBITS_ERR_NULL_POINTER);
    EXPECT_TRUE(same_bytes(laid.buffer, before)) << r.name;
    // n = 0 reads nothing.
    EXPECT_EQ(call_api<T>(r, {g.layout, g.uplo, g.trans, g.diag, 0, 0}, nullptr, 1, nullptr, 1), PLAINBITS_OK);
  }
}

// ---- The BLAS names ---------------------------------------------------------

#if defined(__SANITIZE_ADDRESS__)
constexpr bool address_sanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang answers through __has_feature, where GCC defines the macro tested first. The question is
// nested in its own #if because a preprocessor without __has_feature could not parse it on the
// #elif line.
constexpr bool address_sanitizer = true;
#else
constexpr bool address_sanitizer = false;
#endif
#else
constexpr bool address_sanitizer = false;
#endif

using FortranFull = void (*)(const char*, const char*, const char*, const int*, const void*, const int*, void*,
                             const int*);
using FortranBand = void (*)(const char*, const char*, const char*, const int*, const int*, const void*, const int*,
                             void*, const int*);
using FortranPacked = void (*)(const char*, const char*, const char*, const int*, const void*, void*, const int*);
using CblasFull = void (*)(int, int, int, int, int, const void*, int, void*, int);
using CblasBand = void (*)(int, int, int, int, int, int, const void*, int, void*, int);
using CblasPacked = void (*)(int, int, int, int, int, const void*, void*, int);

template <class T>
constexpr char prefix() {
  if constexpr (std::is_same_v<T, float>) return 's';
  if constexpr (std::is_same_v<T, double>) return 'd';
  if constexpr (std::is_same_v<T, Cx<float>>) return 'c';
  return 'z';
}

// A name of libplainbits-blas, as this process links it (no handle: the
// global scope, where the reference is not).
template <class F>
F own_routine(const std::string& name) {
  // dlsym gives null for a name that is not linked in, so the name must be one the program really
  // has. The caller also has to ask for the pointer type that fits the name, as the cast checks
  // nothing.
  return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name.c_str()));
}

// One switch serves uplo, trans and diag, which works because their constants are all distinct.
// PLAINBITS_NON_UNIT falls to the default, and so does any invalid value, so this can't produce a
// refused letter.
char letter(int value) {
  switch (value) {
    case PLAINBITS_UPPER:
      return 'U';
    case PLAINBITS_LOWER:
      return 'L';
    case PLAINBITS_NO_TRANS:
      return 'N';
    case PLAINBITS_TRANS:
      return 'T';
    case PLAINBITS_CONJ_TRANS:
      return 'C';
    case PLAINBITS_UNIT:
      return 'U';
    default:
      return 'N';
  }
}

// A Fortran call, or a CBLAS one, of `owner`'s names (plainbits' or the reference's).
template <class T>
void call_blas(bool cblas, bool reference, const Routine& r, const Form& f, const T* a, int lda, T* x, int inc) {
  // For float and trmv this gives "cblas_strmv" or "strmv_", the latter with the trailing
  // underscore of Fortran symbols.
  const std::string name =
      cblas ? "cblas_" + std::string(1, prefix<T>()) + r.name : prefix<T>() + std::string(r.name) + "_";
  // The argument is a null function pointer whose only use is to carry its type, from which the
  // lookup takes F.
  const auto find = [&](auto type) {
    using F = decltype(type);
    return reference ? reference_routine<F>(name.c_str()) : own_routine<F>(name);
  };
  // The BLAS names take 32-bit integers here, so sizes, widths and increments must fit in an int.
  const int n = static_cast<int>(f.n), k = static_cast<int>(f.k);
  const char u = letter(f.uplo), t = letter(f.trans), d = letter(f.diag);
  switch (r.storage) {
    case full:
      if (cblas) return find(CblasFull{})(f.layout, f.uplo, f.trans, f.diag, n, a, lda, x, inc);
      // The Fortran forms take every argument by address and have no layout, so f.layout is
      // ignored and the matrix must have been laid out column-major.
      return find(FortranFull{})(&u, &t, &d, &n, a, &lda, x, &inc);
    case band:
      if (cblas) return find(CblasBand{})(f.layout, f.uplo, f.trans, f.diag, n, k, a, lda, x, inc);
      return find(FortranBand{})(&u, &t, &d, &n, &k, a, &lda, x, &inc);
    case packed:
      if (cblas) return find(CblasPacked{})(f.layout, f.uplo, f.trans, f.diag, n, a, x, inc);
      return find(FortranPacked{})(&u, &t, &d, &n, a, x, &inc);
  }
}

// Every form of the Fortran names (column-major) and of the CBLAS names
// (both layouts) against the reference's, bit for bit: trsv's loops and
// trmv's run in the chains' order in every form, and x has no zero (the
// reference skips a zero x(j)'s terms in its no-transpose forms).
TYPED_TEST(Triangular, TheReferenceBlasBitForBit) {
  using T = TypeParam;
  if (address_sanitizer) GTEST_SKIP() << "AddressSanitizer refuses the reference's RTLD_DEEPBIND load";
  if (reference_blas() == nullptr) GTEST_SKIP() << "no reference BLAS at " PLAINBITS_REFERENCE_BLAS;
  Data<T> data(31);
  for (const bool cblas : {false, true}) {
    for (const Routine& r : routines) {
      for (const std::int64_t n : {1, 4, 19}) {
        std::vector<std::int64_t> widths{0};
        if (r.storage == band) widths = {0, 2, n + 1};
        for (const std::int64_t k : widths) {
          for (const int layout : layouts) {
            if (!cblas && layout == PLAINBITS_ROW_MAJOR) continue;
            for (const int uplo : uplos) {
              for (const int trans : transposes) {
                for (const int diag : diags) {
                  for (const std::int64_t inc : increments) {
                    const Form f{layout, uplo, trans, diag, n, k};
                    // No specials, so every value is finite and nonzero. What lies outside the
                    // triangle is still NaN and would spoil the result of a routine that read it.
                    Laid<T> laid = lay(f, r.storage, inc, data, false, true);
                    // The unit diagonal, never read, finite for the reference.
                    if (diag == PLAINBITS_UNIT) {
                      for (std::int64_t i = 0; i < n; ++i)
                        laid.stored[static_cast<std::size_t>(place(f, r.storage, laid.lda, i, i))] = make<T>(5, 7);
                    }
                    // Both calls start from identical buffers, sentinels included, so the byte
                    // comparison covers the gaps as well as the results.
                    std::vector<T> ours = laid.buffer, theirs = laid.buffer;
                    const int lda = static_cast<int>(laid.lda), incx = static_cast<int>(inc);
                    call_blas(cblas, false, r, f, laid.stored.data(), lda, ours.data(), incx);
                    call_blas(cblas, true, r, f, laid.stored.data(), lda, theirs.data(), incx);
                    ASSERT_TRUE(same_bytes(ours, theirs)) << (cblas ? "cblas " : "fortran ") << describe(r, f, inc);
                  }
                }
              }
            }
          }
        }
      }
    }
  }
}

// dtrsv and dtrmv of a few blocks of rows (their blocked forms through gemv's
// kernels) against the reference, every form of the Fortran names and of
// the CBLAS names: off the diagonal small (2^-12 .. 2^-6, both signs), so
// that nothing overflows over a few hundred rows, and no zero in x.
TEST(TriangularBlocked, TheReferenceBlasBitForBit) {
  if (address_sanitizer) GTEST_SKIP() << "AddressSanitizer refuses the reference's RTLD_DEEPBIND load";
  if (reference_blas() == nullptr) GTEST_SKIP() << "no reference BLAS at " PLAINBITS_REFERENCE_BLAS;
  std::mt19937_64 random(97);
  std::uniform_real_distribution<double> mantissa(1, 2);
  std::uniform_int_distribution<int> exponent(-12, -6), sign(0, 1);
  // The diagonal has a magnitude from 1 to just under 2. Elsewhere the scale is 2^-12 to 2^-6, so
  // magnitudes stay under 2^-5 and substitution over 250 rows grows only moderately.
  const auto value = [&](bool diagonal) {
    const double m = (sign(random) ? -1 : 1) * mantissa(random);
    return diagonal ? m : std::ldexp(m, exponent(random));
  };
  for (const Routine& r : {routines[0], routines[3]}) {  // trmv, trsv
    for (const bool cblas : {false, true}) {
      for (const std::int64_t n : {200, 250}) {
        for (const int layout : layouts) {
          if (!cblas && layout == PLAINBITS_ROW_MAJOR) continue;
          for (const int uplo : uplos) {
            // The conjugate transpose is left out, since for real elements it gives the same
            // values as the plain one.
            for (const int trans : {PLAINBITS_NO_TRANS, PLAINBITS_TRANS}) {
              for (const int diag : diags) {
                for (const std::int64_t inc : {1, -2}) {
                  const Form f{layout, uplo, trans, diag, n, 0};
                  const std::int64_t lda = n + 1;
                  // Everything outside the triangle is 5.0, much larger than the elements beside
                  // the diagonal, so using it by mistake would change the sums plainly.
                  std::vector<double> a(static_cast<std::size_t>(lda * n), 5.0);
                  for (std::int64_t i = 0; i < n; ++i) {
                    for (std::int64_t j = 0; j < n; ++j) {
                      if (stored(f, full, i, j)) a[static_cast<std::size_t>(place(f, full, lda, i, j))] = value(i == j);
                    }
                  }
                  const std::int64_t step = inc > 0 ? inc : -inc;
                  // Exactly as many slots as the increment reaches: for n = 200 and inc = -2 that
                  // is 199 * 2 + 1 = 399.
                  std::vector<double> ours(static_cast<std::size_t>((n - 1) * step + 1));
                  // The gaps get random values too, and as both buffers start equal, a write into
                  // a gap by one routine alone fails the comparison.
                  for (double& e : ours) e = value(true);
                  std::vector<double> theirs = ours;
                  call_blas(cblas, false, r, f, a.data(), static_cast<int>(lda), ours.data(), static_cast<int>(inc));
                  call_blas(cblas, true, r, f, a.data(), static_cast<int>(lda), theirs.data(), static_cast<int>(inc));
                  ASSERT_TRUE(same_bytes(ours, theirs)) << (cblas ? "cblas " : "fortran ") << describe(r, f, inc);
                }
              }
            }
          }
        }
      }
    }
  }
}

// The refusals the BLAS names report, caught by this program's own handlers.
struct Reported {
  std::string name, form;
  int position = 0, value = 0;
};
// Shared by the two handlers below and the test that reads it. It holds only the last report, so
// the test clears it before each call; otherwise a call that reported nothing would pass on the
// previous one's report.
Reported reported;

}  // namespace

extern "C" {
// Defined with C linkage and default visibility so that the library's call can resolve to it. It
// returns to its caller, so the refusing routine itself must go on to return without writing x.
__attribute__((visibility("default"))) void xerbla_(const char* name, const int* info, std::size_t length) {
  // A Fortran string has no terminating zero, so the length passed beside it marks its end.
  reported.name.assign(name, length);
  reported.position = *info;
}
// The arguments after form exist only where form has a conversion for them.
__attribute__((visibility("default"))) void cblas_xerbla(int info, const char* routine, const char* form, ...) {
  reported.name = routine;
  reported.form = form;
  reported.position = info;
  va_list values;
  va_start(values, form);
  // An argument is read only if form has a conversion, since va_arg with none passed is undefined.
  // Only the first is kept, and taken as an int.
  reported.value = std::strchr(form, '%') != nullptr ? va_arg(values, int) : 0;
  va_end(values);
}
}

namespace {

// Each refusal of the Fortran names at the reference's position, and of the
// CBLAS names at the reference CBLAS's, x untouched.
TYPED_TEST(Triangular, TheBlasNamesReportTheReferencesPositions) {
  using T = TypeParam;
  // Turns the precision's letter into a capital, as 's' into 'S', since the Fortran names are
  // reported in capitals.
  const char p = static_cast<char>(prefix<T>() - 'a' + 'A');
  std::vector<T> a(64, make<T>(1, 0)), x(8, make<T>(2, 1));
  const std::vector<T> before = x;
  // fortran and cblas are the expected argument positions. The CBLAS one is always one higher,
  // because the layout comes first there.
  struct Case {
    Storage storage;
    const char *uplo, *trans, *diag;
    int n, k, lda, inc;
    int fortran, cblas;
  };
  // Each row has one bad argument. The positions count the pointers too: the full form is uplo,
  // trans, diag, n, a, lda, x, incx, so lda is 6 and incx 8; k moves them to 7 and 9 in the band
  // form, and packed, without lda, has incx at 7.
  const Case cases[] = {
      {full, "X", "N", "N", 2, 0, 2, 1, 1, 2},    {full, "U", "X", "N", 2, 0, 2, 1, 2, 3},
      {full, "U", "N", "X", 2, 0, 2, 1, 3, 4},    {full, "U", "N", "N", -1, 0, 2, 1, 4, 5},
      {full, "U", "N", "N", 3, 0, 2, 1, 6, 7},    {full, "U", "N", "N", 2, 0, 2, 0, 8, 9},
      {band, "X", "N", "N", 2, 1, 2, 1, 1, 2},    {band, "U", "X", "N", 2, 1, 2, 1, 2, 3},
      {band, "U", "N", "X", 2, 1, 2, 1, 3, 4},    {band, "U", "N", "N", -1, 1, 2, 1, 4, 5},
      {band, "U", "N", "N", 2, -1, 2, 1, 5, 6},   {band, "U", "N", "N", 2, 2, 2, 1, 7, 8},
      {band, "U", "N", "N", 2, 1, 2, 0, 9, 10},   {packed, "X", "N", "N", 2, 0, 0, 1, 1, 2},
      {packed, "U", "X", "N", 2, 0, 0, 1, 2, 3},  {packed, "U", "N", "X", 2, 0, 0, 1, 3, 4},
      {packed, "U", "N", "N", -1, 0, 0, 1, 4, 5}, {packed, "U", "N", "N", 2, 0, 0, 0, 7, 8},
  };
  // Turns a table letter into the API's constant for the CBLAS call, and X into 0, which is no
  // valid setting. The first constant passed is the one for U or N, the only valid letters in the
  // table.
  const auto value_of = [](const char* letter, int upper, int lower) {
    return *letter == 'U' || *letter == 'N' ? upper : *letter == 'L' || *letter == 'T' ? lower : 0;
  };
  for (const Routine& r : routines) {
    for (const Case& c : cases) {
      if (c.storage != r.storage) continue;
      const Form f{PLAINBITS_COL_MAJOR,
                   value_of(c.uplo, PLAINBITS_UPPER, PLAINBITS_LOWER),
                   value_of(c.trans, PLAINBITS_NO_TRANS, PLAINBITS_TRANS),
                   value_of(c.diag, PLAINBITS_NON_UNIT, PLAINBITS_UNIT),
                   c.n,
                   c.k};
      // The expected name is in capitals and padded with a blank to six characters, such as "STRMV
      // ".
      const std::string fortran_name = std::string(1, p) + [&] {
        std::string upper_name = r.name;
        for (char& ch : upper_name) ch = static_cast<char>(ch - 'a' + 'A');
        return upper_name;
      }() + " ";
      reported = {};
      const std::string name = prefix<T>() + std::string(r.name) + "_";
      const int n = c.n, k = c.k, lda = c.lda, inc = c.inc;
      // These calls don't go through call_blas, because letter() turns an invalid setting into N
      // and the X would never reach the routine.
      switch (r.storage) {
        case full:
          own_routine<FortranFull>(name)(c.uplo, c.trans, c.diag, &n, a.data(), &lda, x.data(), &inc);
          break;
        case band:
          own_routine<FortranBand>(name)(c.uplo, c.trans, c.diag, &n, &k, a.data(), &lda, x.data(), &inc);
          break;
        case packed:
          own_routine<FortranPacked>(name)(c.uplo, c.trans, c.diag, &n, a.data(), x.data(), &inc);
          break;
      }
      EXPECT_EQ(reported.name, fortran_name) << name;
      EXPECT_EQ(reported.position, c.fortran) << name << " " << c.fortran;
      // The position must be the same for both layouts, even where a row-major call is carried out
      // with its settings turned round.
      for (const int layout : layouts) {
        reported = {};
        Form g = f;
        g.layout = layout;
        call_blas(true, false, r, g, a.data(), lda, x.data(), inc);
        EXPECT_EQ(reported.name, "cblas_" + std::string(1, prefix<T>()) + r.name);
        EXPECT_EQ(reported.position, c.cblas) << name << " cblas " << c.cblas;
        // Positions up to 4 are the layout, uplo, trans and diag, which are reported with a
        // message; from 5 on, the sizes and increments come with an empty form.
        const bool enumeration = c.cblas <= 4;
        EXPECT_EQ(reported.form.empty(), !enumeration) << name << " cblas " << c.cblas;
      }
    }
    // The layout, and row-major tbmv's diag, reported as the reference reports it.
    reported = {};
    call_blas(true, false, r, {0, PLAINBITS_UPPER, PLAINBITS_NO_TRANS, PLAINBITS_NON_UNIT, 2, 1}, a.data(), 2, x.data(),
              1);
    EXPECT_EQ(reported.position, 1);
    EXPECT_EQ(reported.form, "Illegal layout setting, %d\n");
    reported = {};
    // Only diag is wrong here, and the position is 4 for all six routines. For tbmv the message
    // speaks of Uplo and carries the uplo value passed, PLAINBITS_LOWER; the other five name Diag
    // and carry the 0.
    call_blas(true, false, r, {PLAINBITS_ROW_MAJOR, PLAINBITS_LOWER, PLAINBITS_NO_TRANS, 0, 2, 1}, a.data(), 2,
              x.data(), 1);
    EXPECT_EQ(reported.position, 4);
    const bool tbmv = std::string(r.name) == "tbmv";
    EXPECT_EQ(reported.form, tbmv ? "Illegal Uplo setting, %d\n" : "Illegal Diag setting, %d\n");
    EXPECT_EQ(reported.value, tbmv ? PLAINBITS_LOWER : 0);
  }
  // One x went through every refused call above, Fortran and CBLAS, so this one comparison shows
  // that none of them wrote to it.
  EXPECT_TRUE(same_bytes(x, before));
}

}  // namespace

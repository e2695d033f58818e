// Every call of the C API against the contract's plain loops, on every path
// this processor runs: every layout and transpose, leading dimensions and
// increments past the data with NaN in the padding (a stride taken for a
// width shows as NaN), alpha and beta, tile and block edges, special values.
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "plainbits/plainbits.h"
#include "reference.h"
#include "test_data.h"

namespace {

using test_data::mixed;
using test_data::same_elements;
using test_data::Vector;
using test_data::with_specials;

// Fills padding, increment gaps and the outputs of beta = 0. A quiet NaN carries through sums and
// products, so a single stray read turns up in the result.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
const int layouts[] = {PLAINBITS_ROW_MAJOR, PLAINBITS_COL_MAJOR};
// The elements here are real, so PLAINBITS_CONJ_TRANS has to act as PLAINBITS_TRANS does. The
// tests treat whatever is not PLAINBITS_NO_TRANS as transposed when they work out shapes.
const int transposes[] = {PLAINBITS_NO_TRANS, PLAINBITS_TRANS, PLAINBITS_CONJ_TRANS};
const double scalars[] = {0.0, 1.0, -1.0, 0.5};

// A stored matrix of rows x columns with `pad` elements of NaN past each
// row (row-major) or column (column-major), its values from `values`.
struct Stored {
  Vector data;
  // Distance in elements between the starts of two rows (row-major) or two columns (column-major),
  // padding included.
  std::int64_t ld;
};
// A 2 x 3 matrix with pad 1 is, row-major, ld 4 and 8 elements with NaN at 3 and 7; column-major,
// ld 3 and 9 elements with NaN at 2, 5 and 8.
Stored stored(int layout, std::int64_t rows, std::int64_t columns, std::int64_t pad, const Vector& values) {
  const std::int64_t width = layout == PLAINBITS_ROW_MAJOR ? columns : rows, outer = layout == PLAINBITS_ROW_MAJOR ? rows : columns;
  // An empty width counts as 1, as does an empty outer size below, so a matrix of no elements
  // still has a leading dimension of at least 1 and storage to point to.
  const std::int64_t ld = (width > 0 ? width : 1) + pad;
  Stored s{Vector(static_cast<std::size_t>(ld * (outer > 0 ? outer : 1)), nan), ld};
  std::size_t next = 0;
  for (std::int64_t r = 0; r < rows; ++r) {
    // The values are taken in row order whatever the layout, so the same list gives the same
    // matrix in both. A list shorter than the matrix starts over: a single NaN fills it all. The
    // list must not be empty unless the matrix is, as the remainder would divide by zero.
    for (std::int64_t c = 0; c < columns; ++c) reference::element(layout, s.data.data(), ld, r, c) = values[next++ % values.size()];
  }
  return s;
}

using Api = test_data::OnEveryPath;

// One product checked against the plain loops: C starts from `c_values`
// (NaN where beta = 0, which must not propagate).
void check_gemm(int layout, int ta, int tb, std::int64_t m, std::int64_t n, std::int64_t k, double alpha,
                double beta, std::int64_t pad, std::mt19937_64& random, bool specials) {
  // At least one value even for a count of zero, so that stored() has a list to take from when k
  // or another size is 0.
  const auto values = [&](std::int64_t count) {
    const auto size = static_cast<std::size_t>(count > 0 ? count : 1);
    return specials ? with_specials(size, random, 16) : mixed(size, random);
  };
  const bool a_t = ta != PLAINBITS_NO_TRANS, b_t = tb != PLAINBITS_NO_TRANS;
  // op(A) is m x k, so a transposed A is stored as k x m, and likewise op(B) is k x n and a
  // transposed B is stored as n x k. The ld of each follows from the stored shape, not from that
  // of op().
  const Stored A = stored(layout, a_t ? k : m, a_t ? m : k, pad, values(m * k));
  const Stored B = stored(layout, b_t ? n : k, b_t ? k : n, pad, values(k * n));
  Stored C = stored(layout, m, n, pad, beta == 0.0 ? Vector{nan} : values(m * n));
  // Copied before either computation runs, so both start from the same C, its padding included.
  Stored expected = C;
  reference::dgemm(layout, ta, tb, m, n, k, alpha, A.data.data(), A.ld, B.data.data(), B.ld, beta,
                   expected.data.data(), expected.ld);
  // A failed ASSERT returns from this function only, so the calling test's loops go on to their
  // next product.
  ASSERT_EQ(plainbits_dgemm(layout, ta, tb, m, n, k, alpha, A.data.data(), A.ld, B.data.data(), B.ld, beta,
                            C.data.data(), C.ld),
            PLAINBITS_OK);
  // Compares the whole storage, not just the m x n elements, so a write into the padding fails
  // too.
  ASSERT_TRUE(same_elements(C.data, expected.data))
      << "layout " << layout << ", transposes " << ta << " " << tb << ", " << m << " x " << n << " x " << k
      << ", alpha " << alpha << ", beta " << beta << ", pad " << pad;
}

TEST_P(Api, GemmEveryLayoutAndTransposeAtTileAndBlockEdges) {
  // The tile sizes differ from path to path, so the shapes are built from them: exact tiles, one
  // more or less each way, and several with a rest. Tiles of 8 x 6, say, make the fifth shape 19 x
  // 23, which is two tiles of rows and 3 over, three tiles of columns and 5 over.
  const auto tile_rows = static_cast<std::int64_t>(path().f64.tile_rows), tile_columns = static_cast<std::int64_t>(path().f64.tile_columns);
  const std::int64_t shapes[][3] = {{1, 1, 1},
                                    {tile_rows, tile_columns, 7},
                                    {tile_rows + 1, tile_columns - 1, 4},
                                    {tile_rows - 1, tile_columns + 1, 9},
                                    {2 * tile_rows + 3, 3 * tile_columns + 5, 13},
                                    {1, 61, 17},
                                    {61, 1, 17},
                                    {17, 19, 1},
                                    {13, 11, 523}};
  for (const int layout : layouts) {
    for (const int ta : transposes) {
      for (const int tb : transposes) {
        for (const auto& shape : shapes) check_gemm(layout, ta, tb, shape[0], shape[1], shape[2], 1.0, 0.0, 3, random, false);
      }
    }
  }
}

TEST_P(Api, GemmAlphaAndBeta) {
  for (const int layout : layouts) {
    for (const int ta : {PLAINBITS_NO_TRANS, PLAINBITS_TRANS}) {
      for (const double alpha : scalars) {
        // B stays untransposed here; the sixteen pairs of alpha and beta are what varies, each on
        // a C of 11 x 29 with a different size in each dimension, so that two sizes swapped would
        // show.
        for (const double beta : scalars) check_gemm(layout, ta, PLAINBITS_NO_TRANS, 11, 29, 37, alpha, beta, 2, random, false);
      }
    }
  }
}

TEST_P(Api, GemmSizesZeroAndSpecialValues) {
  // With k = 0 there are no terms and C depends on beta alone, where beta = 0 must still replace
  // the NaN it starts from. With m or n = 0 nothing may be written: a row-major C of 0 x 5 with
  // pad 1 is six NaNs that must stay as they are.
  for (const auto& shape : {std::vector<std::int64_t>{0, 5, 3}, {5, 0, 3}, {5, 3, 0}, {0, 0, 0}}) {
    for (const double beta : scalars) check_gemm(PLAINBITS_ROW_MAJOR, PLAINBITS_NO_TRANS, PLAINBITS_NO_TRANS, shape[0], shape[1], shape[2], 1.0, beta, 1, random, false);
  }
  // Where the special values fall is random, so the trials are repeated to have them meet in
  // different places. The first shape has no padding and the second has one element of it.
  for (int trial = 0; trial < 10; ++trial) {
    for (const int layout : layouts) {
      check_gemm(layout, PLAINBITS_NO_TRANS, PLAINBITS_TRANS, 67, 53, 29, 1.0, 0.0, 0, random, true);
      check_gemm(layout, PLAINBITS_TRANS, PLAINBITS_NO_TRANS, 23, 31, 19, -1.0, 0.5, 1, random, true);
    }
  }
}

// A x B and (B^T A^T)^T, row-major and column-major: the same bits.
TEST_P(Api, GemmTheSameProductInEveryFormGivesTheSameBits) {
  // Three different sizes, so that dimensions exchanged in one of the forms cannot go unnoticed.
  const std::int64_t m = 37, n = 41, k = 530;
  const Vector A = mixed(static_cast<std::size_t>(m * k), random), B = mixed(static_cast<std::size_t>(k * n), random);
  Vector C(static_cast<std::size_t>(m * n)), CT(C.size());
  ASSERT_EQ(plainbits_dgemm(PLAINBITS_ROW_MAJOR, PLAINBITS_NO_TRANS, PLAINBITS_NO_TRANS, m, n, k, 1.0, A.data(), k,
                            B.data(), n, 0.0, C.data(), n), PLAINBITS_OK);
  // Row-major A is column-major A^T: C^T = B^T A^T, column-major, is C row-major.
  ASSERT_EQ(plainbits_dgemm(PLAINBITS_COL_MAJOR, PLAINBITS_NO_TRANS, PLAINBITS_NO_TRANS, n, m, k, 1.0, B.data(), n,
                            A.data(), k, 0.0, CT.data(), n), PLAINBITS_OK);
  // No rearranging is needed: element (i, j) of C is at i * n + j both in row-major C and in
  // column-major C^T with leading dimension n.
  EXPECT_TRUE(same_elements(CT, C));
  // Read column-major with leading dimension k, the row-major A is A^T, and transposing it gives A
  // again; the same holds for B. CT still holds the product before, which beta = 0 must ignore.
  ASSERT_EQ(plainbits_dgemm(PLAINBITS_COL_MAJOR, PLAINBITS_TRANS, PLAINBITS_TRANS, m, n, k, 1.0, A.data(), k,
                            B.data(), n, 0.0, CT.data(), m), PLAINBITS_OK);  // C column-major: C^T row-major
  Vector transposed(C.size());
  for (std::int64_t i = 0; i < m; ++i) {
    // Moves C to the column-major order of the last call. C(1, 2) goes from 1 * 41 + 2 = 43 to 2 *
    // 37 + 1 = 75.
    for (std::int64_t j = 0; j < n; ++j) transposed[static_cast<std::size_t>(j * m + i)] = C[static_cast<std::size_t>(i * n + j)];
  }
  EXPECT_TRUE(same_elements(CT, transposed));
}

TEST_P(Api, GemvEveryLayoutTransposeAndIncrement) {
  const std::int64_t shapes[][2] = {{0, 5}, {5, 0}, {1, 1}, {1, 67}, {67, 1}, {17, 33}, {61, 97}, {130, 7}};
  for (const int layout : layouts) {
    for (const int trans : transposes) {
      for (const auto& shape : shapes) {
        for (const std::int64_t incx : {1, -2, 3}) {
          for (const std::int64_t incy : {1, -1, 2}) {
            for (const double alpha : {1.0, 0.0, -1.0, -0.5}) {
              for (const double beta : {0.0, 1.0, 0.5}) {
                const std::int64_t m = shape[0], n = shape[1];
                const bool t = trans != PLAINBITS_NO_TRANS;
                // x runs along the columns of op(A) and y along its rows, so the transpose
                // exchanges their lengths.
                const std::int64_t x_length = t ? m : n, y_length = t ? n : m;
                // One value more than the matrix has, so the list is not empty for the shapes with
                // a zero.
                const Stored A = stored(layout, m, n, 3, mixed(static_cast<std::size_t>(m * n + 1), random));
                // Elements spanned by a vector: 5 entries at increment -2 take 4 * 2 + 1 = 9. A
                // length of zero still gets one element, so the pointer passed is to real storage.
                const auto padded = [](std::int64_t length, std::int64_t inc) {
                  return static_cast<std::size_t>((length > 0 ? length - 1 : 0) * (inc < 0 ? -inc : inc) + 1);
                };
                Vector x(padded(x_length, incx), nan), y(padded(y_length, incy), nan);
                // Only the places the increment reaches get values. The gaps between them stay
                // NaN, so a call that ignores incx reads NaN.
                for (std::int64_t j = 0; j < x_length; ++j) reference::entry(x.data(), x_length, incx, j) = mixed(1, random)[0];
                // With beta = 0 the entries of y stay NaN as well as the gaps, as y must not be
                // read then.
                if (beta != 0.0) {
                  for (std::int64_t i = 0; i < y_length; ++i) reference::entry(y.data(), y_length, incy, i) = mixed(1, random)[0];
                }
                Vector expected = y;
                reference::dgemv(layout, trans, m, n, alpha, A.data.data(), A.ld, x.data(), incx, beta, expected.data(), incy);
                ASSERT_EQ(plainbits_dgemv(layout, trans, m, n, alpha, A.data.data(), A.ld, x.data(), incx, beta, y.data(), incy),
                          PLAINBITS_OK);
                // The gaps of y are compared too and must still be NaN.
                ASSERT_TRUE(same_elements(y, expected)) << "layout " << layout << ", trans " << trans << ", " << m << " x "
                                                        << n << ", inc " << incx << " " << incy << ", alpha " << alpha
                                                        << ", beta " << beta;
              }
            }
          }
        }
      }
    }
  }
}

TEST_P(Api, GemvSpecialValues) {
  for (const int layout : layouts) {
    for (const int trans : {PLAINBITS_NO_TRANS, PLAINBITS_TRANS}) {
      const Stored A = stored(layout, 67, 29, 0, with_specials(67 * 29, random));
      const Vector x = with_specials(67, random);
      // y is long enough for both forms. The transposed product writes 29 entries, and the other
      // 38 must remain NaN; the untransposed one writes all 67 and reads only the first 29 of x.
      Vector y(67, nan), expected = y;
      reference::dgemv(layout, trans, 67, 29, 1.0, A.data.data(), A.ld, x.data(), 1, 0.0, expected.data(), 1);
      ASSERT_EQ(plainbits_dgemv(layout, trans, 67, 29, 1.0, A.data.data(), A.ld, x.data(), 1, 0.0, y.data(), 1), PLAINBITS_OK);
      ASSERT_TRUE(same_elements(y, expected));
    }
  }
}

// syrk's triangle against the plain loops, and against gemm of A and A^T
// element by element; the other triangle untouched.
TEST_P(Api, SyrkEveryLayoutTriangleAndTranspose) {
  for (const int layout : layouts) {
    for (const int uplo : {PLAINBITS_UPPER, PLAINBITS_LOWER}) {
      for (const int trans : {PLAINBITS_NO_TRANS, PLAINBITS_TRANS}) {
        for (const auto& shape : {std::vector<std::int64_t>{1, 1}, {7, 3}, {130, 17}, {300, 41}, {5, 0}, {0, 5}}) {
          for (const double alpha : {1.0, 0.0, -1.0, -0.5}) {
            for (const double beta : {0.0, 1.0, 0.5}) {
              const std::int64_t n = shape[0], k = shape[1];
              const bool t = trans != PLAINBITS_NO_TRANS;
              const Stored A = stored(layout, t ? k : n, t ? n : k, 2, mixed(static_cast<std::size_t>(n * k + 1), random));
              Stored C = stored(layout, n, n, 1, beta == 0.0 ? Vector{nan} : mixed(static_cast<std::size_t>(n * n + 1), random));
              for (std::int64_t i = 0; i < n; ++i) {  // the other triangle: a value of its own, to see it kept
                for (std::int64_t j = 0; j < n; ++j) {
                  // This comes after C is filled, so it also replaces the NaN of beta = 0 in that
                  // triangle. A value overwritten, scaled by beta or added to would no longer be
                  // 42.
                  if (uplo == PLAINBITS_LOWER ? j > i : j < i) reference::element(layout, C.data.data(), C.ld, i, j) = 42.0;
                }
              }
              // Both copies are taken before dsyrk changes C, as the plain loops and gemm each
              // need the same start values.
              Stored expected = C, product = C;
              reference::dsyrk(layout, uplo, trans, n, k, alpha, A.data.data(), A.ld, beta, expected.data.data(), expected.ld);
              ASSERT_EQ(plainbits_dsyrk(layout, uplo, trans, n, k, alpha, A.data.data(), A.ld, beta, C.data.data(), C.ld),
                        PLAINBITS_OK);
              ASSERT_TRUE(same_elements(C.data, expected.data)) << "layout " << layout << ", uplo " << uplo << ", trans "
                                                                << trans << ", " << n << " x " << k << ", alpha "
                                                                << alpha << ", beta " << beta;
              // gemm of op(A) and op(A)^T gives the triangle's bits
              ASSERT_EQ(plainbits_dgemm(layout, trans, t ? PLAINBITS_NO_TRANS : PLAINBITS_TRANS, n, n, k, alpha,
                                        A.data.data(), A.ld, A.data.data(), A.ld, beta, product.data.data(), product.ld),
                        PLAINBITS_OK);
              for (std::int64_t i = 0; i < n; ++i) {
                for (std::int64_t j = 0; j < n; ++j) {
                  // gemm writes the full square, so its other triangle no longer holds 42 and
                  // cannot be compared. For the lower triangle, (3, 5) is skipped and (5, 3) is
                  // checked.
                  if (uplo == PLAINBITS_LOWER ? j > i : j < i) continue;
                  ASSERT_TRUE(test_data::same(reference::element(layout, C.data.data(), C.ld, i, j),
                                              reference::element(layout, product.data.data(), product.ld, i, j)));
                }
              }
            }
          }
        }
      }
    }
  }
}

TEST_P(Api, AxpyOfEveryIncrement) {
  for (const std::int64_t n : {0, 1, 9, 1000}) {
    // Increment 0 reads the one element of x for all n updates.
    for (const std::int64_t incx : {1, 0, -2}) {
      for (const std::int64_t incy : {1, -1, 3}) {
        for (const double alpha : {1.0, 0.0, -0.75}) {
          // Storage for n entries: n = 9 at increment -2 gives 17, increment 0 gives 1, and n = 0
          // also gives 1.
          const auto extent = [&](std::int64_t inc) { return static_cast<std::size_t>((n > 0 ? n - 1 : 0) * (inc < 0 ? -inc : inc) + 1); };
          const Vector x = with_specials(extent(incx), random, 30);
          // The gaps of y hold ordinary values here, and the comparison of the full vector sees
          // whether one of them changed.
          Vector y = mixed(extent(incy), random), expected = y;
          reference::daxpy(n, alpha, x.data(), incx, expected.data(), incy);
          ASSERT_EQ(plainbits_daxpy(n, alpha, x.data(), incx, y.data(), incy), PLAINBITS_OK);
          ASSERT_TRUE(same_elements(y, expected)) << n << " " << incx << " " << incy << " " << alpha;
        }
      }
    }
  }
}

TEST_P(Api, DotOfEveryIncrement) {
  for (const std::int64_t n : {0, 1, 2, 7, 1000}) {
    for (const std::int64_t incx : {1, 0, -1, 3}) {
      for (const std::int64_t incy : {1, -2}) {
        const auto extent = [&](std::int64_t inc) { return static_cast<std::size_t>((n > 0 ? n - 1 : 0) * (inc < 0 ? -inc : inc) + 1); };
        const Vector x = with_specials(extent(incx), random, 50), y = mixed(extent(incy), random);
        // Starts as NaN so that a call returning PLAINBITS_OK without storing its result, for n =
        // 0 above all, does not pass by chance on a leftover number.
        double result = nan;
        ASSERT_EQ(plainbits_ddot(n, x.data(), incx, y.data(), incy, &result), PLAINBITS_OK);
        ASSERT_TRUE(same_elements({result}, {reference::ddot(n, x.data(), incx, y.data(), incy)})) << n << " " << incx << " " << incy;
      }
    }
  }
}

TEST_P(Api, HornerOfEveryCountAndIncrement) {
  for (const std::int64_t p : {0, 1, 2, 14}) {
    for (const std::int64_t n : {0, 1, 7, 97, 1500}) {
      for (const std::int64_t incx : {1, 0, -2}) {
        for (const std::int64_t incy : {1, -3}) {
          const auto extent = [&](std::int64_t inc) { return static_cast<std::size_t>((n > 0 ? n - 1 : 0) * (inc < 0 ? -inc : inc) + 1); };
          // Without coefficients the vector still has one element to point to, while the call is
          // told p = 0.
          const Vector coeff = mixed(static_cast<std::size_t>(p > 0 ? p : 1), random);
          Vector x = with_specials(extent(incx), random, 20);
          for (double& e : x) {
            // Takes the exponent off and keeps sign and fraction: 12 has ilogb 3 and becomes 1.5.
            // Far larger or smaller points would let one end of the polynomial drown the rest.
            // Zero, infinity and NaN are left out because ilogb gives them reserved values, not
            // exponents.
            if (std::isfinite(e) && e != 0.0) e = std::ldexp(e, -std::ilogb(e));  // |x| around 1: every term counts
          }
          // All NaN, as y is output only: each point must be written, and the gaps must stay NaN.
          Vector y(extent(incy), nan), expected = y;
          reference::dhorner(p, coeff.data(), n, x.data(), incx, expected.data(), incy);
          ASSERT_EQ(plainbits_dhorner(p, coeff.data(), n, x.data(), incx, y.data(), incy), PLAINBITS_OK);
          ASSERT_TRUE(same_elements(y, expected)) << p << " coefficients, " << n << " points, inc " << incx << " " << incy;
        }
      }
    }
  }
}

TEST_P(Api, HornerInPlace) {
  const Vector coeff = mixed(5, random);
  Vector x = mixed(301, random), expected(x.size());
  // Must run before the call below, which overwrites the points it reads.
  reference::dhorner(5, coeff.data(), 301, x.data(), 1, expected.data(), 1);
  ASSERT_EQ(plainbits_dhorner(5, coeff.data(), 301, x.data(), 1, x.data(), 1), PLAINBITS_OK);
  EXPECT_TRUE(same_elements(x, expected));
}

// Guards the other tests of this fixture: if the library ran another path than the one selected,
// they could all pass without testing the path in their name.
TEST_P(Api, ThePathRunningIsTheOneNamed) { EXPECT_STREQ(plainbits_path_name(), path().name); }


// A product split along its inner index, the second part carried on with
// beta = 1, has the whole's bits: gemm, gemv and syrk, both layouts, over
// more than one block of k, on one thread and on three.
TEST_P(Api, AProductSplitAlongItsInnerIndexHasTheWholesBits) {
  // The parts are 333 and 367 long, so the cut is not in the middle. m must not exceed n, as the
  // syrk part below takes m * m start values from the m * n of C0.
  const std::int64_t m = 37, n = 45, K = 700, k1 = 333;
  const Vector A = mixed(static_cast<std::size_t>(m * K), random), B = mixed(static_cast<std::size_t>(K * n), random);
  const Vector C0 = mixed(static_cast<std::size_t>(m * n), random);
  for (const std::int64_t threads : {1, 3}) {
    ASSERT_EQ(plainbits_set_threads(threads), PLAINBITS_OK);
    for (const int layout : layouts) {
      const bool row_major = layout == PLAINBITS_ROW_MAJOR;
      // op(A) m x K and B K x n, untransposed; the second parts from k1.
      const std::int64_t lda = row_major ? K : m, ldb = row_major ? n : K, ldc = row_major ? n : m;
      // Column k1 of A: 333 elements in when row-major, 333 * 37 = 12321 when column-major. The
      // leading dimension stays that of the whole matrix.
      const double* A2 = A.data() + (row_major ? k1 : k1 * m);
      // Row k1 of B: 333 * 45 = 14985 elements in when row-major, 333 when column-major.
      const double* B2 = B.data() + (row_major ? k1 * n : k1);
      for (const double alpha : {1.0, -1.0, 0.75}) {
        for (const double beta : {0.0, 1.0, -2.0}) {
          Vector whole = C0, split = C0;
          ASSERT_EQ(plainbits_dgemm(layout, PLAINBITS_NO_TRANS, PLAINBITS_NO_TRANS, m, n, K, alpha, A.data(), lda,
                                    B.data(), ldb, beta, whole.data(), ldc), PLAINBITS_OK);
          // Only the first part gets the real beta. Given to the second as well, it would scale
          // the start values twice and the first part's terms once.
          ASSERT_EQ(plainbits_dgemm(layout, PLAINBITS_NO_TRANS, PLAINBITS_NO_TRANS, m, n, k1, alpha, A.data(), lda,
                                    B.data(), ldb, beta, split.data(), ldc), PLAINBITS_OK);
          // Equal bits need each element's sum to go on from the value in C, term by term. Summing
          // the second part on its own and adding it at the end would round differently.
          ASSERT_EQ(plainbits_dgemm(layout, PLAINBITS_NO_TRANS, PLAINBITS_NO_TRANS, m, n, K - k1, alpha, A2, lda, B2,
                                    ldb, 1.0, split.data(), ldc), PLAINBITS_OK);
          EXPECT_TRUE(same_elements(split, whole)) << "gemm, layout " << layout << ", alpha " << alpha << ", beta "
                                                   << beta << ", " << threads << " threads";
          // y = op(A) x with x = B's first column (row-major: K apart).
          const std::int64_t incx = row_major ? n : 1;
          Vector y_whole(C0.begin(), C0.begin() + m), y_split = y_whole;
          ASSERT_EQ(plainbits_dgemv(layout, PLAINBITS_NO_TRANS, m, K, alpha, A.data(), lda, B.data(), incx, beta,
                                    y_whole.data(), 1), PLAINBITS_OK);
          ASSERT_EQ(plainbits_dgemv(layout, PLAINBITS_NO_TRANS, m, k1, alpha, A.data(), lda, B.data(), incx, beta,
                                    y_split.data(), 1), PLAINBITS_OK);
          // B2 serves as the rest of x too: entry k1 of B's first column, with the same incx as
          // the whole.
          ASSERT_EQ(plainbits_dgemv(layout, PLAINBITS_NO_TRANS, m, K - k1, alpha, A2, lda, B2, incx, 1.0,
                                    y_split.data(), 1), PLAINBITS_OK);
          EXPECT_TRUE(same_elements(y_split, y_whole)) << "gemv, layout " << layout << ", alpha " << alpha;
          // C (m x m) = op(A) op(A)^T, upper and lower.
          for (const int uplo : {PLAINBITS_UPPER, PLAINBITS_LOWER}) {
            // The first 37 * 37 = 1369 of C0's 1665 values, read as a square with leading
            // dimension m.
            Vector c_whole(C0.begin(), C0.begin() + m * m), c_split = c_whole;
            ASSERT_EQ(plainbits_dsyrk(layout, uplo, PLAINBITS_NO_TRANS, m, K, alpha, A.data(), lda, beta,
                                      c_whole.data(), m), PLAINBITS_OK);
            ASSERT_EQ(plainbits_dsyrk(layout, uplo, PLAINBITS_NO_TRANS, m, k1, alpha, A.data(), lda, beta,
                                      c_split.data(), m), PLAINBITS_OK);
            ASSERT_EQ(plainbits_dsyrk(layout, uplo, PLAINBITS_NO_TRANS, m, K - k1, alpha, A2, lda, 1.0,
                                      c_split.data(), m), PLAINBITS_OK);
            // Covers the full square, so the triangle not named by uplo must come out the same
            // from one call as from two.
            EXPECT_TRUE(same_elements(c_split, c_whole)) << "syrk, layout " << layout << ", uplo " << uplo;
          }
        }
      }
    }
  }
  // The setting outlasts the calls it was made for, so the loop's last count of 3 is taken back
  // here.
  ASSERT_EQ(plainbits_set_threads(0), PLAINBITS_OK);
}

// Each test above runs once for each path that test_data::built() returns, and path() inside a
// test is the one of that run.
INSTANTIATE_TEST_SUITE_P(Paths, Api, ::testing::ValuesIn(test_data::built()), test_data::path_name);

}  // namespace

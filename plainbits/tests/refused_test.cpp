// Every refused argument: its status, and nothing written.
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plainbits/plainbits.hpp"

namespace {

// Runs a table of calls that break an argument rule through one parameterised test, which checks
// the returned status and that the output buffer kept its fill. Each table entry wraps its call in
// a function of an input and an output pointer, so calls with different signatures share the same
// test body. Two further tests cover the other side of the rules: null pointers that are accepted
// when there are no elements, and the C++ functions, which report bad sizes by throwing
// std::invalid_argument instead of returning a status.
constexpr int R = PLAINBITS_ROW_MAJOR, Col = PLAINBITS_COL_MAJOR, N = PLAINBITS_NO_TRANS, T = PLAINBITS_TRANS;
// Equals 2^62 - 1, so it is a valid positive int64 by itself, and only the extent computed from it
// overflows. With 3 rows and ldc = huge, the last row starts at 2 * huge = 2^63 - 2, which still
// fits; adding its 2 columns gives 2^63, one past INT64_MAX.
constexpr std::int64_t huge = INT64_MAX / 2;

// A call on small operands; out is its output, which it must leave as it was.
struct Refusal {
  // Becomes the last part of the generated test's name, so it must be unique in the table and hold
  // only letters, digits and underscores, as GoogleTest requires.
  std::string name;
  int status;
  // Returns the status of the wrapped call. Entries that test a null output ignore `out` and pass
  // nullptr themselves, so for them the buffer check holds trivially.
  std::function<int(const double* in, double* out)> call;
};

// The leading dimension cases depend on the stored shape, not on the shape after transposing. In
// gemm_lda_transposed, A is stored as k x m = 2 x 3 in row-major order, so its rows need lda >= 3
// and 2 is refused. A leading dimension must be at least 1 even when there are no columns, as
// gemm_ld_zero_for_no_columns shows. gemm_null_b passes alpha = 0 and still expects the null
// pointer to be refused, although no product would be needed. gemv_inc_lowest uses INT64_MIN,
// whose magnitude has no int64 value.
const Refusal refusals[] = {
    {"gemm_layout", PLAINBITS_ERR_LAYOUT, [](const double* a, double* c) { return plainbits_dgemm(100, N, N, 2, 2, 2, 1, a, 2, a, 2, 0, c, 2); }},
    {"gemm_transa", PLAINBITS_ERR_TRANSPOSE, [](const double* a, double* c) { return plainbits_dgemm(R, 110, N, 2, 2, 2, 1, a, 2, a, 2, 0, c, 2); }},
    {"gemm_transb", PLAINBITS_ERR_TRANSPOSE, [](const double* a, double* c) { return plainbits_dgemm(R, N, 114, 2, 2, 2, 1, a, 2, a, 2, 0, c, 2); }},
    {"gemm_negative_m", PLAINBITS_ERR_DIMENSION, [](const double* a, double* c) { return plainbits_dgemm(R, N, N, -1, 2, 2, 1, a, 2, a, 2, 0, c, 2); }},
    {"gemm_negative_k", PLAINBITS_ERR_DIMENSION, [](const double* a, double* c) { return plainbits_dgemm(R, N, N, 2, 2, -2, 1, a, 2, a, 2, 0, c, 2); }},
    {"gemm_lda_row_major", PLAINBITS_ERR_LEADING_DIMENSION, [](const double* a, double* c) { return plainbits_dgemm(R, N, N, 2, 2, 3, 1, a, 2, a, 2, 0, c, 2); }},
    {"gemm_lda_transposed", PLAINBITS_ERR_LEADING_DIMENSION, [](const double* a, double* c) { return plainbits_dgemm(R, T, N, 3, 2, 2, 1, a, 2, a, 2, 0, c, 2); }},
    {"gemm_lda_column_major", PLAINBITS_ERR_LEADING_DIMENSION, [](const double* a, double* c) { return plainbits_dgemm(Col, N, N, 3, 2, 2, 1, a, 2, a, 2, 0, c, 3); }},
    {"gemm_ldb", PLAINBITS_ERR_LEADING_DIMENSION, [](const double* a, double* c) { return plainbits_dgemm(R, N, N, 2, 3, 2, 1, a, 2, a, 2, 0, c, 3); }},
    {"gemm_ldc", PLAINBITS_ERR_LEADING_DIMENSION, [](const double* a, double* c) { return plainbits_dgemm(R, N, N, 2, 2, 2, 1, a, 2, a, 2, 0, c, 1); }},
    {"gemm_ld_zero_for_no_columns", PLAINBITS_ERR_LEADING_DIMENSION, [](const double* a, double* c) { return plainbits_dgemm(R, N, N, 2, 0, 2, 1, a, 2, a, 0, 0, c, 1); }},
    {"gemm_null_a", PLAINBITS_ERR_NULL_POINTER, [](const double* a, double* c) { return plainbits_dgemm(R, N, N, 2, 2, 2, 1, nullptr, 2, a, 2, 0, c, 2); }},
    {"gemm_null_b", PLAINBITS_ERR_NULL_POINTER, [](const double* a, double* c) { return plainbits_dgemm(R, N, N, 2, 2, 2, 0, a, 2, nullptr, 2, 0, c, 2); }},
    {"gemm_null_c", PLAINBITS_ERR_NULL_POINTER, [](const double* a, double*) { return plainbits_dgemm(R, N, N, 2, 2, 2, 1, a, 2, a, 2, 0, nullptr, 2); }},
    {"gemm_extent_overflows", PLAINBITS_ERR_OVERFLOW, [](const double* a, double* c) { return plainbits_dgemm(R, N, N, 3, 2, huge, 1, a, huge, a, 2, 0, c, 2); }},
    {"gemm_ldc_overflows", PLAINBITS_ERR_OVERFLOW, [](const double* a, double* c) { return plainbits_dgemm(R, N, N, 3, 2, 2, 1, a, 2, a, 2, 0, c, huge); }},
    {"gemv_layout", PLAINBITS_ERR_LAYOUT, [](const double* a, double* y) { return plainbits_dgemv(0, N, 2, 2, 1, a, 2, a, 1, 0, y, 1); }},
    {"gemv_trans", PLAINBITS_ERR_TRANSPOSE, [](const double* a, double* y) { return plainbits_dgemv(R, 0, 2, 2, 1, a, 2, a, 1, 0, y, 1); }},
    {"gemv_negative_n", PLAINBITS_ERR_DIMENSION, [](const double* a, double* y) { return plainbits_dgemv(R, N, 2, -2, 1, a, 2, a, 1, 0, y, 1); }},
    {"gemv_lda", PLAINBITS_ERR_LEADING_DIMENSION, [](const double* a, double* y) { return plainbits_dgemv(Col, N, 3, 2, 1, a, 2, a, 1, 0, y, 1); }},
    {"gemv_incx_zero", PLAINBITS_ERR_INCREMENT, [](const double* a, double* y) { return plainbits_dgemv(R, N, 2, 2, 1, a, 2, a, 0, 0, y, 1); }},
    {"gemv_incy_zero", PLAINBITS_ERR_INCREMENT, [](const double* a, double* y) { return plainbits_dgemv(R, N, 2, 2, 1, a, 2, a, 1, 0, y, 0); }},
    {"gemv_null_x", PLAINBITS_ERR_NULL_POINTER, [](const double* a, double* y) { return plainbits_dgemv(R, T, 2, 2, 1, a, 2, nullptr, 1, 0, y, 1); }},
    {"gemv_inc_overflows", PLAINBITS_ERR_OVERFLOW, [](const double* a, double* y) { return plainbits_dgemv(R, N, 2, 4, 1, a, 4, a, huge, 0, y, 1); }},
    {"gemv_inc_lowest", PLAINBITS_ERR_OVERFLOW, [](const double* a, double* y) { return plainbits_dgemv(R, N, 2, 2, 1, a, 2, a, 1, 0, y, INT64_MIN); }},
    {"syrk_layout", PLAINBITS_ERR_LAYOUT, [](const double* a, double* c) { return plainbits_dsyrk(0, 122, N, 2, 2, 1, a, 2, 0, c, 2); }},
    {"syrk_uplo", PLAINBITS_ERR_UPLO, [](const double* a, double* c) { return plainbits_dsyrk(R, 120, N, 2, 2, 1, a, 2, 0, c, 2); }},
    {"syrk_trans", PLAINBITS_ERR_TRANSPOSE, [](const double* a, double* c) { return plainbits_dsyrk(R, 122, 1, 2, 2, 1, a, 2, 0, c, 2); }},
    {"syrk_negative_k", PLAINBITS_ERR_DIMENSION, [](const double* a, double* c) { return plainbits_dsyrk(R, 122, N, 2, -1, 1, a, 2, 0, c, 2); }},
    {"syrk_lda", PLAINBITS_ERR_LEADING_DIMENSION, [](const double* a, double* c) { return plainbits_dsyrk(R, 122, T, 3, 2, 1, a, 2, 0, c, 3); }},
    {"syrk_ldc", PLAINBITS_ERR_LEADING_DIMENSION, [](const double* a, double* c) { return plainbits_dsyrk(Col, 121, N, 3, 2, 1, a, 3, 0, c, 2); }},
    {"syrk_null_c", PLAINBITS_ERR_NULL_POINTER, [](const double* a, double*) { return plainbits_dsyrk(R, 122, N, 2, 2, 1, a, 2, 0, nullptr, 2); }},
    {"syrk_ldc_overflows", PLAINBITS_ERR_OVERFLOW, [](const double* a, double* c) { return plainbits_dsyrk(R, 122, N, 3, 2, 1, a, 2, 0, c, huge); }},
    {"axpy_negative_n", PLAINBITS_ERR_DIMENSION, [](const double* a, double* y) { return plainbits_daxpy(-1, 1, a, 1, y, 1); }},
    {"axpy_null_y", PLAINBITS_ERR_NULL_POINTER, [](const double* a, double*) { return plainbits_daxpy(2, 1, a, 1, nullptr, 1); }},
    {"axpy_inc_overflows", PLAINBITS_ERR_OVERFLOW, [](const double* a, double* y) { return plainbits_daxpy(4, 1, a, huge, y, 1); }},
    {"dot_negative_n", PLAINBITS_ERR_DIMENSION, [](const double* a, double* r) { return plainbits_ddot(-1, a, 1, a, 1, r); }},
    {"dot_null_result", PLAINBITS_ERR_NULL_POINTER, [](const double* a, double*) { return plainbits_ddot(2, a, 1, a, 1, nullptr); }},
    {"dot_null_x", PLAINBITS_ERR_NULL_POINTER, [](const double* a, double* r) { return plainbits_ddot(2, nullptr, 1, a, 1, r); }},
    {"dot_inc_overflows", PLAINBITS_ERR_OVERFLOW, [](const double* a, double* r) { return plainbits_ddot(4, a, 1, a, huge, r); }},
    {"horner_negative_p", PLAINBITS_ERR_DIMENSION, [](const double* a, double* y) { return plainbits_dhorner(-1, a, 2, a, 1, y, 1); }},
    {"horner_incy_zero", PLAINBITS_ERR_INCREMENT, [](const double* a, double* y) { return plainbits_dhorner(2, a, 2, a, 1, y, 0); }},
    {"horner_null_coefficients", PLAINBITS_ERR_NULL_POINTER, [](const double* a, double* y) { return plainbits_dhorner(2, nullptr, 2, a, 1, y, 1); }},
    {"horner_null_y", PLAINBITS_ERR_NULL_POINTER, [](const double* a, double*) { return plainbits_dhorner(2, a, 2, a, 1, nullptr, 1); }},
    {"horner_inc_overflows", PLAINBITS_ERR_OVERFLOW, [](const double* a, double* y) { return plainbits_dhorner(2, a, 4, a, -huge, y, 1); }},
};

// Test names and messages show a refusal by its name.
void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }

// Holds no state of its own; GoogleTest builds a new fixture for each table entry, and GetParam()
// gives the test that entry.
class Refused : public ::testing::TestWithParam<Refusal> {};

// The buffers are made anew for each case, so a write by one refused call cannot show up in
// another. A new entry must keep its operands within 64 elements, so that a call accepted by
// mistake stays inside the buffers and fails the test cleanly.
TEST_P(Refused, WithItsStatusAndNothingWritten) {
  const std::vector<double> in(64, 1.5);
  // The fill is exactly representable, so == is a sound test for an untouched element, and it
  // differs from what these inputs would produce. A 2 x 2 x 2 gemm run by mistake would write 1.5
  // * 1.5 * 2 = 4.5, and an axpy with alpha = 1 would leave -5.75.
  std::vector<double> out(64, -7.25);
  // EXPECT rather than ASSERT, so a wrong status does not hide whether the output was also
  // written.
  EXPECT_EQ(GetParam().call(in.data(), out.data()), GetParam().status);
  // ASSERT stops at the first changed element, giving one message instead of up to 64.
  for (const double e : out) ASSERT_EQ(e, -7.25) << "written although refused";
  // Compares the text, not the pointer. A status code added to the table without a description of
  // its own would fall back to this text and fail here.
  EXPECT_STRNE(plainbits_status_text(GetParam().status), "unknown status");
}

// The last argument replaces GoogleTest's numeric suffixes with the entry's name, so one case can
// be selected as Calls/Refused.WithItsStatusAndNothingWritten/gemm_lda_transposed.
INSTANTIATE_TEST_SUITE_P(Calls, Refused, ::testing::ValuesIn(refusals),
                         [](const ::testing::TestParamInfo<Refusal>& refusal) { return refusal.param.name; });

// Sizes of zero need no data: null pointers are taken where nothing is read.
TEST(Accepted, NullPointersWhereThereAreNoElements) {
  // The leading dimensions stay at 1 because zero sizes excuse the null pointers only, not a
  // leading dimension of 0.
  EXPECT_EQ(plainbits_dgemm(R, N, N, 0, 0, 0, 1, nullptr, 1, nullptr, 1, 0, nullptr, 1), PLAINBITS_OK);
  EXPECT_EQ(plainbits_dgemv(R, N, 0, 0, 1, nullptr, 1, nullptr, 1, 0, nullptr, 1), PLAINBITS_OK);
  // Starts at a value that an empty sum cannot give, so the check for 0.0 below proves that ddot
  // stored its result even for n = 0. The result pointer itself must still be valid.
  double result = -1.0;
  EXPECT_EQ(plainbits_ddot(0, nullptr, 1, nullptr, 1, &result), PLAINBITS_OK);
  EXPECT_EQ(result, 0.0);
  EXPECT_EQ(plainbits_dhorner(0, nullptr, 0, nullptr, 1, nullptr, 1), PLAINBITS_OK);
  // The macro is fixed when this test is compiled and the function answers from the library, so a
  // header and library that disagree are caught here.
  EXPECT_EQ(plainbits_contract_version(), PLAINBITS_CONTRACT_VERSION);
  // Pins the fallback text that the refusal test compares against; if it were reworded, that
  // comparison would pass for any code.
  EXPECT_STREQ(plainbits_status_text(99), "unknown status");
}

// The C++ face takes shapes from sizes: an operand that is not whole rows
// is refused, never read as a result of another shape.
TEST(CppFace, OperandsThatAreNotWholeRowsAreRefused) {
  // gemm is given A, B and the row count m: k is A's size / m, and n is B's size / k. Six elements
  // in 2 rows thus give k = 3, and a B of 5 does not divide into rows of 3. An empty A with m = 2
  // gives k = 0, which leaves B no row length to divide by.
  const std::vector<double> six(6, 1.0), seven(7, 1.0), five(5, 1.0), four(4, 1.0), none;
  // The lambdas capture the vectors by reference, so the vectors must be declared before this
  // table and outlive it.
  const struct {
    const char* what;
    std::function<void()> call;
  } cases[] = {
      {"gemm, A of 7 in 2 rows", [&] { plainbits::gemm(seven, four, 2); }},
      {"gemm, B of 5 in rows of 2", [&] { plainbits::gemm(four, five, 2); }},
      {"gemm, B of 5 in rows of 3", [&] { plainbits::gemm(six, five, 2); }},
      {"gemm, no rows", [&] { plainbits::gemm(four, four, 0); }},
      {"gemm, fewer elements than rows", [&] { plainbits::gemm(none, four, 2); }},
      {"gemv, A of 7 in rows of 2", [&] { plainbits::gemv(seven, {1.0, 2.0}); }},
      {"gemv, an empty x", [&] { plainbits::gemv(four, none); }},
  };
  // EXPECT_THROW also fails on an exception of another type, and the loop goes on, so one run
  // reports each failing case by its description.
  for (const auto& c : cases) EXPECT_THROW(c.call(), std::invalid_argument) << c.what;
  EXPECT_EQ(plainbits::gemm(six, six, 2).size(), 4u);  // 2 x 3 times 3 x 2
  // An empty B is accepted, unlike an empty A: k = 2 is already known from A, so n = 0 is a valid
  // shape with an empty result.
  EXPECT_EQ(plainbits::gemm(six, none, 3).size(), 0u);  // 3 x 2 times 2 x 0
  // For gemv, the size of x sets the row length: 6 / 3 = 2 rows, hence two results.
  EXPECT_EQ(plainbits::gemv(six, {1.0, 2.0, 3.0}).size(), 2u);
}

}  // namespace

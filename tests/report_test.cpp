// The lines of the report: labels, the default 6-digit number format, the
// rates in units of 2^30 per second, the flush per line and a failed write.
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

#include "driver/report.h"
#include "test_support.h"

namespace test_cases {

// Drives the report writers against in-memory streams and compares the complete text, so a changed
// label, blank or newline fails just as a changed digit does. Tables of cases feed the
// parameterised tests, while the plain tests check what the text cannot show: when the buffer is
// synced, and what happens when there is no buffer at all. Each test builds its own stream, so
// none depends on another having run.
struct FormatCase {
  std::string name;
  double value;
  std::string printed;
};

class NumberFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(NumberFormat, SixSignificantDigitsGeneralNotation) {
  std::ostringstream out;
  write_value_line(out, "v = ", GetParam().value);
  EXPECT_EQ(out.str(), "v = " + GetParam().printed + "\n");
}

// General notation turns to an exponent once the decimal exponent reaches the precision, 6, or
// falls below -4. So 123456 (exponent 5) stays fixed and 1400000 (exponent 6) becomes 1.4e+06 with
// its trailing zeros dropped; 0.0001 stays fixed and 0.00001 becomes 1e-05.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberFormat,
    ::testing::Values(FormatCase{"bytes_of_B", 23147200.0, "2.31472e+07"},
                      FormatCase{"bytes_of_D", 32000112.0, "3.20001e+07"},
                      FormatCase{"dot_product", 1400000.0, "1.4e+06"},
                      FormatCase{"norm_rounded", 150113.5197775337, "150114"},
                      FormatCase{"six_digits_fixed", 123456.0, "123456"},
                      FormatCase{"guard", 340000.0, "340000"},
                      FormatCase{"small_fixed", 0.001172839, "0.00117284"},
                      FormatCase{"smallest_fixed", 0.0001, "0.0001"},
                      FormatCase{"scientific_below", 0.00001, "1e-05"},
                      FormatCase{"two_step_quotient", 4.999999999999999e-10, "5e-10"},
                      FormatCase{"zero", 0.0, "0"},
                      FormatCase{"negative", -0.0011728, "-0.0011728"},
                      FormatCase{"infinity", 1.0 / 0.0, "inf"},
                      FormatCase{"negative_infinity", -1.0 / 0.0, "-inf"}),
    CaseName());

struct RateCase {
  std::string name;
  double seconds;
  std::string lines;
};

class RateLines : public ::testing::TestWithParam<RateCase> {};

// With the nominal counts of block A: 2800000 operations and 22400000 bytes.
TEST_P(RateLines, TimingThenRatesInGibiPerSecond) {
  std::ostringstream out;
  write_rate_lines(out, GetParam().seconds, 2800000.0, 22400000.0);
  EXPECT_EQ(out.str(), GetParam().lines);
}

// For the measured case, 2800000 / 0.001172839 / 2^30 = 2.22341, where a division by 10^9 would
// give 2.38737. The bytes are eight times the operations, and so is their rate. A zero interval
// divides through to inf, and a negative one keeps its sign in both rates instead of being
// clamped.
INSTANTIATE_TEST_SUITE_P(Cases, RateLines,
                         ::testing::Values(RateCase{"measured", 0.001172839,
                                                    "Timing in sec. : 0.00117284\n"
                                                    "GFLOPS         : 2.22341\n"
                                                    "GiByte/s       : 17.7873\n"},
                                           RateCase{"one_microsecond", 1.0 / 1000000.0 / 2000.0,
                                                    "Timing in sec. : 5e-10\n"
                                                    "GFLOPS         : 5.21541e+06\n"
                                                    "GiByte/s       : 4.17233e+07\n"},
                                           RateCase{"zero_interval", 0.0,
                                                    "Timing in sec. : 0\n"
                                                    "GFLOPS         : inf\n"
                                                    "GiByte/s       : inf\n"},
                                           RateCase{"clock_stepped_back", -1.0 / 1000000.0 / 2000.0,
                                                    "Timing in sec. : -5e-10\n"
                                                    "GFLOPS         : -5.21541e+06\n"
                                                    "GiByte/s       : -4.17233e+07\n"}),
                         CaseName());

TEST(ReportLines, HeaderIsWrittenUnchangedAndGuardWithoutLabel) {
  std::ostringstream out;
  // The header brings its own newlines; one added by the writer would show as an empty line before
  // the guard value.
  write_header(out, "\n===== Benchmark B =====\n");
  write_value_line(out, 340000.0);
  EXPECT_EQ(out.str(), "\n===== Benchmark B =====\n340000\n");
}

// Counts the flushes that reach the stream's buffer.
class FlushCounter : public std::stringbuf {
 public:
  int flushes = 0;

 protected:
  // A stream's flush() reaches its buffer through pubsync(), which calls this. It must return 0,
  // because -1 would set badbit and make the write look failed.
  int sync() override {
    ++flushes;
    return 0;
  }
};

TEST(ReportLines, EveryLineIsFlushedAndTheHeaderWaitsForIt) {
  FlushCounter buffer;
  std::ostream out(&buffer);
  write_header(out, "\n===== Benchmark A =====\n");
  EXPECT_EQ(buffer.flushes, 0);
  write_value_line(out, "<xA,yA> = ", 1400000.0);
  EXPECT_EQ(buffer.flushes, 1);
  write_rate_lines(out, 1.0, 1.0, 1.0);
  // One flush from the value line plus one for each of the three rate lines.
  EXPECT_EQ(buffer.flushes, 4);
}

TEST(ReportLines, ALineThatCannotBeWrittenThrows) {
  // A stream without a buffer has badbit set from its construction, so nothing written to it can
  // succeed.
  std::ostream unwritable(nullptr);
  try {
    write_value_line(unwritable, "<xA,yA> = ", 1400000.0);
    FAIL() << "no error for a lost line";
  } catch (const std::system_error& error) {
    // Only a part is searched for, since what() of a system_error also carries the error code's
    // text.
    EXPECT_NE(std::string(error.what()).find("the report could not be written"), std::string::npos);
  }
}

}  // namespace test_cases

// The interval arithmetic: truncation to whole microseconds, the two-step
// division, and the calendar clock it reads.
#include <cmath>
#include <cstdint>
#include <ctime>
#include <string>

#include <gtest/gtest.h>

#include "test_support.h"
#include "driver/timing.h"

namespace test_cases {

struct DurationCase {
  std::string name;
  std::int64_t t1_ns, t2_ns, expected_us;
};

class Duration : public ::testing::TestWithParam<DurationCase> {};

TEST_P(Duration, TruncatesTowardZero) {
  EXPECT_EQ(duration_us(GetParam().t1_ns, GetParam().t2_ns), GetParam().expected_us);
}

const std::int64_t now_ns = 1797811200000000000;  // a date in 2026

INSTANTIATE_TEST_SUITE_P(Cases, Duration,
                         ::testing::Values(DurationCase{"zero", now_ns, now_ns, 0},
                                           DurationCase{"below_one_us", 0, 999, 0},
                                           DurationCase{"one_us", 5, 1005, 1},
                                           DurationCase{"rounds_down", 0, 1999, 1},
                                           DurationCase{"backwards_below_one_us", 0, -999, 0},
                                           DurationCase{"backwards_rounds_up", 0, -1999, -1},
                                           DurationCase{"backwards", now_ns, now_ns - 1000, -1},
                                           DurationCase{"at_calendar_time", now_ns,
                                                        now_ns + 2345678000, 2345678}),
                         CaseName());

TEST(SecondsPerRepetition, DividesByAMillionThenByTheCount) {
  // 1 us / 1e6 / 2000 is one unit in the last place below 5e-10, which a
  // single division by 2e9 would give.
  EXPECT_TRUE(same_bits(seconds_per_repetition(1, 2000), std::nextafter(5e-10, 0.0)));
  EXPECT_TRUE(same_bits(seconds_per_repetition(2345678, 2000), 2345678 / 1000000.0 / 2000.0));
  EXPECT_TRUE(same_bits(seconds_per_repetition(0, 2000), 0.0));
  EXPECT_TRUE(same_bits(seconds_per_repetition(-1, 2000), -std::nextafter(5e-10, 0.0)));
}

TEST(WallClock, FollowsCalendarTime) {
  const double clock_s = static_cast<double>(wall_clock_ns()) / 1e9;
  EXPECT_NEAR(clock_s, static_cast<double>(std::time(nullptr)), 2.0);
}

}  // namespace test_cases

// How the lab names a benchmark and writes a time for the console.
#include "model/console_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "model/run_names.h"

namespace {

TEST(BenchmarkName, WithoutHowItWasRun) {
  EXPECT_EQ(benchmark_name("kernel/A/real_time"), "kernel/A");
  EXPECT_EQ(benchmark_name("ceiling/read/L2/min_time:0.050/real_time"), "ceiling/read/L2");
  EXPECT_EQ(benchmark_name("sweep/B/65536/real_time"), "sweep/B/65536");
  EXPECT_EQ(benchmark_name("kernel/A"), "kernel/A");
}

TEST(SecondsText, FourSignificantDigitsInTheirUnit) {
  const std::pair<double, const char*> cases[] = {
      {1.4034e-3, "1.403 ms"}, {2.5, "2.5 s"}, {999.9e-6, "999.9 us"}, {12.5e-9, "12.5 ns"}, {0.0, "-"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(seconds_text(seconds), text);
}

}  // namespace

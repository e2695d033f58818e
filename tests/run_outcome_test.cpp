// The run-outcome check on both shapes of Google Benchmark's Run: the one of
// 1.7 (error_occurred) and the one of 1.8 and later (skipped), and on the
// version this is built against.
#include "measure/run_outcome.h"

#include <string>

#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

namespace {

struct RunBefore18 {
  bool error_occurred = false;
  std::string error_message;
};

enum Skipped : unsigned { NotSkipped = 0, SkippedWithMessage, SkippedWithError };
struct RunSince18 {
  Skipped skipped = NotSkipped;
  std::string skip_message;
};

TEST(RunOutcome, DetectsWhichShapeTheRunHas) {
  EXPECT_FALSE(run_reports_skipped<RunBefore18>::value);
  EXPECT_TRUE(run_reports_skipped<RunSince18>::value);
}

TEST(RunOutcome, BeforeVersion18AnErrorMeansNothingWasMeasured) {
  RunBefore18 run;
  EXPECT_FALSE(run_measured_nothing(run));
  run.error_occurred = true;
  run.error_message = "out of memory";
  EXPECT_TRUE(run_measured_nothing(run));
  EXPECT_EQ(run_failure_message(run), "out of memory");
}

TEST(RunOutcome, SinceVersion18AnySkipMeansNothingWasMeasured) {
  struct Case {
    Skipped skipped;
    bool nothing;
  };
  for (const Case& c : {Case{NotSkipped, false}, Case{SkippedWithMessage, true}, Case{SkippedWithError, true}}) {
    RunSince18 run;
    run.skipped = c.skipped;
    run.skip_message = "out of memory";
    EXPECT_EQ(run_measured_nothing(run), c.nothing) << c.skipped;
    EXPECT_EQ(run_failure_message(run), "out of memory");
  }
}

}  // namespace

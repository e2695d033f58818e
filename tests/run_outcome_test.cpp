// The run-outcome check on both shapes of Google Benchmark's Run: the one of
// 1.7 (error_occurred) and the one of 1.8 and later (skipped), and on the
// version this is built against.
#include "run_outcome.h"

#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

namespace {

struct RunBefore18 {
  bool error_occurred = false;
};

enum Skipped : unsigned { NotSkipped = 0, SkippedWithMessage, SkippedWithError };
struct RunSince18 {
  Skipped skipped = NotSkipped;
};

TEST(RunOutcome, DetectsWhichShapeTheRunHas) {
  EXPECT_FALSE(run_reports_skipped<RunBefore18>::value);
  EXPECT_TRUE(run_reports_skipped<RunSince18>::value);
}

TEST(RunOutcome, BeforeVersion18AnErrorMeansNothingWasMeasured) {
  RunBefore18 run;
  EXPECT_FALSE(run_measured_nothing(run));
  run.error_occurred = true;
  EXPECT_TRUE(run_measured_nothing(run));
}

TEST(RunOutcome, SinceVersion18AnySkipMeansNothingWasMeasured) {
  struct Case {
    Skipped skipped;
    bool nothing;
  };
  for (const Case& c : {Case{NotSkipped, false}, Case{SkippedWithMessage, true}, Case{SkippedWithError, true}}) {
    RunSince18 run;
    run.skipped = c.skipped;
    EXPECT_EQ(run_measured_nothing(run), c.nothing) << c.skipped;
  }
}

TEST(RunOutcome, TheInstalledLibrarysRunIsRead) {
  benchmark::BenchmarkReporter::Run run;  // a fresh run measured nothing wrong yet
  EXPECT_FALSE(run_measured_nothing(run));
}

}  // namespace

// The disturbance rule: a run off the processor or stolen beyond 1%.
#include <gtest/gtest.h>

#include "measure/disturbance.h"

namespace {

TEST(DisturbanceRule, OffTheProcessorOrStolenBeyondOnePercent) {
  struct Case {
    double wall_s, off_cpu_s;
    unsigned long long stolen_ticks;
    double steal_s;
    bool disturbed;
  };
  const Case cases[] = {
      {1.0, 0.0, 0, 0.0, false}, {1.0, 0.011, 0, 0.0, true},  {1.0, 0.009, 0, 0.0, false},
      {1.0, 0.0, 1, 0.5, false},  // one tick may be a sliver rounded up
      {1.0, 0.0, 2, 0.02, true}, {1.0, 0.0, 2, 0.005, false}, {10.0, 0.05, 0, 0.0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_disturbed(c.wall_s, c.off_cpu_s, c.stolen_ticks, c.steal_s), c.disturbed)
        << c.wall_s << " " << c.off_cpu_s << " " << c.stolen_ticks << " " << c.steal_s;
  }
}

}  // namespace

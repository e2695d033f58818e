// Times copies of benchmark_A that differ only in where their inner loop
// starts within a 64-byte block (made by tools/placement_effect.py).
// The copies run alternately, round after round, in one process, on bench's
// data; prints the best and the median milliseconds per call of each.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "driver/block_sizes.h"
#include "driver/data_sets.h"
#include "keep.h"

#define PLACED(offset) extern "C" double placed_A_##offset(const std::vector<double>&, const std::vector<double>&);
PLACED(0)
PLACED(8)
PLACED(16)
PLACED(24)
PLACED(32)
PLACED(40)
PLACED(48)
PLACED(56)
#undef PLACED

namespace {

struct Copy {
  int offset;
  double (*kernel)(const std::vector<double>&, const std::vector<double>&);
  std::vector<double> ms;
};

constexpr int calls_per_sample = 200;
constexpr int rounds = 15;

double ms_per_call(const Copy& copy, const std::vector<double>& x, const std::vector<double>& y) {
  const auto start = std::chrono::steady_clock::now();
  for (int call = 0; call < calls_per_sample; ++call) keep(copy.kernel(x, y));
  const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
  return elapsed.count() / calls_per_sample;
}

}  // namespace

int main() {
  const DotData data = dot_data(NA);  // block A's
  const std::vector<double>& x = data.x;
  const std::vector<double>& y = data.y;
  escape(x.data());
  escape(y.data());
  std::vector<Copy> copies = {{0, placed_A_0, {}},   {8, placed_A_8, {}},   {16, placed_A_16, {}},
                              {24, placed_A_24, {}}, {32, placed_A_32, {}}, {40, placed_A_40, {}},
                              {48, placed_A_48, {}}, {56, placed_A_56, {}}};
  for (int round = 0; round < rounds; ++round) {
    for (Copy& copy : copies) copy.ms.push_back(ms_per_call(copy, x, y));
  }
  std::printf("loop offset  best ms  median ms  (block A's kernel, %d rounds of %d calls)\n", rounds,
              calls_per_sample);
  for (Copy& copy : copies) {
    std::sort(copy.ms.begin(), copy.ms.end());
    std::printf("%11d  %7.3f  %9.3f\n", copy.offset, copy.ms.front(), copy.ms[copy.ms.size() / 2]);
  }
}

#pragma once
// The vector ceilings of one instruction set, as each paths/ unit provides
// them: loops over raw arrays, so that nothing of the standard library is
// compiled with that instruction set. They are the rows of plainbits' table
// of paths (plainbits/paths.cmake), named as plainbits' paths, so that the lab
// measures the ceilings of the vectors that the schedules run on.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ProbePath {
  const char* name;
  // Whether this processor executes the path's instruction set.
  bool (*runs_here)();
  std::size_t lanes;  // doubles a vector

  // mul_add[n] runs mul_add_chains[n] independent pairs of chains of p = p *
  // a and s = s + p, each rounded, `steps` steps each; the lab takes the
  // fastest count, whatever the core's latencies.
  static constexpr std::size_t chain_counts = 4;
  std::size_t mul_add_chains[chain_counts];
  double (*mul_add[chain_counts])(double a, double b, std::uint64_t steps);
  // fused_chains chains of v = v * a + b fused into one rounding, which the
  // fixed order forbids; null where the path has no fused multiply-add, and
  // run only where fused_runs_here() says the processor has one.
  double (*fused_mul_add)(double a, double b, std::uint64_t steps);
  std::size_t fused_chains;
  bool (*fused_runs_here)();
  // The sum of count doubles, read with this path's loads into sums kept in
  // registers, in read_streams[n] parts side by side; the lab takes the
  // fastest count at each size.
  static constexpr std::size_t stream_counts = 4;
  std::size_t read_streams[stream_counts];
  double (*read_all[stream_counts])(const double* values, std::size_t count);
};

// Every path built in that this processor executes, widest first; the last
// is the baseline one, which every processor of the architecture executes.
std::vector<const ProbePath*> runnable_probe_paths();

// The runnable path of that name; null where there is none.
const ProbePath* probe_path_named(const std::string& name);

// The names of every path built in, widest first, comma-separated.
std::string probe_path_names();

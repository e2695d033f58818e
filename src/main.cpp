// bench: times fixed double-precision kernels on one core and prints a report.
//
// The rules of the measurement:
// - Every block builds and fills its data before its start time is read; only the
//   repetitions are timed, between two reads of the system wall clock. There is no
//   warm-up: the figure is the mean over all repetitions.
// - The kernels evaluate every multiplication and addition as one rounded double
//   operation in the order written (no fused multiply-add, no reordering), so the
//   printed values are known in advance: 1.4e+06, 340000, 150114.
// - The rates come from fixed nominal counts and are in units of 2^30 per second.
// - Each block is a scope of its own; at most one block's data exists at a time.
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <new>
#include <system_error>
#include <vector>

#include "benchmark.h"
#include "keep.h"
#include "report.h"
#include "timing.h"

int main(int /*argc*/, char** /*argv*/) {
  const char* block = "";  // the block running, named if its memory runs out
  try {
    constexpr std::uint32_t NA = 1400000;
    constexpr std::uint32_t NLOOPSA = 2000;

    {  // A: dot product
      block = "A";
      std::vector<double> xA(NA, 0.0);
      std::vector<double> yA(NA, 0.0);
      for (std::uint32_t i = 0; i < NA; ++i) {
        const double xi = static_cast<double>(i % 219 + 1);
        xA[i] = xi;
        yA[i] = 1.0 / xi;
      }
      escape(xA.data());
      escape(yA.data());

      const std::int64_t tA1 = wall_clock_ns();
      double sA = 0.0;
      for (std::uint32_t loop = 0; loop < NLOOPSA; ++loop) {
        sA = benchmark_A(xA, yA);
        keep(sA);
      }
      const std::int64_t tA2 = wall_clock_ns();
      const std::int64_t durA = duration_us(tA1, tA2);
      const double tA = seconds_per_repetition(durA, NLOOPSA);

      write_header(std::cout, "\n===== Benchmark A =====\n");
      write_value_line(std::cout, "<xA,yA> = ", sA);
      write_rate_lines(std::cout, tA, 2800000.0, 22400000.0);
    }

    {  // 5A: Euclidean norm
      block = "5A";
      std::vector<double> xA(NA, 0.0);
      for (std::uint32_t i = 0; i < NA; ++i) {
        xA[i] = static_cast<double>(i % 219 + 1);
      }
      escape(xA.data());

      const std::int64_t tA1 = wall_clock_ns();
      double sA = 0.0;
      for (std::uint32_t loop = 0; loop < NLOOPSA; ++loop) {
        sA = norm2(xA);
        keep(sA);
      }
      const std::int64_t tA2 = wall_clock_ns();
      const std::int64_t durA = duration_us(tA1, tA2);
      const double tA = seconds_per_repetition(durA, NLOOPSA);

      write_header(std::cout, "\n===== Benchmark 5A =====\n");
      write_value_line(std::cout, "NORM = ", sA);
      write_rate_lines(std::cout, tA, 2800000.0, 22400000.0);
    }

    {  // 5B: Kahan-compensated dot product
      block = "5B";
      std::vector<double> xA(NA, 0.0);
      std::vector<double> yA(NA, 0.0);
      for (std::uint32_t i = 0; i < NA; ++i) {
        const double xi = static_cast<double>(i % 219 + 1);
        xA[i] = xi;
        yA[i] = 1.0 / xi;
      }
      escape(xA.data());
      escape(yA.data());

      const std::int64_t tA1 = wall_clock_ns();
      double sA = 0.0;
      for (std::uint32_t loop = 0; loop < NLOOPSA; ++loop) {
        sA = scalar_kahan(xA, yA);
        keep(sA);
      }
      const std::int64_t tA2 = wall_clock_ns();
      const std::int64_t durA = duration_us(tA1, tA2);
      const double tA = seconds_per_repetition(durA, NLOOPSA);

      write_header(std::cout, "\n===== Benchmark 5B =====\n");
      write_value_line(std::cout, "<xA,yA> = ", sA);
      write_rate_lines(std::cout, tA, 2800000.0, 22400000.0);
    }
  } catch (const std::bad_alloc&) {
    std::cerr << "bench: out of memory in benchmark block " << block
              << "; the report ends after the last complete block\n";
    return EXIT_FAILURE;
  } catch (const std::system_error& error) {
    std::cerr << "bench: " << error.what() << '\n';
    return EXIT_FAILURE;
  }
  return 0;
}

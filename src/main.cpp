// bench: times fixed double-precision kernels on one core and prints a report.
//
// The rules of the measurement:
// - Every block builds and fills its data before its start time is read; only the
//   repetitions are timed, between two reads of the system wall clock. There is no
//   warm-up: the figure is the mean over all repetitions.
// - The kernels evaluate every multiplication and addition as one rounded double
//   operation in the order written (no fused multiply-add, no reordering), so the
//   printed values are known in advance: 1.4e+06, 340000, 150114.
// - A kernel that returns a vector allocates and zero-fills it in every
//   repetition; the block takes it over without a copy, and that is timed too.
// - The rates come from fixed nominal counts and are in units of 2^30 per second.
// - The blocks run one after the other; at most one block's data exists at a time.
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <new>
#include <system_error>
#include <vector>

#include "kernels/benchmark.h"
#include "driver/block_sizes.h"
#include "driver/data_sets.h"
#include "keep.h"
#include "driver/report.h"
#include "driver/timing.h"

namespace {

// The timed part and the report of blocks A, 5A and 5B, which share NLOOPSA
// repetitions, block A's nominal counts and a single value line.
template <class Repetition>
void time_and_report_scalar_block(const char* header, const char* label, Repetition repetition) {
  const std::int64_t tA1 = wall_clock_ns();
  double sA = 0.0;
  for (std::uint32_t loop = 0; loop < NLOOPSA; ++loop) {
    sA = repetition();
    keep(sA);
  }
  const std::int64_t tA2 = wall_clock_ns();
  const std::int64_t durA = duration_us(tA1, tA2);
  const double tA = seconds_per_repetition(durA, NLOOPSA);

  write_header(std::cout, header);
  write_value_line(std::cout, label, sA);
  write_rate_lines(std::cout, tA, flopsA, bytesA);
}

void block_A() {
  std::vector<double> xA(NA, 0.0);
  std::vector<double> yA(NA, 0.0);
  fill_pattern_and_reciprocals(xA, yA);
  escape(xA.data());
  escape(yA.data());
  time_and_report_scalar_block("\n===== Benchmark A =====\n", "<xA,yA> = ",
                               [&] { return benchmark_A(xA, yA); });
}

void block_B() {
  std::vector<double> AB(MB * NB, 0.0);
  std::vector<double> xB(NB, 0.0);
  fill_matrix_and_guard_reciprocals(AB, xB, MB, NB);  // the guard row times xB sums to exactly NB
  std::vector<double> bB;
  escape(AB.data());
  escape(xB.data());

  const std::int64_t tB1 = wall_clock_ns();
  double guardB = 0.0;
  for (std::uint32_t loop = 0; loop < NLOOPSB; ++loop) {
    bB = benchmark_B(AB, xB);
    guardB += bB[guard_row];
    escape(bB.data());
  }
  const std::int64_t tB2 = wall_clock_ns();
  const std::int64_t durB = duration_us(tB1, tB2);
  const double tB = seconds_per_repetition(durB, NLOOPSB);

  write_header(std::cout, "\n===== Benchmark B =====\n");
  write_value_line(std::cout, guardB);
  write_value_line(std::cout, "bytes: ", bytesB);
  write_rate_lines(std::cout, tB, flopsB, bytesB);
}

// Block C, run third and again as the closing block.
void block_C() {
  std::vector<double> AC(MC * LC, 0.0);
  std::vector<double> BC(LC * NC, 0.0);
  fill_matrix(AC, MC, LC);
  fill_matrix(BC, LC, NC);
  std::vector<double> CC;
  escape(AC.data());
  escape(BC.data());

  const std::int64_t tC1 = wall_clock_ns();
  for (std::uint32_t loop = 0; loop < NLOOPSC; ++loop) {
    CC = benchmark_C(AC, BC, MC);
    escape(CC.data());
  }
  const std::int64_t tC2 = wall_clock_ns();
  const std::int64_t durC = duration_us(tC1, tC2);
  const double tC = seconds_per_repetition(durC, NLOOPSC);

  write_header(std::cout, "\n===== Benchmark C =====\n");
  write_value_line(std::cout, "bytes: ", bytesC);
  write_rate_lines(std::cout, tC, flopsC, bytesC);
}

void block_D() {
  std::vector<double> coeff(p, 0.0);
  std::vector<double> xD(ND, 0.0);
  fill_pattern(coeff);  // 1, 2, ..., 14
  fill_pattern(xD);
  std::vector<double> yD;
  escape(coeff.data());
  escape(xD.data());

  const std::int64_t tD1 = wall_clock_ns();
  for (std::uint32_t loop = 0; loop < NLOOPSD; ++loop) {
    yD = benchmark_D(coeff, xD);
    escape(yD.data());
  }
  const std::int64_t tD2 = wall_clock_ns();
  const std::int64_t durD = duration_us(tD1, tD2);
  const double tD = seconds_per_repetition(durD, NLOOPSD);

  write_header(std::cout, "\n===== Benchmark D =====\n");
  write_value_line(std::cout, "bytes: ", bytesD);
  write_rate_lines(std::cout, tD, flopsD, bytesD);
}

// Block A's nominal counts, though it reads one vector: the rates compare times.
void block_5A() {
  std::vector<double> xA(NA, 0.0);
  fill_pattern(xA);
  escape(xA.data());
  time_and_report_scalar_block("\n===== Benchmark 5A =====\n", "NORM = ", [&] { return norm2(xA); });
}

// Block A's nominal counts, though Kahan's sum does 5 operations per element.
void block_5B() {
  std::vector<double> xA(NA, 0.0);
  std::vector<double> yA(NA, 0.0);
  fill_pattern_and_reciprocals(xA, yA);
  escape(xA.data());
  escape(yA.data());
  time_and_report_scalar_block("\n===== Benchmark 5B =====\n", "<xA,yA> = ",
                               [&] { return scalar_kahan(xA, yA); });
}

}  // namespace

int main(int /*argc*/, char** /*argv*/) {
  const char* block = "";  // the block running, named if its memory runs out
  try {
    block = "A";
    block_A();
    block = "B";
    block_B();
    block = "C";
    block_C();
    block = "D";
    block_D();
    block = "5A";
    block_5A();
    block = "5B";
    block_5B();
    block = "C";
    block_C();  // the closing block: block C once more, under the same header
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

// The kernels of bench at bench's sizes and data, called as bench calls them,
// each beside its OpenBLAS counterpart where the BLAS has one, and B, C and D
// beside their bit-identical schedules.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include <cblas.h>

#include "benchmark.h"
#include "block_sizes.h"
#include "data_sets.h"
#include "disturbance.h"
#include "lab.h"
#include "mylib.h"
#include "schedules.h"
#include "schedules/schedule_path.h"

namespace {

double max_abs(const std::vector<double>& v) {
  double largest = 0.0;
  for (double e : v) largest = std::max(largest, std::abs(e));
  return largest;
}

// The largest difference of two results over the largest element of the plain one.
double relative_difference(const std::vector<double>& tuned, const std::vector<double>& plain) {
  double largest = 0.0;
  // Indexes both by the plain result's length, so the tuned one must be at least as long.
  for (std::size_t i = 0; i < plain.size(); ++i) largest = std::max(largest, std::abs(tuned[i] - plain[i]));
  // Dividing by the largest element, not by each element's own value, keeps a rounding error in a
  // tiny element from dominating. With plain {2, 4} and tuned {2, 4.004} the result is 0.004 / 4 =
  // 0.001.
  return largest / max_abs(plain);
}

double relative_difference(double tuned, double plain) { return std::abs(tuned - plain) / std::abs(plain); }

// "speedup": the plain kernel's time over this one's.
void report_speedup(benchmark::State& state, const char* plain_name) {
  // Empty when the plain kernel has no reported time yet, for example because a filter left it
  // out; the counter is then absent rather than zero.
  if (const auto plain_s = measured_seconds(plain_name)) {
    // The flag makes Google Benchmark multiply the value by the iterations and divide by the run's
    // time, which is the plain time over this one's time per iteration. A plain time of 2 ms
    // against 100 iterations in 50 ms gives 0.002 * 100 / 0.05 = 4.
    state.counters["speedup"] = benchmark::Counter(*plain_s, benchmark::Counter::kIsIterationInvariantRate);
  }
}

// An OpenBLAS counterpart: "speedup" and "rel_diff".
void report_tuned(benchmark::State& state, const char* plain_name, double rel_diff) {
  report_speedup(state, plain_name);
  state.counters["rel_diff"] = rel_diff;
}

// A schedule: "speedup" and "same_bits", 1 when its result is the plain
// kernel's bit for bit (a NaN matching any NaN), 0 otherwise.
void report_schedule(benchmark::State& state, const char* plain_name, const std::vector<double>& scheduled,
                     const std::vector<double>& plain) {
  report_speedup(state, plain_name);
  // Different lengths count as a mismatch, and because the loop tests this first, it never indexes
  // past the shorter vector.
  bool same = scheduled.size() == plain.size();
  for (std::size_t i = 0; same && i < plain.size(); ++i) {
    // Comparing bytes tells 0.0 from -0.0, which == would treat as equal. NaNs need the second
    // test because their payload bits may differ.
    same = std::memcmp(&scheduled[i], &plain[i], sizeof(double)) == 0 ||
           (std::isnan(scheduled[i]) && std::isnan(plain[i]));
  }
  state.counters["same_bits"] = same ? 1.0 : 0.0;
}

struct MatrixMatrixData {
  std::vector<double> A, B;
};

MatrixMatrixData matrix_matrix_data() {
  // A is MC x LC and B is LC x NC, so the product that the kernels and dgemm compute is MC x NC.
  MatrixMatrixData data{std::vector<double>(MC * LC, 0.0), std::vector<double>(LC * NC, 0.0)};
  fill_matrix(data.A, MC, LC);
  fill_matrix(data.B, LC, NC);
  return data;
}

// bench's polynomial, 1, 2, ..., 14, and its points.
struct HornerData {
  std::vector<double> coeff, x;
};

HornerData horner_data() {
  HornerData data{std::vector<double>(p, 0.0), std::vector<double>(ND, 0.0)};
  fill_pattern(data.coeff);
  fill_pattern(data.x);
  return data;
}

// The pattern for the kernels below: the data is built before the timed loop, the result variable
// outlives it, and the counters are set after it. Building the data inside the lambda would add
// its cost to every iteration.
void kernel_A(benchmark::State& state, const CacheSizes& caches) {
  const DotData data = dot_data(NA);
  double sA = 0.0;
  run_iterations(state, [&] {
    sA = benchmark_A(data.x, data.y);
    // Makes the compiler treat the sum as used; otherwise it could drop the computation whose
    // result nothing in the loop reads.
    benchmark::DoNotOptimize(sA);
  });
  set_rate_counters(state, flopsA, bytesA);
  // The sum is one chain in which each addition waits for the one before, hence NA times the
  // latency of a single addition.
  report_ceilings(state, times(add_latency_s(), NA), "latency", bytesA, caches);
}

void openblas_ddot(benchmark::State& state) {
  const DotData data = dot_data(NA);
  double s = 0.0;
  run_iterations(state, [&] {
    s = scalar_cblas(data.x, data.y);
    benchmark::DoNotOptimize(s);
  });
  set_rate_counters(state, flopsA, bytesA);
  // The reference result is computed here, once and after the timed loop, so it does not count
  // towards the time of ddot.
  report_tuned(state, "kernel/A", relative_difference(s, benchmark_A(data.x, data.y)));
}

void kernel_B(benchmark::State& state, const CacheSizes& caches) {
  const MatrixVectorData data = matrix_vector_data(NB);
  std::vector<double> bB;
  run_iterations(state, [&] {
    bB = benchmark_B(data.A, data.x);
    benchmark::DoNotOptimize(bB.data());
    // Together with the escaped data pointer, this forces the result's elements to be written to
    // memory in each iteration.
    benchmark::ClobberMemory();
  });
  set_rate_counters(state, flopsB, bytesB);
  // Counts the additions of all MB rows as one chain of MB * NB. The leading 1.0 makes the product
  // a double from the start, so large sizes cannot overflow an integer type.
  report_ceilings(state, times(add_latency_s(), 1.0 * MB * NB), "latency", bytesB, caches);
}

void openblas_dgemv(benchmark::State& state) {
  const MatrixVectorData data = matrix_vector_data(NB);
  std::vector<double> b;
  run_iterations(state, [&] {
    // A fresh, zeroed result in each iteration, so its allocation and clearing are part of the
    // measured time.
    b = std::vector<double>(MB);
    // Computes b = 1.0 * A * x + 0.0 * b. The data is an NB x NB matrix of which only the first MB
    // rows are read, so MB must not exceed NB; the row stride stays NB.
    cblas_dgemv(CblasRowMajor, CblasNoTrans, MB, NB, 1.0, data.A.data(), NB, data.x.data(), 1, 0.0,
                b.data(), 1);
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  });
  set_rate_counters(state, flopsB, bytesB);
  report_tuned(state, "kernel/B", relative_difference(b, benchmark_B(data.A, data.x)));
}

// Bound by reading its matrix at the bandwidth of the level that holds it.
void schedule_B_benchmark(benchmark::State& state, const CacheSizes& caches, const SchedulePath* path) {
  const MatrixVectorData data = matrix_vector_data(NB);
  std::vector<double> bB;
  run_iterations(state, [&] {
    bB = schedule_B(data.A, data.x, *path);
    benchmark::DoNotOptimize(bB.data());
    benchmark::ClobberMemory();
  });
  set_rate_counters(state, flopsB, bytesB);
  // Compares the result left by the last iteration with a plain one computed outside the timing.
  report_schedule(state, "kernel/B", bB, benchmark_B(data.A, data.x));
  // Both calls must get the same byte count and cache sizes, so that the bound and the ceiling
  // named in the label belong to the same memory level.
  report_bound(state, read_time_s(bytesB, caches), read_ceiling_name(bytesB, caches));
}

void kernel_C(benchmark::State& state, const CacheSizes& caches) {
  const MatrixMatrixData data = matrix_matrix_data();
  std::vector<double> CC;
  run_iterations(state, [&] {
    CC = benchmark_C(data.A, data.B, MC);
    benchmark::DoNotOptimize(CC.data());
    benchmark::ClobberMemory();
  });
  set_rate_counters(state, flopsC, bytesC);
  // Each of the MC * NC result elements sums LC products, which gives MC * LC * NC additions,
  // taken as dependent on one another.
  report_ceilings(state, times(add_latency_s(), 1.0 * MC * LC * NC), "latency", bytesC, caches);
}

void openblas_dgemm(benchmark::State& state) {
  const MatrixMatrixData data = matrix_matrix_data();
  std::vector<double> C;
  run_iterations(state, [&] {
    C = std::vector<double>(MC * NC);
    // In row-major order each leading dimension is the matrix's column count: LC for A, NC for B
    // and for C. These strides have to change along with the shapes in matrix_matrix_data.
    cblas_dgemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, MC, NC, LC, 1.0, data.A.data(), LC,
                data.B.data(), NC, 0.0, C.data(), NC);
    benchmark::DoNotOptimize(C.data());
    benchmark::ClobberMemory();
  });
  set_rate_counters(state, flopsC, bytesC);
  report_tuned(state, "kernel/C", relative_difference(C, benchmark_C(data.A, data.B, MC)));
}

// Bound by issuing its multiply-then-add pairs, lanes at a time.
void schedule_C_benchmark(benchmark::State& state, const SchedulePath* path) {
  const MatrixMatrixData data = matrix_matrix_data();
  std::vector<double> CC;
  run_iterations(state, [&] {
    CC = schedule_C(data.A, data.B, MC, *path);
    benchmark::DoNotOptimize(CC.data());
    benchmark::ClobberMemory();
  });
  set_rate_counters(state, flopsC, bytesC);
  report_schedule(state, "kernel/C", CC, benchmark_C(data.A, data.B, MC));
  // One vector operation handles as many pairs as the path has lanes: 1,000,000 scalar pairs on 4
  // lanes are 250,000 vector pairs. The division is done in double, so a remainder is not cut off.
  report_bound(state, times(vector_mul_add_throughput_s(), 1.0 * MC * LC * NC / static_cast<double>(path->lanes)),
               "ceiling/vector/mul_add_throughput");
}

// Horner's scheme chains 13 multiply-then-add pairs per point, but the points
// are independent: out-of-order execution overlaps the chains of several
// points, so the fixed order binds each point, not the loop. Its ceiling is
// the rate at which the core issues independent pairs.
void kernel_D(benchmark::State& state, const CacheSizes& caches) {
  const HornerData data = horner_data();
  std::vector<double> yD;
  run_iterations(state, [&] {
    yD = benchmark_D(data.coeff, data.x);
    benchmark::DoNotOptimize(yD.data());
    benchmark::ClobberMemory();
  });
  set_rate_counters(state, flopsD, bytesD);
  // With p coefficients a point takes p - 1 pairs, so 1000 points of 14 coefficients need 13,000
  // pairs.
  report_ceilings(state, times(mul_add_throughput_s(), 1.0 * ND * (p - 1)), "throughput", bytesD, caches);
}

// Bound by the larger of issuing its pairs, lanes at a time, and copying its
// points into a fresh result.
void schedule_D_benchmark(benchmark::State& state, const SchedulePath* path) {
  const HornerData data = horner_data();
  std::vector<double> yD;
  run_iterations(state, [&] {
    yD = schedule_D(data.coeff, data.x, *path);
    benchmark::DoNotOptimize(yD.data());
    benchmark::ClobberMemory();
  });
  set_rate_counters(state, flopsD, bytesD);
  report_schedule(state, "kernel/D", yD, benchmark_D(data.coeff, data.x));
  const auto compute_s = times(vector_mul_add_throughput_s(), 1.0 * ND * (p - 1) / static_cast<double>(path->lanes));
  const auto copy = copy_s();
  // Both are lower limits on the time, so the larger one binds: 2 ms of computing against 3 ms of
  // copying is bound by the copy. Copying is chosen only when both times are known; otherwise the
  // computing bound is reported, even if it is empty.
  if (compute_s && copy && *copy > *compute_s) {
    report_bound(state, copy, "ceiling/copy");
  } else {
    report_bound(state, compute_s, "ceiling/vector/mul_add_throughput");
  }
}

void kernel_5A(benchmark::State& state, const CacheSizes& caches) {
  std::vector<double> xA(NA, 0.0);
  fill_pattern(xA);
  double sA = 0.0;
  run_iterations(state, [&] {
    sA = norm2(xA);
    benchmark::DoNotOptimize(sA);
  });
  set_rate_counters(state, flopsA, bytesA);  // bench's counts, though it reads one vector
  // The bandwidth bound uses the 8 bytes per element of the single vector, not bytesA. The rates
  // and the bound therefore rest on different byte counts here.
  report_ceilings(state, times(add_latency_s(), NA), "latency", 8.0 * NA, caches);
}

void openblas_dnrm2(benchmark::State& state) {
  std::vector<double> x(NA, 0.0);
  fill_pattern(x);
  double s = 0.0;
  run_iterations(state, [&] {
    // The cast matches the integer type the BLAS was built with; the stride of 1 reads adjacent
    // elements.
    s = cblas_dnrm2(static_cast<blasint>(NA), x.data(), 1);
    benchmark::DoNotOptimize(s);
  });
  set_rate_counters(state, flopsA, bytesA);
  report_tuned(state, "kernel/5A", relative_difference(s, norm2(x)));
}

void kernel_5B(benchmark::State& state, const CacheSizes& caches) {
  const DotData data = dot_data(NA);
  double sA = 0.0;
  run_iterations(state, [&] {
    sA = scalar_kahan(data.x, data.y);
    benchmark::DoNotOptimize(sA);
  });
  set_rate_counters(state, flopsA, bytesA);  // bench's counts, though it does 5 operations
  // Kahan's compensated sum does four additions or subtractions per element, each needing the
  // result of an earlier one, so its chain is four times as long as that of the plain dot product.
  report_ceilings(state, times(add_latency_s(), 4.0 * NA), "latency", bytesA, caches);
}

}  // namespace

DotData dot_data(std::uint32_t n) {
  DotData data{std::vector<double>(n, 0.0), std::vector<double>(n, 0.0)};
  fill_pattern_and_reciprocals(data.x, data.y);
  return data;
}

MatrixVectorData matrix_vector_data(std::uint32_t n) {
  // Widening before multiplying matters: for n = 70,000 the product is 4,900,000,000, more than 32
  // bits hold.
  MatrixVectorData data{std::vector<double>(static_cast<std::size_t>(n) * n, 0.0), std::vector<double>(n, 0.0)};
  fill_matrix(data.A, n, n);
  // n must not be 0. A matrix with more than 17 rows uses row 17, a smaller one wraps around: n =
  // 10 uses row 7. Multiplying that row by x adds n products of a value and its reciprocal, so
  // that result element comes out near n.
  const std::uint32_t row = 17 % n;  // bench's guard row, where the matrix has one
  for (std::uint32_t j = 0; j < n; ++j) data.x[j] = 1.0 / data.A[row * n + j];
  return data;
}

std::optional<double> times(std::optional<double> seconds, double count) {
  // An unmeasured ceiling stays empty through the arithmetic, so callers can pass the result on
  // without checking it.
  if (!seconds) return std::nullopt;
  return *seconds * count;
}

// Each plain kernel is registered before its counterparts, because their "speedup" looks up its
// time when they run; in another order the counter would be missing. The cache sizes are copied
// into each benchmark, but the path is held by address, so it must outlive the benchmark run.
void register_kernels(const CacheSizes& caches, const SchedulePath& path) {
  register_lab_benchmark("kernel/A", kernel_A, caches);
  register_lab_benchmark("openblas/ddot", openblas_ddot);
  register_lab_benchmark("kernel/B", kernel_B, caches);
  register_lab_benchmark("openblas/dgemv", openblas_dgemv);
  register_lab_benchmark("schedule/B", schedule_B_benchmark, caches, &path);
  register_lab_benchmark("kernel/C", kernel_C, caches);
  register_lab_benchmark("openblas/dgemm", openblas_dgemm);
  register_lab_benchmark("schedule/C", schedule_C_benchmark, &path);
  register_lab_benchmark("kernel/D", kernel_D, caches);
  register_lab_benchmark("schedule/D", schedule_D_benchmark, &path);
  register_lab_benchmark("kernel/5A", kernel_5A, caches);
  register_lab_benchmark("openblas/dnrm2", openblas_dnrm2);
  register_lab_benchmark("kernel/5B", kernel_5B, caches);
}

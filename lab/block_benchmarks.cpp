#include "block_benchmarks.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <cblas.h>

#include "benchmark.h"
#include "block_sizes.h"
#include "counters.h"
#include "data_sets.h"
#include "disturbance.h"
#include "mylib.h"
#include "schedules.h"
#include "schedules/schedule_path.h"

namespace {

using Vector = std::vector<double>;

// The result of every iteration is used, and a vector's elements are written.
void keep_result(double& result) { benchmark::DoNotOptimize(result); }
void keep_result(Vector& result) {
  benchmark::DoNotOptimize(result.data());
  benchmark::ClobberMemory();
}

double max_abs(const Vector& v) {
  double largest = 0.0;
  for (double e : v) largest = std::max(largest, std::abs(e));
  return largest;
}

// The largest difference of two results over the largest element of the plain one.
double relative_difference(const Vector& openblas, const Vector& plain) {
  double largest = 0.0;
  for (std::size_t i = 0; i < plain.size(); ++i) largest = std::max(largest, std::abs(openblas[i] - plain[i]));
  return largest / max_abs(plain);
}

double relative_difference(double openblas, double plain) { return std::abs(openblas - plain) / std::abs(plain); }

// 1 when a schedule's result is the plain kernel's bit for bit (a NaN
// matching any NaN), 0 otherwise.
double same_bits(const Vector& scheduled, const Vector& plain) {
  bool same = scheduled.size() == plain.size();
  for (std::size_t i = 0; same && i < plain.size(); ++i) {
    same = std::memcmp(&scheduled[i], &plain[i], sizeof(double)) == 0 ||
           (std::isnan(scheduled[i]) && std::isnan(plain[i]));
  }
  return same ? 1.0 : 0.0;
}

// One of bench's blocks: its data, built before the timed loop, its kernel
// and its nominal counts.
template <class Data, class Result>
struct Block {
  const char* name;  // "B": its benchmarks are kernel/B, schedule/B
  Data (*data)();
  Result (*plain)(const Data&);
  double flops, bytes;
};

// The one shape of every benchmark here: the block's data built, `call` on it
// timed with its result kept, bench's rate counters, and then
// compare(state, data, result).
template <class Data, class Result, class Call, class Compare>
void add_benchmark(const std::string& name, const Block<Data, Result>& block, Call call, Compare compare) {
  register_lab_benchmark(name, [=](benchmark::State& state) {
    const Data data = block.data();
    Result result{};
    run_iterations(state, [&] {
      result = call(data);
      keep_result(result);
    });
    set_rate_counters(state, block.flops, block.bytes);
    compare(state, data, result);
  });
}

// The plain kernel against the ceilings of its fixed order and of reading
// its bytes (bytes_read: what it really reads, where that is not bench's count).
template <class Data, class Result>
void add_plain(const Block<Data, Result>& block, const Ceilings& ceilings, ComputeBound compute, double bytes_read) {
  add_benchmark(std::string("kernel/") + block.name, block, block.plain,
                [=](benchmark::State& state, const Data&, const Result&) {
                  ceilings.report_ceilings(state, compute, bytes_read);
                });
}

// "speedup": the plain kernel's time over this one's.
void report_speedup(benchmark::State& state, const MeasuredTimes& measured, const std::string& plain_name) {
  if (const auto plain_s = measured.median_s(plain_name)) state.counters["speedup"] = per_measured_time(*plain_s);
}

// The OpenBLAS counterpart: "speedup" and "rel_diff" against the plain kernel.
template <class Data, class Result, class Call>
void add_openblas(const char* name, const Block<Data, Result>& block, const MeasuredTimes& measured, Call call) {
  const std::string plain_name = std::string("kernel/") + block.name;
  add_benchmark(std::string("openblas/") + name, block, call,
                [=, &measured](benchmark::State& state, const Data& data, const Result& result) {
                  report_speedup(state, measured, plain_name);
                  state.counters["rel_diff"] = relative_difference(result, block.plain(data));
                });
}

// A bit-identical schedule: "speedup", "same_bits" and its own bound, which
// bound(ceilings) gives with the name of its ceiling.
struct Bound {
  std::optional<double> seconds;
  std::string ceiling;
};

template <class Data, class Call, class BoundOf>
void add_schedule(const Block<Data, Vector>& block, const Ceilings& ceilings, const MeasuredTimes& measured,
                  Call call, BoundOf bound) {
  const std::string plain_name = std::string("kernel/") + block.name;
  add_benchmark(std::string("schedule/") + block.name, block, call,
                [=, &measured](benchmark::State& state, const Data& data, const Vector& result) {
                  report_speedup(state, measured, plain_name);
                  state.counters["same_bits"] = same_bits(result, block.plain(data));
                  const Bound own = bound(ceilings);
                  ceilings.report_bound(state, own.seconds, own.ceiling);
                });
}

// The blocks, their data and kernels as bench has them.
DotData data_A() { return dot_data(NA); }
Vector data_5A() { return pattern_vector(NA); }
MatrixVectorData data_B() { return matrix_vector_data(MB, NB); }
MatrixMatrixData data_C() { return matrix_matrix_data(MC, LC, NC); }
HornerData data_D() { return horner_data(p, ND); }

double plain_A(const DotData& d) { return benchmark_A(d.x, d.y); }
double plain_5A(const Vector& x) { return norm2(x); }
double plain_5B(const DotData& d) { return scalar_kahan(d.x, d.y); }
Vector plain_B(const MatrixVectorData& d) { return benchmark_B(d.A, d.x); }
Vector plain_C(const MatrixMatrixData& d) { return benchmark_C(d.A, d.B, MC); }
Vector plain_D(const HornerData& d) { return benchmark_D(d.coeff, d.x); }

}  // namespace

void register_block_benchmarks(const Ceilings& ceilings, const MeasuredTimes& measured, const SchedulePath& path) {
  const SchedulePath* on = &path;
  const auto lanes = static_cast<double>(path.lanes);

  const Block<DotData, double> A{"A", data_A, plain_A, flopsA, bytesA};
  add_plain(A, ceilings, {ComputeBound::latency, 1.0 * NA}, bytesA);
  add_openblas("ddot", A, measured, [](const DotData& d) { return scalar_cblas(d.x, d.y); });

  // Bound by reading its matrix at the bandwidth of the level that holds it, at its size.
  const Block<MatrixVectorData, Vector> B{"B", data_B, plain_B, flopsB, bytesB};
  add_plain(B, ceilings, {ComputeBound::latency, 1.0 * MB * NB}, bytesB);
  add_openblas("dgemv", B, measured, [](const MatrixVectorData& d) {
    Vector b(MB);
    cblas_dgemv(CblasRowMajor, CblasNoTrans, MB, NB, 1.0, d.A.data(), NB, d.x.data(), 1, 0.0, b.data(), 1);
    return b;
  });
  add_schedule(B, ceilings, measured, [on](const MatrixVectorData& d) { return schedule_B(d.A, d.x, *on); },
               [](const Ceilings& c) { return Bound{c.read_time_s(bytesB), c.read_ceiling_name(bytesB)}; });

  // Bound by issuing its multiply-then-add pairs, lanes at a time.
  const Block<MatrixMatrixData, Vector> C{"C", data_C, plain_C, flopsC, bytesC};
  add_plain(C, ceilings, {ComputeBound::latency, 1.0 * MC * LC * NC}, bytesC);
  add_openblas("dgemm", C, measured, [](const MatrixMatrixData& d) {
    Vector c(MC * NC);
    cblas_dgemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, MC, NC, LC, 1.0, d.A.data(), LC, d.B.data(), NC, 0.0,
                c.data(), NC);
    return c;
  });
  add_schedule(C, ceilings, measured, [on](const MatrixMatrixData& d) { return schedule_C(d.A, d.B, MC, *on); },
               [lanes](const Ceilings& c) {
                 return Bound{times(c.vector_mul_add_throughput_s(), 1.0 * MC * LC * NC / lanes),
                              "ceiling/vector/mul_add_throughput"};
               });

  // Horner's scheme chains 13 multiply-then-add pairs per point, but the
  // points are independent: out-of-order execution overlaps the chains of
  // several points, so the fixed order binds each point, not the loop. Its
  // ceiling is the rate at which the core issues independent pairs. The
  // schedule is bound by the larger of issuing its pairs, lanes at a time,
  // and copying its points into a fresh result.
  const Block<HornerData, Vector> D{"D", data_D, plain_D, flopsD, bytesD};
  add_plain(D, ceilings, {ComputeBound::throughput, 1.0 * ND * (p - 1)}, bytesD);
  add_schedule(D, ceilings, measured, [on](const HornerData& d) { return schedule_D(d.coeff, d.x, *on); },
               [lanes](const Ceilings& c) {
                 const auto compute_s = times(c.vector_mul_add_throughput_s(), 1.0 * ND * (p - 1) / lanes);
                 const auto copy_s = c.copy_s();
                 if (compute_s && copy_s && *copy_s > *compute_s) return Bound{copy_s, "ceiling/copy"};
                 return Bound{compute_s, "ceiling/vector/mul_add_throughput"};
               });

  // bench's counts for 5A and 5B, though 5A reads one vector and 5B does 5 operations.
  const Block<Vector, double> norm{"5A", data_5A, plain_5A, flopsA, bytesA};
  add_plain(norm, ceilings, {ComputeBound::latency, 1.0 * NA}, 8.0 * NA);
  add_openblas("dnrm2", norm, measured, [](const Vector& x) { return cblas_dnrm2(static_cast<blasint>(NA), x.data(), 1); });

  const Block<DotData, double> kahan{"5B", data_A, plain_5B, flopsA, bytesA};
  add_plain(kahan, ceilings, {ComputeBound::latency, 4.0 * NA}, bytesA);
}

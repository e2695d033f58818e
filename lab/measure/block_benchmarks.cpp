#include "measure/block_benchmarks.h"

#include <cblas.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "kernels/benchmark.h"
#include "driver/block_sizes.h"
#include "driver/data_sets.h"
#include "model/blocks.h"
#include "model/results_names.h"
#include "mylib/mylib.h"
#include "rate_counters.h"
#include "registration.h"
#include "plainbits/plainbits.hpp"
#include "timed_loop.h"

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

// The code of one of bench's blocks, beside its facts: its data, built
// before the timed loop, the text of that builder's call, and its plain kernel.
template <class Data, class Result>
struct BlockCode {
  Data (*data)();
  const char* data_set;
  Result (*plain)(const Data&);
};

// A block's data builder and its call as text, made from the one call, so
// that the row of the table can be held to the data the benchmark builds.
#define BLOCK_DATA(call) [] { return call; }, #call

// The one shape of every benchmark here: the block's data built, `call` on it
// timed with its result kept, bench's rate counters, and then
// check(state, data, result), which checks the result against the plain kernel's.
template <class Data, class Result, class Call, class Check>
void add_benchmark(const std::string& name, const BlockFacts& facts, const BlockCode<Data, Result>& code, Call call,
                   Check check) {
  register_lab_benchmark(name, [=](benchmark::State& state) {
    const Data data = code.data();
    Result result{};
    run_iterations(state, [&] {
      result = call(data);
      keep_result(result);
    });
    set_rate_counters(state, facts.flops, facts.bytes);
    check(state, data, result);
  });
}

// Where a block has no OpenBLAS counterpart or no schedule.
struct None {};

// A block's benchmarks: its plain kernel; its OpenBLAS counterpart, with
// "rel_diff" against the plain kernel's result; its bit-identical schedule,
// with "same_bits". The table says which it has.
template <class Data, class Result, class OpenBLAS = None, class Schedule = None>
void add_block(const char* name, const BlockCode<Data, Result>& code, OpenBLAS openblas = {}, Schedule schedule = {}) {
  const BlockFacts* facts = find_block(name);
  constexpr bool with_openblas = !std::is_same_v<OpenBLAS, None>;
  constexpr bool with_schedule = !std::is_same_v<Schedule, None>;
  if (facts == nullptr || facts->openblas.empty() == with_openblas || facts->scheduled != with_schedule ||
      facts->data_set != code.data_set) {
    throw std::logic_error(std::string("block ") + name + ": its code and its row of the table disagree");
  }
  add_benchmark(facts->kernel_benchmark(), *facts, code, code.plain,
                [](benchmark::State&, const Data&, const Result&) {});
  if constexpr (with_openblas) {
    add_benchmark(facts->openblas_benchmark(), *facts, code, openblas,
                  [code](benchmark::State& state, const Data& data, const Result& result) {
                    state.counters[key::rel_diff] = relative_difference(result, code.plain(data));
                  });
  }
  if constexpr (with_schedule) {
    add_benchmark(facts->schedule_benchmark(), *facts, code, schedule,
                  [code](benchmark::State& state, const Data& data, const Result& result) {
                    state.counters[key::same_bits] = same_bits(result, code.plain(data));
                  });
  }
}

// The blocks' kernels as bench has them.
double plain_A(const DotData& d) { return benchmark_A(d.x, d.y); }
double plain_5A(const Vector& x) { return norm2(x); }
double plain_5B(const DotData& d) { return scalar_kahan(d.x, d.y); }
Vector plain_B(const MatrixVectorData& d) { return benchmark_B(d.A, d.x); }
Vector plain_C(const MatrixMatrixData& d) { return benchmark_C(d.A, d.B, MC); }
Vector plain_D(const HornerData& d) { return benchmark_D(d.coeff, d.x); }

}  // namespace

void register_block_benchmarks() {
  add_block("A", BlockCode<DotData, double>{BLOCK_DATA(dot_data(NA)), plain_A},
            [](const DotData& d) { return scalar_cblas(d.x, d.y); });
  add_block(
      "B", BlockCode<MatrixVectorData, Vector>{BLOCK_DATA(matrix_vector_data(MB, NB)), plain_B},
      [](const MatrixVectorData& d) {
        Vector b(MB);
        cblas_dgemv(CblasRowMajor, CblasNoTrans, MB, NB, 1.0, d.A.data(), NB, d.x.data(), 1, 0.0, b.data(), 1);
        return b;
      },
      [](const MatrixVectorData& d) { return plainbits::gemv(d.A, d.x); });
  add_block(
      "C", BlockCode<MatrixMatrixData, Vector>{BLOCK_DATA(matrix_matrix_data(MC, LC, NC)), plain_C},
      [](const MatrixMatrixData& d) {
        Vector c(MC * NC);
        cblas_dgemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, MC, NC, LC, 1.0, d.A.data(), LC, d.B.data(), NC, 0.0,
                    c.data(), NC);
        return c;
      },
      [](const MatrixMatrixData& d) { return plainbits::gemm(d.A, d.B, MC); });
  add_block("D", BlockCode<HornerData, Vector>{BLOCK_DATA(horner_data(p, ND)), plain_D}, None{},
            [](const HornerData& d) { return plainbits::horner(d.coeff, d.x); });
  add_block("5A", BlockCode<Vector, double>{BLOCK_DATA(pattern_vector(NA)), plain_5A},
            [](const Vector& x) { return cblas_dnrm2(static_cast<blasint>(NA), x.data(), 1); });
  add_block("5B", BlockCode<DotData, double>{BLOCK_DATA(dot_data(NA)), plain_5B});
}

// plainbits against OpenBLAS on one core, alternated round by round in one
// sitting, each figure also a fraction of this core's unfused vector ceiling
// (or, for gemv and Horner, of the read or copy bound measured beside it).
//
//   plainbits-speed gemm ROUNDS SHAPE...      SHAPE: N, or MxNxK, optionally with a form: N:cn (column-major,
//                                             A no transpose, B transposed): forms rn rt tn tt (row-major), cn ct tc tt
//   plainbits-speed gemv ROUNDS N             row-major and column-major, no transpose
//   plainbits-speed horner ROUNDS POINTS      14 coefficients, as bench's block D
//   plainbits-speed dot ROUNDS N
//   plainbits-speed shim ROUNDS SHIM N...     cblas_dgemm through plainbits' BLAS SHIM (libblas.so.3)
//                                             against plainbits_dgemm, N x N
//   plainbits-speed threads ROUNDS N T...     gemm N x N on T threads for each T, both libraries, every
//                                             count in each round (its order reversed every other round),
//                                             so that the speedups compare figures of one sitting: run it
//                                             on as many cores as the largest T, with OpenBLAS's threaded
//                                             build (LD_LIBRARY_PATH=.../openblas-pthread)
//
// Prints one line per case: best and median of each, their ratio, and the
// fraction. Pin it (taskset -c N); for OpenBLAS's own kernels, unset
// OPENBLAS_CORETYPE and OPENBLAS_L2_SIZE in that command.
#include <cblas.h>

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "driver/data_sets.h"
#include "plainbits/plainbits.h"
#include "probes/aligned_doubles.h"
#include "probes/probe_path.h"

extern "C" char* openblas_get_corename(void);

namespace {

using Clock = std::chrono::steady_clock;

template <class Call>
double seconds_of(Call call) {
  const auto start = Clock::now();
  call();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Spread {
  double best, median;
};
Spread spread(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return {times.front(), times[times.size() / 2]};
}

// Unfused vector pairs a second on plainbits' path: the fastest chain count
// of the lab's probe of the same path.
double pairs_ceiling() {
  const ProbePath* probes = probe_path_named(plainbits_path_name());
  if (probes == nullptr) return 0.0;
  double best = 0.0;
  for (std::size_t n = 0; n < ProbePath::chain_counts; ++n) {
    const std::uint64_t steps = 20000000 / probes->mul_add_chains[n];
    for (int r = 0; r < 5; ++r) {
      volatile double sink = 0.0;
      const double s = seconds_of([&] { sink = probes->mul_add[n](-1.0, 1.0, steps); });
      (void)sink;
      best = std::max(best, static_cast<double>(steps * probes->mul_add_chains[n] * probes->lanes) / s);
    }
  }
  return best;
}

// Bytes a second read from memory by the path's widest loads, over `bytes`.
double read_rate(std::size_t bytes) {
  const ProbePath* probes = probe_path_named(plainbits_path_name());
  const AlignedDoubles values = aligned_doubles(bytes / sizeof(double));
  for (std::size_t i = 0; i < values.count; ++i) values.data.get()[i] = 1.0;
  double best = 0.0;
  for (std::size_t n = 0; probes != nullptr && n < ProbePath::stream_counts; ++n) {
    for (int r = 0; r < 5; ++r) {
      volatile double sink = 0.0;
      const double s = seconds_of([&] { sink = probes->read_all[n](values.data.get(), values.count); });
      (void)sink;
      best = std::max(best, static_cast<double>(bytes) / s);
    }
  }
  return best;
}

// Rounds of a then b, alternated; prints both spreads, a's best over b's, and
// the fraction of `bound_s` (the time at the bound) that each best reaches.
template <class A, class B>
void compare(const std::string& name, int rounds, double bound_s, A a, B b, const char* a_name = "plainbits",
             const char* b_name = "OpenBLAS") {
  std::vector<double> ta, tb;
  a();
  b();
  for (int r = 0; r < rounds; ++r) {
    ta.push_back(seconds_of(a));
    tb.push_back(seconds_of(b));
  }
  const Spread sa = spread(ta), sb = spread(tb);
  std::printf("%-28s %s best %9.3f ms median %9.3f ms (%.2f)   %s best %9.3f ms median %9.3f ms (%.2f)"
              "   %s/%s %.3f\n",
              name.c_str(), a_name, sa.best * 1e3, sa.median * 1e3, bound_s / sa.best, b_name, sb.best * 1e3,
              sb.median * 1e3, bound_s / sb.best, a_name, b_name, sa.best / sb.best);
  std::fflush(stdout);
}

// gemm of n on each count of threads in `counts`, plainbits then OpenBLAS,
// every count in each round: the best and median of each, the speedup of
// each best over the best on the first count, per thread.
void threads(int rounds, std::size_t n, const std::vector<int>& counts) {
  const std::vector<double> A = pattern_vector(static_cast<std::uint32_t>(n * n)), B = A;
  std::vector<double> C(n * n);
  const auto in = static_cast<int>(n);
  const auto ours = [&] { plainbits_dgemm(101, 111, 111, in, in, in, 1.0, A.data(), in, B.data(), in, 0.0, C.data(), in); };
  const auto theirs = [&] { cblas_dgemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, in, in, in, 1.0, A.data(), in, B.data(), in, 0.0, C.data(), in); };
  std::vector<std::vector<double>> our_s(counts.size()), their_s(counts.size());
  for (int r = 0; r < rounds; ++r) {
    for (std::size_t c = 0; c < counts.size(); ++c) {
      const std::size_t i = r % 2 == 0 ? c : counts.size() - 1 - c;
      plainbits_set_threads(counts[i]);
      openblas_set_num_threads(counts[i]);
      our_s[i].push_back(seconds_of(ours));
      their_s[i].push_back(seconds_of(theirs));
      // OpenBLAS's threads spin and yield for a while after a call: let
      // them sleep before plainbits' next.
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
  }
  const double our_one = spread(our_s[0]).best, their_one = spread(their_s[0]).best;
  for (std::size_t i = 0; i < counts.size(); ++i) {
    const Spread a = spread(our_s[i]), b = spread(their_s[i]);
    std::printf("gemm %zu on %2d threads   plainbits best %9.3f ms median %9.3f ms (%.2f T)   OpenBLAS best %9.3f ms"
                " median %9.3f ms (%.2f T)   plainbits/OpenBLAS %.3f\n",
                n, counts[i], a.best * 1e3, a.median * 1e3, our_one / a.best / counts[i] * counts[0], b.best * 1e3,
                b.median * 1e3, their_one / b.best / counts[i] * counts[0], a.best / b.best);
  }
  std::fflush(stdout);
}

CBLAS_TRANSPOSE cblas_trans(char t) { return t == 't' ? CblasTrans : CblasNoTrans; }

void gemm(int rounds, const std::string& shape, double pairs_per_s) {
  std::size_t m = 0, n = 0, k = 0;
  std::string form = "rn";
  const std::size_t colon = shape.find(':');
  const std::string size = shape.substr(0, colon);
  if (colon != std::string::npos) form = shape.substr(colon + 1);
  if (std::sscanf(size.c_str(), "%zux%zux%zu", &m, &n, &k) != 3) m = n = k = std::strtoul(size.c_str(), nullptr, 10);
  // form: layout (r, c), then A's and B's transposes in two letters (nn, nt, tn, tt), or one for both
  const bool row = form[0] == 'r' || form[0] == 't';
  char ta = 'n', tb = 'n';
  if (form == "rt" || form == "ct") ta = tb = 't';
  if (form == "tn") ta = 't';
  if (form == "tt") ta = tb = 't';
  if (form == "cn" || form == "rn") ta = tb = 'n';
  if (form.size() == 3) ta = form[1], tb = form[2];
  const auto layout = row ? PLAINBITS_ROW_MAJOR : PLAINBITS_COL_MAJOR;
  const auto stored = [&](char t, std::size_t rows, std::size_t columns) {  // leading dimension
    const std::size_t r = t == 't' ? columns : rows, c = t == 't' ? rows : columns;
    return static_cast<int>(row ? c : r);
  };
  const int lda = stored(ta, m, k), ldb = stored(tb, k, n), ldc = row ? static_cast<int>(n) : static_cast<int>(m);
  const std::vector<double> A = pattern_vector(static_cast<std::uint32_t>(m * k)), B = pattern_vector(static_cast<std::uint32_t>(k * n));
  std::vector<double> C(m * n), D(m * n);
  const auto im = static_cast<int>(m), in = static_cast<int>(n), ik = static_cast<int>(k);
  compare("gemm " + shape, rounds, static_cast<double>(m) * static_cast<double>(n) * static_cast<double>(k) / pairs_per_s,
          [&] {
            plainbits_dgemm(layout, ta == 't' ? PLAINBITS_TRANS : PLAINBITS_NO_TRANS,
                            tb == 't' ? PLAINBITS_TRANS : PLAINBITS_NO_TRANS, im, in, ik, 1.0, A.data(), lda, B.data(),
                            ldb, 0.0, C.data(), ldc);
          },
          [&] {
            cblas_dgemm(row ? CblasRowMajor : CblasColMajor, cblas_trans(ta), cblas_trans(tb), im, in, ik, 1.0,
                        A.data(), lda, B.data(), ldb, 0.0, D.data(), ldc);
          });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: plainbits-speed gemm|gemv|horner|dot|shim|threads ROUNDS SIZE...\n");
    return 2;
  }
  const std::string what = argv[1];
  const int rounds = std::atoi(argv[2]);
  std::printf("plainbits path %s, OpenBLAS %s kernels\n", plainbits_path_name(), openblas_get_corename());
  if (what == "gemm") {
    const double pairs = pairs_ceiling();
    std::printf("unfused vector pairs: %.1f per ns (fractions in parentheses are of this)\n", pairs * 1e-9);
    for (int i = 3; i < argc; ++i) gemm(rounds, argv[i], pairs);
    return 0;
  }
  const std::size_t n = std::strtoul(argv[3], nullptr, 10);
  if (what == "gemv") {
    const MatrixVectorData d = matrix_vector_data(static_cast<std::uint32_t>(n), static_cast<std::uint32_t>(n));
    std::vector<double> y(n), z(n);
    const double bound_s = static_cast<double>(n * n * sizeof(double)) / read_rate(n * n * sizeof(double));
    std::printf("read bound of the matrix: %.3f ms (fractions in parentheses are of this)\n", bound_s * 1e3);
    const auto in = static_cast<int>(n);
    for (const bool row : {true, false}) {
      compare(row ? "gemv row-major" : "gemv column-major", rounds, bound_s,
              [&] { plainbits_dgemv(row ? 101 : 102, 111, in, in, 1.0, d.A.data(), in, d.x.data(), 1, 0.0, y.data(), 1); },
              [&] { cblas_dgemv(row ? CblasRowMajor : CblasColMajor, CblasNoTrans, in, in, 1.0, d.A.data(), in, d.x.data(), 1, 0.0, z.data(), 1); });
    }
    return 0;
  }
  if (what == "horner") {
    const HornerData d = horner_data(14, static_cast<std::uint32_t>(n));
    std::vector<double> y(n), copy(n);
    std::vector<double> times;
    for (int r = 0; r < 10; ++r) times.push_back(seconds_of([&] { std::memcpy(copy.data(), d.x.data(), n * sizeof(double)); }));
    const double bound_s = spread(times).best;
    std::printf("copy bound (memcpy of the points): %.3f ms (fractions in parentheses are of this)\n", bound_s * 1e3);
    // OpenBLAS has no Horner: the plain loop stands beside it.
    compare("horner (right: plain loop)", rounds, bound_s,
            [&] { plainbits_dhorner(14, d.coeff.data(), static_cast<std::int64_t>(n), d.x.data(), 1, y.data(), 1); },
            [&] {
              for (std::size_t i = 0; i < n; ++i) {
                double v = d.coeff[13];
                for (int j = 12; j >= 0; --j) v = v * d.x[i] + d.coeff[static_cast<std::size_t>(j)];
                copy[i] = v;
              }
            });
    return 0;
  }
  if (what == "shim") {
    using Gemm = void (*)(int, int, int, int, int, int, double, const double*, int, const double*, int, double,
                          double*, int);
    void* shim = dlopen(argv[3], RTLD_NOW | RTLD_LOCAL);
    const auto through_shim = shim == nullptr ? nullptr : reinterpret_cast<Gemm>(dlsym(shim, "cblas_dgemm"));
    if (through_shim == nullptr) {
      std::fprintf(stderr, "plainbits-speed: no cblas_dgemm in %s\n", argv[3]);
      return 1;
    }
    for (int i = 4; i < argc; ++i) {
      const auto size = static_cast<std::uint32_t>(std::strtoul(argv[i], nullptr, 10));
      const int in = static_cast<int>(size);
      const std::vector<double> A = pattern_vector(size * size), B = pattern_vector(size * size);
      std::vector<double> C(A.size()), D(A.size());
      compare("gemm " + std::string(argv[i]), rounds, 0.0,
              [&] { through_shim(101, 111, 111, in, in, in, 1.0, A.data(), in, B.data(), in, 0.0, C.data(), in); },
              [&] { plainbits_dgemm(101, 111, 111, in, in, in, 1.0, A.data(), in, B.data(), in, 0.0, D.data(), in); },
              "shim", "plainbits");
    }
    return 0;
  }
  if (what == "threads" && argc >= 5) {
    std::vector<int> counts;
    for (int i = 4; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
    threads(rounds, std::strtoul(argv[3], nullptr, 10), counts);
    return 0;
  }
  if (what == "dot") {
    const DotData d = dot_data(static_cast<std::uint32_t>(n));
    double r = 0.0, s = 0.0;
    compare("dot", rounds, 0.0, [&] { plainbits_ddot(static_cast<std::int64_t>(n), d.x.data(), 1, d.y.data(), 1, &r); },
            [&] { s = cblas_ddot(static_cast<int>(n), d.x.data(), 1, d.y.data(), 1); });
    return 0;
  }
  return 2;
}

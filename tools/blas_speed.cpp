// Two or more BLAS shared objects in one process, each routine called by its
// Fortran name (column-major, arguments by reference, 32-bit integers) in
// every library on the same operands, the libraries' order rotated round by
// round, so that a host whose speed drifts slows them all alike.
//
//   blas-speed ROUNDS LIB... -- CASE...
//
//   LIB    a shared object (plainbits' libblas.so.3, OpenBLAS's, BLIS's libblis.so.4, the reference's), or
//          LABEL=PATH to name its column; each is opened RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND
//   CASE   ROUTINE[:FORM]:SIZE[:alpha=A][:beta=B], A and B real or RE,IM (default 1 and 1)
//            gemm:NN:2000 (transa transb; SIZE N or MxNxK)      trsm, trmm:LUNN:2000 (side uplo transa diag; N or MxN)
//            symm, hemm:LU:2000 (side uplo; N or MxN)            syrk, herk, syr2k, her2k:UN:2000 (uplo trans; N or NxK)
//            gemv:N:1700 (trans; N or MxN)   ger, geru, gerc:1700 (N or MxN)   symv, hemv, syr, her, syr2, her2:U:1700
//            symv, hemv:UR:1700 (uplo, then R: row-major, by the CBLAS name)
//            trsv, trmv:LNN:1700 (uplo trans diag)
//            axpy scal copy swap rot dot nrm2 asum iamax:1000000 (scal's alpha defaults to 0.5, rot's c, s to 0.6, 0.8)
//          each with its type's letter (s d c z) in front, as the library names it; and the sets
//            all-level3-d:SIZE   every side, uplo and trans of dtrsm, dtrmm (diag N), dsymm, dsyrk, dsyr2k
//            all-level2-d:SIZE   dgemv N T, dger, dsymv, dsyr, dsyr2 U L, dtrsv and dtrmv (every uplo, trans; diag N)
//            all-level1-d:SIZE   daxpy dscal dcopy dswap drot ddot dnrm2 dasum idamax
//
// Each case is first called once in each library from the same operands and
// its outputs compared, bit for bit, with the first library's ("same bits",
// with the largest difference over the largest magnitude where they differ).
// Then each round times single calls, each from fresh outputs copied outside
// the timed region, repeated for 20 ms in each library; prints one line a case:
// each library's best and median per call, and its best over the first's.
// A library without the routine says so in its column, and where the first
// lacks it the next that has it is the base. Pin it (taskset -c N).
#include <dlfcn.h>
#include <sched.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Bytes = std::vector<unsigned char>;
using Length = std::size_t;  // the hidden length of each character argument, as gfortran passes it

constexpr double repeat_for_s = 0.02;

[[noreturn]] void usage(const std::string& why) {
  if (!why.empty()) std::fprintf(stderr, "blas-speed: %s\n", why.c_str());
  std::fprintf(stderr, "usage: blas-speed ROUNDS LIB... -- CASE...   (CASE e.g. dgemm:NN:2000, dtrsm:LUNN:2000, "
                       "daxpy:1000000, all-level3-d:1000)\n");
  std::exit(2);
}

std::vector<std::string> split(const std::string& text, char at) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (;;) {
    const std::size_t to = text.find(at, from);
    parts.push_back(text.substr(from, to - from));
    if (to == std::string::npos) return parts;
    from = to + 1;
  }
}

// ---- scalars -------------------------------------------------------------

template <class T> struct Real { using type = T; };
template <class R> struct Real<std::complex<R>> { using type = R; };
template <class T> using RealOf = typename Real<T>::type;
template <class T> constexpr bool is_complex = !std::is_same_v<T, RealOf<T>>;
template <class T> constexpr char letter = std::is_same_v<T, float> ? 's' : std::is_same_v<T, double> ? 'd'
                                           : std::is_same_v<T, std::complex<float>> ? 'c' : 'z';

template <class T> T make(double re, double im) {
  if constexpr (is_complex<T>) return T(static_cast<RealOf<T>>(re), static_cast<RealOf<T>>(im));
  else return static_cast<T>(re);
}

double magnitude(float v) { return std::fabs(v); }
double magnitude(double v) { return std::fabs(v); }
template <class R> double magnitude(std::complex<R> v) { return std::abs(std::complex<double>(v)); }

std::mt19937_64& generator() {
  static std::mt19937_64 g(20270104);
  return g;
}

double uniform() { return std::uniform_real_distribution<double>(-1.0, 1.0)(generator()); }

template <class T> std::vector<T> random_values(std::size_t count, double scale = 1.0) {
  std::vector<T> v(count);
  for (T& e : v) e = make<T>(scale * uniform(), is_complex<T> ? scale * uniform() : 0.0);
  return v;
}

// n x n, every entry off the diagonal within 1/n and the diagonal in [1, 2]:
// a triangle of it, unit or not, solves without growth.
template <class T> std::vector<T> triangular(int n) {
  std::vector<T> a = random_values<T>(static_cast<std::size_t>(n) * n, 1.0 / n);
  for (int i = 0; i < n; ++i) a[static_cast<std::size_t>(i) * n + i] = make<T>(1.5 + 0.5 * uniform(), is_complex<T> ? 0.1 * uniform() : 0.0);
  return a;
}

// ---- a case --------------------------------------------------------------

// The routine's symbol, and its call on fixed operands: `reset` copies the
// fresh outputs into the buffer the call writes, `timed` makes the call
// through the routine's address and returns its seconds, `result` is the
// outputs after it, `difference` the largest difference of two results over
// the largest magnitude of the second.
struct Case {
  std::string title, symbol;
  std::function<void()> prepare, release;
  std::function<void()> reset;
  std::function<double(void*)> timed;
  std::function<Bytes()> result;
  std::function<double(const Bytes&, const Bytes&)> difference;
};

template <class Call> double seconds_of(Call call) {
  const auto start = Clock::now();
  call();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Operands of one case: inputs, and the outputs' fresh copy and working copy.
// They are made by `fill` when the case runs and freed after it.
template <class T> struct Operands {
  std::vector<T> a, b, x, y;
  std::vector<T> fresh, out;
  std::function<void(Operands&)> fill;
};

template <class T> double largest_difference(const Bytes& got, const Bytes& first) {
  const std::size_t count = std::min(got.size(), first.size()) / sizeof(T);
  double worst = 0.0, largest = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    T g, f;
    std::memcpy(&g, got.data() + i * sizeof(T), sizeof(T));
    std::memcpy(&f, first.data() + i * sizeof(T), sizeof(T));
    const double d = magnitude(g - f);
    if (std::isnan(d)) return NAN;
    worst = std::max(worst, d);
    largest = std::max(largest, magnitude(f));
  }
  return largest > 0.0 ? worst / largest : worst;
}

// A case whose outputs are `o->out` (fresh from `o->fresh`), its call `call`
// taking the routine's address as the type F.
template <class T, class F, class Call>
Case make_case(const std::string& title, const std::string& symbol, std::shared_ptr<Operands<T>> o, Call call) {
  Case c;
  c.title = title;
  c.symbol = symbol;
  c.reset = [o] { std::copy(o->fresh.begin(), o->fresh.end(), o->out.begin()); };
  c.timed = [o, call](void* routine) {
    const F f = reinterpret_cast<F>(routine);
    return seconds_of([&] { call(f, *o); });
  };
  c.result = [o] {
    Bytes bytes(o->out.size() * sizeof(T));
    std::memcpy(bytes.data(), o->out.data(), bytes.size());
    return bytes;
  };
  c.difference = largest_difference<T>;
  c.prepare = [o] { o->fill(*o); };
  c.release = [o] {
    auto fill = std::move(o->fill);
    *o = Operands<T>();
    o->fill = std::move(fill);
  };
  return c;
}

struct Shape {
  std::string routine, form;
  std::vector<int> size;
  double alpha_re = 1.0, alpha_im = 0.0, beta_re = 1.0, beta_im = 0.0;
  bool alpha_given = false;
  std::string title;
};

int dim(const Shape& s, std::size_t i) { return s.size[std::min(i, s.size.size() - 1)]; }

bool form_is(const std::string& form, const std::vector<std::string>& letters) {
  if (form.size() != letters.size()) return false;
  for (std::size_t i = 0; i < form.size(); ++i)
    if (letters[i].find(form[i]) == std::string::npos) return false;
  return true;
}

// ---- level 3 -------------------------------------------------------------

template <class T> Case gemm(const Shape& s) {
  using F = void (*)(const char*, const char*, const int*, const int*, const int*, const T*, const T*, const int*,
                     const T*, const int*, const T*, T*, const int*, Length, Length);
  if (!form_is(s.form, {"NTC", "NTC"}) || s.size.size() == 2) usage("gemm's form is transa transb (N T C), its size N or MxNxK: " + s.title);
  const int m = dim(s, 0), n = dim(s, 1), k = dim(s, 2);
  const char ta = s.form[0], tb = s.form[1];
  const int lda = ta == 'N' ? m : k, ldb = tb == 'N' ? k : n;
  auto o = std::make_shared<Operands<T>>();
  o->fill = [=](Operands<T>& p) {
    p.a = random_values<T>(static_cast<std::size_t>(m) * k);
    p.b = random_values<T>(static_cast<std::size_t>(k) * n);
    p.fresh = p.out = random_values<T>(static_cast<std::size_t>(m) * n);
  };
  const T alpha = make<T>(s.alpha_re, s.alpha_im), beta = make<T>(s.beta_re, s.beta_im);
  return make_case<T, F>(s.title, std::string(1, letter<T>) + "gemm_", o, [=](F f, Operands<T>& p) {
    f(&ta, &tb, &m, &n, &k, &alpha, p.a.data(), &lda, p.b.data(), &ldb, &beta, p.out.data(), &m, 1, 1);
  });
}

// trsm and trmm: B (m x n) from A (m x m on the left, n x n on the right).
template <class T> Case triangular_product(const Shape& s, const char* name) {
  using F = void (*)(const char*, const char*, const char*, const char*, const int*, const int*, const T*, const T*,
                     const int*, T*, const int*, Length, Length, Length, Length);
  if (!form_is(s.form, {"LR", "UL", "NTC", "NU"}) || s.size.size() > 2) usage(std::string(name) + "'s form is side uplo transa diag, its size N or MxN: " + s.title);
  const int m = dim(s, 0), n = dim(s, 1);
  const char side = s.form[0], uplo = s.form[1], trans = s.form[2], diag = s.form[3];
  const int na = side == 'L' ? m : n;
  auto o = std::make_shared<Operands<T>>();
  o->fill = [=](Operands<T>& p) {
    p.a = triangular<T>(na);
    p.fresh = p.out = random_values<T>(static_cast<std::size_t>(m) * n);
  };
  const T alpha = make<T>(s.alpha_re, s.alpha_im);
  return make_case<T, F>(s.title, std::string(1, letter<T>) + name + "_", o, [=](F f, Operands<T>& p) {
    f(&side, &uplo, &trans, &diag, &m, &n, &alpha, p.a.data(), &na, p.out.data(), &m, 1, 1, 1, 1);
  });
}

// symm and hemm: C (m x n) from A (m x m or n x n) and B.
template <class T> Case symmetric_product(const Shape& s, const char* name) {
  using F = void (*)(const char*, const char*, const int*, const int*, const T*, const T*, const int*, const T*,
                     const int*, const T*, T*, const int*, Length, Length);
  if (!form_is(s.form, {"LR", "UL"}) || s.size.size() > 2) usage(std::string(name) + "'s form is side uplo, its size N or MxN: " + s.title);
  const int m = dim(s, 0), n = dim(s, 1);
  const char side = s.form[0], uplo = s.form[1];
  const int na = side == 'L' ? m : n;
  auto o = std::make_shared<Operands<T>>();
  o->fill = [=](Operands<T>& p) {
    p.a = random_values<T>(static_cast<std::size_t>(na) * na);
    p.b = random_values<T>(static_cast<std::size_t>(m) * n);
    p.fresh = p.out = random_values<T>(static_cast<std::size_t>(m) * n);
  };
  const T alpha = make<T>(s.alpha_re, s.alpha_im), beta = make<T>(s.beta_re, s.beta_im);
  return make_case<T, F>(s.title, std::string(1, letter<T>) + name + "_", o, [=](F f, Operands<T>& p) {
    f(&side, &uplo, &m, &n, &alpha, p.a.data(), &na, p.b.data(), &m, &beta, p.out.data(), &m, 1, 1);
  });
}

// syrk and herk (A n x k, or k x n transposed), syr2k and her2k (A and B so):
// herk's alpha and beta and her2k's beta are real.
template <class T, class Alpha, class Beta> Case rank_update(const Shape& s, const char* name, bool two) {
  // A complex syrk transposes (T), a herk conjugates (C); a real one takes either.
  const char* transposes = !is_complex<T> ? "NTC" : std::is_same_v<Alpha, T> && std::is_same_v<Beta, T> ? "NT" : "NC";
  if (!form_is(s.form, {"UL", transposes}) || s.size.size() > 2)
    usage(std::string(name) + "'s form is uplo trans (" + transposes + "), its size N or NxK: " + s.title);
  const int n = dim(s, 0), k = dim(s, 1);
  const char uplo = s.form[0], trans = s.form[1];
  const int lda = trans == 'N' ? n : k;
  auto o = std::make_shared<Operands<T>>();
  o->fill = [=](Operands<T>& p) {
    p.a = random_values<T>(static_cast<std::size_t>(n) * k);
    p.b = random_values<T>(static_cast<std::size_t>(n) * k);
    p.fresh = p.out = random_values<T>(static_cast<std::size_t>(n) * n);
  };
  const Alpha alpha = make<Alpha>(s.alpha_re, s.alpha_im);
  const Beta beta = make<Beta>(s.beta_re, s.beta_im);
  const std::string symbol = std::string(1, letter<T>) + name + "_";
  if (two) {
    using F = void (*)(const char*, const char*, const int*, const int*, const Alpha*, const T*, const int*, const T*,
                       const int*, const Beta*, T*, const int*, Length, Length);
    return make_case<T, F>(s.title, symbol, o, [=](F f, Operands<T>& p) {
      f(&uplo, &trans, &n, &k, &alpha, p.a.data(), &lda, p.b.data(), &lda, &beta, p.out.data(), &n, 1, 1);
    });
  }
  using F = void (*)(const char*, const char*, const int*, const int*, const Alpha*, const T*, const int*, const Beta*,
                     T*, const int*, Length, Length);
  return make_case<T, F>(s.title, symbol, o, [=](F f, Operands<T>& p) {
    f(&uplo, &trans, &n, &k, &alpha, p.a.data(), &lda, &beta, p.out.data(), &n, 1, 1);
  });
}

// ---- level 2 -------------------------------------------------------------

template <class T> Case gemv(const Shape& s) {
  using F = void (*)(const char*, const int*, const int*, const T*, const T*, const int*, const T*, const int*,
                     const T*, T*, const int*, Length);
  if (!form_is(s.form, {"NTC"}) || s.size.size() > 2) usage("gemv's form is trans, its size N or MxN: " + s.title);
  const int m = dim(s, 0), n = dim(s, 1), one = 1;
  const char trans = s.form[0];
  auto o = std::make_shared<Operands<T>>();
  o->fill = [=](Operands<T>& p) {
    p.a = random_values<T>(static_cast<std::size_t>(m) * n);
    p.x = random_values<T>(static_cast<std::size_t>(trans == 'N' ? n : m));
    p.fresh = p.out = random_values<T>(static_cast<std::size_t>(trans == 'N' ? m : n));
  };
  const T alpha = make<T>(s.alpha_re, s.alpha_im), beta = make<T>(s.beta_re, s.beta_im);
  return make_case<T, F>(s.title, std::string(1, letter<T>) + "gemv_", o, [=](F f, Operands<T>& p) {
    f(&trans, &m, &n, &alpha, p.a.data(), &m, p.x.data(), &one, &beta, p.out.data(), &one, 1);
  });
}

template <class T> Case ger(const Shape& s, const char* name) {
  using F = void (*)(const int*, const int*, const T*, const T*, const int*, const T*, const int*, T*, const int*);
  if (!s.form.empty() || s.size.size() > 2) usage(std::string(name) + " has no form, its size N or MxN: " + s.title);
  const int m = dim(s, 0), n = dim(s, 1), one = 1;
  auto o = std::make_shared<Operands<T>>();
  o->fill = [=](Operands<T>& p) {
    p.x = random_values<T>(static_cast<std::size_t>(m));
    p.y = random_values<T>(static_cast<std::size_t>(n));
    p.fresh = p.out = random_values<T>(static_cast<std::size_t>(m) * n);
  };
  const T alpha = make<T>(s.alpha_re, s.alpha_im);
  return make_case<T, F>(s.title, std::string(1, letter<T>) + name + "_", o, [=](F f, Operands<T>& p) {
    f(&m, &n, &alpha, p.x.data(), &one, p.y.data(), &one, p.out.data(), &m);
  });
}

// symv and hemv: y from the triangle uplo of A; with a second letter R,
// row-major through the CBLAS name (the same memory as column-major of the
// other uplo).
template <class T> Case symmetric_vector(const Shape& s, const char* name) {
  const bool row_major = s.form.size() == 2;
  if (!(form_is(s.form, {"UL"}) || form_is(s.form, {"UL", "R"})) || s.size.size() != 1)
    usage(std::string(name) + "'s form is uplo, then R for row-major, its size N: " + s.title);
  const int n = dim(s, 0), one = 1;
  const char uplo = s.form[0];
  auto o = std::make_shared<Operands<T>>();
  o->fill = [=](Operands<T>& p) {
    p.a = random_values<T>(static_cast<std::size_t>(n) * n);
    p.x = random_values<T>(static_cast<std::size_t>(n));
    p.fresh = p.out = random_values<T>(static_cast<std::size_t>(n));
  };
  const T alpha = make<T>(s.alpha_re, s.alpha_im), beta = make<T>(s.beta_re, s.beta_im);
  if (row_major) {
    // cblas_dsymv passes its scalars by value, cblas_zhemv by address
    constexpr int RowMajor = 101, Upper = 121, Lower = 122;
    const int cblas_uplo = uplo == 'U' ? Upper : Lower;
    const std::string symbol = std::string("cblas_") + letter<T> + name;
    if constexpr (is_complex<T>) {
      using F = void (*)(int, int, int, const void*, const void*, int, const void*, int, const void*, void*, int);
      return make_case<T, F>(s.title, symbol, o, [=](F f, Operands<T>& p) {
        f(RowMajor, cblas_uplo, n, &alpha, p.a.data(), n, p.x.data(), 1, &beta, p.out.data(), 1);
      });
    } else {
      using F = void (*)(int, int, int, T, const T*, int, const T*, int, T, T*, int);
      return make_case<T, F>(s.title, symbol, o, [=](F f, Operands<T>& p) {
        f(RowMajor, cblas_uplo, n, alpha, p.a.data(), n, p.x.data(), 1, beta, p.out.data(), 1);
      });
    }
  }
  using F = void (*)(const char*, const int*, const T*, const T*, const int*, const T*, const int*, const T*, T*,
                     const int*, Length);
  return make_case<T, F>(s.title, std::string(1, letter<T>) + name + "_", o, [=](F f, Operands<T>& p) {
    f(&uplo, &n, &alpha, p.a.data(), &n, p.x.data(), &one, &beta, p.out.data(), &one, 1);
  });
}

// trsv and trmv: x in place.
template <class T> Case triangular_vector(const Shape& s, const char* name) {
  using F = void (*)(const char*, const char*, const char*, const int*, const T*, const int*, T*, const int*, Length,
                     Length, Length);
  if (!form_is(s.form, {"UL", "NTC", "NU"}) || s.size.size() != 1) usage(std::string(name) + "'s form is uplo trans diag, its size N: " + s.title);
  const int n = dim(s, 0), one = 1;
  const char uplo = s.form[0], trans = s.form[1], diag = s.form[2];
  auto o = std::make_shared<Operands<T>>();
  o->fill = [=](Operands<T>& p) {
    p.a = triangular<T>(n);
    p.fresh = p.out = random_values<T>(static_cast<std::size_t>(n));
  };
  return make_case<T, F>(s.title, std::string(1, letter<T>) + name + "_", o, [=](F f, Operands<T>& p) {
    f(&uplo, &trans, &diag, &n, p.a.data(), &n, p.out.data(), &one, 1, 1, 1);
  });
}

// syr and her (alpha real), syr2 and her2: the triangle uplo of A.
template <class T, class Alpha> Case symmetric_update(const Shape& s, const char* name, bool two) {
  if (!form_is(s.form, {"UL"}) || s.size.size() != 1) usage(std::string(name) + "'s form is uplo, its size N: " + s.title);
  const int n = dim(s, 0), one = 1;
  const char uplo = s.form[0];
  auto o = std::make_shared<Operands<T>>();
  o->fill = [=](Operands<T>& p) {
    p.x = random_values<T>(static_cast<std::size_t>(n));
    p.y = random_values<T>(static_cast<std::size_t>(n));
    p.fresh = p.out = random_values<T>(static_cast<std::size_t>(n) * n);
  };
  const Alpha alpha = make<Alpha>(s.alpha_re, s.alpha_im);
  const std::string symbol = std::string(1, letter<T>) + name + "_";
  if (two) {
    using F = void (*)(const char*, const int*, const Alpha*, const T*, const int*, const T*, const int*, T*,
                       const int*, Length);
    return make_case<T, F>(s.title, symbol, o, [=](F f, Operands<T>& p) {
      f(&uplo, &n, &alpha, p.x.data(), &one, p.y.data(), &one, p.out.data(), &n, 1);
    });
  }
  using F = void (*)(const char*, const int*, const Alpha*, const T*, const int*, T*, const int*, Length);
  return make_case<T, F>(s.title, symbol, o, [=](F f, Operands<T>& p) {
    f(&uplo, &n, &alpha, p.x.data(), &one, p.out.data(), &n, 1);
  });
}

// ---- level 1 -------------------------------------------------------------

// x and y of n each.
template <class T> Case vector_case(const Shape& s, const std::string& name) {
  if (!s.form.empty() || s.size.size() != 1) usage(name + " has no form, its size is N: " + s.title);
  const int n = dim(s, 0), one = 1;
  const std::size_t count = static_cast<std::size_t>(n);
  const std::string symbol = (name == "iamax" ? std::string("i") + letter<T> + "amax" : std::string(1, letter<T>) + name) + "_";
  auto o = std::make_shared<Operands<T>>();
  // The outputs: y (axpy, copy), x (scal), x then y (swap, rot), else the value returned.
  const int outputs = name == "axpy" || name == "copy" ? 1 : name == "scal" ? 0 : name == "swap" || name == "rot" ? 2 : 3;
  o->fill = [=](Operands<T>& p) {
    p.x = random_values<T>(count);
    p.y = random_values<T>(count);
    p.fresh = outputs == 0 ? p.x : outputs == 1 ? p.y : outputs == 3 ? std::vector<T>(1) : p.x;
    if (outputs == 2) p.fresh.insert(p.fresh.end(), p.y.begin(), p.y.end());
    p.out = p.fresh;
  };
  const T alpha = make<T>(s.alpha_given ? s.alpha_re : name == "scal" ? 0.5 : 1.0, s.alpha_given ? s.alpha_im : 0.0);
  if (name == "axpy" || name == "copy") {
    if (name == "copy") {
      using F = void (*)(const int*, const T*, const int*, T*, const int*);
      return make_case<T, F>(s.title, symbol, o, [=](F f, Operands<T>& p) { f(&n, p.x.data(), &one, p.out.data(), &one); });
    }
    using F = void (*)(const int*, const T*, const T*, const int*, T*, const int*);
    return make_case<T, F>(s.title, symbol, o, [=](F f, Operands<T>& p) { f(&n, &alpha, p.x.data(), &one, p.out.data(), &one); });
  }
  if (name == "scal") {
    using F = void (*)(const int*, const T*, T*, const int*);
    return make_case<T, F>(s.title, symbol, o, [=](F f, Operands<T>& p) { f(&n, &alpha, p.out.data(), &one); });
  }
  if (name == "swap" || name == "rot") {
    if (name == "swap") {
      using F = void (*)(const int*, T*, const int*, T*, const int*);
      return make_case<T, F>(s.title, symbol, o, [=](F f, Operands<T>& p) { f(&n, p.out.data(), &one, p.out.data() + count, &one); });
    }
    const T c = make<T>(0.6, 0.0), sine = make<T>(0.8, 0.0);
    using F = void (*)(const int*, T*, const int*, T*, const int*, const T*, const T*);
    return make_case<T, F>(s.title, symbol, o, [=](F f, Operands<T>& p) { f(&n, p.out.data(), &one, p.out.data() + count, &one, &c, &sine); });
  }
  if (name == "dot") {
    using F = T (*)(const int*, const T*, const int*, const T*, const int*);
    return make_case<T, F>(s.title, symbol, o, [=](F f, Operands<T>& p) { p.out[0] = f(&n, p.x.data(), &one, p.y.data(), &one); });
  }
  if (name == "iamax") {
    using F = int (*)(const int*, const T*, const int*);
    return make_case<T, F>(s.title, symbol, o, [=](F f, Operands<T>& p) { p.out[0] = make<T>(f(&n, p.x.data(), &one), 0.0); });
  }
  using F = T (*)(const int*, const T*, const int*);  // nrm2, asum
  return make_case<T, F>(s.title, symbol, o, [=](F f, Operands<T>& p) { p.out[0] = f(&n, p.x.data(), &one); });
}

// ---- cases from the command line -----------------------------------------

bool number_pair(const std::string& text, double& re, double& im) {
  const std::vector<std::string> parts = split(text, ',');
  if (parts.size() > 2) return false;
  char* end = nullptr;
  re = std::strtod(parts[0].c_str(), &end);
  if (parts[0].empty() || *end != '\0') return false;
  im = 0.0;
  if (parts.size() == 2) {
    im = std::strtod(parts[1].c_str(), &end);
    if (parts[1].empty() || *end != '\0') return false;
  }
  return true;
}

Shape parse(const std::string& text) {
  Shape s;
  s.title = text;
  const std::vector<std::string> fields = split(text, ':');
  s.routine = fields[0];
  for (std::size_t i = 1; i < fields.size(); ++i) {
    const std::string& f = fields[i];
    if (f.rfind("alpha=", 0) == 0) {
      if (!number_pair(f.substr(6), s.alpha_re, s.alpha_im)) usage("no number in " + f);
      s.alpha_given = true;
    } else if (f.rfind("beta=", 0) == 0) {
      if (!number_pair(f.substr(5), s.beta_re, s.beta_im)) usage("no number in " + f);
    } else if (!f.empty() && std::isdigit(static_cast<unsigned char>(f[0]))) {
      if (!s.size.empty()) usage("two sizes in " + text);
      for (const std::string& d : split(f, 'x')) {
        char* end = nullptr;
        const long v = std::strtol(d.c_str(), &end, 10);
        if (d.empty() || *end != '\0' || v < 1 || v > 1000000000) usage("no size in " + text);
        s.size.push_back(static_cast<int>(v));
      }
      if (s.size.size() > 3) usage("too many sizes in " + text);
    } else {
      if (!s.form.empty() || i != 1) usage("no such form in " + text);
      s.form = f;
    }
  }
  if (s.size.empty()) usage("no size in " + text);
  for (char& c : s.form) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

template <class T> bool typed_case(const Shape& s, const std::string& name, std::vector<Case>& cases) {
  using R = RealOf<T>;
  if (name == "gemm") cases.push_back(gemm<T>(s));
  else if (name == "trsm" || name == "trmm") cases.push_back(triangular_product<T>(s, name.c_str()));
  else if (name == "symm" || (is_complex<T> && name == "hemm")) cases.push_back(symmetric_product<T>(s, name.c_str()));
  else if (name == "syrk") cases.push_back(rank_update<T, T, T>(s, "syrk", false));
  else if (name == "syr2k") cases.push_back(rank_update<T, T, T>(s, "syr2k", true));
  else if (is_complex<T> && name == "herk") cases.push_back(rank_update<T, R, R>(s, "herk", false));
  else if (is_complex<T> && name == "her2k") cases.push_back(rank_update<T, T, R>(s, "her2k", true));
  else if (name == "gemv") cases.push_back(gemv<T>(s));
  else if ((!is_complex<T> && name == "ger") || (is_complex<T> && (name == "geru" || name == "gerc")))
    cases.push_back(ger<T>(s, name.c_str()));
  else if ((!is_complex<T> && name == "symv") || (is_complex<T> && name == "hemv"))
    cases.push_back(symmetric_vector<T>(s, name.c_str()));
  else if (name == "trsv" || name == "trmv") cases.push_back(triangular_vector<T>(s, name.c_str()));
  else if (!is_complex<T> && name == "syr") cases.push_back(symmetric_update<T, T>(s, "syr", false));
  else if (!is_complex<T> && name == "syr2") cases.push_back(symmetric_update<T, T>(s, "syr2", true));
  else if (is_complex<T> && name == "her") cases.push_back(symmetric_update<T, R>(s, "her", false));
  else if (is_complex<T> && name == "her2") cases.push_back(symmetric_update<T, T>(s, "her2", true));
  else if (name == "axpy" || name == "scal" || name == "copy" || name == "swap") cases.push_back(vector_case<T>(s, name));
  else if (!is_complex<T> && (name == "rot" || name == "dot" || name == "nrm2" || name == "asum" || name == "iamax"))
    cases.push_back(vector_case<T>(s, name));
  else return false;
  return true;
}

void add_cases(const std::string& text, std::vector<Case>& cases) {
  const std::size_t colon = text.find(':');
  const std::string head = text.substr(0, colon), rest = colon == std::string::npos ? "" : text.substr(colon);
  const auto each = [&](const std::vector<std::string>& names) {
    for (const std::string& name : names) add_cases(name + rest, cases);
  };
  if (head == "all-level3-d") {
    std::vector<std::string> names;
    for (const char* routine : {"dtrsm", "dtrmm"})
      for (const char* form : {"LUNN", "LUTN", "LLNN", "LLTN", "RUNN", "RUTN", "RLNN", "RLTN"}) names.push_back(std::string(routine) + ":" + form);
    for (const char* form : {"LU", "LL", "RU", "RL"}) names.push_back(std::string("dsymm:") + form);
    for (const char* routine : {"dsyrk", "dsyr2k"})
      for (const char* form : {"UN", "UT", "LN", "LT"}) names.push_back(std::string(routine) + ":" + form);
    return each(names);
  }
  if (head == "all-level2-d")
    return each({"dgemv:N", "dgemv:T", "dger", "dsymv:U", "dsymv:L", "dsyr:U", "dsyr:L", "dsyr2:U", "dsyr2:L",
                 "dtrsv:UNN", "dtrsv:UTN", "dtrsv:LNN", "dtrsv:LTN", "dtrmv:UNN", "dtrmv:UTN", "dtrmv:LNN", "dtrmv:LTN"});
  if (head == "all-level1-d")
    return each({"daxpy", "dscal", "dcopy", "dswap", "drot", "ddot", "dnrm2", "dasum", "idamax"});
  const Shape s = parse(text);
  std::string name = s.routine;
  char type = name.empty() ? '?' : name[0];
  if (name.size() > 1 && name[0] == 'i') type = name[1], name = "i" + name.substr(2);  // idamax
  else if (!name.empty()) name = name.substr(1);
  const bool known = type == 's'   ? typed_case<float>(s, name, cases)
                     : type == 'd' ? typed_case<double>(s, name, cases)
                     : type == 'c' ? typed_case<std::complex<float>>(s, name, cases)
                     : type == 'z' ? typed_case<std::complex<double>>(s, name, cases)
                                   : false;
  if (!known) usage("no such routine: " + text);
}

// ---- libraries -----------------------------------------------------------

struct Library {
  std::string label, path, about;
  void* handle = nullptr;
};

std::string base_name(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Opens the library and names it: by what it exports (OpenBLAS's core name,
// BLIS's architecture, plainbits' path), else by its folder.
Library open_library(const std::string& argument) {
  Library library;
  library.path = argument;
  const std::size_t equals = argument.find('=');
  if (equals != std::string::npos && argument.substr(0, equals).find('/') == std::string::npos) {
    library.label = argument.substr(0, equals);
    library.path = argument.substr(equals + 1);
  }
  library.handle = dlopen(library.path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND);
  if (library.handle == nullptr) {
    std::fprintf(stderr, "blas-speed: %s\n", dlerror());
    std::exit(1);
  }
  std::string kind;
  if (const auto corename = reinterpret_cast<char* (*)()>(dlsym(library.handle, "openblas_get_corename"))) {
    kind = "OpenBLAS";
    library.about = std::string("OpenBLAS, core ") + corename();
  } else if (const auto arch = reinterpret_cast<int (*)()>(dlsym(library.handle, "bli_arch_query_id"))) {
    kind = "BLIS";
    const auto arch_string = reinterpret_cast<const char* (*)(int)>(dlsym(library.handle, "bli_arch_string"));
    library.about = "BLIS, architecture " + (arch_string != nullptr ? std::string(arch_string(arch())) : std::to_string(arch()));
  } else if (const auto path_name = reinterpret_cast<const char* (*)()>(dlsym(library.handle, "plainbits_path_name"))) {
    kind = "plainbits";
    library.about = std::string("plainbits, path ") + path_name();
  } else {
    const std::size_t slash = library.path.rfind('/');
    kind = slash == std::string::npos || slash == 0 ? base_name(library.path) : base_name(library.path.substr(0, slash));
    library.about = "no OpenBLAS, BLIS or plainbits names";
  }
  if (library.label.empty()) library.label = kind;
  return library;
}

std::string cpu_model() {
  std::ifstream info("/proc/cpuinfo");
  std::string line;
  while (std::getline(info, line))
    if (line.rfind("model name", 0) == 0) return line.substr(line.find(':') + 2);
  return "unknown";
}

std::string allowed_cpus() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) != 0) return "unknown";
  std::string list;
  int count = 0;
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &set)) {
      if (++count <= 16) list += (list.empty() ? "" : ",") + std::to_string(c);
    }
  if (count > 16) list += ",...";
  return std::to_string(count) + " (" + list + ")";
}

std::string duration(double s) {
  char text[32];
  if (s >= 1.0) std::snprintf(text, sizeof text, "%8.3f s ", s);
  else if (s >= 1e-3) std::snprintf(text, sizeof text, "%8.3f ms", s * 1e3);
  else if (s >= 1e-6) std::snprintf(text, sizeof text, "%8.3f us", s * 1e6);
  else std::snprintf(text, sizeof text, "%8.1f ns", s * 1e9);
  return text;
}

// Checks one case in every library, times it round by round, prints its line.
void run(Case& c, const std::vector<Library>& libraries, int rounds) {
  c.prepare();
  const std::size_t count = libraries.size();
  std::vector<void*> routine(count);
  std::vector<Bytes> results(count);
  std::vector<int> repeats(count, 1);
  std::vector<std::vector<double>> times(count);
  for (std::size_t l = 0; l < count; ++l) {
    routine[l] = dlsym(libraries[l].handle, c.symbol.c_str());
    if (routine[l] == nullptr) continue;
    c.reset();
    const double first = c.timed(routine[l]);
    results[l] = c.result();
    // A second call, warm, sets the repeats, unless the first alone fills a round's time.
    double warm = first;
    if (first < repeat_for_s) {
      c.reset();
      warm = std::min(first, c.timed(routine[l]));
    }
    repeats[l] = static_cast<int>(std::clamp(std::ceil(repeat_for_s / std::max(warm, 1e-9)), 1.0, 1e6));
  }
  for (int r = 0; r < rounds; ++r)
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t l = (i + static_cast<std::size_t>(r)) % count;
      if (routine[l] == nullptr) continue;
      for (int k = 0; k < repeats[l]; ++k) {
        c.reset();
        times[l].push_back(c.timed(routine[l]));
      }
    }
  // The ratio and the bits are against the first library, or, where it lacks
  // the routine, against the first that has it (marked "the base").
  std::size_t base = 0;
  while (base < count && routine[base] == nullptr) ++base;
  std::string line = c.title;
  line.resize(std::max<std::size_t>(line.size(), 18), ' ');
  for (std::size_t l = 0; l < count; ++l) {
    line += "  | " + libraries[l].label;
    if (routine[l] == nullptr) {
      line += ": no " + c.symbol;
      continue;
    }
    std::sort(times[l].begin(), times[l].end());
    const double best = times[l].front(), median = times[l][times[l].size() / 2];
    line += " best " + duration(best) + " median " + duration(median);
    if (l == base) {
      if (base != 0) line += " (the base)";
      continue;
    }
    char text[64];
    std::snprintf(text, sizeof text, " ratio %6.3f", best / times[base].front());
    line += text;
    if (results[l] == results[base]) {
      line += " same bits yes";
    } else {
      std::snprintf(text, sizeof text, " same bits no (%.1e)", c.difference(results[l], results[base]));
      line += text;
    }
  }
  c.release();
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) usage("");
  char* end = nullptr;
  const long rounds = std::strtol(argv[1], &end, 10);
  if (*end != '\0' || rounds < 1 || rounds > 100000) usage("ROUNDS is a count of rounds, 1 or more");
  int dashes = 2;
  while (dashes < argc && std::strcmp(argv[dashes], "--") != 0) ++dashes;
  if (dashes == 2 || dashes >= argc - 1) usage("no library or no case");
  // Every case is read before anything is loaded or run: a wrong one is the usage.
  std::vector<Case> cases;
  for (int i = dashes + 1; i < argc; ++i) add_cases(argv[i], cases);
  std::vector<Library> libraries;
  for (int i = 2; i < dashes; ++i) libraries.push_back(open_library(argv[i]));
  for (std::size_t l = 0; l < libraries.size(); ++l)
    for (std::size_t k = 0; k < l; ++k)
      if (libraries[k].label == libraries[l].label) libraries[l].label += "#" + std::to_string(l + 1);
  std::printf("CPU %s, allowed CPUs %s\n", cpu_model().c_str(), allowed_cpus().c_str());
  for (const Library& library : libraries)
    std::printf("%-10s %s: %s\n", library.label.c_str(), library.path.c_str(), library.about.c_str());
  std::printf("%ld rounds, each call timed alone, repeated for %.0f ms a round; ratio: best over the best of %s\n", rounds,
              repeat_for_s * 1e3, libraries[0].label.c_str());
  std::fflush(stdout);
  for (Case& c : cases) run(c, libraries, static_cast<int>(rounds));
  return 0;
}

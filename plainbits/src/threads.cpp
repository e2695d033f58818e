// One pool of std::threads, not OpenMP: a library's OpenMP runtime can clash
// with the caller's (GCC's libgomp beside LLVM's libomp), and a pool of its
// own is safe across fork() and ends with the process.
#include "threads.h"

#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cfenv>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "fp_rules.h"
#include "tuning.h"

namespace plainbits {
namespace {

// Spins until ready() or tuning's spin has passed.
template <class Ready>
bool spin_until(Ready ready) {
  constexpr auto spin = std::chrono::microseconds(tuning::spin_before_blocking_us);
  const auto until = std::chrono::steady_clock::now() + spin;
  for (unsigned i = 1;; ++i) {
    if (ready()) return true;
    spin_pause();
    if (i % 64 == 0 && std::chrono::steady_clock::now() > until) return false;
  }
}

// The CPUs the process may run on: its main thread's affinity mask, not the
// calling thread's, so that a caller pinned to one CPU neither sets the
// default for all nor pins the pool's threads beside it. Read once.
class ProcessCpus {
 public:
  ProcessCpus() {
    for (std::size_t cpus = 1024; cpus <= (std::size_t{1} << 20) && set_ == nullptr; cpus *= 2) {
      cpu_set_t* set = CPU_ALLOC(cpus);
      if (set == nullptr) break;
      const std::size_t bytes = CPU_ALLOC_SIZE(cpus);
      // The main thread's (its id is the process's), or, where it has
      // ended, the calling thread's.
      if (sched_getaffinity(getpid(), bytes, set) == 0 || (errno == ESRCH && sched_getaffinity(0, bytes, set) == 0)) {
        set_ = set, bytes_ = bytes;
        const int count = CPU_COUNT_S(bytes, set);
        count_ = count > 0 ? static_cast<std::size_t>(count) : 1;
      } else {
        CPU_FREE(set);
        if (errno != EINVAL) break;  // EINVAL: a mask wider than this one
      }
    }
  }
  ProcessCpus(const ProcessCpus&) = delete;
  ProcessCpus& operator=(const ProcessCpus&) = delete;
  std::size_t count() const { return count_; }
  // The calling thread allowed every CPU of the process.
  void widen_calling_thread() const {
    if (set_ != nullptr) pthread_setaffinity_np(pthread_self(), bytes_, set_);
  }

 private:
  cpu_set_t* set_ = nullptr;
  std::size_t bytes_ = 0, count_ = 1;
};

// Never destroyed: a pool's thread may read it while the process exits.
const ProcessCpus& process_cpus() {
  static const ProcessCpus* const cpus = new ProcessCpus;
  return *cpus;
}

// Holds off cancellation of the calling thread for a call: the call's parts
// and their state live on its stack while the pool's threads run them.
class NoCancellation {
 public:
  NoCancellation() { pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, &old_); }
  ~NoCancellation() { pthread_setcancelstate(old_, nullptr); }
  NoCancellation(const NoCancellation&) = delete;
  NoCancellation& operator=(const NoCancellation&) = delete;

 private:
  int old_ = PTHREAD_CANCEL_ENABLE;
};

// Workers that wait for a call's parts, take them one by one with the
// calling thread, and wait again: spinning a moment first, then blocked.
// Each runs a call's parts in the caller's floating-point environment
// (rounding, flush-to-zero, denormals-are-zero: MXCSR, FPCR), set for the
// call and its own restored after; the exceptions its parts raise are
// raised on the caller when the call ends, as if the caller had run them.
class Pool {
 public:
  // As many workers as could be started, up to `workers`.
  explicit Pool(std::size_t workers) {
    try {
      threads_.reserve(workers);
      for (std::size_t w = 1; w <= workers; ++w) threads_.emplace_back([this, w] { work(w); });
    } catch (const std::exception&) {  // no more threads or memory: the pool is those started
    }
  }
  ~Pool() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      stop_.store(true);
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  void run(std::size_t parts, Part part, void* context) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      part_ = part;
      context_ = context;
      parts_ = parts;
      fegetenv(&environment_);
      raised_.store(0);
      next_.store(0);
      running_.store(threads_.size());
      generation_.fetch_add(1, std::memory_order_release);
    }
    wake_.notify_all();
    take_parts(part, context, parts, 0);
    if (!spin_until([this] { return running_.load(std::memory_order_acquire) == 0; })) {
      std::unique_lock<std::mutex> lock(mutex_);
      finished_.wait(lock, [this] { return running_.load() == 0; });
    }
    if (const int raised = raised_.load(); raised != 0) feraiseexcept(raised);
  }

 private:
  void take_parts(Part part, void* context, std::size_t parts, std::size_t worker) {
    for (std::size_t i = next_.fetch_add(1); i < parts; i = next_.fetch_add(1)) part(context, i, worker);
  }

  void work(std::size_t worker) {
    process_cpus().widen_calling_thread();
    std::uint64_t seen = 0;
    for (;;) {
      const auto called = [&] { return stop_.load() || generation_.load(std::memory_order_acquire) != seen; };
      if (!spin_until(called)) {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, called);
      }
      if (stop_.load()) return;
      seen = generation_.load(std::memory_order_acquire);
      fenv_t own;
      fegetenv(&own);
      fesetenv(&environment_);
      feclearexcept(FE_ALL_EXCEPT);
      take_parts(part_, context_, parts_, worker);
      raised_.fetch_or(fetestexcept(FE_ALL_EXCEPT));
      fesetenv(&own);
      if (running_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        const std::lock_guard<std::mutex> lock(mutex_);
        finished_.notify_one();
      }
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, finished_;
  // The call's parts, written before its generation is published and read after it is seen.
  Part part_ = nullptr;
  void* context_ = nullptr;
  std::size_t parts_ = 0;
  fenv_t environment_{};
  std::atomic<int> raised_{0};  // the exceptions the workers' parts raised
  std::atomic<std::size_t> next_{0}, running_{0};
  std::atomic<std::uint64_t> generation_{0};
  std::atomic<bool> stop_{false};
  std::vector<std::thread> threads_;
};

// A count from the environment variable `name`: a whole number from 1 up,
// spaces around it allowed, one above INT64_MAX taken as INT64_MAX; 0 for
// anything else (unset, empty, "0", "-1", "4x", "1e3"), which leaves the
// count to the next source. OpenMP's list of counts a level ("4,2") gives
// its first where `list` is set.
std::size_t count_from(const char* name, bool list) {
  const char* text = std::getenv(name);
  if (text == nullptr) return 0;
  while (*text == ' ' || *text == '\t') ++text;
  std::int64_t value = 0;
  const char* digit = text;
  for (; *digit >= '0' && *digit <= '9'; ++digit) {
    const int d = *digit - '0';
    value = value > (INT64_MAX - d) / 10 ? INT64_MAX : value * 10 + d;
  }
  if (digit == text) return 0;
  const char* end = digit;
  while (*end == ' ' || *end == '\t') ++end;
  if (!(*end == '\0' || (list && *end == ','))) return 0;
  return static_cast<std::size_t>(value);
}

// PLAINBITS_THREADS, else OpenMP's OMP_NUM_THREADS (as BLIS and OpenBLAS
// read it, so that an MPI job's 1 holds here too), else the process's CPUs.
std::size_t default_count() {
  static const std::size_t count = [] {
    if (const std::size_t own = count_from("PLAINBITS_THREADS", false); own > 0) return own;
    if (const std::size_t openmp = count_from("OMP_NUM_THREADS", true); openmp > 0) return openmp;
    return process_cpus().count();
  }();
  return count;
}

std::atomic<std::size_t> set_count{0};  // plainbits_set_threads's; 0 for the default
std::atomic<std::size_t> limit{0};      // the threads a call may start; 0 for the process's CPUs
std::atomic<double> minimum_work_ns{tuning::minimum_parallel_work_ns};

// The pool and who has it: one call at a time; a call that finds it taken
// runs alone. A child of fork() has none of the parent's threads: it drops
// the parent's pool (never destroyed: its threads are not there to join) and
// makes its own when it needs one.
std::mutex pool_in_use;
Pool* pool = nullptr;
std::size_t pool_threads = 0;  // the thread count it was made for

void before_fork() { pool_in_use.lock(); }
void after_fork_in_parent() { pool_in_use.unlock(); }
void after_fork_in_child() {
  pool = nullptr;
  pool_in_use.unlock();
}

// Joins the pool's threads when the process exits or the library is unloaded.
struct PoolEnd {
  ~PoolEnd() {
    const std::lock_guard<std::mutex> lock(pool_in_use);
    delete pool;
    pool = nullptr;
  }
} pool_end;

}  // namespace

std::size_t requested_threads() {
  const std::size_t set = set_count.load();
  return set > 0 ? set : default_count();
}

std::size_t thread_count() {
  const std::size_t requested = requested_threads(), set_limit = limit.load();
  const std::size_t most = set_limit > 0 ? set_limit : process_cpus().count();
  return requested < most ? requested : most;
}

void set_thread_limit(std::size_t threads) { limit.store(threads); }

void set_requested_threads(std::size_t threads) { set_count.store(threads); }

double minimum_parallel_work_ns() { return minimum_work_ns.load(); }
void set_minimum_parallel_work_ns(double work_ns) { minimum_work_ns.store(work_ns); }

void run_parts(std::size_t threads, std::size_t parts, double work_ns, Part part, void* context) {
  std::unique_lock<std::mutex> lock(pool_in_use, std::defer_lock);
  if (parts > 1 && threads > 1 && work_ns >= minimum_work_ns.load() && lock.try_lock()) {
    static const bool registered = pthread_atfork(before_fork, after_fork_in_parent, after_fork_in_child) == 0;
    (void)registered;
    if (pool != nullptr && pool_threads != threads) {
      delete pool;
      pool = nullptr;
    }
    if (pool == nullptr) {
      pool = new (std::nothrow) Pool(threads - 1);
      pool_threads = threads;
    }
    if (pool != nullptr) {
      const NoCancellation during_the_call;
      return pool->run(parts, part, context);
    }
  }
  for (std::size_t i = 0; i < parts; ++i) part(context, i, 0);
}

}  // namespace plainbits

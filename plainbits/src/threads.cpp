// One pool of std::threads, not OpenMP: a library's OpenMP runtime can clash
// with the caller's (GCC's libgomp beside LLVM's libomp), and a pool of its
// own is safe across fork() and ends with the process.
#include "threads.h"

#include <pthread.h>
#include <sched.h>

#include <atomic>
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
#include "plainbits/plainbits.h"

namespace plainbits {
namespace {

// Spins until ready() or `spin` has passed: a thread that blocks at once
// costs the next call its wake-up, tens of microseconds on a virtual machine
// whose idle processors the host deschedules.
template <class Ready>
bool spin_until(Ready ready) {
  constexpr auto spin = std::chrono::microseconds(100);
  const auto until = std::chrono::steady_clock::now() + spin;
  for (unsigned i = 1;; ++i) {
    if (ready()) return true;
    spin_pause();
    if (i % 64 == 0 && std::chrono::steady_clock::now() > until) return false;
  }
}

// Workers that wait for a call's parts, take them one by one with the
// calling thread, and wait again: spinning a moment first, then blocked.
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
      next_.store(0);
      running_.store(threads_.size());
      generation_.fetch_add(1, std::memory_order_release);
    }
    wake_.notify_all();
    take_parts(part, context, parts, 0);
    if (spin_until([this] { return running_.load(std::memory_order_acquire) == 0; })) return;
    std::unique_lock<std::mutex> lock(mutex_);
    finished_.wait(lock, [this] { return running_.load() == 0; });
  }

 private:
  void take_parts(Part part, void* context, std::size_t parts, std::size_t worker) {
    for (std::size_t i = next_.fetch_add(1); i < parts; i = next_.fetch_add(1)) part(context, i, worker);
  }

  void work(std::size_t worker) {
    std::uint64_t seen = 0;
    for (;;) {
      const auto called = [&] { return stop_.load() || generation_.load(std::memory_order_acquire) != seen; };
      if (!spin_until(called)) {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, called);
      }
      if (stop_.load()) return;
      seen = generation_.load(std::memory_order_acquire);
      take_parts(part_, context_, parts_, worker);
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
  std::atomic<std::size_t> next_{0}, running_{0};
  std::atomic<std::uint64_t> generation_{0};
  std::atomic<bool> stop_{false};
  std::vector<std::thread> threads_;
};

// A positive count from the environment, or 0.
std::size_t from_environment() {
  const char* text = std::getenv("PLAINBITS_THREADS");
  if (text == nullptr) return 0;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  return end != text && *end == '\0' && value > 0 ? static_cast<std::size_t>(value) : 0;
}

std::size_t affinity_count() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  const int count = CPU_COUNT(&set);
  return count > 0 ? static_cast<std::size_t>(count) : 1;
}

std::size_t default_count() {
  static const std::size_t count = [] {
    const std::size_t environment = from_environment();
    return environment > 0 ? environment : affinity_count();
  }();
  return count;
}

std::atomic<std::size_t> set_count{0};  // plainbits_set_threads's; 0 for the default
// 300 us on one thread: below it waking the pool's threads after a pause,
// about 140 us on a virtual machine, costs more than splitting saves
// (`schedule-kernels split`, docs/plainbits.md#threads).
std::atomic<double> minimum_work_ns{300e3};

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

std::size_t thread_count() {
  const std::size_t set = set_count.load();
  return set > 0 ? set : default_count();
}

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
    if (pool != nullptr) return pool->run(parts, part, context);
  }
  for (std::size_t i = 0; i < parts; ++i) part(context, i, 0);
}

}  // namespace plainbits

extern "C" {

int plainbits_set_threads(int64_t threads) {
  if (threads < 0) return PLAINBITS_ERR_DIMENSION;
  plainbits::set_count.store(static_cast<std::size_t>(threads));
  return PLAINBITS_OK;
}

int64_t plainbits_threads(void) { return static_cast<int64_t>(plainbits::thread_count()); }

}  // extern "C"

#pragma once
// The library's threads: one pool, made at the first call that splits its
// work and reused, that runs the parts of one call's output. A call splits
// only its output (blocks of C, rows of y, points), never a sum, so the
// bits do not depend on how many threads run it.
#include <cstddef>

namespace plainbits {

// The thread count asked for: plainbits_set_threads's, else
// PLAINBITS_THREADS, else OMP_NUM_THREADS, else the CPUs of the process's
// affinity mask (its main thread's, whichever thread asks).
std::size_t requested_threads();

// Sets the count asked for (plainbits_set_threads); 0 restores the default.
void set_requested_threads(std::size_t threads);

// The threads a call may use: the count asked for, at most the process's
// CPUs (more would only wait for each other, and a count from outside could
// start as many threads as the system allows). Scratch of each thread is
// sized by it.
std::size_t thread_count();

// Lifts (or, with 0, restores) the limit of thread_count(), for the tests
// that split a product more ways than the machine has CPUs.
void set_thread_limit(std::size_t threads);

// Runs part(context, 0, w) ... part(context, parts - 1, w), each once, on
// the calling thread (w = 0) and up to threads - 1 of the pool's (w = 1 ...
// threads - 1), and returns when all have run: `threads` is the caller's
// reading of thread_count(), for which it made its scratch of each thread.
// The calling thread alone runs them where `work_ns` (the call's time on
// one thread, as its caller estimates it) is below
// minimum_parallel_work_ns(), where one thread is asked for, or where
// another call has the pool (a threaded caller is not oversubscribed).
// The pool's threads run the parts in the calling thread's floating-point
// environment, and the calling thread is not cancelled while they run.
// Nothing here allocates on a call's way or throws.
using Part = void (*)(void* context, std::size_t part, std::size_t worker);
void run_parts(std::size_t threads, std::size_t parts, double work_ns, Part part, void* context);

template <class F>
void run_parts(std::size_t threads, std::size_t parts, double work_ns, F& part) {
  run_parts(
      threads, parts, work_ns, [](void* f, std::size_t i, std::size_t worker) { (*static_cast<F*>(f))(i, worker); },
      &part);
}

// Where part p of `parts` begins, of `count` elements split in whole runs
// of `unit` (the last run may be short) as evenly as whole runs allow; part
// `parts` begins at count, so that part p is part_start(p) .. part_start(p + 1).
inline std::size_t part_start(std::size_t p, std::size_t parts, std::size_t count, std::size_t unit) {
  const std::size_t units = (count + unit - 1) / unit, start = units * p / parts * unit;
  return start < count ? start : count;
}

// A pause in a spin, which tells the core to give the pipeline to another
// thread of it.
inline void spin_pause() {
#if defined(__x86_64__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

// The least work split across threads: below it the pool's wake-up costs
// more than it saves. Settable for the tests, which split small shapes.
double minimum_parallel_work_ns();
void set_minimum_parallel_work_ns(double work_ns);

}  // namespace plainbits

#include "measure/progress.h"

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>

#include "model/results_names.h"

namespace {

struct Progress {
  ProgressPlan plan;
  bool shown = false;  // a line is on the terminal now
  double started_s = 0.0;
  std::size_t done = 0;
  std::map<std::string, std::size_t> done_of;  // repetitions counted per benchmark
  std::string current;
};

std::optional<Progress> progress;  // only where standard error is a terminal

double now_s() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

std::string minutes_text(double seconds) {
  const long whole = static_cast<long>(seconds + 0.5);
  char text[32];
  std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
  return text;
}

void draw() {
  const double elapsed = now_s() - progress->started_s;
  const std::size_t all = progress->plan.repetitions_in_all;
  std::string line = "bench-lab: " + std::to_string(progress->done) + " of " + std::to_string(all) +
                     " repetitions, " + minutes_text(elapsed) + " elapsed";
  if (progress->done > 0 && progress->done < all) {
    line += ", about " + minutes_text(elapsed * static_cast<double>(all - progress->done) /
                                      static_cast<double>(progress->done)) + " left";
  }
  std::fprintf(stderr, "\r%s\033[K", line.c_str());
  std::fflush(stderr);
  progress->shown = true;
}

}  // namespace

void start_progress(const ProgressPlan& plan) {
  if (!isatty(STDERR_FILENO) || plan.repetitions_in_all == 0) return;
  progress.emplace();
  progress->plan = plan;
  progress->started_s = now_s();
  draw();
}

void progress_benchmark(const std::string& name) {
  if (progress) progress->current = name;
}

void progress_trial(double seconds) {
  if (!progress) return;
  const ProgressPlan& plan = progress->plan;
  std::size_t& counted = progress->done_of[progress->current];
  // Google Benchmark looks for the iteration count in a benchmark's first
  // repetition only, trial after trial until one runs for the minimum time;
  // every later repetition is a single trial of that count.
  if (counted == 0) {
    const bool ceiling = progress->current.rfind(prefix::ceiling, 0) == 0;
    const std::optional<double> min_time =
        ceiling && plan.ceiling_min_time_s ? plan.ceiling_min_time_s : plan.min_time_s;
    if (min_time && seconds < *min_time) return;
  }
  if (counted >= plan.repetitions_each || progress->done >= plan.repetitions_in_all) return;
  ++counted;
  ++progress->done;
  draw();
}

void clear_progress() {
  if (!progress || !progress->shown) return;
  std::fprintf(stderr, "\r\033[K");
  std::fflush(stderr);
  progress->shown = false;
}

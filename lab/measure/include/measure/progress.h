#pragma once
// The progress line of a run, on standard error where that is a terminal, and
// nowhere else (not a pipe, a file or the results): the repetitions done of
// all, the time elapsed and the time left. Google Benchmark reports a
// benchmark only when all its repetitions are done, which an interleaved run
// reaches only near its end; so each repetition is counted as its timed loop
// ends: in a benchmark's first repetition the first trial that ran for its
// minimum time, and after it every trial.
#include <cstddef>
#include <optional>
#include <string>

struct ProgressPlan {
  std::size_t repetitions_in_all = 0;
  std::size_t repetitions_each = 1;
  // The minimum time of a repetition; none where the flag gives a fixed iteration count.
  std::optional<double> min_time_s;
  // The ceilings' own minimum time in a quick run; none otherwise.
  std::optional<double> ceiling_min_time_s;
};

// Starts the line where standard error is a terminal; otherwise nothing is shown.
void start_progress(const ProgressPlan& plan);

// The benchmark whose trials run from now on, on this thread.
void progress_benchmark(const std::string& name);

// A trial of the current benchmark ended after `seconds` of timed iterations.
void progress_trial(double seconds);

// Clears the line, so that another line can be written on the terminal; the
// next repetition draws it again.
void clear_progress();

#pragma once
// Whether a run that Google Benchmark reports measured anything, whichever
// version of the library this is built against: up to 1.7 a failed run sets
// `error_occurred`; from 1.8 on, a run skipped by an error or on request sets
// `skipped` instead, and `error_occurred` is gone.
#include <string>
#include <type_traits>
#include <utility>

template <class Run, class = void>
struct run_reports_skipped : std::false_type {};

template <class Run>
struct run_reports_skipped<Run, std::void_t<decltype(std::declval<const Run&>().skipped)>> : std::true_type {};

// Why a run holds no measurement, in the library's words.
template <class Run>
std::string run_failure_message(const Run& run) {
  if constexpr (run_reports_skipped<Run>::value) {
    return run.skip_message;
  } else {
    return run.error_message;
  }
}

// True where the run holds no measurement: it failed or was skipped.
template <class Run>
bool run_measured_nothing(const Run& run) {
  if constexpr (run_reports_skipped<Run>::value) {
    return run.skipped != decltype(run.skipped){};  // anything but NotSkipped, which is 0
  } else {
    return run.error_occurred;
  }
}

#pragma once
// What a results file must be for the lab to read it: one rule, which the
// scripts' reader (benchlab/reader.py) applies alike, so that a file one of them
// refuses the other refuses too. A refusal names the benchmark and the field.
//
// - Strict JSON (no NaN or Infinity, every number finite, no byte-order
//   mark, no NUL), nested at most results_max_depth deep, at most
//   results_max_bytes long.
// - An object with a "context" object that says how the kernels were built
//   ("kernel_flags") and a "benchmarks" list; the context values the lab
//   shows are strings, and its "caches" list holds objects of a type, a
//   level and a size.
// - Each benchmark an object with a "name" and a "run_name" without control
//   characters. One that ran ("run_type" iteration or aggregate, neither
//   "error_occurred" nor "skipped") has a "time_unit" of ns, us, ms or s and
//   numbers "real_time" and "cpu_time": a repetition's, and a mean's or a
//   median's, real time positive (at least the smallest normal double).
//   A repetition's counters that the analysis reads are numbers of their
//   sign: a step's time, a working set, lanes, chains and streams positive,
//   the others at least 0.
// - An "analysis", where there is one, an object whose parts are of their
//   kinds (objects of figures, lists), its figures' times, fractions, rates
//   and roofs positive, and so its thresholds; the names they hold (a
//   bound, what binds, a probe, a label, the model) strings.
#include <cstddef>
#include <string>

#include "analyse/analysis.h"

// How deep a results file may nest; the lab's own files nest 5 deep.
constexpr int results_max_depth = 64;
// How long it may be: the largest run, 1000 repetitions of each benchmark,
// writes about 130 MB.
constexpr std::size_t results_max_bytes = std::size_t{256} << 20;

// Parses `text` into `results` where it is a lab results file; where not,
// `why` says what is wrong.
bool read_lab_results(const std::string& text, Json& results, std::string& why);

// The rule above but for the text's own form (depth, strict numbers).
bool is_lab_results(const Json& results, std::string& why);

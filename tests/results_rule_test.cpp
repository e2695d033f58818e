// The rule a results file must meet to be read: each case a text that breaks
// one part of it, and what the refusal names. The same rule in the scripts'
// reader is checked against this one on files made from the fixture
// (tests/lab_hostile_test.py).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "analyse/results_rule.h"

namespace {

// Hands JSON texts to read_lab_results() and checks its verdict, along with the reason it gives
// for a refusal. One table holds texts to be refused and the other texts to be accepted, several
// of them just across a limit from each other, so the rule can become neither looser nor stricter
// unnoticed. Most texts are written out in place or built by wrapping a benchmark's members in a
// minimal file; the fixture stands for a full one. A fixture that cannot be opened gives an empty
// text here, not an error.
std::string fixture_text() {
  std::ifstream in(FIXTURES "/analysis-small.json");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The members follow a comma, so they must be non-empty and start without one. The rest of the
// file is valid, which leaves the members as the only possible cause of a refusal, and the name
// kernel/A is what the refusal should quote.
std::string benchmark_with(const std::string& members) {
  return R"({"context": {"kernel_flags": "-O2"}, "benchmarks": [{"name": "kernel/A", "run_name": "kernel/A", )" + members + "}]}";
}

// A complete, valid timing without braces. A case appends one more member after a comma, and that
// member is then the only thing wrong.
const std::string good_timing = R"("run_type": "iteration", "time_unit": "ms", "real_time": 1.5, "cpu_time": 1.5)";

}  // namespace

// Where a text breaks more than one part, the expected reason also fixes which is named: {} lacks
// both members and is refused for "context". Likewise an analysis with a bad "blocks" and no
// "model" is refused for the blocks, while an empty analysis is refused as not written by
// bench-lab.
TEST(ResultsRule, WhatIsNotALabResultsFile) {
  const std::pair<std::string, const char*> cases[] = {
      {"{}", "no \"context\""},
      {"[]", "not a JSON object"},
      {"null", "not a JSON object"},
      {"{", "not valid JSON"},
      {R"({"context": {}, "benchmarks": {}})", "no \"benchmarks\" list"},
      {R"({"context": [], "benchmarks": []})", "no \"context\""},
      {R"({"context": {"date": "x"}, "benchmarks": []})", "kernel_flags"},
      {std::string(100000, '[') + std::string(100000, ']'), "nests deeper than 64"},
      {std::string(65, '[') + std::string(65, ']'), "nests deeper than 64"},
      {R"({"context": {"kernel_flags": "", "cpu_model_name": 3}, "benchmarks": []})", "\"cpu_model_name\" is not a string"},
      {R"({"context": {"kernel_flags": "", "caches": [{"type": 1, "level": 1, "size": 2}]}, "benchmarks": []})", "\"caches\""},
      {R"({"context": {"kernel_flags": "", "caches": [{"type": "Data", "level": "1", "size": 2}]}, "benchmarks": []})", "\"caches\""},
      {R"({"context": {"kernel_flags": ""}, "benchmarks": [3]})", "benchmark 0 is not an object"},
      {R"({"context": {"kernel_flags": ""}, "benchmarks": [{"run_name": "x"}]})", "benchmark 0 has no \"name\""},
      {benchmark_with(R"("run_type": "iteration", "time_unit": "weeks", "real_time": 1, "cpu_time": 1)"), "kernel/A: \"time_unit\""},
      {benchmark_with(R"("run_type": "iteration", "time_unit": "ms", "real_time": -1, "cpu_time": 1)"), "kernel/A: \"real_time\" is not a positive"},
      {benchmark_with(R"("run_type": "iteration", "time_unit": "ms", "real_time": 0, "cpu_time": 1)"), "\"real_time\" is not a positive"},
      {benchmark_with(R"("run_type": "iteration", "time_unit": "ms", "real_time": -0.0, "cpu_time": 1)"), "\"real_time\" is not a positive"},
      {benchmark_with(R"("run_type": "iteration", "time_unit": "ms", "real_time": 1e-320, "cpu_time": 1)"), "\"real_time\" is not a positive"},
      {benchmark_with(R"("run_type": "iteration", "time_unit": "ms", "real_time": "1", "cpu_time": 1)"), "\"real_time\" is not a number"},
      {benchmark_with(R"("run_type": "iteration", "time_unit": "ms", "real_time": null, "cpu_time": 1)"), "\"real_time\" is not a number"},
      {benchmark_with(R"("run_type": "iteration", "time_unit": "ms", "real_time": 1)"), "\"cpu_time\" is not a number"},
      {benchmark_with(R"("run_type": "iteration", "time_unit": "ms", "real_time": 1e400, "cpu_time": 1)"), "out of range"},
      {benchmark_with(good_timing + R"(, "s_per_step": 0)"), "\"s_per_step\" is not a positive number"},
      {benchmark_with(good_timing + R"(, "working_set_bytes": -5)"), "\"working_set_bytes\" is not a positive"},
      {benchmark_with(good_timing + R"(, "disturbed": "yes")"), "\"disturbed\" is not a number of at least 0"},
      {benchmark_with(R"("run_type": "repetition", "time_unit": "ms", "real_time": 1, "cpu_time": 1)"), "neither iteration nor aggregate"},
      {benchmark_with(R"("error_occurred": "no", "real_time": 1)"), "\"error_occurred\" or \"skipped\""},
      {R"({"context": {"kernel_flags": ""}, "benchmarks": [{"name": "a\u001b[2J", "run_name": "a"}]})", "control character"},
      {R"({"context": {"kernel_flags": ""}, "benchmarks": [], "analysis": []})", "\"analysis\" is not an object"},
      {R"({"context": {"kernel_flags": ""}, "benchmarks": [], "analysis": {"blocks": []}})", "\"blocks\" is not an object"},
      {R"({"context": {"kernel_flags": ""}, "benchmarks": [], "analysis": {"blocks": {"A": {"kernel": {"fraction": -1}}}}})", "block A's kernel \"fraction\""},
      {R"({"context": {"kernel_flags": ""}, "benchmarks": [], "analysis": {"roofline": {"bandwidth_roofs": [{"GiByte/s": 0}]}}})", "roofline bandwidth_roofs \"GiByte/s\""},
      {R"({"context": {"kernel_flags": ""}, "benchmarks": [], "analysis": {"roofline": {"schedule_roofs": [{"GiByte/s": -2}]}}})", "roofline schedule_roofs \"GiByte/s\""},
      {R"({"context": {"kernel_flags": ""}, "benchmarks": [], "analysis": {"blocks": {"D": {"kernel": {"chains": 3}}}}})", "block D's kernel \"chains\" is not an object"},
      {R"({"context": {"kernel_flags": ""}, "benchmarks": [], "analysis": {"sweep": {"sweep/A/4096": {"chains": {"in_flight": 0}}}}})", "sweep/A/4096's chains \"in_flight\""},
      {R"({"context": {"kernel_flags": ""}, "benchmarks": [], "analysis": {"above_ceiling": {}}})", "\"above_ceiling\" is not a list"},
      {R"({"context": {"kernel_flags": ""}, "benchmarks": [], "analysis": {"thresholds": []}})", "\"thresholds\" is not an object"},
      {R"({"context": {"kernel_flags": ""}, "benchmarks": [], "analysis": {"thresholds": {"drift_share": 0}}})", "thresholds \"drift_share\" is not a positive number"},
      {"\xef\xbb\xbf" + fixture_text(), "byte-order mark"},
      {fixture_text() + std::string("\0garbage", 8), "NUL character"},
      {R"({"context": {"kernel_flags": ""}, "benchmarks": [], "analysis": {"blocks": {"A": {"openblas": {"name": ["ddot"]}}}}})", "block A's openblas \"name\" is not a string"},
      {R"({"context": {"kernel_flags": ""}, "benchmarks": [], "analysis": {"blocks": {"A": {"kernel": {"bound": 3}}}}})", "block A's kernel \"bound\" is not a string"},
      {R"({"context": {"kernel_flags": ""}, "benchmarks": [], "analysis": {"model": true}})", "analysis's \"model\" is not a string"},
      {R"({"context": {"kernel_flags": ""}, "benchmarks": [], "analysis": {"roofline": {"points": [{"label": null}]}}})", "roofline points \"label\" is not a string"},
      {R"({"context": {"kernel_flags": ""}, "benchmarks": [], "analysis": {}})", "not an analysis that bench-lab wrote"},
      {R"({"context": {"kernel_flags": ""}, "benchmarks": [], "analysis": {"model": "another analysis 1"}})", "\"model\" is not \"bench-lab analysis N\""},
      {R"({"context": {"kernel_flags": ""}, "benchmarks": [], "analysis": {"model": "bench-lab analysis 01"}})", "\"model\" is not \"bench-lab analysis N\""},
  };
  for (const auto& [text, why] : cases) {
    // Cut short because the deepest case is 200000 characters long.
    SCOPED_TRACE(text.substr(0, 200));
    // Both outputs are new for each case, so a reason left by an earlier one cannot satisfy the
    // search below.
    Json results;
    std::string found;
    EXPECT_FALSE(read_lab_results(text, results, found));
    // A false result alone would also be met by a text refused for some other mistake in it; the
    // reason ties the refusal to the part under test.
    EXPECT_NE(found.find(why), std::string::npos) << found;
  }
}

TEST(ResultsRule, TheLabsOwnFilesAndWhatTheyMayHold) {
  // The second text swaps the first of 64 brackets for an object's opening, so one object and 63
  // arrays make exactly 64 levels, the deepest allowed. An aggregate may have zero times and a
  // null "disturbed", though an iteration with a "real_time" of 0 is refused, and a benchmark that
  // reports an error needs no times. The escape character that is refused in a benchmark's name is
  // accepted in a context note. Leaving "analysis" out is fine, while an empty one is not.
  const std::string accepted[] = {
      fixture_text(),
      std::string(64, '[').replace(0, 1, "{\"context\": {\"kernel_flags\": \"\"}, \"benchmarks\": [], \"x\": ") +
          std::string(63, ']') + "}",
      benchmark_with(good_timing),
      R"({"context": {"kernel_flags": ""}, "benchmarks": [], "analysis": {"model": "bench-lab analysis 1"}})",
      benchmark_with(R"("error_occurred": true, "error_message": "out of memory")"),
      benchmark_with(R"("run_type": "aggregate", "aggregate_name": "cv", "time_unit": "ms", "real_time": 0, "cpu_time": 0, "disturbed": null)"),
      R"({"context": {"kernel_flags": "", "note": "a\u001bb", "num_cpus": 2}, "benchmarks": []})",
  };
  for (const std::string& text : accepted) {
    SCOPED_TRACE(text.substr(0, 200));
    Json results;
    std::string why;
    // The reason is printed on failure, since it tells which part of the rule refused a valid
    // text.
    EXPECT_TRUE(read_lab_results(text, results, why)) << why;
  }
}

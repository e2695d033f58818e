// How the lab names a benchmark and writes a time for the console.
#include "model/console_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "model/run_names.h"

namespace {

// Compares three text functions with the exact strings they must return: one cuts the run settings
// off a benchmark's name, one formats a time and one escapes text for the console. The tests are
// tables or plain calls and share no state.
TEST(BenchmarkName, WithoutHowItWasRun) {
  EXPECT_EQ(benchmark_name("kernel/A/real_time"), "kernel/A");
  EXPECT_EQ(benchmark_name("ceiling/read/L2/min_time:0.050/real_time"), "ceiling/read/L2");
  EXPECT_EQ(benchmark_name("sweep/B/65536/real_time"), "sweep/B/65536");
  EXPECT_EQ(benchmark_name("kernel/A"), "kernel/A");
}

TEST(SecondsText, FourSignificantDigitsInTheirUnit) {
  // 1.4034e-3 s is 1.4034 ms, cut to four digits as 1.403; 2.5 gets no padding zeros, and zero
  // becomes a dash.
  const std::pair<double, const char*> cases[] = {
      {1.4034e-3, "1.403 ms"}, {2.5, "2.5 s"}, {999.9e-6, "999.9 us"}, {12.5e-9, "12.5 ns"}, {0.0, "-"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(seconds_text(seconds), text);
}

TEST(ConsoleText, WhatComesFromOutsideIsEscaped) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain/name 1.json", "plain/name 1.json"},
      {"a\x1b[2Jb", "a\\u001b[2Jb"},
      {"line\nbench-lab: forged", "line\\nbench-lab: forged"},
      {"bell\x07 del\x7f", "bell\\u0007 del\\u007f"},
      {"\xc2\x9b" "2J", "\\u009b2J"},                  // U+009B, the 8-bit CSI
      {"\x1b]0;title\x07", "\\u001b]0;title\\u0007"},  // an OSC title
      {"lone \x9b byte", "lone \\x9b byte"},
      {"cut \xe2\x82", "cut \\xe2\\x82"},
      {"\xc2\xb5s, caf\xc3\xa9, \xe2\x82\xac, \xf0\x9f\x98\x80", "\xc2\xb5s, caf\xc3\xa9, \xe2\x82\xac, \xf0\x9f\x98\x80"},
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(console_text(text), shown) << text;
}

}  // namespace

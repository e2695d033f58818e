// Runs the real bench: the report's exact structure and fixed lines, one
// thread, and the two failures it reports (lost output, memory running out).
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bench_process.h"
#include "test_support.h"

namespace test_cases {

struct Block {
  std::string name;
  std::vector<std::string> value_lines;
  double operations, bytes;  // the nominal counts behind the rate lines
};

const Block block_C = {"C", {"bytes: 2.4e+07"}, 2000000000.0, 24000000.0};

const std::vector<Block> full_report = {
    {"A", {"<xA,yA> = 1.4e+06"}, 2800000.0, 22400000.0},
    {"B", {"340000", "bytes: 2.31472e+07"}, 5780000.0, 23147200.0},
    block_C,
    {"D", {"bytes: 3.20001e+07"}, 56000000.0, 32000112.0},
    {"5A", {"NORM = 150114"}, 2800000.0, 22400000.0},
    {"5B", {"<xA,yA> = 1.4e+06"}, 2800000.0, 22400000.0},
    block_C,  // the closing block
};

std::vector<Block> first_blocks(std::size_t count) {
  return {full_report.begin(), full_report.begin() + static_cast<std::ptrdiff_t>(count)};
}

// A number in the stream's default format.
const std::string number = R"((-?(inf|[0-9]+(\.[0-9]+)?(e[+-][0-9]{2,3})?)))";

::testing::AssertionResult rate_line(const std::string& line, const std::string& label,
                                     double* value) {
  std::smatch match;
  if (!std::regex_match(line, match, std::regex(label + number))) {
    return ::testing::AssertionFailure() << "not a \"" << label << "\" line: \"" << line << "\"";
  }
  *value = std::stod(match[1]);
  return ::testing::AssertionSuccess();
}

// The rate printed with 6 digits agrees with the count over the printed time.
::testing::AssertionResult rate_agrees(double printed, double count, double seconds) {
  if (!(seconds > 0.0)) return ::testing::AssertionSuccess();
  const double expected = count / seconds / 1024.0 / 1024.0 / 1024.0;
  if (std::abs(printed - expected) <= 2e-5 * std::abs(expected)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "rate " << printed << ", expected about " << expected;
}

// The report is exactly these blocks, in order, each complete, and nothing else.
::testing::AssertionResult is_report_of(const std::string& out, const std::vector<Block>& blocks) {
  if (blocks.empty()) {
    return out.empty() ? ::testing::AssertionSuccess()
                       : ::testing::AssertionFailure() << "expected no output:\n" << out;
  }
  if (out.empty() || out.back() != '\n' || out.compare(out.size() - 2, 2, "\n\n") == 0) {
    return ::testing::AssertionFailure() << "the report must end in exactly one newline";
  }
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);

  std::size_t at = 0;
  auto next = [&]() -> std::string { return at < lines.size() ? lines[at++] : "<end of report>"; };
  for (const Block& block : blocks) {
    const std::string where = " in block " + block.name;
    if (next() != "") return ::testing::AssertionFailure() << "no empty line before" << where;
    const std::string header = next();
    if (header != "===== Benchmark " + block.name + " =====") {
      return ::testing::AssertionFailure() << "header \"" << header << "\"" << where;
    }
    for (const std::string& expected : block.value_lines) {
      const std::string line = next();
      if (line != expected) {
        return ::testing::AssertionFailure() << "\"" << line << "\" for \"" << expected << "\"" << where;
      }
    }
    double seconds = 0, operation_rate = 0, byte_rate = 0;
    for (auto result : {rate_line(next(), "Timing in sec\\. : ", &seconds),
                        rate_line(next(), "GFLOPS         : ", &operation_rate),
                        rate_line(next(), "GiByte/s       : ", &byte_rate),
                        rate_agrees(operation_rate, block.operations, seconds),
                        rate_agrees(byte_rate, block.bytes, seconds)}) {
      if (!result) return result << where;
    }
  }
  if (at != lines.size()) {
    return ::testing::AssertionFailure() << "unexpected line \"" << lines[at] << "\"";
  }
  return ::testing::AssertionSuccess();
}

int exit_code(int wait_status) { return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1; }

// One complete run serves every test that looks at it.
const BenchRun& complete_run() {
  static const BenchRun run = run_bench({});
  return run;
}

TEST(Bench, PrintsTheCompleteReportAndExitsZero) {
  EXPECT_TRUE(is_report_of(complete_run().out, full_report)) << complete_run().out;
  EXPECT_EQ(complete_run().err, "");
  EXPECT_EQ(exit_code(complete_run().wait_status), 0);
}

TEST(Bench, RunsOnOneThread) { EXPECT_EQ(complete_run().max_threads, 1); }

std::string symbols_of_bench() {
  std::string symbols;
  if (FILE* nm = popen("nm -C '" BENCH_PATH "'", "r")) {
    char buffer[4096];
    while (std::size_t got = fread(buffer, 1, sizeof buffer, nm)) symbols.append(buffer, got);
    pclose(nm);
  }
  return symbols;
}

// Nothing in bench calls the reference library, yet it is linked in whole,
// and with it the single-threaded OpenBLAS.
TEST(Bench, CarriesTheReferenceLibraryAndTheSerialBlas) {
  const std::string symbols = symbols_of_bench();
  for (const char* function : {"scalar(std::vector<double", "scalar_cblas(std::vector<double",
                               "scalar_cblas(std::vector<float", "norm(std::vector<double"}) {
    EXPECT_NE(symbols.find(std::string(" T ") + function), std::string::npos) << function;
  }
  EXPECT_NE(complete_run().libraries.find("/openblas-serial/libopenblas"), std::string::npos)
      << complete_run().libraries;
}

TEST(Bench, AReportThatCannotBeWrittenIsAFailure) {
  BenchOptions to_full_device;
  to_full_device.stdout_to_dev_full = true;
  const BenchRun run = run_bench(to_full_device);
  EXPECT_EQ(exit_code(run.wait_status), 1);
  EXPECT_EQ(run.err, "bench: the report could not be written: No space left on device\n");
}

// A reader that goes away (`bench | head -2`) ends bench by SIGPIPE, as it
// ends cat; where SIGPIPE was ignored when it started, the failed write is
// reported like any other.
TEST(Bench, AReaderThatGoesAwayEndsItLikeCat) {
  BenchOptions head;
  head.reader_leaves_after_lines = 2;
  const BenchRun killed = run_bench(head);
  ASSERT_TRUE(WIFSIGNALED(killed.wait_status)) << killed.wait_status;
  EXPECT_EQ(WTERMSIG(killed.wait_status), SIGPIPE);
  EXPECT_EQ(killed.err, "");

  head.sigpipe_ignored = true;
  const BenchRun reported = run_bench(head);
  EXPECT_EQ(exit_code(reported.wait_status), 1);
  EXPECT_EQ(reported.err, "bench: the report could not be written: Broken pipe\n");
}

struct MemoryCase {
  std::string name;
  long kib_beyond_first_block;  // address space given, relative to block A's peak
  std::string failing_block;
  std::size_t complete_blocks;  // blocks reported before it
};

class OutOfMemory : public ::testing::TestWithParam<MemoryCase> {};

TEST_P(OutOfMemory, EndsWithOneLineAfterTheLastCompleteBlock) {
  const long first_block_kib = complete_run().vm_peak_kib;
  ASSERT_GT(first_block_kib, 0);
  BenchOptions limited;
  limited.address_space = static_cast<rlim_t>(first_block_kib + GetParam().kib_beyond_first_block) * 1024;
  const BenchRun run = run_bench(limited);

  EXPECT_EQ(exit_code(run.wait_status), 1);
  EXPECT_EQ(run.err, "bench: out of memory in benchmark block " + GetParam().failing_block +
                         "; the report ends after the last complete block\n");
  EXPECT_TRUE(is_report_of(run.out, first_blocks(GetParam().complete_blocks))) << run.out;
}

// At their peaks the blocks hold: A 22.4 MB, B 23.2 MB, C 32 MB (its two inputs,
// the previous result and the new one), D 48 MB. The first figure is read once
// A has been reported, while B may already run.
INSTANTIATE_TEST_SUITE_P(Cases, OutOfMemory,
                         ::testing::Values(MemoryCase{"in_the_first_block", -8 * 1024, "A", 0},
                                           MemoryCase{"in_a_timed_repetition", 4 * 1024, "C", 2},
                                           MemoryCase{"in_the_largest_block", 16 * 1024, "D", 3}),
                         CaseName());

}  // namespace test_cases

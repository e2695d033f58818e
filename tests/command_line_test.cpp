// The command line: the lab's own flags, Google Benchmark's, and those
// refused, from the arguments and from the environment.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "command_line.h"

namespace {

// Feeds made-up arguments to parse_command_line and checks either the refusal text it returns or
// the LabOptions it fills. The tests call it through parsed, where an empty optional means the
// flags were accepted and a string says why they were not. parsed takes its flags by value and
// points argv into that copy, so the pointers hold no longer than the call. The process
// environment is a second input: the last test sets variables there and needs them gone again
// before the next parse that does not expect them.
std::optional<std::string> parsed(std::vector<std::string> flags, LabOptions& options) {
  // The program name takes argv[0], so the flags under test start at index 1. It must also come
  // back as the first entry of benchmark_flags.
  flags.insert(flags.begin(), "bench-lab");
  std::vector<char*> argv;
  // The pointers are taken after the insert above, because inserting moves the strings and would
  // leave earlier pointers dangling.
  for (std::string& flag : flags) argv.push_back(flag.data());
  return parse_command_line(static_cast<int>(argv.size()), argv.data(), options);
}

TEST(CommandLine, RefusedFlagsNameThemselves) {
  // Each message is a fragment to be found in the refusal, so the wording around it may change.
  // The nested pattern has 20000 + 1 + 20000 = 40001 characters, the count its message must show.
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"--json="}, "--json= names no file"},
      {{"--explain="}, "--explain= names no file"},
      {{"--explain=r.json", "--quick"}, "takes no other flag"},
      {{"--explain=r.json", "--json=out.json", "--quick"}, "takes no other flag"},
      {{"--benchmark_repetitions=0"}, "--benchmark_repetitions=0: the number of repetitions"},
      {{"--benchmark_repetitions=two"}, "--benchmark_repetitions=two: the number of repetitions"},
      {{"--benchmark_min_time=1e-9"}, "--benchmark_min_time=1e-9: the minimum time"},
      {{"--benchmark_min_time=soon"}, "--benchmark_min_time=soon: the minimum time"},
      {{"--benchmark_min_time=inf"}, "--benchmark_min_time=inf: the minimum time must be at most 3600 s"},
      {{"--benchmark_min_time=nan"}, "--benchmark_min_time=nan: the minimum time must be a number"},
      {{"--benchmark_min_time=1e300s"}, "the minimum time must be at most 3600 s"},
      {{"--benchmark_repetitions=1001"}, "must be a whole number from 1 to 1000"},
      {{"--benchmark_repetitions=99999999999999999999"}, "must be a whole number from 1 to 1000"},
      {{"--benchmark_format=csv"}, "--benchmark_format=csv: the console shows"},
      {{"--benchmark_time_unit=weeks"}, "--benchmark_time_unit=weeks: the time unit is one of"},
      {{"--benchmark_out_format=xml"}, "--benchmark_out_format=xml: the output format is one of"},
      {{"--benchmark_out_format=csv"}, "--benchmark_out_format=csv: the lab writes its results as JSON only"},
      {{"--benchmark_out=a.json", "--json=b.json"}, "name two results files"},
      {{"--benchmark_filter=" + std::string(20000, '(') + "x" + std::string(20000, ')')},
       "--benchmark_filter: a pattern of 40001 characters, more than the"},
      {{"--benchmark_filter=" + std::string(100000, 'a')}, "that the stack limit (ulimit -s) lets its matching take"},
  };
  for (const auto& [flags, message] : cases) {
    SCOPED_TRACE(flags.front());
    LabOptions options;
    const auto refused = parsed(flags, options);
    // An accepted flag ends the test here, before the empty optional would be dereferenced.
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->find(message), std::string::npos) << *refused;
  }
}

TEST(CommandLine, TheLabsOwnFlagsAndWhatGoesOn) {
  LabOptions options;
  ASSERT_FALSE(parsed({"--json=r.json", "--quick", "--benchmark_enable_random_interleaving=true",
                       "--benchmark_display_aggregates_only=true", "--benchmark_filter=kernel/"},
                      options));
  EXPECT_EQ(options.json_path, "r.json");
  EXPECT_TRUE(options.quick);
  EXPECT_TRUE(options.interleaved);
  EXPECT_EQ(options.filter, "kernel/");
  // the defaults first, so that the flags given win; the aggregates flag is taken, not handed on
  const std::vector<std::string> expected_tail = {"--benchmark_enable_random_interleaving=true",
                                                  "--benchmark_filter=kernel/"};
  // The program name and the two flags handed on make at least three entries, and end() - 2 below
  // needs that many to be in range.
  ASSERT_GE(options.benchmark_flags.size(), 3u);
  EXPECT_EQ(options.benchmark_flags.front(), "bench-lab");
  EXPECT_EQ(std::vector<std::string>(options.benchmark_flags.end() - 2, options.benchmark_flags.end()), expected_tail);
  // The search is for the value true, so an aggregates flag set to false may still be in the list.
  for (const std::string& flag : options.benchmark_flags) {
    EXPECT_EQ(flag.find("aggregates_only=true"), std::string::npos) << flag;
  }

  LabOptions explained;
  ASSERT_FALSE(parsed({"--explain=old.json"}, explained));
  EXPECT_EQ(explained.explain_path, "old.json");

  LabOptions short_run;
  // 0.0001 is accepted and marks the run as short, while 1e-9 is refused in the table above, so
  // the lower limit lies between them.
  ASSERT_FALSE(parsed({"--benchmark_min_time=0.0001"}, short_run));
  EXPECT_TRUE(short_run.short_run);
  LabOptions not_interleaved;
  ASSERT_FALSE(parsed({"--benchmark_enable_random_interleaving=false"}, not_interleaved));
  EXPECT_FALSE(not_interleaved.interleaved);
}

// A variable of the environment for one test.
class Environment {
 public:
  // The last argument lets setenv replace a value that is already set.
  Environment(const char* name, const char* value) : name_(name) { setenv(name, value, 1); }
  ~Environment() { unsetenv(name_); }

 private:
  // The pointer is kept, not the text, so the name must outlive the object; the string literals
  // used here do.
  const char* name_;
};

TEST(CommandLine, GoogleBenchmarksEnvironmentIsCheckedAndTakenOverToo) {
  {
    // The object needs a name: an unnamed temporary would unset the variable again before the
    // parse. The inner block ends its life before the next case.
    const Environment unit("BENCHMARK_TIME_UNIT", "weeks");
    LabOptions options;
    const auto refused = parsed({}, options);
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->find("--benchmark_time_unit=weeks (from the environment)"), std::string::npos) << *refused;
  }
  {
    const Environment out("BENCHMARK_OUT", "env.json");
    const Environment aggregates("BENCHMARK_REPORT_AGGREGATES_ONLY", "true");
    const Environment repetitions("BENCHMARK_REPETITIONS", "3");
    LabOptions options;
    ASSERT_FALSE(parsed({}, options));
    EXPECT_EQ(options.json_path, "env.json") << "written by the lab, as --json=FILE";
    const auto& flags = options.benchmark_flags;
    // Google Benchmark reads the same variables for the defaults of its flags, so the list must
    // carry explicit flags that override them.
    for (const char* reset : {"--benchmark_out=", "--benchmark_report_aggregates_only=false"}) {
      EXPECT_NE(std::find(flags.begin(), flags.end(), reset), flags.end()) << reset;
    }
    EXPECT_EQ(flags.back(), "--benchmark_repetitions=3") << "after the lab's default, so that it wins";
    LabOptions given;
    // The variable still says 3 during this parse, so 7 in last place shows that an argument comes
    // after the environment's value.
    ASSERT_FALSE(parsed({"--benchmark_repetitions=7"}, given));
    EXPECT_EQ(given.benchmark_flags.back(), "--benchmark_repetitions=7") << "the command line wins";
  }
}

}  // namespace

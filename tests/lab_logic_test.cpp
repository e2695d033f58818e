// The lab's logic apart from its measurements: the flags, the disturbance
// rule, the cache levels and the results file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "blocks.h"
#include "cache_sizes.h"
#include "command_line.h"
#include "disturbance.h"
#include "results_file.h"
#include "sweep_points.h"

namespace {

// Exercises the parts of the lab that can be checked without timing anything, from flags and the
// disturbance rule to cache levels, block and sweep tables and the results file. The flag tests go
// through parsed, which returns nothing on acceptance and the refusal text otherwise, and whose
// argv points into its own copy of the flags. Most tests are pure calls with fixed inputs. Two
// kinds touch the outside: the environment test sets process-wide variables for one block, and the
// results file tests work in a temporary directory of their own, where open comes before commit or
// discard.
std::optional<std::string> parsed(std::vector<std::string> flags, LabOptions& options) {
  flags.insert(flags.begin(), "bench-lab");
  std::vector<char*> argv;
  // Taking data() before the insert would leave pointers into strings that have since moved.
  for (std::string& flag : flags) argv.push_back(flag.data());
  return parse_command_line(static_cast<int>(argv.size()), argv.data(), options);
}

TEST(CommandLine, RefusedFlagsNameThemselves) {
  // The second entry is searched for inside the refusal. The number with twenty digits does not
  // fit a 64-bit integer and must still be refused as out of range, not wrapped into it.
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
  };
  for (const auto& [flags, message] : cases) {
    SCOPED_TRACE(flags.front());
    LabOptions options;
    const auto refused = parsed(flags, options);
    // Guards the dereference below, which needs a refusal to be there.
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
  // The tail is built from end() - 2, so the size is asserted first.
  ASSERT_GE(options.benchmark_flags.size(), 3u);
  EXPECT_EQ(options.benchmark_flags.front(), "bench-lab");
  EXPECT_EQ(std::vector<std::string>(options.benchmark_flags.end() - 2, options.benchmark_flags.end()), expected_tail);
  for (const std::string& flag : options.benchmark_flags) {
    EXPECT_EQ(flag.find("aggregates_only=true"), std::string::npos) << flag;
  }

  LabOptions explained;
  ASSERT_FALSE(parsed({"--explain=old.json"}, explained));
  EXPECT_EQ(explained.explain_path, "old.json");

  LabOptions short_run;
  // A short minimum time is accepted but recorded in short_run; the far smaller 1e-9 above is
  // refused.
  ASSERT_FALSE(parsed({"--benchmark_min_time=0.0001"}, short_run));
  EXPECT_TRUE(short_run.short_run);
  LabOptions not_interleaved;
  ASSERT_FALSE(parsed({"--benchmark_enable_random_interleaving=false"}, not_interleaved));
  EXPECT_FALSE(not_interleaved.interleaved);
}

// A variable of the environment for one test.
class Environment {
 public:
  Environment(const char* name, const char* value) : name_(name) { setenv(name, value, 1); }
  // Unsetting at the end of the scope keeps the variable from reaching a later parse in the same
  // process.
  ~Environment() { unsetenv(name_); }

 private:
  const char* name_;
};

TEST(CommandLine, GoogleBenchmarksEnvironmentIsCheckedAndTakenOverToo) {
  {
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
    // The variables would otherwise still act as Google Benchmark's own defaults, so both are
    // overridden by explicit flags.
    for (const char* reset : {"--benchmark_out=", "--benchmark_report_aggregates_only=false"}) {
      EXPECT_NE(std::find(flags.begin(), flags.end(), reset), flags.end()) << reset;
    }
    EXPECT_EQ(flags.back(), "--benchmark_repetitions=3") << "after the lab's default, so that it wins";
    LabOptions given;
    // BENCHMARK_REPETITIONS is still 3 here; the argument's 7 must come later in the list.
    ASSERT_FALSE(parsed({"--benchmark_repetitions=7"}, given));
    EXPECT_EQ(given.benchmark_flags.back(), "--benchmark_repetitions=7") << "the command line wins";
  }
}

TEST(DisturbanceRule, OffTheProcessorOrStolenBeyondOnePercent) {
  struct Case {
    double wall_s, off_cpu_s;
    unsigned long long stolen_ticks;
    double steal_s;
    bool disturbed;
  };
  // 0.011 s off the processor in 1 s is 1.1% and counts, 0.009 s is 0.9% and does not. For stolen
  // time the share alone is not enough: one tick passes even at 0.5 s, while two ticks count at 2%
  // but not at 0.5%.
  const Case cases[] = {
      {1.0, 0.0, 0, 0.0, false}, {1.0, 0.011, 0, 0.0, true},  {1.0, 0.009, 0, 0.0, false},
      {1.0, 0.0, 1, 0.5, false},  // one tick may be a sliver rounded up
      {1.0, 0.0, 2, 0.02, true}, {1.0, 0.0, 2, 0.005, false}, {10.0, 0.05, 0, 0.0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_disturbed(c.wall_s, c.off_cpu_s, c.stolen_ticks, c.steal_s), c.disturbed)
        << c.wall_s << " " << c.off_cpu_s << " " << c.stolen_ticks << " " << c.steal_s;
  }
}

TEST(CacheLevels, ProbesAndTheLevelThatHolds) {
  // 32 KiB, 512 KiB and 32 MiB, which give three cache levels and memory as the fourth.
  const CacheSizes zen{32 << 10, 512 << 10, 32 << 20, {}};
  const std::vector<Level> found = levels(zen);
  ASSERT_EQ(found.size(), 4u);
  EXPECT_EQ(found[0].probe(), "ceiling/read/L1d");
  EXPECT_EQ(found[0].probe_bytes, 16u << 10);
  // 8 * 512 KiB = 4 MiB, well below the 32 MiB that the L3 reports.
  EXPECT_EQ(found[2].probe_bytes, 4u << 20) << "the shared L3 at most eight times the L2";
  EXPECT_EQ(found[3].probe_bytes, 128u << 20) << "memory: four times the last level";
  // The limits are inclusive: exactly 32 KiB still fits the L1d, and one byte more belongs to the
  // L2. Past the last cache the answer is memory.
  const std::pair<std::size_t, const char*> holds[] = {
      {32 << 10, "L1d"}, {(32 << 10) + 1, "L2"}, {32 << 20, "L3"}, {(32 << 20) + 1, "memory"}};
  for (const auto& [bytes, level] : holds) EXPECT_EQ(holding_level(bytes, zen).name, level) << bytes;
  // a guest reporting its host's huge L3, and a machine that reports no caches
  EXPECT_EQ(levels({48 << 10, 2 << 20, 300 << 20, {}})[2].probe_bytes, 16u << 20);
  const std::vector<Level> none = levels({});
  // Memory is there even when no cache is known, so the list is not empty.
  ASSERT_EQ(none.size(), 1u);
  EXPECT_EQ(none[0].name, "memory");
}

TEST(BlockTable, BenchsBlocksInBenchsOrder) {
  std::vector<std::string> names;
  for (const BlockFacts& block : blocks()) names.push_back(block.name);
  // The names are compared as a whole list, so adding, dropping or reordering a block means
  // changing this line too.
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C", "D", "5A", "5B"}));
  EXPECT_EQ(find_block("5B")->read_probe(), "ceiling/read/block_A") << "5B reads block A's data";
  EXPECT_EQ(find_block("C")->openblas_benchmark(), "openblas/dgemm");
  // An unknown name gives a null pointer, which a caller has to check before using the result.
  EXPECT_EQ(find_block("X"), nullptr);
}

TEST(SweepPoints, FromTheirNames) {
  std::int64_t bytes = 0;
  const SweepFamily* family = sweep_family_of("sweep/B/2097152", bytes);
  ASSERT_NE(family, nullptr);
  EXPECT_EQ(bytes, 2097152);
  const SweepPoint point = family->at(bytes);
  // 512 * 512 doubles of 8 bytes are 2097152 bytes, so elements is the length of a row here and
  // not the size of the matrix.
  EXPECT_EQ(point.elements, 512u);
  EXPECT_TRUE(point.chains_overlap);
  EXPECT_FALSE(sweep_families()[0].at(1 << 20).chains_overlap) << "A's 65536 elements a call";
  // The size must be there and be digits to the end, and the name must start as a sweep; otherwise
  // the result is null.
  EXPECT_EQ(sweep_family_of("sweep/B/", bytes), nullptr);
  EXPECT_EQ(sweep_family_of("sweep/B/12x", bytes), nullptr);
  EXPECT_EQ(sweep_family_of("kernel/B", bytes), nullptr);
}

class ResultsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the name it chose over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char name[] = "/tmp/results-file-test-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    directory_ = name;
    path_ = directory_ + "/results.json";
  }
  void TearDown() override { std::filesystem::remove_all(directory_); }

  // Stream buffer iterators keep white space, so the final newline is compared as well. A file
  // that cannot be opened reads as an empty string.
  std::string read(const std::string& path) const {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Counts the directory's entries, by which a temporary file left behind shows up.
  std::size_t files() const {
    const std::filesystem::directory_iterator all(directory_);
    return static_cast<std::size_t>(std::distance(std::filesystem::begin(all), std::filesystem::end(all)));
  }

  std::string directory_, path_;
};

TEST_F(ResultsFileTest, WrittenWholeAndRenamedIntoPlace) {
  {
    // The inner block closes the stream, so that "old" is on disk before the results file is
    // opened.
    std::ofstream old(path_);
    old << "old";
  }
  // A mode without rights for group and others, so that a new file created with common default
  // rights would be noticed.
  chmod(path_.c_str(), 0600);
  ResultsFile file(path_);
  ASSERT_TRUE(file.open());
  EXPECT_EQ(files(), 2u) << "the temporary file beside the old one";
  EXPECT_EQ(read(path_), "old");
  ASSERT_TRUE(file.commit("{}\n"));
  EXPECT_EQ(read(path_), "{}\n");
  struct stat written {};
  stat(path_.c_str(), &written);
  // The mask drops the file type bits that st_mode also holds.
  EXPECT_EQ(written.st_mode & 0777, 0600u) << "the old file's mode";
  EXPECT_EQ(files(), 1u);
}

TEST_F(ResultsFileTest, DiscardedKeepsTheOldFile) {
  {
    std::ofstream old(path_);
    old << "old";
  }
  {
    // The block ends the object's life before the checks, so they cover what its destructor does
    // after discard as well.
    ResultsFile file(path_);
    ASSERT_TRUE(file.open());
    file.discard();
  }
  EXPECT_EQ(read(path_), "old");
  EXPECT_EQ(files(), 1u);
}

TEST_F(ResultsFileTest, AMissingDirectoryFailsAtOpen) {
  ResultsFile file(directory_ + "/missing/results.json");
  // Capturing has to start before open, which writes its message while it fails.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(file.open());
  EXPECT_NE(testing::internal::GetCapturedStderr().find("No such file or directory"), std::string::npos);
}

}  // namespace

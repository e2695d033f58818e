// The summary of an analysis, on the small fixture of the analysis' tests:
// its rows and marks, its width, and the file's text made safe to show.
#include "report/summary.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <tuple>

#include "analysis_fixture.h"
#include "model/console_text.h"

namespace {

// The fraction is ceiling over time, and the limit of 1.05 itself lies between the first two
// cases. Near that limit the row needs a third decimal, since 1.049 and 1.051 would both round to
// 1.05 and look alike with and without the mark. Further off, at 1.03 and 1.06, two decimals do.
// The space that ends the unmarked texts keeps a longer number from matching.
TEST(Summary, TheModelErrorEdgeReadsAlikeInTheRowsAndTheAnalysis) {
  // C's kernel is bound at 1 s: just within 1.05 of it and just above
  for (const auto& [fraction, shown, above] : {std::tuple<double, const char*, int>{1.049, "1.049 ", 0},
                                               {1.051, "1.051 !", 1},
                                               {1.06, "1.06 !", 1},
                                               {1.03, "1.03 ", 0}}) {
    Json results = fixture();
    // Times are in nanoseconds, and a higher fraction means a shorter time: 1.051 of the 1 s
    // ceiling is 1e9 / 1.051, about 951.5 million.
    entry(results, "kernel/C")["real_time"] = 1e9 / fraction;
    settle(results, "ceiling/add_latency");
    const Json analysis = analyse(results).figures;
    const std::string text = summary(results, analysis);
    SCOPED_TRACE(text);
    EXPECT_EQ(block(analysis, "C", "kernel")["above_ceiling"], above) << fraction;
    EXPECT_EQ(analysis["above_ceiling"].size(), static_cast<std::size_t>(above));
    std::istringstream lines(text);
    std::string row;
    // The condition does all the work and leaves row at C's line; rfind from position 0 matches
    // only at the start of a line.
    while (std::getline(lines, row) && row.rfind("C ", 0) != 0) {
    }
    EXPECT_NE(row.find(shown), std::string::npos) << row;
    // The number is cut at its first space, so "1.051 !" is looked for as "1.051". Comparing the
    // search with above == 1 also demands that the sentence is absent for the two fractions within
    // the limit.
    EXPECT_EQ(text.find("above its ceiling (!): kernel/C at " + std::string(shown).substr(0, std::string(shown).find(' '))) !=
                  std::string::npos,
              above == 1);
  }
}

TEST(Summary, TheOpenBLASLineNamesTheVariablesThatChoseItsKernels) {
  // A null third value leaves the fixture's context without a change to OPENBLAS_VERBOSE. The last
  // text ends in a comma because that variable still follows in the list.
  const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
      {"(unset)", "(unset)", nullptr, "OpenBLAS Haswell kernels, order"},
      {"Haswell", "(unset)", nullptr, "OpenBLAS Haswell kernels (as the environment sets OPENBLAS_CORETYPE=Haswell),"},
      {"Haswell", "512", "2",
       "OpenBLAS Haswell kernels (as the environment sets OPENBLAS_CORETYPE=Haswell, OPENBLAS_L2_SIZE=512,"},
  };
  for (const auto& [coretype, l2_size, verbose, shown] : cases) {
    Json results = fixture();
    results["context"]["env_OPENBLAS_CORETYPE"] = coretype;
    results["context"]["env_OPENBLAS_L2_SIZE"] = l2_size;
    if (verbose) results["context"]["env_OPENBLAS_VERBOSE"] = verbose;
    std::string text = summary(results, analyse(results).figures);
    // A long sentence may be wrapped at any space, so each line break with its indent becomes one
    // space before the search. Every pass shortens the text by two characters, so the loop ends.
    for (std::size_t at; (at = text.find("\n  ")) != std::string::npos;) text.replace(at, 3, " ");  // unwrapped
    EXPECT_NE(text.find(shown), std::string::npos) << text;
    if (verbose) {
      EXPECT_NE(text.find("OPENBLAS_VERBOSE=2)"), std::string::npos) << text;
    }
  }
}

// The row shows the fastest repetition, so a disturbed slower one is counted but calls for no
// advice. The marks add up: the second half of the test has both repetitions disturbed.
TEST(Summary, DisturbanceAdviceOnlyWhereAFigureShownIsMarked) {
  Json results = fixture();
  entry(results, "kernel/A", 0)["disturbed"] = 1;  // the slower repetition: not the figure shown
  std::string text = summary(results, analyse(results).figures);
  EXPECT_EQ(text.find("quieter machine"), std::string::npos) << text;
  EXPECT_NE(text.find("none of them a figure shown"), std::string::npos) << text;
  entry(results, "kernel/A", 1)["disturbed"] = 1;  // now the fastest too
  text = summary(results, analyse(results).figures);
  EXPECT_NE(text.find("the figures marked d are too slow; run on a quieter machine"), std::string::npos) << text;
  EXPECT_EQ(text.find(";\n"), std::string::npos) << "no stray ; at a line's end\n" << text;
}

TEST(Summary, ARowPerBlockWithinOneHundredColumns) {
  Json results = fixture();
  // The ceiling here is 0.125 s, so 0.0625 s comes out as the 2.00 expected below.
  entry(results, "schedule/C")["real_time"] = 0.0625e9;  // above its ceiling
  settle(results, "ceiling/vector/mul_add_throughput");
  entry(results, "kernel/A", 1)["disturbed"] = 1;
  const std::string text = summary(results, analyse(results).figures);
  std::istringstream lines(text);
  std::set<std::string> rows;
  for (std::string line; std::getline(lines, line);) {
    EXPECT_LE(line.size(), summary_columns) << line;
    // A line without a space is taken whole, since find then gives npos. The set counts a name
    // once however many lines begin with it, so six means that no block is missing, not that none
    // is repeated.
    const std::string first = line.substr(0, line.find(' '));
    for (const char* name : {"A", "B", "C", "D", "5A", "5B"}) {
      if (first == name) rows.insert(first);
    }
  }
  EXPECT_EQ(rows.size(), 6u) << text;
  EXPECT_NE(text.find("1.5 ms d"), std::string::npos) << "the mark beside the figure it concerns\n" << text;
  EXPECT_NE(text.find("2.00 !"), std::string::npos) << text;
  EXPECT_NE(text.find("above its ceiling (!): schedule/C at 2.00 of ceiling/vector/mul_add_throughput"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("bench-lab: 1 of 27 runs were disturbed"), std::string::npos) << text;
}

TEST(Summary, TheSweepsRangeLeavesOutWhatADisturbedCeilingBounds) {
  Json results = fixture();
  // Taken before anything is disturbed, as the control: the note on points left out must come from
  // the disturbance and not from the fixture.
  const std::string quiet = summary(results, analyse(results).figures);
  entry(results, "ceiling/add_latency", 1)["disturbed"] = 1;  // the fastest repetition, which binds sweep/A
  // At 1000 ns this point would count as above its ceiling if the ceiling were sound. A disturbed
  // ceiling run may have been too slow, so beating it proves nothing, and the list of figures
  // above their ceiling must stay empty.
  entry(results, "sweep/A/4194304")["real_time"] = 1e3;        // far above that bound
  const Analysis analysis = analyse(results);
  const std::string text = summary(results, analysis.figures);
  EXPECT_EQ(analysis.figures["sweep"]["sweep/A/4194304"]["ceiling_disturbed"], 1);
  EXPECT_TRUE(analysis.figures["above_ceiling"].empty());
  EXPECT_EQ(text.find("above its ceiling"), std::string::npos) << text;
  EXPECT_NE(text.find("(1 left out, marked c: their ceiling was"), std::string::npos) << text;
  EXPECT_EQ(quiet.find("left out"), std::string::npos) << quiet;
}

TEST(Summary, ControlCharactersOfTheFileAreEscaped) {
  Json results = fixture();
  // Printed raw, ESC [2J would clear a terminal and the newline would break the line. The expected
  // text has both as visible escapes, with the rest of the name intact.
  results["context"]["cpu_model_name"] = "evil\x1b[2J\nnew line";
  results["context"]["host_name"] = "h\x07";
  const std::string text = summary(results, analyse(results).figures);
  EXPECT_EQ(text.find('\x1b'), std::string::npos);
  EXPECT_EQ(text.find('\x07'), std::string::npos);
  EXPECT_NE(text.find("evil\\u001b[2J\\nnew line"), std::string::npos) << text;
}

TEST(Summary, ItsLinesAreThoseTheAnalysisDrew) {
  const Json results = fixture();
  Json analysis = analyse(results).figures;
  // The whole object is compared, so a threshold added, dropped or changed in the analysis fails
  // here.
  EXPECT_EQ(analysis["thresholds"],
            Json({{"disturbed_share", 0.01}, {"unstable_spread", 0.05}, {"above_ceiling_fraction", 1.05},
                  {"drift_share", 0.10}, {"settled_repetitions", 3}, {"settled_spread", 0.05}}));
  EXPECT_NE(summary(results, analysis).find("the ceilings are rough (fewer than 3 repetitions, or its two fastest "
                                            "more than 5% apart)"),
            std::string::npos)
      << "the fixture's ceilings ran once or twice, as a quick run's";
  EXPECT_NE(summary(results, analysis).find("drift: none beyond 10% in the"), std::string::npos);
  // Only the analysis is altered, so 25% in the text shows that the summary reads the limit from
  // there and not from its own constant.
  analysis["thresholds"]["drift_share"] = 0.25;
  EXPECT_NE(summary(results, analysis).find("drift: none beyond 25% in the"), std::string::npos);
  analysis.erase("thresholds");  // an analysis that does not say: this build's own
  EXPECT_NE(summary(results, analysis).find("drift: none beyond 10% in the"), std::string::npos);
}

}  // namespace

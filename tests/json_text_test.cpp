// The edits of Google Benchmark's JSON text: non-numbers become null wherever
// they stand outside strings, and a context entry goes first in "context".
#include "json_text.h"

#include <string>

#include <gtest/gtest.h>

namespace {

struct NullCase {
  const char* name;
  std::string given, expected;
};

TEST(WithNullForNonNumbers, ReplacesEveryBareNonNumberAndNothingInStrings) {
  const NullCase cases[] = {
      {"cv_of_a_zero_counter", "{\"disturbed\": NaN,\n", "{\"disturbed\": null,\n"},
      {"negative", "\"a\": -NaN, \"b\": -Infinity\n", "\"a\": null, \"b\": null\n"},
      {"last_in_object", "\"a\": Infinity\n}", "\"a\": null\n}"},
      {"inside_a_string", "\"label\": \"NaN and Infinity\"", "\"label\": \"NaN and Infinity\""},
      {"escaped_quote_in_string", "\"l\": \"a\\\" NaN\", \"v\": NaN", "\"l\": \"a\\\" NaN\", \"v\": null"},
      {"numbers_untouched", "\"a\": 1.5e+300, \"b\": -0", "\"a\": 1.5e+300, \"b\": -0"},
  };
  for (const NullCase& c : cases) EXPECT_EQ(with_null_for_non_numbers(c.given), c.expected) << c.name;
}

TEST(WithContextEntry, GoesFirstInTheContextEscaped) {
  const std::string text = "{\n  \"context\": {\n    \"date\": \"x\"\n  },\n  \"benchmarks\": []\n}\n";
  EXPECT_EQ(with_context_entry(text, "incomplete", "out of memory in \"kernel/C\""),
            "{\n  \"context\": {\n    \"incomplete\": \"out of memory in \\\"kernel/C\\\"\",\n    \"date\": \"x\"\n"
            "  },\n  \"benchmarks\": []\n}\n");
  EXPECT_EQ(with_context_entry("[]", "k", "v"), "[]");
}

}  // namespace

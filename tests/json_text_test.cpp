// The edits of Google Benchmark's JSON text: non-numbers become null wherever
// they stand outside strings, strings become strict, and a context entry goes
// first in "context".
#include "measure/json_text.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// Checks three edits made on JSON as text, comparing the whole result so that a change in layout
// or spacing fails too. The first two tests share one table type, whose name labels a failing
// case; the third adds an entry to a complete small document.
struct NullCase {
  const char* name;
  std::string given, expected;
};

TEST(WithNullForNonNumbers, ReplacesEveryBareNonNumberAndNothingInStrings) {
  // The escaped quote must not end its string: the NaN right after it stays, while the bare one
  // behind the next key becomes null.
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

TEST(WithStrictStrings, EscapesControlCharactersAndInvalidUtf8InStringsOnly) {
  const NullCase cases[] = {
      {"control_character", "{\"k\": \"a\x01" "b\"}", "{\"k\": \"a\\u0001b\"}"},
      {"tab_and_newline_raw", "\"k\": \"a\tb\nc\"", "\"k\": \"a\\u0009b\\u000ac\""},
      {"escapes_kept", "\"k\": \"a\\\"b\\n\"", "\"k\": \"a\\\"b\\n\""},
      {"valid_utf8_kept", "\"k\": \"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\"", "\"k\": \"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\""},
      {"invalid_byte", "\"k\": \"a\xff" "b\"", "\"k\": \"a\\ufffdb\""},
      {"truncated_sequence", "\"k\": \"\xe2\x82\"", "\"k\": \"\\ufffd\\ufffd\""},
      {"overlong", "\"k\": \"\xc0\xaf\"", "\"k\": \"\\ufffd\\ufffd\""},
      {"surrogate", "\"k\": \"\xed\xa0\x80\"", "\"k\": \"\\ufffd\\ufffd\\ufffd\""},
      {"outside_strings_untouched", "{\n  \"a\": 1\n}\n", "{\n  \"a\": 1\n}\n"},
  };
  for (const NullCase& c : cases) EXPECT_EQ(with_strict_strings(c.given), c.expected) << c.name;
}

TEST(WithContextEntry, GoesFirstInTheContextEscaped) {
  const std::string text = "{\n  \"context\": {\n    \"date\": \"x\"\n  },\n  \"benchmarks\": []\n}\n";
  // The new entry brings its own comma and the indentation of its neighbours, and the quotes
  // inside its value are escaped.
  EXPECT_EQ(with_context_entry(text, "incomplete", "out of memory in \"kernel/C\""),
            "{\n  \"context\": {\n    \"incomplete\": \"out of memory in \\\"kernel/C\\\"\",\n    \"date\": \"x\"\n"
            "  },\n  \"benchmarks\": []\n}\n");
  // Text without a "context" object comes back unchanged.
  EXPECT_EQ(with_context_entry("[]", "k", "v"), "[]");
}

}  // namespace

#pragma once
// Edits of the JSON text that Google Benchmark's JSON reporter writes, which
// keep its layout so that its own tools still read the file.
#include <string>

// Strict JSON (RFC 8259) has no NaN or Infinity: the reporter writes them bare
// for a statistic that is undefined (the coefficient of variation of a counter
// whose mean is 0). Each becomes null.
std::string with_null_for_non_numbers(const std::string& text);

// Strict JSON strings: the reporter writes a context value (from
// --benchmark_context, the environment, the processor) as it is, so a
// control character in it stands raw and an invalid UTF-8 sequence stays
// invalid. Within strings, each control character becomes \u00XX and each
// byte of an invalid sequence U+FFFD.
std::string with_strict_strings(const std::string& text);

// Adds "key": "value" as the first entry of the "context" object.
std::string with_context_entry(const std::string& text, const std::string& key, const std::string& value);

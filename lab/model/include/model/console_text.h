#pragma once
// How the lab writes for the console: the summary's width, times, and text
// taken from a results file.
#include <cstddef>
#include <cstdio>
#include <string>

// The width of the summary and of the progress lines.
constexpr std::size_t summary_columns = 100;

// Text from outside (a results file, a file's name) as the console may show
// it: each C0 and C1 control character and DEL written as its JSON escape
// (\n, \u001b, \u009b), and each byte that is not UTF-8 as \xNN, so that
// nothing from outside moves the cursor, sets a title or starts a line.
std::string console_text(const std::string& text);

// One number as printf's `format` writes it, in at most 63 characters: printed("%.3g", x).
template <typename Value>
std::string printed(const char* format, Value value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// A time in the unit that gives it 4 significant digits: "1.403 ms".
std::string seconds_text(double seconds);

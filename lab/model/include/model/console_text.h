#pragma once
// How the lab writes for the console: the summary's width, times, and text
// taken from a results file.
#include <cstddef>
#include <string>

// The width of the summary and of the progress lines.
constexpr std::size_t summary_columns = 100;

// Text from a results file as the console may show it: each control
// character written as its JSON escape (\n, \u001b), so that a file cannot
// move the cursor or start a line of its own.
std::string console_text(const std::string& text);

// A time in the unit that gives it 4 significant digits: "1.403 ms".
std::string seconds_text(double seconds);

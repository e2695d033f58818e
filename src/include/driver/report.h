#pragma once
// The lines of the report. Numbers are written in the stream's default format
// (6 significant digits, general notation), which is never changed. Every line
// ends with a flush; a line that could not be written throws std::system_error.
#include <iosfwd>

// A block's header: a string that begins and ends with a newline, written as is.
void write_header(std::ostream& out, const char* header);

// A value line: the label, the value and an end of line.
void write_value_line(std::ostream& out, const char* label, double value);

// A value line without a label.
void write_value_line(std::ostream& out, double value);

// The timing, GFLOPS and GiByte/s lines of a block; both rates count units of
// 2^30 per second.
void write_rate_lines(std::ostream& out, double seconds, double operations, double bytes);

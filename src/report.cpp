/*
 * Writes bench's report lines to a stream. Value and rate lines pass through end_line, which
 * flushes and throws once the stream has failed; a header is only written, so its loss surfaces at
 * the next value line.
 */
#include "driver/report.h"

#include <cerrno>
#include <ostream>
#include <system_error>

#include "fp_rules.h"

namespace {

// Ends the line with a flush and fails loudly if anything of it was lost.
void end_line(std::ostream& out) {
  // Cleared first so that an older error is not reported as the cause; EIO serves when the failed
  // write sets none.
  errno = 0;
  out << std::endl;
  if (!out) {
    throw std::system_error(errno != 0 ? errno : EIO, std::generic_category(),
                            "the report could not be written");
  }
}

double per_gibi_second(double count, double seconds) {
  return count / seconds / 1024.0 / 1024.0 / 1024.0;
}

}  // namespace

void write_header(std::ostream& out, const char* header) { out << header; }

void write_value_line(std::ostream& out, const char* label, double value) {
  out << label << value;
  end_line(out);
}

void write_value_line(std::ostream& out, double value) {
  out << value;
  end_line(out);
}

void write_rate_lines(std::ostream& out, double seconds, double operations, double bytes) {
  write_value_line(out, "Timing in sec. : ", seconds);
  write_value_line(out, "GFLOPS         : ", per_gibi_second(operations, seconds));
  write_value_line(out, "GiByte/s       : ", per_gibi_second(bytes, seconds));
}

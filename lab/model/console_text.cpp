/*
 * Makes text printable on one console line by escaping control characters and malformed bytes, and
 * formats durations with a fitting unit.
 */
#include "model/console_text.h"

namespace {

// The length of the UTF-8 sequence that starts at text[i], or 0 where none does.
std::size_t utf8_length(const std::string& text, std::size_t i) {
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
  const unsigned char lead = byte(i);
  // Bytes 0x80 to 0xc1 and those from 0xf5 up cannot start a sequence.
  const std::size_t length = lead < 0x80 ? 1 : lead >= 0xc2 && lead < 0xe0 ? 2 : lead >= 0xe0 && lead < 0xf0 ? 3
                             : lead >= 0xf0 && lead < 0xf5 ? 4 : 0;
  if (length == 0 || i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xc0) != 0x80) return 0;
  }
  return length;
}

}  // namespace

std::string console_text(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const std::size_t length = utf8_length(text, i);
    const bool c1 = length == 2 && c == 0xc2 && static_cast<unsigned char>(text[i + 1]) < 0xa0;  // U+0080 to U+009F
    if (c == '\n') {
      out += "\\n";
    } else if (length == 0) {
      out += printed("\\x%02x", unsigned{c});  // a byte that is not UTF-8
    } else if (c < 0x20 || c == 0x7f || c1) {
      out += printed("\\u%04x", unsigned{c1 ? static_cast<unsigned char>(text[i + 1]) : c});
    } else {
      out.append(text, i, length);
    }
    // After a bad byte only that byte is skipped, so decoding resumes at the next one.
    i += length == 0 ? 1 : length;
  }
  return out;
}

std::string seconds_text(double seconds) {
  // The negated test also catches NaN.
  if (!(seconds > 0.0)) return "-";
  for (const auto& [unit, scale] : {std::pair<const char*, double>{"s", 1.0}, {"ms", 1e-3}, {"us", 1e-6}}) {
    // 0.0025 fails the test for s and passes that for ms, giving "2.5 ms".
    if (seconds >= scale) return printed("%.4g", seconds / scale) + " " + unit;
  }
  return printed("%.4g", seconds * 1e9) + " ns";
}

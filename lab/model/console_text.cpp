#include "model/console_text.h"

#include <cstdio>

namespace {

std::string printed(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

std::string console_text(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned char>(c));
      out += escape;
    } else {
      out += c;
    }
  }
  return out;
}

std::string seconds_text(double seconds) {
  if (!(seconds > 0.0)) return "-";
  for (const auto& [unit, scale] : {std::pair<const char*, double>{"s", 1.0}, {"ms", 1e-3}, {"us", 1e-6}}) {
    if (seconds >= scale) return printed("%.4g", seconds / scale) + " " + unit;
  }
  return printed("%.4g", seconds * 1e9) + " ns";
}

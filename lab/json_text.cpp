/*
 * Edits finished JSON text without parsing it. One function walks the text once, tracking whether
 * it is inside a string, and turns non-number words that JSON lacks into null. The other puts one
 * more string entry at the head of the "context" object, escaping key and value first.
 */
#include "json_text.h"

#include <array>

namespace {

// A JSON string's contents with quotes, backslashes and control characters escaped.
std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      static const char hex[] = "0123456789abcdef";
      out += "\\u00";
      out += hex[(c >> 4) & 0xf];
      out += hex[c & 0xf];
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

// Copies strings untouched, so {"a": -NaN, "b": "NaN"} becomes {"a": null, "b": "NaN"}.
std::string with_null_for_non_numbers(const std::string& text) {
  static const std::array<std::string, 4> bare = {"-NaN", "NaN", "-Infinity", "Infinity"};
  std::string out;
  out.reserve(text.size());
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      out += c;
      // Takes the escaped character along, so that \" does not end the string.
      if (c == '\\' && i + 1 < text.size()) {
        out += text[++i];
      } else if (c == '"') {
        in_string = false;
      }
      continue;
    }
    if (c == '"') {
      in_string = true;
      out += c;
      continue;
    }
    bool replaced = false;
    for (const std::string& word : bare) {
      if (text.compare(i, word.size(), word) == 0) {
        out += "null";
        // The loop's own ++i steps over the word's last character.
        i += word.size() - 1;
        replaced = true;
        break;
      }
    }
    if (!replaced) out += c;
  }
  return out;
}

std::string with_context_entry(const std::string& text, const std::string& key, const std::string& value) {
  const std::string context = "\"context\": {";
  const std::string::size_type at = text.find(context);
  if (at == std::string::npos) return text;
  // The trailing comma relies on the object already holding an entry.
  const std::string entry = "\n    \"" + escaped(key) + "\": \"" + escaped(value) + "\",";
  return text.substr(0, at + context.size()) + entry + text.substr(at + context.size());
}

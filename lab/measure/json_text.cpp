/*
 * Edits the JSON as flat text, without parsing it. The two cleaning passes each go through the
 * text once and track only whether they stand inside a string: one changes text only outside
 * strings, the other only within them. The context entry is instead inserted at a fixed spelling
 * found by search, and its key and value are escaped here first.
 */
#include "measure/json_text.h"

#include <array>

namespace {

// A control character as JSON writes it in a string: \u00XX.
void append_escaped_control(std::string& out, char c) {
  static const char hex[] = "0123456789abcdef";
  out += "\\u00";
  out += hex[(c >> 4) & 0xf];
  out += hex[c & 0xf];
}

// A JSON string's contents with quotes, backslashes and control characters escaped.
std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      // Without the cast, a signed char would make UTF-8 bytes from 0x80 up negative, and they
      // would be escaped as controls.
      append_escaped_control(out, c);
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::string with_null_for_non_numbers(const std::string& text) {
  // The signed forms are listed too, or -Infinity would turn into -null, which is not JSON.
  static const std::array<std::string, 4> bare = {"-NaN", "NaN", "-Infinity", "Infinity"};
  std::string out;
  out.reserve(text.size());
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      out += c;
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

namespace {

// The length of the valid UTF-8 sequence at text[i] (1 to 4), or 0 where none starts there.
std::size_t utf8_length(const std::string& text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xbf;  // the range of the second byte
  if (lead < 0x80) return 1;
  if (lead >= 0xc2 && lead <= 0xdf) length = 2;
  if (lead >= 0xe0 && lead <= 0xef) length = 3;
  if (lead >= 0xf0 && lead <= 0xf4) length = 4;
  if (lead == 0xe0) low = 0xa0;     // no overlong forms
  if (lead == 0xed) high = 0x9f;    // no surrogates
  if (lead == 0xf0) low = 0x90;
  if (lead == 0xf4) high = 0x8f;    // nothing beyond U+10FFFF
  // Checked before any further byte is read, so a sequence cut off by the end of the text is
  // invalid.
  if (length == 0 || i + length > text.size()) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if (byte(i + k) < 0x80 || byte(i + k) > 0xbf) return 0;
  }
  return length;
}

}  // namespace

std::string with_strict_strings(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (!in_string) {
      in_string = c == '"';
      out += c;
      continue;
    }
    if (c == '\\' && i + 1 < text.size()) {
      out += c;
      out += text[++i];
    } else if (c == '"') {
      in_string = false;
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      append_escaped_control(out, c);
    } else if (const std::size_t length = utf8_length(text, i); length == 0) {
      out += "\\ufffd";
    } else {
      out.append(text, i, length);
      i += length - 1;
    }
  }
  return out;
}

std::string with_context_entry(const std::string& text, const std::string& key, const std::string& value) {
  const std::string context = "\"context\": {";
  const std::string::size_type at = text.find(context);
  if (at == std::string::npos) return text;
  // The trailing comma needs an entry already in the object; a later call puts its entry ahead of
  // earlier ones.
  const std::string entry = "\n    \"" + escaped(key) + "\": \"" + escaped(value) + "\",";
  return text.substr(0, at + context.size()) + entry + text.substr(at + context.size());
}

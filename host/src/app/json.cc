#include "app/json.h"

#include <charconv>
#include <cstdio>

namespace kesto::json {
namespace {

// The top-level value has depth 0, so a scalar inside 33 nested arrays sits at depth 33 and fails,
// while one inside 32 parses.
constexpr int kMaxDepth = 32;

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  Result<Value> document() {
    auto value = parse_value(0);
    if (!value) return value;
    skip_space();
    // Rejects input like "{} x" or two values in a row.
    if (at_ < text_.size()) return fail("unexpected text after the value");
    return value;
  }

 private:
  Error fail(std::string_view what) const {
    return Error{"invalid JSON at offset " + std::to_string(at_) + ": " + std::string(what)};
  }

  void skip_space() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r')) ++at_;
  }

  bool consume(std::string_view word) {
    // substr stops at the end of the text, so a word cut off at the end simply fails to match.
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }

  Result<Value> parse_value(int depth) {
    if (depth > kMaxDepth) return fail("nested too deeply");
    skip_space();
    if (at_ >= text_.size()) return fail("value expected");
    const char c = text_[at_];
    if (c == '{') return parse_object(depth);
    if (c == '[') return parse_array(depth);
    if (c == '"') {
      auto text = parse_string();
      if (!text) return Error{text.error()};
      return Value{std::move(*text)};
    }
    // Only a prefix is matched, so "trueX" yields true here. The caller then fails on the X,
    // either as trailing text or as a missing ',' or closing bracket.
    if (consume("true")) return Value{true};
    if (consume("false")) return Value{false};
    if (consume("null")) return Value{nullptr};
    return parse_number();
  }

  Result<Value> parse_number() {
    const std::size_t start = at_;
    while (at_ < text_.size() && std::string_view("+-0123456789.eE").find(text_[at_]) != std::string_view::npos) ++at_;
    double number = 0;
    const auto [end, error] = std::from_chars(text_.data() + start, text_.data() + at_, number);
    if (start == at_ || error != std::errc() || end != text_.data() + at_) return fail("value expected");
    return Value{number};
  }

  Result<Value> parse_object(int depth) {
    // Steps over the '{' that parse_value has already seen.
    ++at_;
    Object object;
    skip_space();
    if (consume("}")) return Value{std::move(object)};
    while (true) {
      skip_space();
      if (at_ >= text_.size() || text_[at_] != '"') return fail("member name expected");
      auto name = parse_string();
      if (!name) return Error{name.error()};
      skip_space();
      if (!consume(":")) return fail("':' expected");
      auto value = parse_value(depth + 1);
      if (!value) return value;
      // For a duplicate member name, the last value wins.
      object.insert_or_assign(std::move(*name), std::move(*value));
      skip_space();
      if (consume("}")) return Value{std::move(object)};
      if (!consume(",")) return fail("',' or '}' expected");
    }
  }

  Result<Value> parse_array(int depth) {
    // Steps over the '[' that parse_value has already seen.
    ++at_;
    Array array;
    skip_space();
    if (consume("]")) return Value{std::move(array)};
    while (true) {
      auto value = parse_value(depth + 1);
      if (!value) return value;
      array.push_back(std::move(*value));
      skip_space();
      if (consume("]")) return Value{std::move(array)};
      if (!consume(",")) return fail("',' or ']' expected");
    }
  }

  // Encodes one code point as 1 to 4 UTF-8 bytes. For example, 0xe9 becomes 0xc3 0xa9.
  static void append_utf8(std::string& out, unsigned code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xc0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3f));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xe0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
      out += static_cast<char>(0x80 | (code & 0x3f));
    } else {
      out += static_cast<char>(0xf0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
      out += static_cast<char>(0x80 | (code & 0x3f));
    }
  }

  std::optional<unsigned> hex4() {
    if (at_ + 4 > text_.size()) return std::nullopt;
    unsigned code = 0;
    // Base 16 accepts either case with no sign or prefix, and the end check demands all four
    // digits, so "12g4" fails.
    const auto [end, error] = std::from_chars(text_.data() + at_, text_.data() + at_ + 4, code, 16);
    if (error != std::errc() || end != text_.data() + at_ + 4) return std::nullopt;
    at_ += 4;
    return code;
  }

  // Starts at the opening quote. Bytes other than escapes are copied as they stand, and only raw
  // control characters below 0x20 are refused.
  Result<std::string> parse_string() {
    ++at_;
    std::string out;
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c == '"') return out;
      if (static_cast<unsigned char>(c) < 0x20) return fail("control character in string");
      if (c != '\\') {
        out += c;
        continue;
      }
      // A backslash as the last byte leaves the loop and reports an unterminated string.
      if (at_ >= text_.size()) break;
      const char escape = text_[at_++];
      switch (escape) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          auto code = hex4();
          if (!code) return fail("bad \\u escape");
          if (*code >= 0xd800 && *code < 0xdc00 && consume("\\u")) {
            auto low = hex4();
            if (!low || *low < 0xdc00 || *low >= 0xe000) return fail("bad surrogate pair");
            *code = 0x10000 + ((*code - 0xd800) << 10) + (*low - 0xdc00);
          } else if (*code >= 0xd800 && *code < 0xe000) {
            *code = 0xfffd;
          }
          append_utf8(out, *code);
          break;
        }
        default: return fail("bad escape");
      }
    }
    return fail("unterminated string");
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

// Length of the valid UTF-8 sequence at `text[at]`, or 0.
std::size_t utf8_length(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  // ASCII gives 1. Leads 0xc2 to 0xdf give 2, because 0xc0 and 0xc1 could only start overlong
  // forms. Leads 0xe0 to 0xef give 3, and 0xf0 to 0xf4 give 4. Continuation bytes and higher leads
  // give 0.
  std::size_t length = lead < 0x80 ? 1 : lead >= 0xc2 && lead < 0xe0 ? 2 : lead >= 0xe0 && lead < 0xf0 ? 3 : lead >= 0xf0 && lead < 0xf5 ? 4 : 0;
  if (length == 0 || at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xc0) != 0x80) return 0;
  }
  if (length == 3) {
    const unsigned second = byte(at + 1);
    // Rejects overlong three-byte forms after 0xe0, and UTF-16 surrogates after 0xed.
    if ((lead == 0xe0 && second < 0xa0) || (lead == 0xed && second >= 0xa0)) return 0;
  }
  if (length == 4) {
    const unsigned second = byte(at + 1);
    // Rejects overlong four-byte forms after 0xf0, and code points above U+10FFFF after 0xf4.
    if ((lead == 0xf0 && second < 0x90) || (lead == 0xf4 && second >= 0x90)) return 0;
  }
  return length;
}

}  // namespace

const Value* Value::member(std::string_view name) const {
  const auto* members = object();
  // A value that is not an object has no members, so this also yields nullptr.
  if (!members) return nullptr;
  const auto it = members->find(name);
  return it == members->end() ? nullptr : &it->second;
}

Result<Value> parse(std::string_view text) { return Parser(text).document(); }

std::string quote(std::string_view text) {
  std::string out = "\"";
  for (std::size_t at = 0; at < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[at]);
    const std::size_t length = utf8_length(text, at);
    if (length == 0) {
      out += "\\ufffd";
      ++at;
      continue;
    }
    // These single-byte cases can only match ASCII, since a multi-byte sequence has a lead of at
    // least 0xc2.
    if (c == '"' || c == '\\') {
      (out += '\\') += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7f) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      out += escape;
    } else if (length == 3 && c == 0xe2 && static_cast<unsigned char>(text[at + 1]) == 0x80 &&
               (static_cast<unsigned char>(text[at + 2]) & 0xfe) == 0xa8) {
      // U+2028 and U+2029 end lines in older JavaScript; escape them for use inside scripts.
      out += static_cast<unsigned char>(text[at + 2]) == 0xa8 ? "\\u2028" : "\\u2029";
    } else {
      // Other valid characters, including multi-byte ones, are copied unchanged.
      out.append(text.substr(at, length));
    }
    at += length;
  }
  return out + "\"";
}

}  // namespace kesto::json

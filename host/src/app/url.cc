/*
 * Splits absolute URLs into a lower-cased scheme and host plus the path, and decodes percent
 * escapes, for the host's navigation and link rules. parse_url rejects any URL holding spaces or
 * control bytes and drops query and fragment before looking for an authority. It also strips
 * userinfo and port from the host. percent_decode refuses truncated or non-hex escapes and %00.
 */
#include "app/url.h"

#include <algorithm>
#include <cctype>

namespace kesto {
namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

bool is_scheme_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

// -1 marks a non-hex character, which percent_decode treats as a malformed escape.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<ParsedUrl> parse_url(std::string_view url) {
  for (unsigned char c : url) {
    // Bytes up to 0x20 (space included) and DEL reject the URL outright rather than being trimmed.
    if (c <= 0x20 || c == 0x7f) return std::nullopt;
  }
  const auto colon = url.find(':');
  // The scheme must start with a letter and hold only letters, digits, '+', '-' or '.', so
  // "1http:x" fails.
  if (colon == std::string_view::npos || colon == 0 ||
      !std::isalpha(static_cast<unsigned char>(url[0])) ||
      !std::all_of(url.begin(), url.begin() + colon, is_scheme_char)) {
    return std::nullopt;
  }
  ParsedUrl out;
  out.scheme = lower(url.substr(0, colon));
  std::string_view rest = url.substr(colon + 1);
  rest = rest.substr(0, rest.find_first_of("?#"));
  if (rest.starts_with("//")) {
    out.has_authority = true;
    rest.remove_prefix(2);
    // A backslash ends the authority in browsers' parsing of special schemes; treating it as
    // the end here too keeps "http://evil\@kesto.localhost" from passing as the app host.
    const auto end = rest.find_first_of("/\\");
    std::string_view authority = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    std::string_view host = authority;
    // A bracketed IPv6 host keeps its brackets, and its colons are not taken for a port.
    if (host.starts_with('[')) {
      const auto close = host.find(']');
      if (close == std::string_view::npos) return std::nullopt;
      host = host.substr(0, close + 1);
    } else if (const auto port = host.find(':'); port != std::string_view::npos) {
      host = host.substr(0, port);
    }
    out.host = lower(host);
  }
  out.path = std::string(rest);
  return out;
}

std::optional<std::string> percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Two characters must follow '%': for "a%4" at i=1, 1+2 is not below size 3, so it fails.
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = hex_value(text[i + 1]);
    const int low = hex_value(text[i + 2]);
    if (high < 0 || low < 0 || (high == 0 && low == 0)) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

}  // namespace kesto

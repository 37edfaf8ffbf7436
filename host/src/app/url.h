#pragma once
// Just enough URL parsing for the host's rules: scheme, host and path of absolute URLs.
#include <optional>
#include <string>
#include <string_view>

namespace kesto {

struct ParsedUrl {
  std::string scheme;  // lower case, without ':'
  std::string host;    // lower case; empty when the URL has no authority
  std::string path;    // from the first '/' after the authority, without query and fragment
  bool has_authority = false;
};

/// Splits an absolute URL; nullopt for anything malformed (no scheme, spaces, control characters).
std::optional<ParsedUrl> parse_url(std::string_view url);

/// Decodes %XX escapes; nullopt on a malformed escape or an encoded NUL.
std::optional<std::string> percent_decode(std::string_view text);

}  // namespace kesto

#pragma once
// Serving the embedded page: lookup, decompression, content types and the security policy.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/asset_table.h"
#include "app/result.h"

namespace kesto {

struct HttpResponse {
  int status = 200;
  std::string reason = "OK";
  std::string content_type;
  std::vector<std::pair<std::string, std::string>> headers;  // Content-Type included
  std::string body;
};

/// The policy every document carries; the header form adds the script hashes to script-src.
inline constexpr std::string_view kContentSecurityPolicy =
    "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self' data:; "
    "font-src 'self'; connect-src 'none'; object-src 'none'; base-uri 'none'; "
    "form-action 'none'; frame-src 'none'";

/// Directives a meta element cannot carry, so only the header form has them: no page of another
/// origin may frame the app's documents.
inline constexpr std::string_view kHeaderOnlyPolicy = "frame-ancestors 'none'";

/// The Content-Security-Policy header for the HTML document at `path`.
std::string content_security_policy(const AssetTable& table, std::string_view path);

/// The content type a file name's extension implies.
std::string_view content_type_for(std::string_view path);

/// Decompresses a brotli stream of known size; fails on corrupt data or a size mismatch.
Result<std::string> brotli_decode(const unsigned char* data, std::size_t size, std::size_t expected);

/// Answers a request for `target` (a path with an optional query), never falling back to
/// index.html: unknown paths are 404.
HttpResponse serve_asset(const AssetTable& table, std::string_view target);

}  // namespace kesto

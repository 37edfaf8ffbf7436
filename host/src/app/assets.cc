/*
 * Builds HTTP responses for the embedded page from a generated asset table. serve_asset strips and
 * percent-decodes the request target, looks up the path, decompresses the stored brotli bytes and
 * adds headers. content_type_for picks the type from the extension, and content_security_policy
 * builds the policy for HTML documents. Failures become plain-text 404 or 500 responses rather
 * than errors.
 */
#include "app/assets.h"

#include <brotli/decode.h>

#include <array>

#include "app/url.h"

namespace kesto {

std::string content_security_policy(const AssetTable& table, std::string_view path) {
  std::string hashes;
  // Every script asset's hash is allowed on every page, but inline-script hashes only on the
  // document at path; each hash is preceded by a space.
  for (std::string_view hash : table.script_hashes) (hashes += ' ') += hash;
  for (const auto& document : table.inline_hashes) {
    if (document.path != path) continue;
    for (std::string_view hash : document.hashes) (hashes += ' ') += hash;
  }
  std::string policy(kContentSecurityPolicy);
  const std::string_view directive = "script-src 'self'";
  // The hashes go right after "script-src 'self'", giving for example "script-src 'self'
  // 'sha256-A'; style-src …"; the header-only directive is appended last.
  policy.insert(policy.find(directive) + directive.size(), hashes);
  return (policy += "; ") += kHeaderOnlyPolicy;
}

std::string_view content_type_for(std::string_view path) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 18> kTypes{{
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},
      {".map", "application/json"},
      {".webmanifest", "application/manifest+json"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".gif", "image/gif"},
      {".webp", "image/webp"},
      {".ico", "image/x-icon"},
      {".woff2", "font/woff2"},
      {".woff", "font/woff"},
      {".ttf", "font/ttf"},
      {".txt", "text/plain; charset=utf-8"},
  }};
  const auto slash = path.rfind('/');
  const auto dot = path.rfind('.');
  // A dot counts only after the last slash, so "/v1.2/readme" has no extension and gets the
  // octet-stream default.
  if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) {
    const std::string_view extension = path.substr(dot);
    for (const auto& [known, type] : kTypes) {
      if (extension.size() != known.size()) continue;
      bool same = true;
      for (std::size_t i = 0; i < known.size() && same; ++i) {
        // OR-ing 0x20 lowers an ASCII capital, so ".PNG" matches ".png"; every known extension in
        // the table is lower case.
        same = (extension[i] | 0x20) == known[i] || extension[i] == known[i];
      }
      if (same) return type;
    }
  }
  return "application/octet-stream";
}

Result<std::string> brotli_decode(const unsigned char* data, std::size_t size, std::size_t expected) {
  std::string out(expected, '\0');
  std::size_t decoded = expected;
  // One spare byte would be needed to notice a stream longer than promised; the decoder
  // reports that case as an error, so an exact buffer suffices.
  const auto status = BrotliDecoderDecompress(size, data, &decoded, reinterpret_cast<uint8_t*>(out.data()));
  // The decoded length must equal the recorded size exactly, so a stream that decodes to fewer
  // bytes also fails.
  if (status != BROTLI_DECODER_RESULT_SUCCESS || decoded != expected) {
    return Error{"embedded asset is corrupt"};
  }
  return out;
}

HttpResponse serve_asset(const AssetTable& table, std::string_view target) {
  // Query and fragment are dropped before decoding; a target that fails to decode finds no record
  // and is answered 404.
  std::string_view raw = target.substr(0, target.find_first_of("?#"));
  const auto decoded = percent_decode(raw);
  std::string path = decoded.value_or("");
  if (path == "/") path = "/index.html";

  const AssetRecord* record = decoded ? table.find(path) : nullptr;
  HttpResponse response;
  response.headers.emplace_back("X-Content-Type-Options", "nosniff");
  response.headers.emplace_back("Referrer-Policy", "no-referrer");
  if (!record) {
    response.status = 404;
    response.reason = "Not Found";
    response.content_type = "text/plain; charset=utf-8";
    response.body = "Not found\n";
  } else if (auto bytes = brotli_decode(record->brotli, record->brotli_size, record->size); !bytes) {
    response.status = 500;
    response.reason = "Internal Server Error";
    response.content_type = "text/plain; charset=utf-8";
    response.body = bytes.error() + "\n";
  } else {
    response.content_type = content_type_for(path);
    response.body = std::move(*bytes);
    if (response.content_type.starts_with("text/html")) {
      response.headers.emplace_back("Content-Security-Policy", content_security_policy(table, path));
      // A page of another origin opened from here, or opening this one, gets no handle on it.
      response.headers.emplace_back("Cross-Origin-Opener-Policy", "same-origin");
    }
    response.headers.emplace_back("Cache-Control", "no-cache");
  }
  // Added to every response, error ones included, after any policy headers.
  response.headers.emplace_back("Content-Type", response.content_type);
  return response;
}

}  // namespace kesto

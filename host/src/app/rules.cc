/*
 * Decides, from parsed URLs and a window's AppOrigins, which top-level navigations a window may
 * take, which pages count as the app's own, and what a link asking for a new browsing context
 * becomes when handed to the desktop. navigation_allowed and is_local_page both go through
 * parse_url and require an authority. Blob URLs are instead matched by prefix on their inner
 * origin, because parse_url finds no authority after "blob:". external_link_target passes http(s)
 * through unchanged and rebuilds mailto URLs with restrict_mailto, which keeps only the fields
 * is_mail_field accepts.
 */
#include "app/rules.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "app/config.h"
#include "app/url.h"

namespace kesto {
namespace {

bool is_http(std::string_view scheme) { return scheme == "http" || scheme == "https"; }

// True only on platforms that load the app over http(s); with no http_host, every http host is
// foreign.
bool is_app_http_host(std::string_view host, const AppOrigins& origins) {
  return origins.http_host && host == *origins.http_host;
}

// The fields a mail link may prefill; mail programs honour others such as attach=<path>.
constexpr std::array<std::string_view, 4> kMailFields{"subject", "body", "cc", "bcc"};

// Only the name before '=' is decoded and lowered, so "%73ubject=hi" and "SUBJECT=hi" both count
// as subject. A name with a bad escape or an encoded NUL is dropped, as is "attach=x".
bool is_mail_field(std::string_view field) {
  const auto name = percent_decode(field.substr(0, field.find('=')));
  if (!name) return false;
  std::string lowered;
  for (char c : *name) lowered += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return std::find(kMailFields.begin(), kMailFields.end(), lowered) != kMailFields.end();
}

// The addresses and the allowed fields of a mailto URL, as written; the fragment is dropped.
std::string restrict_mailto(std::string_view url) {
  url = url.substr(0, url.find('#'));
  const auto question = url.find('?');
  std::string out(url.substr(0, question));
  // With no query only the addresses remain, e.g. "mailto:a@b#x" becomes "mailto:a@b".
  if (question == std::string_view::npos) return out;
  std::string_view query = url.substr(question + 1);
  char separator = '?';
  // Example: "mailto:a@b?attach=f&subject=hi" yields "mailto:a@b?subject=hi". The first kept field
  // always takes '?' and later ones '&', so a dropped leading field never leaves "?&". Empty
  // fields from "&&" are skipped.
  while (!query.empty()) {
    const auto amp = query.find('&');
    const std::string_view field = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
    if (field.empty() || !is_mail_field(field)) continue;
    (out += separator) += field;
    separator = '&';
  }
  return out;
}

}  // namespace

bool navigation_allowed(std::string_view url, const AppOrigins& origins) {
  if (url.starts_with("blob:")) {
    // Only blobs the app's own pages made: "blob:<app origin>/<uuid>".
    const std::string_view inner = url.substr(5);
    // The trailing slash makes the match end at the origin, so a host that merely begins with
    // localhost does not pass.
    const std::string app_origin = std::string(origins.scheme) + "://localhost/";
    if (inner.starts_with(app_origin)) return true;
    if (!origins.http_host) return false;
    for (std::string_view scheme : {"http://", "https://"}) {
      const std::string origin = std::string(scheme) + std::string(*origins.http_host) + "/";
      if (inner.starts_with(origin)) return true;
    }
    return false;
  }
  const auto parsed = parse_url(url);
  if (!parsed || !parsed->has_authority) return false;
  // Under the app scheme only the localhost authority is the app; any other host on it is refused.
  if (parsed->scheme == origins.scheme) return parsed->host == "localhost";
  if (parsed->scheme == config::kAssetScheme) return origins.serves_assets && parsed->host == "localhost";
  if (is_http(parsed->scheme)) {
    return is_app_http_host(parsed->host, origins) || (origins.serves_assets && parsed->host == config::kAssetHost);
  }
  return false;
}

// Unlike navigation_allowed, asset origins and blobs never count as the app's own pages.
bool is_local_page(std::string_view url, const AppOrigins& origins) {
  const auto parsed = parse_url(url);
  if (!parsed || !parsed->has_authority) return false;
  if (parsed->scheme == origins.scheme) return parsed->host == "localhost";
  return is_http(parsed->scheme) && is_app_http_host(parsed->host, origins);
}

std::optional<std::string> external_link_target(std::string_view url) {
  const auto parsed = parse_url(url);
  if (!parsed) return std::nullopt;
  if (is_http(parsed->scheme)) {
    if (!parsed->has_authority || parsed->host.empty()) return std::nullopt;
    return std::string(url);
  }
  // parse_url lowers the scheme, so "MAILTO:" is restricted the same way.
  if (parsed->scheme == "mailto") return restrict_mailto(url);
  return std::nullopt;
}

}  // namespace kesto

#include "app/rules.h"

#include <array>

#include "app/config.h"
#include "app/url.h"

namespace kesto {
namespace {

bool is_http(std::string_view scheme) { return scheme == "http" || scheme == "https"; }

bool is_app_http_host(std::string_view host, const AppOrigins& origins) {
  return origins.http_host && host == *origins.http_host;
}

}  // namespace

bool navigation_allowed(std::string_view url, const AppOrigins& origins) {
  if (url.starts_with("blob:")) {
    // Only blobs the app's own pages made: "blob:<app origin>/<uuid>".
    const std::string_view inner = url.substr(5);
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
  if (parsed->scheme == origins.scheme || parsed->scheme == config::kAssetScheme) {
    return parsed->host == "localhost";
  }
  if (is_http(parsed->scheme)) {
    return is_app_http_host(parsed->host, origins) || parsed->host == config::kAssetHost;
  }
  return false;
}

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
  } else if (parsed->scheme != "mailto") {
    return std::nullopt;
  }
  return std::string(url);
}

}  // namespace kesto

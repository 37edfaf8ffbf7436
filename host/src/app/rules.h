#pragma once
// Which URLs a window may show and which pages count as the application's own.
#include <optional>
#include <string>
#include <string_view>

namespace kesto {

/// The origins a window shell serves the application from. `http_host` is set only on
/// platforms whose web view loads the app over http(s), and `serves_assets` only where the shell
/// serves files on the asset scheme and its http host; elsewhere a page on those names could
/// come from any local server, so a window must not go there.
struct AppOrigins {
  std::string_view scheme;
  std::optional<std::string_view> http_host;
  bool serves_assets = false;
};

/// Whether a window may navigate to `url` (top-level navigations only).
bool navigation_allowed(std::string_view url, const AppOrigins& origins);

/// Whether `url` is one of the application's own pages (callers of host commands).
bool is_local_page(std::string_view url, const AppOrigins& origins);

/// The URL to hand to the desktop's default handler for a link that asks for a new browsing
/// context: http, https and mailto URLs only; nullopt means drop it. A mailto URL keeps only
/// the subject, body, cc and bcc fields of its query, so a page cannot make the mail program
/// attach a file.
std::optional<std::string> external_link_target(std::string_view url);

}  // namespace kesto

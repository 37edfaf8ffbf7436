#pragma once
// HTTP for the loopback server: request heads in, responses out (the sockets are in
// loopback_server.h).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "app/asset_table.h"
#include "app/assets.h"
#include "app/result.h"

namespace kesto {

struct HttpRequestHead {
  std::string method;
  std::string target;
  std::string host;
  bool keep_alive = true;
  bool has_body = false;
};

/// The most a request head may take, blank line included.
inline constexpr std::size_t kMaxRequestHead = 16 * 1024;

/// Where the first request head in `buffer` ends: its size with the blank line, 0 while it is
/// still incomplete, or nullopt when it is (or can only become) longer than `cap`.
std::optional<std::size_t> request_head_size(std::string_view buffer, std::size_t cap = kMaxRequestHead);

/// Parses a request head (up to and including the blank line); nullopt when malformed.
std::optional<HttpRequestHead> parse_request_head(std::string_view head);

/// The answer to one request on a server bound to the loopback addresses at `port`: only GET
/// and HEAD, only for the Host names 127.0.0.1:<port>, [::1]:<port> and localhost:<port>, so a
/// foreign web site cannot reach the page's origin through DNS rebinding.
HttpResponse answer_request(const AssetTable& table, const HttpRequestHead& request, int port);

/// The response as bytes on the wire; HEAD omits the body.
std::string serialize_response(const HttpResponse& response, bool head_only, bool keep_alive);

/// A plain-text answer such as 400 or 503.
HttpResponse plain_response(int status, std::string reason, std::string body);

}  // namespace kesto

#pragma once
// The loopback server: the embedded page over HTTP for an ordinary browser and for tests.
#include <functional>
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

/// Parses a request head (up to and including the blank line); nullopt when malformed.
std::optional<HttpRequestHead> parse_request_head(std::string_view head);

/// The answer to one request on a server bound to 127.0.0.1:`port`: only GET and HEAD, only
/// for the Host names 127.0.0.1:<port> and localhost:<port>, so a foreign web site cannot
/// reach the page's origin through DNS rebinding.
HttpResponse answer_request(const AssetTable& table, const HttpRequestHead& request, int port);

/// The response as bytes on the wire; HEAD omits the body.
std::string serialize_response(const HttpResponse& response, bool head_only, bool keep_alive);

/// Listens on 127.0.0.1:`port` (0 picks one), calls `ready` with the bound port, and serves
/// until the process ends. Returns only on failure.
Status serve_loopback(const AssetTable& table, int port, const std::function<void(int)>& ready);

}  // namespace kesto

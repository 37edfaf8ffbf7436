/*
 * Turns raw bytes from a loopback socket into an HttpRequestHead, and a response back into bytes.
 * request_head_size finds where a head ends in the read buffer. parse_request_head reads the
 * request line and the Host, Connection and body-signalling fields. answer_request checks the
 * Host, the method, the body and the target before serving an asset. serialize_response writes the
 * status line, headers, Content-Length and Connection; plain_response builds the small text
 * answers the checks return.
 */
#include "app/serve.h"

#include <algorithm>
#include <cctype>

namespace kesto {
namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// Strips only spaces and tabs, the optional whitespace around a header value.
std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

HttpResponse plain_response(int status, std::string reason, std::string body) {
  HttpResponse response;
  response.status = status;
  response.reason = std::move(reason);
  response.content_type = "text/plain; charset=utf-8";
  // The newline is part of the body, so Content-Length counts it.
  response.body = std::move(body) + "\n";
  response.headers.emplace_back("Content-Type", response.content_type);
  response.headers.emplace_back("X-Content-Type-Options", "nosniff");
  return response;
}

std::optional<std::size_t> request_head_size(std::string_view buffer, std::size_t cap) {
  // Example: "GET / HTTP/1.1\r\nHost: x\r\n\r\n" has its blank line at 23, so the head size is 27.
  const auto end = buffer.find("\r\n\r\n");
  if (end == std::string_view::npos) {
    // The blank line can still come; its four bytes would have to fit too.
    if (buffer.size() + 1 > cap) return std::nullopt;
    // Zero asks the caller to read more; a real head is never that short, since it includes at
    // least the four-byte terminator.
    return 0;
  }
  if (end + 4 > cap) return std::nullopt;
  return end + 4;
}

std::optional<HttpRequestHead> parse_request_head(std::string_view head) {
  const auto line_end = head.find("\r\n");
  if (line_end == std::string_view::npos) return std::nullopt;
  const std::string_view line = head.substr(0, line_end);
  const auto first = line.find(' ');
  const auto last = line.rfind(' ');
  // The first and last spaces must differ, so a request line needs three parts, e.g. "GET /x
  // HTTP/1.1" gives GET, /x and HTTP/1.1.
  if (first == std::string_view::npos || first == last) return std::nullopt;
  HttpRequestHead request;
  request.method = std::string(line.substr(0, first));
  request.target = std::string(line.substr(first + 1, last - first - 1));
  const std::string_view version = line.substr(last + 1);
  if (version != "HTTP/1.1" && version != "HTTP/1.0") return std::nullopt;
  // HTTP/1.0 defaults to closing; a Connection field below can still change either default.
  request.keep_alive = version == "HTTP/1.1";
  if (request.method.empty() || request.target.empty()) return std::nullopt;
  bool host_seen = false;
  std::string_view rest = head.substr(line_end + 2);
  // Stops at the blank line; a field line without its CRLF makes the head malformed.
  while (!rest.empty() && !rest.starts_with("\r\n")) {
    const auto end = rest.find("\r\n");
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view field = rest.substr(0, end);
    rest.remove_prefix(end + 2);
    const auto colon = field.find(':');
    // colon == 0 refuses a field with an empty name.
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    const std::string name = lower(field.substr(0, colon));
    const std::string_view value = trim(field.substr(colon + 1));
    if (name == "host") {
      if (host_seen) return std::nullopt;  // two Host fields: ambiguous, refuse
      host_seen = true;
      request.host = lower(value);
    } else if (name == "connection") {
      const std::string token = lower(value);
      // Checked in this order, so a value holding both tokens leaves keep-alive on.
      if (token.find("close") != std::string::npos) request.keep_alive = false;
      if (token.find("keep-alive") != std::string::npos) request.keep_alive = true;
    } else if (name == "transfer-encoding" || (name == "content-length" && value != "0")) {
      // Any Transfer-Encoding, or a Content-Length other than exactly "0", marks a body, which
      // answer_request then refuses.
      request.has_body = true;
    }
  }
  return request;
}

HttpResponse answer_request(const AssetTable& table, const HttpRequestHead& request, int port) {
  const std::string suffix = std::string(":") + std::to_string(port);
  // The Host must be the name followed by exactly ":<port>". With port 9000, "localhost" without a
  // port fails, and so does "localhost:8080".
  const auto named = [&](std::string_view name) {
    return request.host.starts_with(name) && std::string_view(request.host).substr(name.size()) == suffix;
  };
  if (!named("127.0.0.1") && !named("[::1]") && !named("localhost")) {
    return plain_response(421, "Misdirected Request", "This server answers only http://127.0.0.1" + suffix + "/");
  }
  if (request.method != "GET" && request.method != "HEAD") {
    auto response = plain_response(405, "Method Not Allowed", "Only GET and HEAD are allowed");
    response.headers.emplace_back("Allow", "GET, HEAD");
    return response;
  }
  if (request.has_body) return plain_response(400, "Bad Request", "A request body is not allowed");
  // An absolute-form or "*" target is refused before any asset lookup.
  if (!request.target.starts_with('/')) return plain_response(400, "Bad Request", "Malformed request target");
  return serve_asset(table, request.target);
}

std::string serialize_response(const HttpResponse& response, bool head_only, bool keep_alive) {
  std::string out = "HTTP/1.1 " + std::to_string(response.status) + " " + response.reason + "\r\n";
  for (const auto& [name, value] : response.headers) out += name + ": " + value + "\r\n";
  // Content-Length is the body's size even for HEAD, where the body itself is left out.
  out += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
  out += keep_alive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
  if (!head_only) out += response.body;
  return out;
}

}  // namespace kesto

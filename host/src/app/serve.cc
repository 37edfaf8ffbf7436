#include "app/serve.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <thread>

namespace kesto {
namespace {

constexpr std::size_t kMaxHead = 16 * 1024;
constexpr int kMaxConnections = 64;
constexpr int kIdleSeconds = 15;

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

HttpResponse plain(int status, std::string reason, std::string body) {
  HttpResponse response;
  response.status = status;
  response.reason = std::move(reason);
  response.content_type = "text/plain; charset=utf-8";
  response.body = std::move(body) + "\n";
  response.headers.emplace_back("Content-Type", response.content_type);
  response.headers.emplace_back("X-Content-Type-Options", "nosniff");
  return response;
}

bool send_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

std::atomic<int> open_connections = 0;

void serve_connection(const AssetTable& table, int fd, int port) {
  timeval idle{kIdleSeconds, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &idle, sizeof idle);
  std::string buffer;
  char chunk[4096];
  while (true) {
    std::size_t end;
    while ((end = buffer.find("\r\n\r\n")) == std::string::npos) {
      if (buffer.size() > kMaxHead) {
        send_all(fd, serialize_response(plain(431, "Request Header Fields Too Large", "Request head too large"), false, false));
        return;
      }
      const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return;
      buffer.append(chunk, static_cast<std::size_t>(got));
    }
    const auto request = parse_request_head(std::string_view(buffer).substr(0, end + 4));
    buffer.erase(0, end + 4);
    if (!request) {
      send_all(fd, serialize_response(plain(400, "Bad Request", "Malformed request"), false, false));
      return;
    }
    // Requests with a body are refused, and the connection is closed rather than parsed further.
    const bool keep_alive = request->keep_alive && !request->has_body;
    const HttpResponse response = answer_request(table, *request, port);
    if (!send_all(fd, serialize_response(response, request->method == "HEAD", keep_alive)) || !keep_alive) return;
  }
}

}  // namespace

std::optional<HttpRequestHead> parse_request_head(std::string_view head) {
  const auto line_end = head.find("\r\n");
  if (line_end == std::string_view::npos) return std::nullopt;
  const std::string_view line = head.substr(0, line_end);
  const auto first = line.find(' ');
  const auto last = line.rfind(' ');
  if (first == std::string_view::npos || first == last) return std::nullopt;
  HttpRequestHead request;
  request.method = std::string(line.substr(0, first));
  request.target = std::string(line.substr(first + 1, last - first - 1));
  const std::string_view version = line.substr(last + 1);
  if (version != "HTTP/1.1" && version != "HTTP/1.0") return std::nullopt;
  request.keep_alive = version == "HTTP/1.1";
  if (request.method.empty() || request.target.empty()) return std::nullopt;
  bool host_seen = false;
  std::string_view rest = head.substr(line_end + 2);
  while (!rest.empty() && !rest.starts_with("\r\n")) {
    const auto end = rest.find("\r\n");
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view field = rest.substr(0, end);
    rest.remove_prefix(end + 2);
    const auto colon = field.find(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    const std::string name = lower(field.substr(0, colon));
    const std::string_view value = trim(field.substr(colon + 1));
    if (name == "host") {
      if (host_seen) return std::nullopt;  // two Host fields: ambiguous, refuse
      host_seen = true;
      request.host = lower(value);
    } else if (name == "connection") {
      const std::string token = lower(value);
      if (token.find("close") != std::string::npos) request.keep_alive = false;
      if (token.find("keep-alive") != std::string::npos) request.keep_alive = true;
    } else if (name == "transfer-encoding" || (name == "content-length" && value != "0")) {
      request.has_body = true;
    }
  }
  return request;
}

HttpResponse answer_request(const AssetTable& table, const HttpRequestHead& request, int port) {
  const std::string suffix = ":" + std::to_string(port);
  if (request.host != "127.0.0.1" + suffix && request.host != "localhost" + suffix) {
    return plain(421, "Misdirected Request", "This server answers only http://127.0.0.1" + suffix + "/");
  }
  if (request.method != "GET" && request.method != "HEAD") {
    auto response = plain(405, "Method Not Allowed", "Only GET and HEAD are allowed");
    response.headers.emplace_back("Allow", "GET, HEAD");
    return response;
  }
  if (request.has_body) return plain(400, "Bad Request", "A request body is not allowed");
  if (!request.target.starts_with('/')) return plain(400, "Bad Request", "Malformed request target");
  return serve_asset(table, request.target);
}

std::string serialize_response(const HttpResponse& response, bool head_only, bool keep_alive) {
  std::string out = "HTTP/1.1 " + std::to_string(response.status) + " " + response.reason + "\r\n";
  for (const auto& [name, value] : response.headers) out += name + ": " + value + "\r\n";
  out += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
  out += keep_alive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
  if (!head_only) out += response.body;
  return out;
}

Status serve_loopback(const AssetTable& table, int port, const std::function<void(int)>& ready) {
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener < 0) return Error{std::string("cannot open a socket: ") + std::strerror(errno)};
  const int yes = 1;
  setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0 || ::listen(listener, 64) < 0) {
    const std::string reason = std::strerror(errno);
    ::close(listener);
    return Error{"cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + reason};
  }
  socklen_t length = sizeof address;
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  const int bound = ntohs(address.sin_port);
  ready(bound);
  while (true) {
    const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED || errno == EMFILE || errno == ENFILE) continue;
      const std::string reason = std::strerror(errno);
      ::close(listener);
      return Error{"accept failed: " + reason};
    }
    if (open_connections.load() >= kMaxConnections) {
      send_all(fd, serialize_response(plain(503, "Service Unavailable", "Too many connections"), false, false));
      ::close(fd);
      continue;
    }
    ++open_connections;
    std::thread([&table, fd, bound] {
      serve_connection(table, fd, bound);
      ::close(fd);
      --open_connections;
    }).detach();
  }
}

}  // namespace kesto

#include "app/loopback_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "app/serve.h"

namespace kesto {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How long the accept loop rests when the process has no descriptor left for a new client.
constexpr milliseconds kOutOfDescriptorsPause{100};
// A port picked for 127.0.0.1 may be taken on ::1; pick again this many times.
constexpr int kPortAttempts = 10;

std::string error_text(int error) { return std::strerror(error); }

int wait_ms(Clock::time_point until) {
  // Rounding up turns 0.4 ms left into 1 rather than 0, which would make poll return at once and
  // spin. A deadline already past gives 0.
  const auto left = std::chrono::ceil<milliseconds>(until - Clock::now()).count();
  // The clamp keeps the result within int range for poll.
  return static_cast<int>(std::clamp<long long>(left, 0, 1'000'000));
}

// Sends everything, or fails: on an error, a write that the send timeout ended, or once the
// connection has outlived `until`.
bool send_all(int fd, std::string_view bytes, Clock::time_point until) {
  while (!bytes.empty()) {
    if (Clock::now() >= until) return false;
    // MSG_NOSIGNAL turns a closed peer into an error return instead of SIGPIPE. A send cut off by
    // SO_SNDTIMEO also returns an error and ends the loop.
    const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    // A zero-byte send counts as failure, so the loop cannot spin.
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

// A refusal is small and the last thing sent; the send timeout alone bounds it.
void send_refusal(int fd, int status, const char* reason, const char* text) {
  // The two false flags mean this is not a HEAD answer and the connection is not kept alive.
  send_all(fd, serialize_response(plain_response(status, reason, text), false, false), Clock::time_point::max());
}

struct Listener {
  int fd = -1;
  int port = 0;
};

// Binds one loopback address; `missing` is set when this machine has no such address at all.
Result<Listener> bind_loopback(int family, int port, bool& missing) {
  missing = false;
  // Non-blocking, so an accept after a stale poll wakeup returns EAGAIN instead of blocking the
  // loop.
  const int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) {
    missing = family == AF_INET6 && errno == EAFNOSUPPORT;
    return Error{"cannot open a socket: " + error_text(errno)};
  }
  const int yes = 1;
  // Lets a restarted server bind the port while old connections linger.
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_storage storage{};
  socklen_t length = 0;
  if (family == AF_INET) {
    auto* address = reinterpret_cast<sockaddr_in*>(&storage);
    address->sin_family = AF_INET;
    address->sin_port = htons(static_cast<uint16_t>(port));
    address->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    length = sizeof *address;
  } else {
    // Keeps this socket to IPv6 only.
    setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &yes, sizeof yes);
    auto* address = reinterpret_cast<sockaddr_in6*>(&storage);
    address->sin6_family = AF_INET6;
    address->sin6_port = htons(static_cast<uint16_t>(port));
    address->sin6_addr = in6addr_loopback;
    length = sizeof *address;
  }
  const std::string name = (family == AF_INET ? "127.0.0.1:" : "[::1]:") + std::to_string(port);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&storage), length) < 0 || ::listen(fd, 64) < 0) {
    const int error = errno;
    ::close(fd);
    missing = family == AF_INET6 && (error == EADDRNOTAVAIL || error == EAFNOSUPPORT);
    return Error{"cannot listen on " + name + ": " + error_text(error)};
  }
  // Reads back the bound port, which for port 0 is the one the system picked; the IPv6 socket then
  // asks for that same number.
  getsockname(fd, reinterpret_cast<sockaddr*>(&storage), &length);
  const int bound = ntohs(family == AF_INET ? reinterpret_cast<sockaddr_in*>(&storage)->sin_port
                                            : reinterpret_cast<sockaddr_in6*>(&storage)->sin6_port);
  return Listener{fd, bound};
}

}  // namespace

Result<std::unique_ptr<LoopbackServer>> LoopbackServer::listen(const AssetTable& table, int port, ServeLimits limits) {
  for (int attempt = 0;; ++attempt) {
    bool missing = false;
    auto v4 = bind_loopback(AF_INET, port, missing);
    if (!v4) return Error{v4.error()};
    std::vector<int> listeners{v4->fd};
    // Reuses the IPv4 port so both addresses share one number.
    auto v6 = bind_loopback(AF_INET6, v4->port, missing);
    if (v6) {
      listeners.push_back(v6->fd);
    } else if (!missing) {
      ::close(v4->fd);
      // A picked port may be free on one address only: pick another.
      if (port == 0 && attempt + 1 < kPortAttempts) continue;
      return Error{v6.error()};
    }
    // Without an IPv6 loopback address nobody can listen there either; IPv4 alone is safe.
    int wake[2];
    // Made non-blocking so that `stop` never blocks on a full pipe.
    if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) < 0) {
      const std::string reason = error_text(errno);
      for (int fd : listeners) ::close(fd);
      return Error{"cannot make a pipe: " + reason};
    }
    // The constructor is private, so std::make_unique cannot reach it.
    return std::unique_ptr<LoopbackServer>(new LoopbackServer(table, std::move(listeners), v4->port, std::move(limits), wake));
  }
}

LoopbackServer::LoopbackServer(const AssetTable& table, std::vector<int> listeners, int port, ServeLimits limits,
                               int wake[2])
    : table_(table), listeners_(std::move(listeners)), port_(port), limits_(std::move(limits)),
      wake_read_(wake[0]), wake_write_(wake[1]) {}

LoopbackServer::~LoopbackServer() {
  stop();
  std::unique_lock lock(mutex_);
  // Detached threads still use `this`, so destruction waits until every client has been released.
  drained_.wait(lock, [this] { return clients_.empty(); });
  for (int fd : listeners_) ::close(fd);
  ::close(wake_read_);
  ::close(wake_write_);
}

void LoopbackServer::stop() {
  const char byte = 1;
  // The byte is never read, so the pipe stays readable. Even a stop before run therefore ends run
  // at its first poll.
  [[maybe_unused]] const auto written = ::write(wake_write_, &byte, 1);
}

int LoopbackServer::connections() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(clients_.begin(), clients_.end(), [](const auto& entry) {
    return !entry.second.displaced;
  }));
}

Status LoopbackServer::run() {
  std::vector<pollfd> polled;
  // The wake pipe goes last: polled.back() tests it, and the accept loop stops one entry short of
  // it.
  for (int fd : listeners_) polled.push_back({fd, POLLIN, 0});
  polled.push_back({wake_read_, POLLIN, 0});
  Status outcome = success();
  while (true) {
    if (::poll(polled.data(), polled.size(), -1) < 0) {
      if (errno == EINTR) continue;
      outcome = Error{"poll failed: " + error_text(errno)};
      break;
    }
    // A stop request is handled before any pending connections are accepted.
    if (polled.back().revents) break;
    bool failed = false;
    for (std::size_t i = 0; i + 1 < polled.size() && !failed; ++i) {
      if (!polled[i].revents) continue;
      const int fd = ::accept4(polled[i].fd, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd >= 0) {
        admit(fd);
      } else if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
        // The client stays queued and the listener stays readable: retrying at once would spin.
        limits_.pause(kOutOfDescriptorsPause);
      } else if (errno != EINTR && errno != EAGAIN && errno != ECONNABORTED) {
        outcome = Error{"accept failed: " + error_text(errno)};
        failed = true;
      }
    }
    if (failed) break;
  }
  std::unique_lock lock(mutex_);
  // Each client socket is shut down so that its thread, blocked in poll or send, wakes up, ends
  // and releases itself.
  stopping_ = true;
  for (auto& [id, client] : clients_) ::shutdown(client.fd, SHUT_RDWR);
  drained_.wait(lock, [this] { return clients_.empty(); });
  return outcome;
}

void LoopbackServer::admit(int fd) {
  std::uint64_t id;
  {
    std::lock_guard lock(mutex_);
    if (stopping_) {
      ::close(fd);
      return;
    }
    std::vector<std::map<std::uint64_t, Client>::iterator> serving;
    for (auto it = clients_.begin(); it != clients_.end(); ++it) {
      if (!it->second.displaced) serving.push_back(it);
    }
    // At capacity, the client whose current request started earliest is shut down, but it stays in
    // the map until its thread ends. With 64 allowed, the 65th client displaces one waiter. The
    // non-empty check keeps min_element valid when max_connections is 0 or less.
    if (static_cast<int>(serving.size()) >= limits_.max_connections && !serving.empty()) {
      auto longest = *std::min_element(serving.begin(), serving.end(), [](const auto& a, const auto& b) {
        return a->second.waiting_since < b->second.waiting_since;
      });
      // Its thread sees the socket end and releases it.
      ::shutdown(longest->second.fd, SHUT_RDWR);
      longest->second.displaced = true;
    }
    // Ids are never reused, so a late release cannot erase a newer client's entry.
    id = next_id_++;
    clients_.emplace(id, Client{fd, Clock::now(), false});
  }
  try {
    std::thread([this, id, fd] {
      serve(id, fd);
      release(id, fd);
    }).detach();
  } catch (const std::system_error&) {
    // If no thread could be started, the connection is closed and removed at once.
    release(id, fd);
  }
}

void LoopbackServer::mark_waiting(std::uint64_t id) {
  std::lock_guard lock(mutex_);
  // The entry may already be gone only after release, which the same thread calls last.
  if (auto it = clients_.find(id); it != clients_.end()) it->second.waiting_since = Clock::now();
}

void LoopbackServer::release(std::uint64_t id, int fd) {
  std::lock_guard lock(mutex_);
  clients_.erase(id);
  ::close(fd);  // under the lock, so that no shutdown reaches a reused descriptor
  drained_.notify_all();
}

void LoopbackServer::serve(std::uint64_t id, int fd) {
  // Fixed once, so a busy keep-alive connection still ends at this age.
  const auto end_of_life = Clock::now() + limits_.lifetime;
  timeval send_timeout{};
  // Converts milliseconds to a timeval; for example, 1500 becomes 1 s and 500000 µs.
  send_timeout.tv_sec = static_cast<time_t>(limits_.send_timeout.count() / 1000);
  send_timeout.tv_usec = static_cast<suseconds_t>((limits_.send_timeout.count() % 1000) * 1000);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &send_timeout, sizeof send_timeout);
  std::string buffer;
  char chunk[4096];
  while (Clock::now() < end_of_life) {
    // Reset for every request, so displacement picks clients slow on their current request rather
    // than long-lived busy ones.
    mark_waiting(id);
    const auto head_due = std::min(Clock::now() + limits_.head_deadline, end_of_life);
    std::size_t head_size = 0;
    while (true) {
      // An error means the head is already too large. Zero means the blank line has not arrived
      // yet.
      const auto scanned = request_head_size(buffer);
      if (!scanned) return send_refusal(fd, 431, "Request Header Fields Too Large", "Request head too large");
      if (*scanned) {
        head_size = *scanned;
        break;
      }
      if (Clock::now() >= head_due) {
        // An idle connection just ends; one that began a request learns why.
        if (buffer.empty()) return;
        return send_refusal(fd, 408, "Request Timeout", "The request head did not arrive in time");
      }
      pollfd readable{fd, POLLIN, 0};
      const int ready = ::poll(&readable, 1, wait_ms(head_due));
      if (ready < 0 && errno != EINTR) return;
      // A timeout or an interrupt goes back to the deadline check.
      if (ready <= 0) continue;
      const ssize_t got = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
      if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      // Zero bytes means the peer closed the connection.
      if (got <= 0) return;
      buffer.append(chunk, static_cast<std::size_t>(got));
    }
    const auto request = parse_request_head(std::string_view(buffer).substr(0, head_size));
    // Bytes after the head stay in the buffer as the start of the next request.
    buffer.erase(0, head_size);
    if (!request) return send_refusal(fd, 400, "Bad Request", "Malformed request");
    // Requests with a body are refused, and the connection is closed rather than parsed further.
    const bool keep_alive = request->keep_alive && !request->has_body;
    const HttpResponse response = answer_request(table_, *request, port_);
    // A HEAD request gets headers only. The whole send is also bounded by the connection's end of
    // life.
    if (!send_all(fd, serialize_response(response, request->method == "HEAD", keep_alive), end_of_life)) return;
    if (!keep_alive) return;
  }
}

}  // namespace kesto

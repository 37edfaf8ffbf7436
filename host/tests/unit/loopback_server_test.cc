/*
 * Runs a real LoopbackServer over fixture assets and talks to it through raw sockets. The tests
 * check that it answers on both IPv4 and IPv6 loopback and refuses a second listener on the same
 * port. They check that it drops clients that stall, outstay their deadlines or never read, and
 * still serves a new client when every place is held. They also check that it pauses when accept
 * runs out of descriptors, and test request_head_size as a pure function.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <future>
#include <thread>

#include "app/loopback_server.h"
#include "app/serve.h"

namespace kesto {
const AssetTable& fixture_assets();

namespace {

using namespace std::chrono_literals;

// Every wait of these tests is bounded: a server that never answers fails the test instead of hanging it.
constexpr auto kBound = 5s;

// Starts the server and calls run on its own thread. The destructor stops the server and joins,
// and since it is declared first in each test, it outlives every client socket made after it.
class Running {
 public:
  explicit Running(ServeLimits limits = {}) {
    // Port 0 lets the system pick a free port, read back through port(); a failure to listen
    // throws so the test stops at once.
    auto made = LoopbackServer::listen(fixture_assets(), 0, std::move(limits));
    if (!made) throw std::runtime_error(made.error());
    server_ = std::move(*made);
    thread_ = std::thread([this] { outcome_ = server_->run().ok(); });
  }
  ~Running() {
    server_->stop();
    thread_.join();
  }
  LoopbackServer& operator*() { return *server_; }
  LoopbackServer* operator->() { return server_.get(); }
  bool ended_well() const { return outcome_; }

 private:
  std::unique_ptr<LoopbackServer> server_;
  std::thread thread_;
  bool outcome_ = false;
};

/// Polls `condition` until it holds or the bound has passed.
template <typename Condition>
bool eventually(Condition condition) {
  const auto until = std::chrono::steady_clock::now() + kBound;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

class Socket {
 public:
  explicit Socket(int family, int receive_buffer = 0) : fd_(::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    // Both directions time out after kBound, so send and read_all return instead of blocking on a
    // silent server.
    timeval bound{static_cast<time_t>(kBound.count()), 0};
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
    setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &bound, sizeof bound);
    if (receive_buffer) setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receive_buffer, sizeof receive_buffer);
  }
  Socket(Socket&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  ~Socket() {
    if (fd_ >= 0) ::close(fd_);
  }

  bool connect(int port) {
    sockaddr_storage storage{};
    socklen_t length;
    int family = 0;
    socklen_t family_length = sizeof family;
    getsockopt(fd_, SOL_SOCKET, SO_DOMAIN, &family, &family_length);
    if (family == AF_INET6) {
      auto* address = reinterpret_cast<sockaddr_in6*>(&storage);
      address->sin6_family = AF_INET6;
      address->sin6_port = htons(static_cast<uint16_t>(port));
      address->sin6_addr = in6addr_loopback;
      length = sizeof *address;
    } else {
      auto* address = reinterpret_cast<sockaddr_in*>(&storage);
      address->sin_family = AF_INET;
      address->sin_port = htons(static_cast<uint16_t>(port));
      address->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      length = sizeof *address;
    }
    return ::connect(fd_, reinterpret_cast<sockaddr*>(&storage), length) == 0;
  }
  // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of SIGPIPE; a short
  // write counts as failure.
  bool send(std::string_view bytes) { return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size()); }
  /// Everything until the server closes, or what came within the bound.
  std::string read_all() {
    std::string out;
    char chunk[4096];
    for (ssize_t got; (got = ::recv(fd_, chunk, sizeof chunk, 0)) > 0;) out.append(chunk, static_cast<std::size_t>(got));
    return out;
  }
  int fd() const { return fd_; }

 private:
  int fd_;
};

std::string get(std::string_view host, std::string_view target = "/") {
  // Connection: close asks the server to close after the reply, so read_all ends on end of stream
  // rather than on the timeout.
  return "GET " + std::string(target) + " HTTP/1.1\r\nHost: " + std::string(host) + "\r\nConnection: close\r\n\r\n";
}

std::string status_line(const std::string& response) { return response.substr(0, response.find("\r\n")); }

TEST(LoopbackServer, ServesTheAppOnBothLoopbackAddresses) {
  Running server;
  const std::string port = std::to_string(server->port());
  const std::tuple<int, std::string> cases[] = {
      {AF_INET, "127.0.0.1:" + port},
      {AF_INET, "localhost:" + port},
      {AF_INET6, "[::1]:" + port},
      {AF_INET6, "localhost:" + port},
  };
  for (const auto& [family, host] : cases) {
    Socket client(family);
    ASSERT_TRUE(client.connect(server->port())) << host;
    ASSERT_TRUE(client.send(get(host)));
    EXPECT_EQ(status_line(client.read_all()), "HTTP/1.1 200 OK") << host;
  }
}

TEST(LoopbackServer, SecondServerOnTheSamePortIsRefusedOnEitherAddress) {
  Running server;
  const auto second = LoopbackServer::listen(fixture_assets(), server->port());
  ASSERT_FALSE(second);
  EXPECT_NE(second.error().find(std::to_string(server->port())), std::string::npos) << second.error();
}

// A client that sends requests as fast as the server takes them and never reads an answer.
struct NonReader {
  Socket socket;
  std::thread writer;

  // The small receive buffer fills quickly, so the server's replies back up. The writer keeps
  // resending 500 pipelined requests until send fails, and nothing is ever read.
  NonReader(int port) : socket(AF_INET, 4096) {
    if (!socket.connect(port)) throw std::runtime_error("cannot connect");
    std::string burst;
    for (int i = 0; i < 500; ++i) burst += "GET /index.html HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n\r\n";
    writer = std::thread([fd = socket.fd(), burst] {
      while (::send(fd, burst.data(), burst.size(), MSG_NOSIGNAL) > 0) {
      }
    });
  }
  NonReader(NonReader&&) = default;
  ~NonReader() {
    // A moved-from NonReader has no thread to join. Shutting the socket down makes the writer's
    // blocked send fail, so the join can finish.
    if (!writer.joinable()) return;
    ::shutdown(socket.fd(), SHUT_RDWR);
    writer.join();
  }
};

TEST(LoopbackServer, ANewClientIsServedWhile64HostileOnesHoldEveryPlace) {
  // 32 clients stop partway through a head and 32 pipeline without reading, 64 connections in all.
  // Each new client must still get 200 while the count stays at most 64, so the server has to drop
  // a held connection to make room.
  Running server;  // the deadlines of a real run: only making room can let the new client in
  std::vector<Socket> slow;
  for (int i = 0; i < 32; ++i) {
    slow.emplace_back(AF_INET);
    ASSERT_TRUE(slow.back().connect(server->port()));
    ASSERT_TRUE(slow.back().send("GET / HTTP/1.1\r\nHo"));  // the rest would come a byte every ten seconds
  }
  std::vector<NonReader> pipelining;
  for (int i = 0; i < 32; ++i) pipelining.emplace_back(server->port());
  ASSERT_TRUE(eventually([&] { return server->connections() == 64; })) << server->connections();

  for (int round = 0; round < 3; ++round) {
    Socket client(AF_INET);
    ASSERT_TRUE(client.connect(server->port()));
    ASSERT_TRUE(client.send(get("127.0.0.1:" + std::to_string(server->port()))));
    EXPECT_EQ(status_line(client.read_all()), "HTTP/1.1 200 OK") << "round " << round;
  }
  EXPECT_LE(server->connections(), 64);
}

TEST(LoopbackServer, ClientsThatOutstayTheirDeadlinesAreDropped) {
  struct Case {
    const char* what;
    ServeLimits limits;
    std::string sent;
    std::string answer;
  };
  // Starts from the default ServeLimits and changes only the head deadline and the lifetime.
  const auto limits = [](std::chrono::milliseconds head, std::chrono::milliseconds lifetime) {
    ServeLimits out;
    out.head_deadline = head;
    out.lifetime = lifetime;
    return out;
  };
  // An idle connection is expected to get no reply at all, just a close, so its status line is
  // empty.
  const Case cases[] = {
      {"a head that trickles in", limits(200ms, 60s), "GET / HTTP/1.1\r\nHost: 1", "HTTP/1.1 408 Request Timeout"},
      {"a connection past its lifetime", limits(60s, 200ms), "GET / HTTP/1.1\r\n", "HTTP/1.1 408 Request Timeout"},
      {"an idle connection", limits(200ms, 60s), "", ""},
      {"a head over the size cap, blank line and all",
       limits(60s, 60s), "GET / HTTP/1.1\r\nX-Filler: " + std::string(kMaxRequestHead, 'a') + "\r\n\r\n",
       "HTTP/1.1 431 Request Header Fields Too Large"},
  };
  for (const auto& c : cases) {
    Running server(c.limits);
    Socket client(AF_INET);
    ASSERT_TRUE(client.connect(server->port())) << c.what;
    if (!c.sent.empty()) {
      ASSERT_TRUE(client.send(c.sent)) << c.what;
    }
    EXPECT_EQ(status_line(client.read_all()), c.answer) << c.what;
    EXPECT_TRUE(eventually([&] { return server->connections() == 0; })) << c.what;
  }
}

TEST(LoopbackServer, AClientThatNeverReadsIsDroppedAfterTheSendTimeout) {
  ServeLimits limits;
  // Only the send timeout is shortened. Once the NonReader stops taking bytes, the connection is
  // expected to be gone within the bound.
  limits.send_timeout = 200ms;
  Running server(limits);
  NonReader client(server->port());
  ASSERT_TRUE(eventually([&] { return server->connections() == 1; }));
  EXPECT_TRUE(eventually([&] { return server->connections() == 0; }));
}

TEST(LoopbackServer, OutOfDescriptorsItPausesInsteadOfSpinningAndRecovers) {
  std::promise<void> paused;
  std::atomic<int> pauses = 0;
  ServeLimits limits;
  // Stands in for the real sleep: the first call fulfils the promise, and each call sleeps 1 ms
  // whatever length it was asked for.
  limits.pause = [&](std::chrono::milliseconds time) {
    EXPECT_GT(time.count(), 0);
    if (pauses++ == 0) paused.set_value();
    std::this_thread::sleep_for(1ms);
  };
  Running server(std::move(limits));
  Socket client(AF_INET);
  // The client's own descriptor is the last one this process may open, so accepting it fails.
  rlimit saved{};
  getrlimit(RLIMIT_NOFILE, &saved);
  rlimit tight = saved;
  // The soft limit becomes one above the client's descriptor number. With descriptor 7, the limit
  // is 8, and accept would need a descriptor that number or higher.
  tight.rlim_cur = static_cast<rlim_t>(client.fd()) + 1;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
  const bool connected = client.connect(server->port());
  const bool waited = paused.get_future().wait_for(kBound) == std::future_status::ready;
  // The limit is restored before any assertion can return early. The same client must then be
  // served, which shows the server recovered.
  setrlimit(RLIMIT_NOFILE, &saved);
  ASSERT_TRUE(connected);
  ASSERT_TRUE(waited) << "the accept loop never paused";
  ASSERT_TRUE(client.send(get("127.0.0.1:" + std::to_string(server->port()))));
  EXPECT_EQ(status_line(client.read_all()), "HTTP/1.1 200 OK");
}

TEST(RequestHeads, AreMeasuredAgainstTheCapWhereverTheBlankLineIs) {
  const std::string small = "GET / HTTP/1.1\r\nHost: a\r\n\r\n";
  const auto filler = [](std::size_t size) { return std::string(size, 'a'); };
  // Each case gives a buffer, a cap and the expected result. That is the head's length through its
  // blank line, 0 when more bytes are needed, or nullopt when the head cannot fit the cap.
  const std::tuple<const char*, std::string, std::size_t, std::optional<std::size_t>> cases[] = {
      {"a whole head", small, 100, small.size()},
      {"a head followed by the next", small + "GET /x", 100, small.size()},
      {"half a head", small.substr(0, 20), 100, 0},
      {"exactly the cap", filler(96) + "\r\n\r\n", 100, 100},
      {"one byte over, blank line included", filler(97) + "\r\n\r\n", 100, std::nullopt},
      {"far over, blank line included", filler(1000) + "\r\n\r\n", 100, std::nullopt},
      {"the cap reached without a blank line", filler(100), 100, std::nullopt},
      {"room left for the blank line", filler(96) + "\r\n\r", 100, 0},
  };
  for (const auto& [what, buffer, cap, expected] : cases) EXPECT_EQ(request_head_size(buffer, cap), expected) << what;
}

}  // namespace
}  // namespace kesto

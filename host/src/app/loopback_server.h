#pragma once
// The loopback server: the embedded page over HTTP for an ordinary browser and for tests. Other
// local programs can reach it too, so no client may hold it for long.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "app/asset_table.h"
#include "app/result.h"

namespace kesto {

struct ServeLimits {
  /// From the first wait for a request head until its blank line has arrived.
  std::chrono::milliseconds head_deadline{10'000};
  /// One write to a client that takes nothing.
  std::chrono::milliseconds send_timeout{10'000};
  /// One connection, however busy; a response under way is cut off at this age too.
  std::chrono::milliseconds lifetime{60'000};
  /// Connections served at once; a new client beyond this displaces the one that has waited
  /// longest, so a crowd of stalled clients cannot keep everyone else out.
  int max_connections = 64;
  /// How the accept loop pauses when the process is out of descriptors (tests watch it).
  std::function<void(std::chrono::milliseconds)> pause = [](std::chrono::milliseconds time) {
    std::this_thread::sleep_for(time);
  };
};

class LoopbackServer {
 public:
  /// Listens on 127.0.0.1 and [::1] at `port` (0 picks one free on both), so that no other
  /// program can take "localhost" on the address a browser tries first.
  static Result<std::unique_ptr<LoopbackServer>> listen(const AssetTable& table, int port, ServeLimits limits = {});
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;
  ~LoopbackServer();

  int port() const { return port_; }
  /// Serves until `stop`; returns after every connection has ended, or on a failure.
  Status run();
  /// Ends `run` from any thread.
  void stop();
  /// The clients being served now.
  int connections() const;

 private:
  struct Client {
    int fd;
    std::chrono::steady_clock::time_point waiting_since;  // start of its current request
    bool displaced;  // shut down for a newer client; its thread has yet to end
  };

  LoopbackServer(const AssetTable& table, std::vector<int> listeners, int port, ServeLimits limits, int wake[2]);
  void admit(int fd);
  void serve(std::uint64_t id, int fd);
  void mark_waiting(std::uint64_t id);
  void release(std::uint64_t id, int fd);

  const AssetTable& table_;
  std::vector<int> listeners_;
  int port_;
  ServeLimits limits_;
  int wake_read_;
  int wake_write_;

  mutable std::mutex mutex_;
  std::condition_variable drained_;
  std::map<std::uint64_t, Client> clients_;  // every connection whose thread still runs
  std::uint64_t next_id_ = 1;
  bool stopping_ = false;
};

}  // namespace kesto

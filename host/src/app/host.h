#pragma once
// The host logic on top of the window shell: assets, rules, commands and the close hand-shake.
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "app/args.h"
#include "app/asset_table.h"
#include "app/commands.h"
#include "shell/shell.h"

namespace kesto {

/// The window-chrome script: its fixed text followed by the product name as a JSON string.
std::string chrome_script(std::string_view product_name);

inline constexpr std::string_view kCloseRequestScript = "window.dispatchEvent(new Event('kesto-close-request'))";

/// Tells the page's title bar the window's state, whoever changed it: an answer to a page's own
/// call can be overtaken by the window manager, this comes after the change has been recorded.
std::string window_state_script(bool maximized);

/// Tells the page that started a download where it went: `name` and `folder`.
std::string download_saved_script(const std::string& path);
/// Tells the page that a download failed: `name` and the `message` the user also sees.
std::string download_failed_script(std::string_view name, std::string_view message);

class Host final : public shell::Handler {
 public:
  explicit Host(const AssetTable& assets) : assets_(assets) {}

  /// Opens the main window as it was left, and remembers how it is left, in `data_dir`.
  void remember_geometry_in(std::string data_dir) { geometry_dir_ = std::move(data_dir); }

  /// Prints once, on standard error, how long after `start` the first page message arrived.
  void trace_startup(std::chrono::steady_clock::time_point start) { trace_start_ = start; }

  void attach(shell::App& app);
  /// Opens the main window (not in automation mode, where the WebDriver session asks for it).
  Status open_main_window();

  HttpResponse serve(std::string_view target) override;
  void message(shell::Window& caller, std::string_view message, shell::Reply reply) override;
  void close_requested(shell::Window& window) override;
  void window_closing(shell::Window& window) override;
  void maximized_changed(shell::Window& window, bool maximized) override;
  void new_browsing_context(std::string_view url) override;
  void automation_requested_window() override;
  void activated_again() override;
  Result<std::string> download_destination(const std::string& directory, std::string_view suggested_name) override;
  void download_saved(shell::Window* window, const std::string& path) override;
  void download_failed(shell::Window* window, std::string_view name, std::string_view reason) override;

 private:
  const AssetTable& assets_;
  shell::App* app_ = nullptr;
  std::unique_ptr<shell::SecretStore> secrets_;
  std::unique_ptr<Commands> commands_;
  std::optional<std::chrono::steady_clock::time_point> trace_start_;
  std::optional<std::string> geometry_dir_;
};

/// Runs the whole host for the parsed command line; returns the process exit status.
int run(const Options& options, const AssetTable& assets);

}  // namespace kesto

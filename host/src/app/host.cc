/*
 * Connects the app's configuration, data directory and page code to the window shell. `run`
 * handles the help, version and serve modes by itself. For window mode it prepares a private data
 * directory, claims single-instance ownership, builds the shell app with a navigation extension,
 * and passes the Host as the app's event handler. Host needs `attach` before `open_main_window` or
 * `message`, because both use `app_` and `commands_`. It restores and saves the main window's
 * geometry, forwards page messages to Commands, and turns window state and download outcomes into
 * scripts that dispatch DOM events, with strings passed through json::quote.
 */
#include "app/host.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/config.h"
#include "app/data_dir.h"
#include "app/downloads.h"
#include "app/json.h"
#include "app/loopback_server.h"
#include "app/window_geometry.h"
#include "embedded_icons.h"
#include "embedded_scripts.h"
#include "shell/backend.h"

namespace kesto {

// json::quote escapes the name, so a name such as A"B still yields a well-formed call ending in
// ("A\"B");.
std::string chrome_script(std::string_view product_name) {
  // The embedded text is a function expression; the product name is its one argument.
  return std::string(embedded::kTitlebarScript) + "(" + json::quote(product_name) + ");\n";
}

void Host::attach(shell::App& app) {
  app_ = &app;
  // Commands gets only a raw pointer to the store. Because `secrets_` is declared before
  // `commands_`, Commands is destroyed first and never outlives the store.
  secrets_ = shell::create_secret_store(config::kIdentifier, config::kProductName);
  commands_ = std::make_unique<Commands>(app, shell::kAppOrigins, secrets_.get());
}

Status Host::open_main_window() {
  shell::WindowOptions options = main_window_options();
  // With no directory set, or no saved geometry, the defaults from main_window_options stand.
  // Otherwise the saved values are passed through restore_window_geometry with the current screens
  // before use.
  if (const auto saved = geometry_dir_ ? load_window_geometry(*geometry_dir_) : std::nullopt) {
    const WindowGeometry restored = restore_window_geometry(*saved, app_->screens());
    options.x = restored.x;
    options.y = restored.y;
    options.width = restored.width;
    options.height = restored.height;
    options.maximized = restored.maximized;
  }
  // The window handle is not kept here; later calls find windows through app_->windows() and their
  // label.
  auto window = app_->create_window(options);
  if (!window) return Error{window.error()};
  return success();
}

HttpResponse Host::serve(std::string_view target) { return serve_asset(assets_, target); }

void Host::message(shell::Window& caller, std::string_view message, shell::Reply reply) {
  // Resetting the start time after the first message makes the timing print only once.
  if (trace_start_) {
    const auto elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - *trace_start_);
    std::cerr << "startup: first page message after " << elapsed.count() << " ms" << std::endl;
    trace_start_.reset();
  }
  // The reply is moved into Commands so the answer can be sent after this call returns.
  commands_->dispatch(caller, message, std::move(reply));
}

// Keys typed just before the close must reach the page first, or the page saves without them.
void Host::close_requested(shell::Window& window) { window.run_script_after_input(kCloseRequestScript); }

void Host::window_closing(shell::Window& window) {
  // Only the main window's geometry is remembered; note windows close without saving.
  if (!geometry_dir_ || window.label() != config::kMainLabel) return;
  // A failed save is reported on standard error but does not stop the window from closing.
  if (auto saved = save_window_geometry(*geometry_dir_, window.geometry()); !saved) {
    std::cerr << config::kProductName << ": the window's size is not remembered: " << saved.error() << "\n";
  }
}

// For example, true yields a script ending in "{ detail: { maximized: true } }))".
std::string window_state_script(bool maximized) {
  return std::string("window.dispatchEvent(new CustomEvent('kesto-window-state', { detail: { maximized: ") +
         (maximized ? "true" : "false") + " } }))";
}

void Host::maximized_changed(shell::Window& window, bool maximized) { window.run_script(window_state_script(maximized)); }

void Host::new_browsing_context(std::string_view url) {
  // URLs for which external_link_target gives nothing are dropped. The app itself opens no new
  // context here; it only hands the URL to the system.
  const auto target = external_link_target(url);
  if (!target) return;
  if (auto opened = shell::open_externally(*target); !opened) {
    std::cerr << config::kProductName << ": could not open " << *target << ": " << opened.error() << "\n";
  }
}

void Host::automation_requested_window() {
  if (auto opened = open_main_window(); !opened) {
    std::cerr << config::kProductName << ": could not open a window: " << opened.error() << "\n";
  }
}

void Host::activated_again() {
  const auto windows = app_->windows();
  for (shell::Window* window : windows) {
    // The main window is preferred even when note windows are newer.
    if (window->label() == config::kMainLabel) return window->present();
  }
  // The main window was closed earlier; raise the newest note window instead.
  if (!windows.empty()) windows.back()->present();
}

Result<std::string> Host::download_destination(const std::string& directory, std::string_view suggested_name) {
  std::error_code error;
  // The error_code overload reports failure instead of throwing.
  std::filesystem::create_directories(directory, error);
  if (error) return Error{"cannot create " + directory + ": " + error.message()};
  const auto path = unique_download_path(directory, safe_download_name(suggested_name),
                                         [](const std::filesystem::path& candidate) {
                                           std::error_code ignored;
                                           // symlink_status tests the path itself, so a dangling
                                           // symlink also counts as taken and is never written
                                           // through.
                                           return std::filesystem::exists(std::filesystem::symlink_status(candidate, ignored));
                                         });
  return path.string();
}

namespace {

// The detail is JSON made from quoted strings, never text pasted into the script.
std::string download_event_script(std::string_view event, std::string_view detail_json) {
  return "window.dispatchEvent(new CustomEvent('" + std::string(event) + "', { detail: " + std::string(detail_json) +
         " }))";
}

}  // namespace

// For example, "/tmp/d/a.txt" gives the name "a.txt" and the folder "/tmp/d".
std::string download_saved_script(const std::string& path) {
  const std::filesystem::path saved(path);
  return download_event_script("kesto-download-saved", "{\"name\":" + json::quote(saved.filename().string()) +
                                                           ",\"folder\":" + json::quote(saved.parent_path().string()) + "}");
}

std::string download_failed_script(std::string_view name, std::string_view message) {
  return download_event_script("kesto-download-failed",
                               "{\"name\":" + json::quote(name) + ",\"message\":" + json::quote(message) + "}");
}

void Host::download_saved(shell::Window* window, const std::string& path) {
  if (window) window->run_script(download_saved_script(path));
}

void Host::download_failed(shell::Window* window, std::string_view name, std::string_view reason) {
  // The same text goes to standard error, an error dialog and the page. The page is told only when
  // a window is known.
  const std::string text = "The download \"" + std::string(name) + "\" could not be saved: " + std::string(reason);
  std::cerr << config::kProductName << ": " << text << "\n";
  app_->show_error("Download failed", text);
  if (window) window->run_script(download_failed_script(name, text));
}

namespace {

int startup_failure(std::string_view reason) {
  std::cerr << "Could not start the local application: " << reason << "\n";
  // A nonzero status, unlike the 0 returned by help, version and a clean serve.
  return 101;
}

}  // namespace

int run(const Options& options, const AssetTable& assets) {
  // Taken before any setup, so the startup trace covers the whole start.
  const auto started = std::chrono::steady_clock::now();
  switch (options.mode) {
    case Mode::help:
      std::cout << kUsage;
      return 0;
    case Mode::version:
      std::cout << config::kProductName << " " << config::kVersion << "\n";
      return 0;
    case Mode::serve: {
      auto server = LoopbackServer::listen(assets, options.port);
      if (!server) return startup_failure(server.error());
      // The port is read back from the server, so port 0 prints the one actually picked. endl
      // flushes, so a reader of standard output gets the URL before run blocks.
      std::cout << "http://127.0.0.1:" << (*server)->port() << "/" << std::endl;
      const auto served = (*server)->run();
      return served ? 0 : startup_failure(served.error());
    }
    case Mode::window:
      break;
  }

  // Either variable may be unset, in which case getenv passes a null pointer.
  const auto data_dir = data_dir_path(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), config::kIdentifier);
  if (!data_dir) return startup_failure(data_dir.error());
  if (auto made = ensure_private_dir(*data_dir); !made) return startup_failure(made.error());

  Host host(assets);
  host.remember_geometry_in(*data_dir);
  if (options.trace_startup) host.trace_startup(started);
  // Two WebKit storage processes on one store could lose data: a second start hands over.
  const auto handed_over = shell::claim_single_instance(*data_dir, [&host] { host.activated_again(); });
  if (!handed_over) return startup_failure(handed_over.error());
  if (*handed_over) {
    std::cout << config::kProductName << " is already running; its window was raised." << std::endl;
    return 0;
  }

  // The chrome script, a filter for navigations outside the app origins, and a test for which
  // pages count as local.
  shell::Extension local_only{chrome_script(config::kProductName),
                              [](std::string_view url) { return navigation_allowed(url, shell::kAppOrigins); },
                              [](std::string_view url) { return is_local_page(url, shell::kAppOrigins); }};
  shell::AppOptions app_options{std::string(config::kIdentifier), std::string(config::kProductName),
                                std::string(config::kVersion), *data_dir, options.automation,
                                embedded::app_icon_pngs()};
  auto app = shell::create_app(app_options, std::move(local_only), host);
  if (!app) return startup_failure(app.error());
  // The app exists only after create_app succeeds, so attach has to come here, before any window
  // is opened.
  host.attach(**app);
  // In automation mode, the window opens later through automation_requested_window.
  if (!options.automation) {
    if (auto opened = host.open_main_window(); !opened) return startup_failure(opened.error());
  }
  return (*app)->run();
}

}  // namespace kesto

#pragma once
// The window-shell layer: what the host logic needs from a desktop web-view toolkit. Public
// methods forward to private *_impl hooks that one backend per platform overrides; host code
// sees no toolkit types.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/assets.h"
#include "app/result.h"
#include "app/window_geometry.h"

namespace kesto::shell {

enum class Edge { north, south, east, west, north_east, north_west, south_east, south_west };

struct WindowOptions {
  std::string label;
  std::string title;
  std::string url;
  int width = 0;
  int height = 0;
  int min_width = 0;
  int min_height = 0;
  bool decorated = true;
  bool resizable = true;
  std::optional<int> x;  // placed by the system unless both are set
  std::optional<int> y;
  bool maximized = false;
};

/// Completes one page-to-host call: a JSON value, or an error text that rejects the promise.
using Reply = std::function<void(Result<std::string>)>;

class Window {
 public:
  virtual ~Window() = default;

  const std::string& label() const { return label_; }
  /// The URI the web view shows now, as the toolkit reports it (never what the page claims).
  std::optional<std::string> current_uri() const { return current_uri_impl(); }
  Result<bool> is_maximized() const { return is_maximized_impl(); }
  /// The frame the window has when not maximized, and whether it is maximized now.
  WindowGeometry geometry() const { return geometry_impl(); }
  Status minimize() { return minimize_impl(); }
  Status maximize() { return maximize_impl(); }
  Status unmaximize() { return unmaximize_impl(); }
  /// Starts a system move or resize that follows the mouse button pressed last in the view.
  Status begin_move() { return begin_move_impl(); }
  Status begin_resize(Edge edge) { return begin_resize_impl(edge); }
  /// Calls `done` once the window manager reports a new window state, or after `timeout_ms`.
  void on_next_state(int timeout_ms, std::function<void()> done) { on_next_state_impl(timeout_ms, std::move(done)); }
  void run_script(std::string_view script) { run_script_impl(script); }
  /// Runs `script` once the page has received every key the window took before this call.
  /// A web view hands keys to its page one at a time, so a script run at once overtakes those
  /// still waiting. A second call while one waits runs both at once (a page that never takes
  /// its keys must not keep the request from it).
  void run_script_after_input(std::string_view script) { run_script_after_input_impl(script); }
  void present() { present_impl(); }
  /// Destroys the window and its web view without a close request.
  void destroy() { destroy_impl(); }

 protected:
  explicit Window(std::string label) : label_(std::move(label)) {}

 private:
  virtual std::optional<std::string> current_uri_impl() const = 0;
  virtual Result<bool> is_maximized_impl() const = 0;
  virtual WindowGeometry geometry_impl() const = 0;
  virtual Status minimize_impl() = 0;
  virtual Status maximize_impl() = 0;
  virtual Status unmaximize_impl() = 0;
  virtual Status begin_move_impl() = 0;
  virtual Status begin_resize_impl(Edge edge) = 0;
  virtual void on_next_state_impl(int timeout_ms, std::function<void()> done) = 0;
  virtual void run_script_impl(std::string_view script) = 0;
  /// Backends whose page takes input in order with scripts need nothing more.
  virtual void run_script_after_input_impl(std::string_view script) { run_script_impl(script); }
  virtual void present_impl() = 0;
  virtual void destroy_impl() = 0;

  std::string label_;
};

/// The `local-only` extension: a script injected at document start into the top frame of
/// every page, and the rule every top-level navigation must pass.
struct Extension {
  std::string init_script;
  std::function<bool(std::string_view url)> allow_navigation;
  /// Whether the page at `url` may show desktop notifications (the app's own pages only).
  std::function<bool(std::string_view url)> allow_notifications;
};

/// What the host logic answers for the shell.
class Handler {
 public:
  virtual ~Handler() = default;
  /// An asset of the app origin: `target` is the path with its query.
  virtual HttpResponse serve(std::string_view target) = 0;
  /// A page-to-host call from `caller`'s page; `message` is the JSON the page posted.
  virtual void message(Window& caller, std::string_view message, Reply reply) = 0;
  /// The system asked to close `window` (window menu, Alt+F4, task bar); the close is refused.
  virtual void close_requested(Window& window) = 0;
  /// `window` is about to be destroyed (its page asked to close it).
  virtual void window_closing(Window& window) = 0;
  /// `window` was maximized or restored, by the page or by the system.
  virtual void maximized_changed(Window& window, bool maximized) = 0;
  /// A link asked for a new browsing context; no web view is ever opened for it.
  virtual void new_browsing_context(std::string_view url) = 0;
  /// A WebDriver session needs a window (automation only): make the first window now.
  virtual void automation_requested_window() = 0;
  /// Another start of the executable handed over to this process.
  virtual void activated_again() = 0;
  /// Where a download the page started goes in `directory`, or an error text.
  virtual Result<std::string> download_destination(const std::string& directory, std::string_view suggested_name) = 0;
  /// A download has been written to `path`; `window` is the one whose page started it, if still open.
  virtual void download_saved(Window* window, const std::string& path) = 0;
  virtual void download_failed(Window* window, std::string_view name, std::string_view reason) = 0;
};

/// The desktop's secret store (the Secret Service on Linux): one secret text per vault id, kept
/// under the application's identifier. Answers arrive on the event loop.
class SecretStore {
 public:
  virtual ~SecretStore() = default;
  /// The stored secret, or nullopt when there is none.
  virtual void lookup(const std::string& vault, std::function<void(Result<std::optional<std::string>>)> done) = 0;
  /// Stores `secret` for `vault`, replacing any earlier one.
  virtual void store(const std::string& vault, const std::string& secret, std::function<void(Status)> done) = 0;
  virtual void clear(const std::string& vault, std::function<void(Status)> done) = 0;
};

/// The secret store of this desktop for the application `identifier`.
std::unique_ptr<SecretStore> create_secret_store(std::string_view identifier, std::string_view product_name);

struct AppOptions {
  std::string identifier;
  std::string product_name;
  std::string version;
  std::string data_dir;  // private to the user; the web view keeps its storage here
  bool automation = false;  // accept a WebDriver session (tests only)
  // The window icon: the desktop's icon theme names it after `identifier` once the app is
  // installed; these PNG images of it serve where the theme has none (a checkout's build).
  std::vector<std::string_view> icons;
};

class App {
 public:
  virtual ~App() = default;

  Result<Window*> create_window(const WindowOptions& options) { return create_window_impl(options); }
  std::vector<Window*> windows() const { return windows_impl(); }
  /// The screens' areas in the desktop's coordinates.
  std::vector<Rect> screens() const { return screens_impl(); }
  /// Runs `task` on the event loop after the current event has been handled.
  void defer(std::function<void()> task) { defer_impl(std::move(task)); }
  /// Runs the event loop until the last window is destroyed.
  int run() { return run_impl(); }
  /// Tells the user about a failure outside the page's reach (a small dialog, not modal).
  void show_error(std::string_view title, std::string_view text) { show_error_impl(title, text); }

 private:
  virtual Result<Window*> create_window_impl(const WindowOptions& options) = 0;
  virtual std::vector<Window*> windows_impl() const = 0;
  virtual std::vector<Rect> screens_impl() const = 0;
  virtual void defer_impl(std::function<void()> task) = 0;
  virtual int run_impl() = 0;
  virtual void show_error_impl(std::string_view title, std::string_view text) = 0;
};

/// Opens the toolkit (display, web context) for `handler`; fails when no display opens.
/// With automation on, the first window is made when a WebDriver session asks for one.
Result<std::unique_ptr<App>> create_app(const AppOptions& options, Extension extension, Handler& handler);

/// Makes this process the only one on `data_dir`, or hands over to the one that is: `true`
/// means another instance took over (it raises its main window) and this process should end.
/// While this process runs, later starts call `activated` on the event loop.
Result<bool> claim_single_instance(const std::string& data_dir, std::function<void()> activated);

/// Opens an http(s) or mailto URL in the desktop's default handler, as one argument.
Status open_externally(std::string_view url);

}  // namespace kesto::shell

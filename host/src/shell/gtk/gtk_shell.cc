// The window shell on GTK 3 and WebKitGTK (webkit2gtk-4.1).
#include <fcntl.h>
#include <gio/gunixsocketaddress.h>
#include <gtk/gtk.h>
#include <sys/file.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <filesystem>
#include <list>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

#include "app/config.h"
#include "embedded_scripts.h"
#include "shell/gtk/compat.h"
#include "shell/shell.h"

namespace kesto::shell {
namespace {

// The handler name scripts post to; the "::kesto" signal detail in the window constructor must
// match it.
constexpr const char* kMessageHandler = "kesto";
// A key nobody types: sent behind the waiting keys, it comes back once the page had them all.
constexpr guint kInputMarkerKey = GDK_KEY_VoidSymbol;

// Takes ownership of error and frees it; a null error gives "unknown error".
std::string take_error(GError* error) {
  std::string message = error ? error->message : "unknown error";
  if (error) g_error_free(error);
  return message;
}

// "major.minor.micro" as numbers; a missing or malformed part counts as 0.
std::tuple<guint64, guint64, guint64> version_numbers(std::string_view version) {
  // Example: "2.42" gives (2, 42, 0), and "1.x.3" gives (1, 0, 3), since g_ascii_strtoull returns
  // 0 for text that starts with no digit.
  guint64 parts[3] = {0, 0, 0};
  for (auto& part : parts) {
    const auto dot = version.find('.');
    part = g_ascii_strtoull(std::string(version.substr(0, dot)).c_str(), nullptr, 10);
    // After the last dot version becomes empty, so the remaining parts parse "" to 0.
    version = dot == std::string_view::npos ? std::string_view{} : version.substr(dot + 1);
  }
  return {parts[0], parts[1], parts[2]};
}

GdkWindowEdge gdk_edge(Edge edge) {
  switch (edge) {
    case Edge::north: return GDK_WINDOW_EDGE_NORTH;
    case Edge::south: return GDK_WINDOW_EDGE_SOUTH;
    case Edge::east: return GDK_WINDOW_EDGE_EAST;
    case Edge::west: return GDK_WINDOW_EDGE_WEST;
    case Edge::north_east: return GDK_WINDOW_EDGE_NORTH_EAST;
    case Edge::north_west: return GDK_WINDOW_EDGE_NORTH_WEST;
    case Edge::south_east: return GDK_WINDOW_EDGE_SOUTH_EAST;
    case Edge::south_west: return GDK_WINDOW_EDGE_SOUTH_WEST;
  }
  // An Edge value outside the listed cases falls back to the south-east corner.
  return GDK_WINDOW_EDGE_SOUTH_EAST;
}

// Holds a script-message reply until it is answered; an unanswered call is rejected rather
// than left pending forever.
class PendingReply {
 public:
  // Takes its own references on the message, whose JS context later builds the reply value, and on
  // the reply, so both outlive the signal handler.
  PendingReply(JSCValue* message, WebKitScriptMessageReply* reply)
      : message_(JSC_VALUE(g_object_ref(message))), reply_(webkit_script_message_reply_ref(reply)) {}
  PendingReply(const PendingReply&) = delete;
  PendingReply& operator=(const PendingReply&) = delete;
  // An unanswered call is rejected here, so the page gets an error rather than no answer.
  ~PendingReply() {
    if (reply_) answer(Error{"The host did not answer"});
    g_object_unref(message_);
  }

  // Answers at most once: reply_ is cleared after the first answer, so later calls and the
  // destructor do nothing. A success must hold JSON text, which is parsed in the message's JS
  // context into the returned value.
  void answer(const Result<std::string>& result) {
    if (!reply_) return;
    if (result.ok()) {
      JSCValue* value = jsc_value_new_from_json(jsc_value_get_context(message_), result.value().c_str());
      webkit_script_message_reply_return_value(reply_, value);
      g_object_unref(value);
    } else {
      webkit_script_message_reply_return_error_message(reply_, result.error().c_str());
    }
    webkit_script_message_reply_unref(reply_);
    reply_ = nullptr;
  }

 private:
  JSCValue* message_;
  WebKitScriptMessageReply* reply_;
};

class GtkShellApp;

// One toplevel GTK window holding one web view with its own content manager. GtkShellApp owns it
// in windows_ and deletes it on an idle run after the widget's destroy signal.
class GtkShellWindow final : public Window {
 public:
  GtkShellWindow(GtkShellApp& app, const WindowOptions& options);
  ~GtkShellWindow() override;

  GtkWidget* widget() const { return window_; }
  WebKitWebView* view() const { return view_; }

 private:
  // A callback waiting for the next maximize, fullscreen or iconify change or for its own timeout,
  // whichever comes first. timeout is the GLib source id, or 0 once it fired or was removed.
  struct StateWaiter {
    GtkShellWindow* window;
    std::function<void()> done;
    guint timeout = 0;
  };

  std::optional<std::string> current_uri_impl() const override {
    const gchar* uri = webkit_web_view_get_uri(view_);
    if (!uri) return std::nullopt;
    return std::string(uri);
  }
  Result<bool> is_maximized_impl() const override { return gtk_window_is_maximized(GTK_WINDOW(window_)) != FALSE; }
  // Reports the last unmaximized frame with the live maximized flag, so a maximized window still
  // saves the frame it returns to.
  WindowGeometry geometry_impl() const override {
    WindowGeometry out = normal_;
    // window_ is null after the widget's destroy signal, which reads as not maximized.
    out.maximized = window_ && gtk_window_is_maximized(GTK_WINDOW(window_));
    return out;
  }
  Status minimize_impl() override {
    gtk_window_iconify(GTK_WINDOW(window_));
    return success();
  }
  Status maximize_impl() override {
    gtk_window_maximize(GTK_WINDOW(window_));
    return success();
  }
  Status unmaximize_impl() override {
    gtk_window_unmaximize(GTK_WINDOW(window_));
    return success();
  }
  Status begin_move_impl() override {
    // The drag needs the pressing button, root coordinates and event time, which only on_press
    // records.
    if (!press_) return Error{"No mouse button is pressed in the window"};
    // The page asks after its own round trip; a click that has ended meanwhile starts nothing,
    // else the window manager would hold the pointer and swallow the next click of a double click.
    if (press_->released) return success();
    gtk_window_begin_move_drag(GTK_WINDOW(window_), static_cast<gint>(press_->button), press_->x, press_->y, press_->time);
    return success();
  }
  Status begin_resize_impl(Edge edge) override {
    if (!press_) return Error{"No mouse button is pressed in the window"};
    if (press_->released) return success();
    gtk_window_begin_resize_drag(GTK_WINDOW(window_), gdk_edge(edge), static_cast<gint>(press_->button), press_->x,
                                 press_->y, press_->time);
    return success();
  }
  void on_next_state_impl(int timeout_ms, std::function<void()> done) override;
  // No callback is given, so the script's result and any error are dropped.
  void run_script_impl(std::string_view script) override {
    webkit_web_view_evaluate_javascript(view_, script.data(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                        nullptr, nullptr, nullptr);
  }
  void run_script_after_input_impl(std::string_view script) override;
  void present_impl() override { gtk_window_present(GTK_WINDOW(window_)); }
  void destroy_impl() override;

  void settle_waiters();
  void send_input_marker();
  void run_scripts_after_input();

  static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean on_key(GtkWidget*, GdkEventKey* event, gpointer self);
  static void on_destroy(GtkWidget*, gpointer self);
  static gboolean on_press(GtkWidget*, GdkEventButton* event, gpointer self);
  static gboolean on_release(GtkWidget*, GdkEventButton* event, gpointer self);
  static gboolean on_state(GtkWidget*, GdkEventWindowState* event, gpointer self);
  static gboolean on_configure(GtkWidget*, GdkEventConfigure*, gpointer self);
  static gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer self);
  static gboolean on_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer self);
  static GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }
  static gboolean on_permission(WebKitWebView* view, WebKitPermissionRequest* request, gpointer self);
  static gboolean on_show_notification(WebKitWebView*, WebKitNotification* notification, gpointer self);

  // The last button press, in root (screen) coordinates as gtk_window_begin_move_drag takes them.
  struct Press {
    guint button;
    gint x;
    gint y;
    guint32 time;
    bool released = false;
  };

  GtkShellApp& app_;
  GtkWidget* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
  WebKitUserContentManager* content_ = nullptr;
  std::optional<Press> press_;
  // shared_ptr keeps a waiter alive in this list and in the deferred task that runs its callback
  // after settle_waiters took it out.
  std::list<std::shared_ptr<StateWaiter>> waiters_;
  // The unmaximized frame, and the one before it: a maximize can be configured before its state arrives.
  WindowGeometry normal_;
  // Example: 800x600 is configured to 1920x1080 before the maximized state arrives; on_state sees
  // normal_ equal to the current size and puts previous_normal_ back.
  WindowGeometry previous_normal_;
  // A window mapped maximized comes back to its remembered frame when first restored: some window
  // managers lose that frame and put the window at the screen's corner.
  std::optional<WindowGeometry> restore_;
  // Scripts waiting for the input marker to come back; nonempty means a marker is already in
  // flight.
  std::vector<std::string> after_input_;
};

// Owns the shared web context, the settings and every window; windows are held by unique_ptr and
// released through forget.
class GtkShellApp final : public App {
 public:
  GtkShellApp(const AppOptions& options, Extension extension, Handler& handler);
  ~GtkShellApp() override;

  Handler& handler() { return handler_; }
  const Extension& extension() const { return extension_; }
  WebKitWebContext* context() const { return context_; }
  WebKitSettings* settings() const { return settings_; }
  bool automation() const { return options_.automation; }
  void forget(GtkShellWindow* window);

 private:
  Result<Window*> create_window_impl(const WindowOptions& options) override;
  // Monitor rectangles in the display's coordinate space; empty when there is no default display.
  std::vector<Rect> screens_impl() const override {
    std::vector<Rect> out;
    GdkDisplay* display = gdk_display_get_default();
    for (int i = 0; display && i < gdk_display_get_n_monitors(display); ++i) {
      GdkRectangle area;
      gdk_monitor_get_geometry(gdk_display_get_monitor(display, i), &area);
      out.push_back(Rect{area.x, area.y, area.width, area.height});
    }
    return out;
  }
  std::vector<Window*> windows_impl() const override {
    std::vector<Window*> out;
    for (const auto& window : windows_) out.push_back(window.get());
    return out;
  }
  void defer_impl(std::function<void()> task) override {
    auto* boxed = new std::function<void()>(std::move(task));
    // The task is boxed on the heap for GLib; the destroy notify deletes it once the idle source
    // is removed after its single run.
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
          (*static_cast<std::function<void()>*>(data))();
          return G_SOURCE_REMOVE;
        },
        boxed, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
  }
  int run_impl() override {
    // With no window and no automation there is nothing to wait for, so this returns 0 at once.
    // Otherwise gtk_main runs until forget quits it after the last window.
    if (!windows_.empty() || options_.automation) gtk_main();
    return 0;
  }
  void show_error_impl(std::string_view title, std::string_view text) override {
    // The parent is the last active window found, else the first window, else none.
    GtkWindow* parent = windows_.empty() ? nullptr : GTK_WINDOW(windows_.front()->widget());
    for (const auto& window : windows_) {
      if (gtk_window_is_active(GTK_WINDOW(window->widget()))) parent = GTK_WINDOW(window->widget());
    }
    const std::string message(text);
    GtkWidget* dialog = gtk_message_dialog_new(parent, GTK_DIALOG_DESTROY_WITH_PARENT, GTK_MESSAGE_ERROR,
                                               GTK_BUTTONS_CLOSE, "%s", message.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), std::string(title).c_str());
    // Any response destroys the dialog; DESTROY_WITH_PARENT also removes it along with its parent.
    g_signal_connect(dialog, "response", G_CALLBACK(gtk_widget_destroy), nullptr);
    gtk_widget_show(dialog);
  }

  static void on_scheme_request(WebKitURISchemeRequest* request, gpointer self);
  static void on_download(WebKitWebContext*, WebKitDownload* download, gpointer self);
  static gboolean on_decide_destination(WebKitDownload* download, gchar* suggested, gpointer self);
  static void on_download_failed(WebKitDownload* download, GError* error, gpointer self);
  static void on_download_finished(WebKitDownload* download, gpointer self);
  GtkShellWindow* window_of(WebKitDownload* download) const;
  static void on_automation(WebKitWebContext*, WebKitAutomationSession* session, gpointer self);
  static WebKitWebView* on_automation_view(WebKitAutomationSession*, gpointer self);
  static gboolean on_notification_permissions(WebKitWebContext* context, gpointer);

  AppOptions options_;
  Extension extension_;
  Handler& handler_;
  WebKitWebContext* context_ = nullptr;
  WebKitSettings* settings_ = nullptr;
  std::vector<std::unique_ptr<GtkShellWindow>> windows_;
};

// --- window -------------------------------------------------------------------------------

GtkShellWindow::GtkShellWindow(GtkShellApp& app, const WindowOptions& options) : Window(options.label), app_(app) {
  // The content manager is fully set up with handler and scripts before the view that uses it is
  // created.
  content_ = webkit_user_content_manager_new();
  // Each window has its own content manager, so a message tells which window sent it.
  webkit_user_content_manager_register_script_message_handler_with_reply(content_, kMessageHandler, nullptr);
  // The detail after "::" selects the handler registered under kMessageHandler.
  g_signal_connect(content_, "script-message-with-reply-received::kesto", G_CALLBACK(on_message), this);
  // Both scripts are injected into the top frame only, at document start, so they run before the
  // page's own scripts.
  for (std::string_view source : {embedded::kBridgeScript, std::string_view(app.extension().init_script)}) {
    // Copied because webkit_user_script_new needs a NUL-terminated string and a string_view need
    // not end in one.
    const std::string text(source);
    WebKitUserScript* script =
        webkit_user_script_new(text.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content_, script);
    webkit_user_script_unref(script);
  }

  // The view shares the app's web context and settings; whether automation controls it is fixed
  // here at construction.
  view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", app.context(), "settings", app.settings(),
                                       "user-content-manager", content_, "is-controlled-by-automation",
                                       app.automation() ? TRUE : FALSE, nullptr));
  g_signal_connect(view_, "decide-policy", G_CALLBACK(on_policy), this);
  // on_create returns null, so no new view is ever opened; new-window requests reach on_policy
  // instead.
  g_signal_connect(view_, "create", G_CALLBACK(on_create), this);
  g_signal_connect(view_, "button-press-event", G_CALLBACK(on_press), this);
  g_signal_connect(view_, "button-release-event", G_CALLBACK(on_release), this);
  g_signal_connect(view_, "permission-request", G_CALLBACK(on_permission), this);
  g_signal_connect(view_, "show-notification", G_CALLBACK(on_show_notification), this);

  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window_), options.title.c_str());
  gtk_window_set_default_size(GTK_WINDOW(window_), options.width, options.height);
  gtk_window_set_decorated(GTK_WINDOW(window_), options.decorated ? TRUE : FALSE);
  gtk_window_set_resizable(GTK_WINDOW(window_), options.resizable ? TRUE : FALSE);
  GdkGeometry hints{};
  hints.min_width = options.min_width;
  hints.min_height = options.min_height;
  gtk_window_set_geometry_hints(GTK_WINDOW(window_), nullptr, &hints, GDK_HINT_MIN_SIZE);
  // The initial frame comes from the options, with x and y possibly absent; it counts as
  // unmaximized even when the window opens maximized.
  normal_ = WindowGeometry{options.x, options.y, options.width, options.height, false};
  previous_normal_ = normal_;
  if (options.x && options.y) gtk_window_move(GTK_WINDOW(window_), *options.x, *options.y);
  if (options.maximized) {
    // Kept so on_state can put the window back at this frame the first time it is unmaximized.
    restore_ = normal_;
    gtk_window_maximize(GTK_WINDOW(window_));
  }
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
  g_signal_connect(window_, "delete-event", G_CALLBACK(on_delete), this);
  g_signal_connect(window_, "key-press-event", G_CALLBACK(on_key), this);
  g_signal_connect(window_, "destroy", G_CALLBACK(on_destroy), this);
  // Runs after GTK's own handler for the event, which records the new state first.
  g_signal_connect_after(window_, "window-state-event", G_CALLBACK(on_state), this);
  g_signal_connect(window_, "configure-event", G_CALLBACK(on_configure), this);

  // An empty URL leaves the view blank; otherwise loading starts before the window is shown.
  if (!options.url.empty()) webkit_web_view_load_uri(view_, options.url.c_str());
  gtk_widget_show_all(window_);
  gtk_window_present(GTK_WINDOW(window_));
}

GtkShellWindow::~GtkShellWindow() {
  // Pending timeouts hold raw pointers to waiters, and through them to this window, so they are
  // removed before it goes away.
  for (const auto& waiter : waiters_) {
    if (waiter->timeout) g_source_remove(waiter->timeout);
  }
  // Drops the reference from webkit_user_content_manager_new.
  g_object_unref(content_);
}

void GtkShellWindow::destroy_impl() {
  // The handler hears of the close before the widget is destroyed; the destroy signal then reaches
  // on_destroy, which hands this object to the app's forget.
  app_.handler().window_closing(*this);
  gtk_widget_destroy(window_);
}

void GtkShellWindow::on_next_state_impl(int timeout_ms, std::function<void()> done) {
  // Each waiter has its own timeout, but the next state change or any one timeout settles every
  // waiter at once. Example: waiters of 500 and 1000 ms both run when the 500 ms timeout fires.
  auto waiter = std::make_shared<StateWaiter>(StateWaiter{this, std::move(done)});
  waiters_.push_back(waiter);
  // The raw waiter pointer stays valid: waiters_ holds the waiter until settle_waiters, which also
  // removes any timeout still pending.
  waiter->timeout = g_timeout_add(static_cast<guint>(timeout_ms), [](gpointer data) -> gboolean {
    auto* waiter = static_cast<StateWaiter*>(data);
    waiter->timeout = 0;  // this source ends by returning; it must not be removed again
    waiter->window->settle_waiters();
    return G_SOURCE_REMOVE;
  }, waiter.get());
}

void GtkShellWindow::settle_waiters() {
  // Waiters run after this handler returns, when GTK has recorded the new state.
  auto settled = std::move(waiters_);
  // waiters_ was moved into settled; clearing leaves it definitely empty, so a done callback that
  // waits again joins a fresh list for the following change.
  waiters_.clear();
  for (const auto& waiter : settled) {
    // Removing the other waiters' timeouts keeps them from firing for a waiter already settled.
    if (waiter->timeout) g_source_remove(waiter->timeout);
    waiter->timeout = 0;
    app_.defer([waiter] { waiter->done(); });
  }
}

void GtkShellWindow::run_script_after_input_impl(std::string_view script) {
  after_input_.emplace_back(script);
  // With a script already waiting, every queued script runs now instead of waiting for the marker
  // in flight; a lone script waits for the marker sent next.
  if (after_input_.size() > 1) return run_scripts_after_input();
  send_input_marker();
}

// WebKit queues key events and sends the next only when the page has handled the last; a key
// the page leaves unhandled comes back to the window. So the marker returns after the rest.
void GtkShellWindow::send_input_marker() {
  GdkWindow* target = gtk_widget_get_window(GTK_WIDGET(view_));
  // The view has no GdkWindow until realized; then the scripts run at once.
  if (!target) return run_scripts_after_input();
  GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(target));
  // A press and a release are sent, as a real keystroke would be.
  for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
    GdkEvent* event = gdk_event_new(type);
    // gdk_event_free releases the event's window reference and string, so both are given as owned
    // copies.
    event->key.window = GDK_WINDOW(g_object_ref(target));
    // send_event marks the event as synthetic; on_key accepts the marker only with this flag, so a
    // real VoidSymbol key runs nothing.
    event->key.send_event = TRUE;
    event->key.time = GDK_CURRENT_TIME;
    event->key.keyval = kInputMarkerKey;
    event->key.string = g_strdup("");
    if (seat) gdk_event_set_device(event, gdk_seat_get_keyboard(seat));
    // The marker enters the view like a typed key, behind any keys WebKit still holds, and returns
    // to the window's key-press handler when the page leaves it unhandled.
    gtk_widget_event(GTK_WIDGET(view_), event);
    gdk_event_free(event);
  }
}

void GtkShellWindow::run_scripts_after_input() {
  // The queue is emptied before running, so a later run_script_after_input starts a fresh round
  // with its own marker.
  auto scripts = std::move(after_input_);
  after_input_.clear();
  for (const auto& script : scripts) run_script_impl(script);
}

gboolean GtkShellWindow::on_key(GtkWidget*, GdkEventKey* event, gpointer self) {
  // Other keys, and a VoidSymbol that is not synthetic, go on to normal handling.
  if (event->keyval != kInputMarkerKey || !event->send_event) return FALSE;
  static_cast<GtkShellWindow*>(self)->run_scripts_after_input();
  return TRUE;
}

gboolean GtkShellWindow::on_delete(GtkWidget*, GdkEvent*, gpointer self) {
  auto* window = static_cast<GtkShellWindow*>(self);
  window->app_.handler().close_requested(*window);
  return TRUE;  // the page decides; it closes the window through its own command
}

void GtkShellWindow::on_destroy(GtkWidget*, gpointer self) {
  auto* window = static_cast<GtkShellWindow*>(self);
  // Cleared first so geometry_impl reports not maximized; forget then schedules this object's
  // deletion.
  window->window_ = nullptr;
  window->app_.forget(window);
}

gboolean GtkShellWindow::on_press(GtkWidget*, GdkEventButton* event, gpointer self) {
  // A script message carries no GTK event; a move or resize follows the last press instead.
  static_cast<GtkShellWindow*>(self)->press_ =
      Press{event->button, static_cast<gint>(event->x_root), static_cast<gint>(event->y_root), event->time};
  return FALSE;
}

gboolean GtkShellWindow::on_release(GtkWidget*, GdkEventButton* event, gpointer self) {
  auto& press = static_cast<GtkShellWindow*>(self)->press_;
  // Only the same button's release counts; a later press replaces press_ with released false.
  if (press && press->button == event->button) press->released = true;
  return FALSE;
}

gboolean GtkShellWindow::on_state(GtkWidget*, GdkEventWindowState* event, gpointer self) {
  auto* window = static_cast<GtkShellWindow*>(self);
  // Any maximize, fullscreen or iconify change settles the waiters, whichever of these they waited
  // for.
  if (event->changed_mask & (GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN | GDK_WINDOW_STATE_ICONIFIED)) {
    window->settle_waiters();
  }
  if (event->changed_mask & GDK_WINDOW_STATE_MAXIMIZED) {
    const bool maximized = (event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
    gint width = 0;
    gint height = 0;
    gtk_window_get_size(GTK_WINDOW(window->window_), &width, &height);
    // A configure that already recorded the maximized size as normal_ is undone here. Example:
    // normal_ became 1920x1080 from a configure, the state says maximized at 1920x1080, so normal_
    // returns to 800x600.
    if (maximized && window->normal_.width == width && window->normal_.height == height) {
      window->normal_ = window->previous_normal_;
    }
    // Only the first unmaximize of a window that opened maximized; exchange clears restore_, so
    // later ones are left as they come.
    if (!maximized && window->restore_) {
      const WindowGeometry back = *std::exchange(window->restore_, std::nullopt);
      gint x = 0;
      gint y = 0;
      gtk_window_get_position(GTK_WINDOW(window->window_), &x, &y);
      // Moves only when a remembered position exists and differs; resizes only when the size
      // differs.
      if (back.x && back.y && (x != *back.x || y != *back.y)) gtk_window_move(GTK_WINDOW(window->window_), *back.x, *back.y);
      if (width != back.width || height != back.height) gtk_window_resize(GTK_WINDOW(window->window_), back.width, back.height);
    }
    // The handler hears of both maximizing and unmaximizing.
    window->app_.handler().maximized_changed(*window, maximized);
  }
  return FALSE;
}

gboolean GtkShellWindow::on_configure(GtkWidget*, GdkEventConfigure*, gpointer self) {
  auto* window = static_cast<GtkShellWindow*>(self);
  GdkWindow* gdk_window = gtk_widget_get_window(window->window_);
  const auto state = gdk_window ? gdk_window_get_state(gdk_window) : GdkWindowState{};
  // Frames seen while maximized, fullscreen or iconified are not the normal frame and are not
  // recorded.
  if (state & (GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN | GDK_WINDOW_STATE_ICONIFIED)) return FALSE;
  gint x = 0;
  gint y = 0;
  gint width = 0;
  gint height = 0;
  gtk_window_get_position(GTK_WINDOW(window->window_), &x, &y);
  gtk_window_get_size(GTK_WINDOW(window->window_), &width, &height);
  // Each normal configure shifts the last frame into previous_normal_, which on_state uses to undo
  // a maximized size recorded here too early.
  window->previous_normal_ = window->normal_;
  window->normal_ = WindowGeometry{x, y, width, height, false};
  return FALSE;
}

gboolean GtkShellWindow::on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                                    gpointer self) {
  auto* window = static_cast<GtkShellWindow*>(self);
  // Shared so the handler's callback may be copied or kept beyond this call; when the last copy is
  // dropped unanswered, ~PendingReply rejects the call.
  auto pending = std::make_shared<PendingReply>(value, reply);
  gchar* json = jsc_value_to_json(value, 0);
  // A value that cannot become JSON reaches the handler as an empty string.
  const std::string message = json ? json : "";
  g_free(json);
  window->app_.handler().message(*window, message,
                                 [pending](Result<std::string> result) { pending->answer(result); });
  // TRUE tells WebKit the reply comes through the reply object, possibly later.
  return TRUE;
}

gboolean GtkShellWindow::on_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                   gpointer self) {
  auto* window = static_cast<GtkShellWindow*>(self);
  // Response and other decision types take WebKit's default handling.
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    return FALSE;
  }
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const gchar* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const std::string url = uri ? uri : "";
  // New-window requests never open a view here; the URL goes to the handler instead.
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    webkit_policy_decision_ignore(decision);
    window->app_.handler().new_browsing_context(url);
    return TRUE;
  }
  // A navigation the extension refuses is ignored, leaving the current page in place.
  if (window->app_.extension().allow_navigation(url)) {
    webkit_policy_decision_use(decision);
  } else {
    webkit_policy_decision_ignore(decision);
  }
  return TRUE;
}

gboolean GtkShellWindow::on_permission(WebKitWebView* view, WebKitPermissionRequest* request, gpointer self) {
  auto* window = static_cast<GtkShellWindow*>(self);
  // Only notifications, and only for the app's own pages; every other request is refused.
  const gchar* uri = webkit_web_view_get_uri(view);
  const auto& allowed = window->app_.extension().allow_notifications;
  // With no allow_notifications function set, every notification request is denied.
  if (WEBKIT_IS_NOTIFICATION_PERMISSION_REQUEST(request) && allowed && allowed(uri ? uri : "")) {
    webkit_permission_request_allow(request);
  } else {
    webkit_permission_request_deny(request);
  }
  return TRUE;
}

namespace {
void present_on_click(WebKitNotification*, gpointer window) { gtk_window_present(GTK_WINDOW(window)); }
}  // namespace

gboolean GtkShellWindow::on_show_notification(WebKitWebView*, WebKitNotification* notification, gpointer self) {
  // Connected to the window widget as object, so the handler is disconnected when that widget is
  // destroyed.
  auto* window = static_cast<GtkShellWindow*>(self);
  // A click raises the window; the page's own click handler then opens the record.
  g_signal_connect_object(notification, "clicked", G_CALLBACK(present_on_click), window->window_, G_CONNECT_DEFAULT);
  // The title can hold what the user wrote: it stays out of the log.
  g_printerr("notification shown\n");
  // WebKit's own handler hands it to the desktop's notification service.
  return FALSE;
}

// --- application --------------------------------------------------------------------------

GtkShellApp::GtkShellApp(const AppOptions& options, Extension extension, Handler& handler)
    : options_(options), extension_(std::move(extension)), handler_(handler) {
  // Website data and cache live in separate directories under options.data_dir.
  const std::string base = options.data_dir + "/webkit2gtk-4.1";
  WebKitWebsiteDataManager* data = webkit_website_data_manager_new(
      "base-data-directory", (base + "/data").c_str(), "base-cache-directory", (base + "/cache").c_str(), nullptr);
  context_ = WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", data, nullptr));
  // The context keeps its own reference to the data manager.
  g_object_unref(data);
  // GTK 3 leaves the web-process sandbox off; it must be on before the first view exists.
  webkit_web_context_set_sandbox_enabled(context_, TRUE);
  // Every request on the app scheme is answered by on_scheme_request with this app as user data.
  webkit_web_context_register_uri_scheme(context_, std::string(config::kAppScheme).c_str(), on_scheme_request, this,
                                         nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context_);
  // Marks the app scheme as secure and CORS-enabled in the context's security manager.
  webkit_security_manager_register_uri_scheme_as_secure(security, std::string(config::kAppScheme).c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, std::string(config::kAppScheme).c_str());
  g_signal_connect(context_, "download-started", G_CALLBACK(on_download), this);
  g_signal_connect(context_, "initialize-notification-permissions", G_CALLBACK(on_notification_permissions), nullptr);
  // Automation sessions are only allowed, and connected, when the options ask for it.
  if (options.automation) {
    webkit_web_context_set_automation_allowed(context_, TRUE);
    g_signal_connect(context_, "automation-started", G_CALLBACK(on_automation), this);
  }

  settings_ = webkit_settings_new();
  // Scripts cannot open windows on their own; window requests that do come still reach on_policy
  // as new-window actions.
  webkit_settings_set_javascript_can_open_windows_automatically(settings_, FALSE);
  // Names this WebKit does not know are skipped by enable_features.
  gtk_compat::enable_features(settings_, {"StorageAPI", "StorageAPIEstimate"});
}

GtkShellApp::~GtkShellApp() {
  // Windows go first, while the context and settings their views use still exist.
  windows_.clear();
  g_clear_object(&settings_);
  g_clear_object(&context_);
}

Result<Window*> GtkShellApp::create_window_impl(const WindowOptions& options) {
  auto window = std::make_unique<GtkShellWindow>(*this, options);
  // A constructor cannot return an error, so a missing or unrealized widget is checked here and
  // the unique_ptr frees the object.
  if (!window->widget() || !gtk_widget_get_realized(window->widget())) {
    return Error{"The window could not be created"};
  }
  windows_.push_back(std::move(window));
  return static_cast<Window*>(windows_.back().get());
}

void GtkShellApp::forget(GtkShellWindow* window) {
  // A window not in the list is ignored, so a second call for the same window does nothing.
  const auto it = std::find_if(windows_.begin(), windows_.end(), [&](const auto& w) { return w.get() == window; });
  if (it == windows_.end()) return;
  // Free the window object after this signal has returned; GTK still holds the widget now.
  GtkShellWindow* released = it->release();
  windows_.erase(it);
  // Deletion waits for an idle run of the main loop.
  defer_impl([released] { delete released; });
  // The last window ends gtk_main; the level check avoids quitting when no loop runs.
  if (windows_.empty() && gtk_main_level() > 0) gtk_main_quit();
}

void GtkShellApp::on_scheme_request(WebKitURISchemeRequest* request, gpointer self) {
  auto* app = static_cast<GtkShellApp*>(self);
  const std::string uri = webkit_uri_scheme_request_get_uri(request);
  const std::string origin = std::string(config::kAppScheme) + "://localhost";
  HttpResponse response;
  // Only the localhost authority is served, and the rest of the URI, query included, goes to the
  // handler. Example: <scheme>://localhost/index.html serves "/index.html", while
  // <scheme>://other/x gets the 404 below.
  if (uri.starts_with(origin + "/")) {
    response = app->handler_.serve(std::string_view(uri).substr(origin.size()));
  } else {
    response.status = 404;
    response.reason = "Not Found";
    response.content_type = "text/plain; charset=utf-8";
    response.headers.emplace_back("Content-Type", response.content_type);
    response.body = "Not found\n";
  }
  // GBytes copies the body, so the stream does not depend on response.
  GBytes* bytes = g_bytes_new(response.body.data(), response.body.size());
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* answer = webkit_uri_scheme_response_new(stream, static_cast<gint64>(response.body.size()));
  webkit_uri_scheme_response_set_status(answer, static_cast<guint>(response.status), response.reason.c_str());
  webkit_uri_scheme_response_set_content_type(answer, response.content_type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const auto& [name, value] : response.headers) soup_message_headers_append(headers, name.c_str(), value.c_str());
  webkit_uri_scheme_response_set_http_headers(answer, headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, answer);
  // WebKit holds its own references by now; ours are released.
  g_object_unref(answer);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

// Set on a download once it failed: "finished" follows "failed" and must not report it as saved.
constexpr const char* kDownloadFailed = "kesto-download-failed";

void GtkShellApp::on_download(WebKitWebContext*, WebKitDownload* download, gpointer self) {
  // Each download gets the three handlers with the app as user data.
  g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), self);
  g_signal_connect(download, "failed", G_CALLBACK(on_download_failed), self);
  g_signal_connect(download, "finished", G_CALLBACK(on_download_finished), self);
}

// Maps the download's view back to its window; null when it has no view or its window is gone, and
// the handler receives that null.
GtkShellWindow* GtkShellApp::window_of(WebKitDownload* download) const {
  WebKitWebView* view = webkit_download_get_web_view(download);
  for (const auto& window : windows_) {
    if (view && window->view() == view) return window.get();
  }
  return nullptr;
}

void GtkShellApp::on_download_finished(WebKitDownload* download, gpointer self) {
  // A download marked failed, by a refused destination or WebKit's failed signal, is never
  // reported as saved.
  if (g_object_get_data(G_OBJECT(download), kDownloadFailed)) return;
  const gchar* destination = webkit_download_get_destination(download);
  // The destination is a file URI; one that cannot become a path reports nothing.
  gchar* path = destination ? g_filename_from_uri(destination, nullptr, nullptr) : nullptr;
  auto* app = static_cast<GtkShellApp*>(self);
  if (path) app->handler_.download_saved(app->window_of(download), path);
  g_free(path);
}

gboolean GtkShellApp::on_decide_destination(WebKitDownload* download, gchar* suggested, gpointer self) {
  auto* app = static_cast<GtkShellApp*>(self);
  const gchar* special = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
  // The user's download directory, or else "Downloads" in the home directory.
  const std::string directory = special ? special : std::string(g_get_home_dir()) + "/Downloads";
  // The handler picks the final path from the directory and the suggested name, or refuses with an
  // error text.
  auto destination = app->handler_.download_destination(directory, suggested ? suggested : "");
  if (!destination) {
    // Marked before the cancel, so the failed and finished signals that follow report nothing
    // more.
    g_object_set_data(G_OBJECT(download), kDownloadFailed, GINT_TO_POINTER(1));
    app->handler_.download_failed(app->window_of(download), suggested ? suggested : "", destination.error());
    webkit_download_cancel(download);
    return TRUE;
  }
  // If the destination already exists, the download fails rather than replacing it.
  webkit_download_set_allow_overwrite(download, FALSE);
  gtk_compat::set_download_destination(download, *destination);
  return TRUE;
}

void GtkShellApp::on_download_failed(WebKitDownload* download, GError* error, gpointer self) {
  g_object_set_data(G_OBJECT(download), kDownloadFailed, GINT_TO_POINTER(1));
  // A cancel is ours (already reported) or the user's own choice.
  if (error && g_error_matches(error, WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER)) return;
  // The destination is a file URI; the user knows the download by its file name.
  const gchar* destination = webkit_download_get_destination(download);
  // Falls back to the raw destination, or an empty name, when no path can be made.
  gchar* path = destination ? g_filename_from_uri(destination, nullptr, nullptr) : nullptr;
  gchar* name = path ? g_path_get_basename(path) : nullptr;
  auto* app = static_cast<GtkShellApp*>(self);
  app->handler_.download_failed(app->window_of(download), name ? name : (destination ? destination : ""),
                                error ? error->message : "unknown error");
  g_free(name);
  g_free(path);
}

void GtkShellApp::on_automation(WebKitWebContext*, WebKitAutomationSession* session, gpointer self) {
  auto* app = static_cast<GtkShellApp*>(self);
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, app->options_.product_name.c_str());
  // Example: version "1.4" reports 1.4.0.
  const auto [major_number, minor_number, micro_number] = version_numbers(app->options_.version);
  webkit_application_info_set_version(info, major_number, minor_number, micro_number);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_view), self);
}

WebKitWebView* GtkShellApp::on_automation_view(WebKitAutomationSession*, gpointer self) {
  auto* app = static_cast<GtkShellApp*>(self);
  // The handler is told first; the newest window's view is then returned, or null if there is
  // none.
  app->handler_.automation_requested_window();
  if (app->windows_.empty()) return nullptr;
  return app->windows_.back()->view();
}

gboolean GtkShellApp::on_notification_permissions(WebKitWebContext* context, gpointer) {
  // The app's own origin may show notifications without asking (reminders).
  const std::string origin_uri = std::string(config::kAppScheme) + "://localhost/";
  WebKitSecurityOrigin* origin = webkit_security_origin_new_for_uri(origin_uri.c_str());
  // The list holds the origin without a reference of its own; the list and the origin are freed
  // separately after the call.
  GList* allowed = g_list_append(nullptr, origin);
  // Only an allowed list is given; no origin starts out denied.
  webkit_web_context_initialize_notification_permissions(context, allowed, nullptr);
  g_list_free(allowed);
  webkit_security_origin_unref(origin);
  return TRUE;
}

// --- single instance ----------------------------------------------------------------------

gboolean on_instance_connection(GSocketService*, GSocketConnection*, GObject*, gpointer activated) {
  (*static_cast<std::function<void()>*>(activated))();
  // Each connection only triggers activation; returning FALSE keeps no hold on it, so the service
  // drops it.
  return FALSE;
}

// Every window, dialogs included, takes the theme's icon named after the app, or else the
// given PNG images of it.
void use_app_icon(const std::string& name, const std::vector<std::string_view>& icons) {
  // A theme icon of that name takes precedence over the embedded images.
  if (gtk_icon_theme_has_icon(gtk_icon_theme_get_default(), name.c_str())) {
    gtk_window_set_default_icon_name(name.c_str());
    return;
  }
  GList* pixbufs = nullptr;
  for (const std::string_view png : icons) {
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    // The loader must be closed even after a failed write.
    const bool written = gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(png.data()), png.size(), nullptr);
    const bool closed = gdk_pixbuf_loader_close(loader, nullptr);
    // The pixbuf belongs to the loader, so it takes its own reference before the loader is freed.
    GdkPixbuf* pixbuf = written && closed ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
    if (pixbuf) {
      pixbufs = g_list_append(pixbufs, g_object_ref(pixbuf));
    } else {
      g_warning("an embedded icon image could not be read");
    }
    g_object_unref(loader);
  }
  // GTK keeps its own references to the list's pixbufs, so ours are dropped right after.
  gtk_window_set_default_icon_list(pixbufs);
  g_list_free_full(pixbufs, g_object_unref);
}

}  // namespace

Result<std::unique_ptr<App>> create_app(const AppOptions& options, Extension extension, Handler& handler) {
  // Set before GTK is initialized so it picks up these names.
  g_set_prgname(options.identifier.c_str());
  g_set_application_name(options.product_name.c_str());
  if (!gtk_init_check(nullptr, nullptr)) {
    const char* display = g_getenv("DISPLAY");
    // An unset DISPLAY shows as empty in the message.
    return Error{std::string("cannot open a display (DISPLAY=") + (display ? display : "") + ")"};
  }
  // WM_CLASS is the identifier in both parts, as the desktop entry's StartupWMClass says, so
  // that the desktop groups the windows under the installed app. Set after gtk_init, which
  // would replace it with a capitalized program name.
  gdk_set_program_class(options.identifier.c_str());
  use_app_icon(options.identifier, options.icons);
  return std::unique_ptr<App>(new GtkShellApp(options, std::move(extension), handler));
}

// true: another instance holds the lock and was told to activate; false: this process is now the
// single instance; or an error.
Result<bool> claim_single_instance(const std::string& data_dir, std::function<void()> activated) {
  const std::string lock_path = data_dir + "/instance.lock";
  const std::string socket_path = data_dir + "/instance.sock";
  // The lock lives as long as the process; the kernel drops it when the process ends.
  static int lock_fd = -1;
  lock_fd = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lock_fd < 0) return Error{"cannot open " + lock_path + ": " + g_strerror(errno)};
  // LOCK_NB fails at once with EWOULDBLOCK when another process holds the lock, instead of
  // waiting.
  if (::flock(lock_fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK) return Error{"cannot lock " + lock_path + ": " + g_strerror(errno)};
    // The connection itself is the whole message: the running instance's on_instance_connection
    // calls its activated callback.
    GSocketClient* client = g_socket_client_new();
    GSocketAddress* address = g_unix_socket_address_new(socket_path.c_str());
    GError* error = nullptr;
    GSocketConnection* connection =
        g_socket_client_connect(client, G_SOCKET_CONNECTABLE(address), nullptr, &error);
    g_object_unref(address);
    g_object_unref(client);
    if (!connection) {
      return Error{"another instance holds " + data_dir + " but does not answer (" + take_error(error) + ")"};
    }
    g_io_stream_close(G_IO_STREAM(connection), nullptr, nullptr);
    g_object_unref(connection);
    return true;
  }
  ::unlink(socket_path.c_str());
  // The socket file was unlinked just above, so a stale one left by an ended holder does not block
  // binding; only the lock holder does that.
  GSocketService* service = g_socket_service_new();
  GSocketAddress* address = g_unix_socket_address_new(socket_path.c_str());
  GError* error = nullptr;
  const gboolean listening = g_socket_listener_add_address(G_SOCKET_LISTENER(service), address, G_SOCKET_TYPE_STREAM,
                                                           G_SOCKET_PROTOCOL_DEFAULT, nullptr, nullptr, &error);
  g_object_unref(address);
  if (!listening) {
    g_object_unref(service);
    return Error{"cannot listen on " + socket_path + ": " + take_error(error)};
  }
  g_signal_connect(service, "incoming", G_CALLBACK(on_instance_connection),
                   new std::function<void()>(std::move(activated)));
  // The activated callback boxed into the signal above is never freed and lives as long as the
  // service.
  g_socket_service_start(service);
  return false;  // the service lives as long as the process
}

Status open_externally(std::string_view url) {
  GError* error = nullptr;
  // The URL goes to the default handler as one argument; no shell ever parses it.
  if (!g_app_info_launch_default_for_uri(std::string(url).c_str(), nullptr, &error)) return Error{take_error(error)};
  return success();
}

}  // namespace kesto::shell

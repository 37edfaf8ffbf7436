// The GTK shell in a real window: run on a virtual display with a window manager.
#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "app/config.h"
#include "app/data_dir.h"
#include "app/host.h"
#include "app/json.h"
#include "embedded_icons.h"
#include "shell/backend.h"

namespace kesto {
const AssetTable& fixture_assets();

namespace {

// Forwards to the real host, but answers the test page's "test_report" calls itself.
class Recorder final : public shell::Handler {
 public:
  explicit Recorder(Host& host) : host_(host) {}
  std::vector<std::string> reports;

  HttpResponse serve(std::string_view target) override { return host_.serve(target); }
  void message(shell::Window& caller, std::string_view message, shell::Reply reply) override {
    const auto parsed = json::parse(message);
    const json::Value* command = parsed ? parsed->member("command") : nullptr;
    if (command && command->string() && *command->string() == "test_report") {
      reports.push_back(*parsed->member("args")->member("what")->string());
      return reply(std::string("null"));
    }
    host_.message(caller, message, std::move(reply));
  }
  void close_requested(shell::Window& window) override { host_.close_requested(window); }
  void window_closing(shell::Window&) override {}
  void maximized_changed(shell::Window& window, bool maximized) override { host_.maximized_changed(window, maximized); }
  void new_browsing_context(std::string_view url) override { host_.new_browsing_context(url); }
  void automation_requested_window() override {}
  void activated_again() override {}
  Result<std::string> download_destination(const std::string& d, std::string_view s) override {
    return host_.download_destination(d, s);
  }
  void download_saved(shell::Window*, const std::string&) override {}
  void download_failed(shell::Window*, std::string_view, std::string_view) override {}

  bool saw(std::string_view what) const { return std::find(reports.begin(), reports.end(), what) != reports.end(); }

 private:
  Host& host_;
};

class WindowedShell : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    char pattern[] = "/tmp/rovivi-windowed-XXXXXX";
    data_dir_ = std::string(mkdtemp(pattern)) + "/data";
    ASSERT_TRUE(ensure_private_dir(data_dir_));
    host_ = new Host(fixture_assets());
    recorder_ = new Recorder(*host_);
    shell::Extension local_only{chrome_script(config::kProductName),
                                [](std::string_view url) { return navigation_allowed(url, shell::kAppOrigins); }};
    // No icon theme knows this identifier, so the windows must take the embedded icon.
    auto app = shell::create_app(
        {"com.kesto.rovivi.test", "Brem Rovivi", "0.2.0", data_dir_, false, embedded::app_icon_pngs()},
        std::move(local_only), *recorder_);
    ASSERT_TRUE(app) << app.error();
    app_ = app->release();
    host_->attach(*app_);
  }

  // Runs the event loop until `done` holds or the time is up.
  static bool spin_until(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(30)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      g_main_context_iteration(nullptr, FALSE);
      g_usleep(1000);
    }
    return true;
  }

  // The toolkit window of the app window that the first test opens.
  static GtkWindow* app_gtk_window() {
    GList* toplevels = gtk_window_list_toplevels();
    GtkWindow* window = nullptr;
    for (GList* item = toplevels; item; item = item->next) {
      if (g_strcmp0(gtk_window_get_title(GTK_WINDOW(item->data)), "Brem Rovivi") == 0) window = GTK_WINDOW(item->data);
    }
    g_list_free(toplevels);
    return window;
  }

  // An X property of the app window as raw bytes, or nullopt when the window lacks it.
  static std::optional<std::string> window_property(const char* name, const char* type) {
    GtkWindow* window = app_gtk_window();
    if (!window) return std::nullopt;
    GdkAtom actual_type;
    gint format = 0;
    gint length = 0;
    guchar* data = nullptr;
    if (!gdk_property_get(gtk_widget_get_window(GTK_WIDGET(window)), gdk_atom_intern(name, FALSE),
                          gdk_atom_intern(type, FALSE), 0, G_MAXLONG, FALSE, &actual_type, &format, &length, &data)) {
      return std::nullopt;
    }
    std::string bytes(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
    g_free(data);
    return bytes;
  }

  static inline std::string data_dir_;
  static inline Host* host_ = nullptr;
  static inline Recorder* recorder_ = nullptr;
  static inline shell::App* app_ = nullptr;
};

TEST_F(WindowedShell, ThePageLoadsUnderItsPolicyReachesTheHostAndTheWindowMaximizes) {
  auto options = main_window_options();
  options.url = "kesto://localhost/windowed.html";
  ASSERT_TRUE(app_->create_window(options));
  ASSERT_TRUE(spin_until([] { return !recorder_->reports.empty(); })) << "the page never reported";
  EXPECT_EQ(recorder_->reports.front(), "maximized true");
  EXPECT_FALSE(recorder_->saw("injected script ran")) << "an inline script without a hash ran";
  ASSERT_EQ(app_->windows().size(), 1u);
  EXPECT_TRUE(*app_->windows().front()->is_maximized());
}

TEST_F(WindowedShell, WithoutAThemeIconTheWindowShowsTheEmbeddedIconAtEverySize) {
  const auto icon = window_property("_NET_WM_ICON", "CARDINAL");
  ASSERT_TRUE(icon) << "the window has no icon";
  // Items of format 32 arrive as C longs: width, height, then width × height pixels, per image.
  const auto* items = reinterpret_cast<const long*>(icon->data());
  const std::size_t count = icon->size() / sizeof(long);
  std::vector<int> sizes;
  for (std::size_t at = 0; at + 2 <= count; at += 2 + static_cast<std::size_t>(items[at] * items[at + 1])) {
    EXPECT_EQ(items[at], items[at + 1]) << "an icon image is not square";
    sizes.push_back(static_cast<int>(items[at]));
  }
  std::vector<int> embedded_sizes;
  for (const auto& embedded_icon : embedded::kAppIcons) embedded_sizes.push_back(embedded_icon.size);
  std::sort(sizes.begin(), sizes.end());
  EXPECT_EQ(sizes, embedded_sizes);
}

// The desktop entry's StartupWMClass names the identifier; the desktop matches either part.
TEST_F(WindowedShell, TheWindowClassIsTheIdentifierInBothParts) {
  const auto wm_class = window_property("WM_CLASS", "STRING");
  ASSERT_TRUE(wm_class);
  // Two NUL-terminated strings: the instance name, then the class.
  EXPECT_EQ(*wm_class, std::string("com.kesto.rovivi.test\0com.kesto.rovivi.test\0", 44));
}

TEST_F(WindowedShell, ASystemCloseIsRefusedAndThePageClosesItsWindowItself) {
  ASSERT_EQ(app_->windows().size(), 1u);
  GtkWindow* window = app_gtk_window();
  ASSERT_NE(window, nullptr);
  // Keys typed right before the close: the page is slow, so most of them still wait in the view.
  GtkWidget* view = gtk_bin_get_child(GTK_BIN(window));
  for (guint key : {GDK_KEY_a, GDK_KEY_b, GDK_KEY_c}) {
    for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
      GdkEvent* event = gdk_event_new(type);
      event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(view)));
      event->key.keyval = key;
      event->key.string = g_strdup("");
      gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
      gtk_widget_event(view, event);
      gdk_event_free(event);
    }
  }
  gtk_window_close(window);  // what the window manager's close does: a delete event
  EXPECT_EQ(app_->windows().size(), 1u) << "the close was not refused";
  ASSERT_TRUE(spin_until([] { return app_->windows().empty(); })) << "the page's close never closed the window";
  EXPECT_TRUE(recorder_->saw("close-request"));
  const auto typed = std::find_if(recorder_->reports.begin(), recorder_->reports.end(),
                                  [](const std::string& report) { return report.starts_with("typed before close: "); });
  ASSERT_NE(typed, recorder_->reports.end());
  EXPECT_EQ(*typed, "typed before close: abc") << "the close request overtook keys typed before it";
}

}  // namespace
}  // namespace kesto

/*
 * Tests Commands, which answers page-to-host calls, against fakes that record each request instead
 * of touching a toolkit. FakeApp owns its FakeWindows, and FakeSecrets keeps secrets in a map.
 * call() feeds one JSON message through dispatch and turns its single reply into text, with
 * "error: " before failures. Window state changes wait for settle(), and deferred tasks wait for
 * run_deferred(). Tests therefore decide when the window manager and the event loop act, and they
 * check what has been answered at each point.
 */
#include <gtest/gtest.h>

#include <map>

#include <algorithm>
#include <memory>

#include "app/commands.h"
#include "app/config.h"

namespace kesto {
namespace {

// Declared early because FakeWindow keeps a reference to its app, and its destroy_impl, defined
// after FakeApp, removes it from FakeApp::open.
class FakeApp;

class FakeWindow final : public shell::Window {
 public:
  FakeWindow(FakeApp& app, std::string label, std::optional<std::string> uri)
      : Window(std::move(label)), app(app), uri(std::move(uri)) {}

  FakeApp& app;
  // Returned as the current URI; nullopt stands for a view that reports none, which the caller
  // check must refuse.
  std::optional<std::string> uri;
  // maximize and unmaximize only set pending_maximized; the visible state changes when settle
  // copies it over, as a window manager applies a request later.
  bool maximized = false;
  bool pending_maximized = false;
  // run_script and present ignore it and always succeed.
  std::optional<std::string> fail;  // every window operation fails with this text
  // Every request in the order made; resizes log the numeric value of the edge, e.g. "resize 4"
  // for north_east.
  std::vector<std::string> calls;
  // The timeout passed to on_next_state is ignored, so these run only in settle or when a test
  // invokes them itself.
  std::vector<std::function<void()>> state_waiters;

  // The window manager applies a requested state later; this delivers it.
  void settle() {
    maximized = pending_maximized;
    // The list is moved out before the calls, so a waiter that registers again lands in the fresh
    // list and waits for the next settle.
    auto waiters = std::move(state_waiters);
    for (auto& waiter : waiters) waiter();
  }

 private:
  // The call is logged even when it fails, so a test sees the attempt as well as the error.
  Status record(std::string call) {
    calls.push_back(std::move(call));
    if (fail) return Error{*fail};
    return success();
  }
  std::optional<std::string> current_uri_impl() const override { return uri; }
  Result<bool> is_maximized_impl() const override { return maximized; }
  WindowGeometry geometry_impl() const override { return {}; }
  Status minimize_impl() override { return record("minimize"); }
  // The pending state is set even when the request then fails.
  Status maximize_impl() override {
    pending_maximized = true;
    return record("maximize");
  }
  Status unmaximize_impl() override {
    pending_maximized = false;
    return record("unmaximize");
  }
  Status begin_move_impl() override { return record("move"); }
  Status begin_resize_impl(shell::Edge edge) override { return record("resize " + std::to_string(int(edge))); }
  // The waiter is kept and runs only when settle or the test calls it.
  void on_next_state_impl(int, std::function<void()> done) override { state_waiters.push_back(std::move(done)); }
  void run_script_impl(std::string_view script) override { calls.push_back("script " + std::string(script)); }
  void present_impl() override { calls.push_back("present"); }
  void destroy_impl() override;
};

class FakeApp final : public shell::App {
 public:
  // Owns every open window in creation order; destroying a window erases its entry here, so index
  // positions shift.
  std::vector<std::unique_ptr<FakeWindow>> open;
  // Only successful creations are recorded, so a failed one leaves no trace here.
  std::vector<shell::WindowOptions> created;
  std::vector<std::function<void()>> deferred;
  // When set, window creation fails with this text before any window is added.
  std::optional<std::string> fail_create;

  // The reference stays valid when the vector grows, because only the unique_ptr moves; the
  // default URI is an app page, so such windows pass the caller check.
  FakeWindow& add(std::string label, std::optional<std::string> uri = "kesto://localhost/index.html") {
    open.push_back(std::make_unique<FakeWindow>(*this, std::move(label), std::move(uri)));
    return *open.back();
  }
  void run_deferred() {
    // Tasks deferred while these run wait for the next run_deferred, like tasks posted during one
    // turn of an event loop.
    auto tasks = std::move(deferred);
    for (auto& task : tasks) task();
  }
  bool has(std::string_view label) const {
    return std::any_of(open.begin(), open.end(), [&](const auto& w) { return w->label() == label; });
  }

 private:
  Result<shell::Window*> create_window_impl(const shell::WindowOptions& options) override {
    if (fail_create) return Error{*fail_create};
    created.push_back(options);
    // The new window takes the label and URL from the options, so its URI is the page it was asked
    // to open.
    return static_cast<shell::Window*>(&add(options.label, options.url));
  }
  std::vector<shell::Window*> windows_impl() const override {
    std::vector<shell::Window*> out;
    for (const auto& window : open) out.push_back(window.get());
    return out;
  }
  std::vector<Rect> screens_impl() const override { return {}; }
  void defer_impl(std::function<void()> task) override { deferred.push_back(std::move(task)); }
  int run_impl() override { return 0; }
  void show_error_impl(std::string_view, std::string_view) override {}
};

void FakeWindow::destroy_impl() {
  // Erasing the owning unique_ptr deletes this window inside its own member function, and nothing
  // touches a member afterwards.
  std::erase_if(app.open, [this](const auto& window) { return window.get() == this; });
}

// Captures the one answer of a call.
struct Answer {
  // Empty until the reply runs, so an answer still pending shows as "<no answer>".
  std::optional<Result<std::string>> result;
  shell::Reply reply() {
    // The reply keeps a pointer to this Answer, so the Answer must stay alive until the reply has
    // run.
    return [this](Result<std::string> r) {
      ASSERT_FALSE(result) << "answered twice";
      result.emplace(std::move(r));
    };
  }
  std::string text() const {
    if (!result) return "<no answer>";
    return result->ok() ? result->value() : "error: " + result->error();
  }
};

// The Answer dies when this returns, so it suits only commands that reply during dispatch.
std::string call(Commands& commands, shell::Window& caller, std::string_view message) {
  Answer answer;
  commands.dispatch(caller, message, answer.reply());
  return answer.text();
}

// Thirty-six characters in 8-4-4-4-12 groups, used wherever a valid token is needed.
constexpr const char* kToken = "0b6f1c4e-58c2-4d7a-9e55-3f4a2b1c0d9e";

TEST(WindowActions, TheThirteenNamesAreExactAndCaseSensitive) {
  for (const char* name : {"state", "minimize", "toggle-maximize", "close", "drag", "resize-north", "resize-south",
                           "resize-east", "resize-west", "resize-north-east", "resize-north-west",
                           "resize-south-east", "resize-south-west"}) {
    EXPECT_TRUE(parse_window_action(name)) << name;
  }
  // The names are matched exactly: case, a missing or unknown edge, and leading or trailing spaces
  // all fail.
  for (const char* name : {"Maximize", "STATE", "maximize", "resize", "resize-", "resize-up", " state", "", "close "}) {
    EXPECT_FALSE(parse_window_action(name)) << name;
  }
}

TEST(WindowLabels, MainAndNumberedNoteWindowsAreApplicationWindows) {
  // A label passes when it is "main", or "note-" followed by one or more ASCII digits; leading
  // zeros are fine, but signs, letters and capitals are not.
  const std::pair<const char*, bool> cases[] = {
      {"main", true}, {"note-1", true}, {"note-42", true}, {"note-007", true},
      {"note-", false}, {"note-1a", false}, {"note--1", false}, {"Main", false}, {"note-+1", false}, {"", false},
      {"other", false}};
  for (const auto& [label, expected] : cases) EXPECT_EQ(is_application_label(label), expected) << label;
}

// Any 36 characters that are hex digits or dashes pass; the 36 dashes show that the grouping
// itself is not checked.
TEST(WindowTokens, ThirtySixHexDigitsOrDashesInEitherCase) {
  const std::pair<std::string, bool> cases[] = {
      {kToken, true},
      {"0B6F1C4E-58C2-4D7A-9E55-3F4A2B1C0D9E", true},
      {std::string(36, '-'), true},
      {std::string(kToken).substr(1), false},       // 35 characters
      {std::string(kToken) + "0", false},           // 37 characters
      {"0b6f1c4e-58c2-4d7a-9e55-3f4a2b1c0d9g", false},
      {"0b6f1c4e 58c2-4d7a-9e55-3f4a2b1c0d9e", false},
      {"", false}};
  for (const auto& [token, expected] : cases) EXPECT_EQ(is_window_token(token), expected) << token;
}

TEST(KestoWindow, ArgumentsAreCheckedBeforeTheCaller) {
  FakeApp app;
  Commands commands(app, {"kesto", std::nullopt});
  // The caller's page is foreign, so a message that reached the caller check would fail there;
  // each argument error must therefore be found first.
  FakeWindow& foreign = app.add("main", "https://example.com/");
  const std::pair<const char*, const char*> cases[] = {
      {R"({"command":"kesto_window","args":{"action":"Maximize"}})", "Invalid argument `action`"},
      {R"({"command":"kesto_window","args":{"action":3}})", "Invalid argument `action`"},
      {R"({"command":"kesto_window","args":{}})", "Invalid argument `action`"},
      {R"({"command":"kesto_window"})", "Invalid argument `action`"},
      {R"({"command":"kesto_window","args":[1]})", "Invalid arguments for command kesto_window"},
      {R"({"command":"kesto_new_window","args":{"token":36}})", "Invalid argument `token`"},
      {R"({"command":"kesto_new_window","args":{}})", "Invalid argument `token`"},
      {R"({"command":"kesto_shell","args":{}})", "Unknown command kesto_shell"},
      {R"({"args":{}})", "Invalid host call"},
      {R"(not json)", "Invalid host call"},
      {R"({"command":"kesto_window","args":{"action":"state"}})", "Only a local app window can control its own frame"},
      {R"({"command":"kesto_new_window","args":{"token":"x"}})", "Only a local app window can open a note window"},
  };
  for (const auto& [message, expected] : cases) {
    const std::string answer = call(commands, foreign, message);
    // starts_with leaves room for more text after the expected sentence.
    EXPECT_TRUE(answer.starts_with(std::string("error: ") + expected)) << message << " -> " << answer;
  }
  // No refused message reached the window.
  EXPECT_TRUE(foreign.calls.empty());
}

TEST(KestoWindow, TheCallerCheckUsesTheWindowLabelAndItsCurrentUri) {
  FakeApp app;
  Commands commands(app, {"kesto", "kesto.localhost"});
  const std::tuple<const char*, std::optional<std::string>, bool> cases[] = {
      {"main", "kesto://localhost/index.html", true},
      {"note-3", "kesto://localhost/index.html?kesto-window=1", true},
      {"main", "http://kesto.localhost/index.html", true},
      {"main", "asset://localhost/x.png", false},
      {"main", "blob:kesto://localhost/1234", false},
      {"main", "https://example.com/", false},
      {"main", std::nullopt, false},
      {"helper", "kesto://localhost/index.html", false},
      {"note-x", "kesto://localhost/index.html", false},
  };
  for (const auto& [label, uri, allowed] : cases) {
    // Each case adds a fresh window; the fake lets several windows share the label "main".
    FakeWindow& window = app.add(label, uri);
    const std::string answer = call(commands, window, R"({"command":"kesto_window","args":{"action":"state"}})");
    EXPECT_EQ(answer, allowed ? R"({"maximized":false})" : "error: Only a local app window can control its own frame")
        << label << " " << uri.value_or("<none>");
  }
}

TEST(KestoWindow, ToggleMaximizeAnswersWithTheStateTheWindowSettlesOn) {
  FakeApp app;
  Commands commands(app, {"kesto", std::nullopt});
  FakeWindow& window = app.add("main");
  Answer first;
  commands.window_command(window, "toggle-maximize", first.reply());
  // The toggle must not answer from the state it asked for, only from what the window reports once
  // it changes.
  EXPECT_FALSE(first.result) << "answered before the window manager applied the change";
  window.settle();
  app.run_deferred();
  EXPECT_EQ(first.text(), R"({"maximized":true})");
  Answer second;
  commands.window_command(window, "toggle-maximize", second.reply());
  window.settle();
  // The second toggle is answered by settle alone, without running deferred tasks.
  EXPECT_EQ(second.text(), R"({"maximized":false})");
  // State reads are not logged, so only the two requests appear.
  EXPECT_EQ(window.calls, (std::vector<std::string>{"maximize", "unmaximize"}));
}

TEST(KestoWindow, EachActionReachesTheWindowAndAnswersTheState) {
  const std::pair<const char*, const char*> cases[] = {
      {"minimize", "minimize"}, {"drag", "move"},
      {"resize-north", "resize 0"}, {"resize-south", "resize 1"}, {"resize-east", "resize 2"},
      {"resize-west", "resize 3"}, {"resize-north-east", "resize 4"}, {"resize-north-west", "resize 5"},
      {"resize-south-east", "resize 6"}, {"resize-south-west", "resize 7"}};
  // A fresh app per action; the answer comes at once with the unchanged state, since nothing
  // settles.
  for (const auto& [action, expected] : cases) {
    FakeApp app;
    Commands commands(app, {"kesto", std::nullopt});
    FakeWindow& window = app.add("main");
    window.maximized = true;  // a resize asked for while maximized is still passed on
    Answer answer;
    commands.window_command(window, action, answer.reply());
    EXPECT_EQ(answer.text(), R"({"maximized":true})") << action;
    EXPECT_EQ(window.calls, std::vector<std::string>{expected}) << action;
  }
}

TEST(KestoWindow, AFailedWindowOperationAnswersThePlatformText) {
  FakeApp app;
  Commands commands(app, {"kesto", std::nullopt});
  FakeWindow& window = app.add("main");
  window.fail = "No mouse button is pressed in the window";
  Answer answer;
  commands.window_command(window, "drag", answer.reply());
  // The window's own error text is passed on unchanged.
  EXPECT_EQ(answer.text(), "error: No mouse button is pressed in the window");
}

TEST(KestoWindow, CloseAnswersFirstAndDestroysTheWindowOnTheNextTurn) {
  FakeApp app;
  Commands commands(app, {"kesto", std::nullopt});
  FakeWindow& window = app.add("main");
  window.maximized = true;
  Answer answer;
  commands.window_command(window, "close", answer.reply());
  // The reply carries the state before the close, and the window is still open when it is sent.
  EXPECT_EQ(answer.text(), R"({"maximized":true})");
  EXPECT_TRUE(app.has("main"));
  app.run_deferred();
  EXPECT_FALSE(app.has("main"));
  EXPECT_TRUE(std::none_of(window.calls.begin(), window.calls.end(), [](auto& c) { return c.starts_with("script"); }))
      << "closing through the command raises no close request";
}

TEST(KestoWindow, AToggleWhoseWindowClosedMeanwhileAnswersAnError) {
  FakeApp app;
  Commands commands(app, {"kesto", std::nullopt});
  FakeWindow& window = app.add("main");
  Answer toggle;
  commands.window_command(window, "toggle-maximize", toggle.reply());
  // Holding the waiters back lets the close run first; running them afterwards delivers the state
  // change for a window that no longer exists.
  auto waiters = std::move(window.state_waiters);
  Answer close;
  commands.window_command(window, "close", close.reply());
  app.run_deferred();
  for (auto& waiter : waiters) waiter();
  EXPECT_EQ(toggle.text(), "error: The window was closed");
}

TEST(KestoNewWindow, OpensNumberedNoteWindowsOnTheTokenPage) {
  FakeApp app;
  Commands commands(app, {"kesto", std::nullopt});
  FakeWindow& main = app.add("main");
  // The first note window gets number 1, and its label comes back as a JSON string.
  EXPECT_EQ(call(commands, main, std::string(R"({"command":"kesto_new_window","args":{"token":")") + kToken + "\"}}"),
            "\"note-1\"");
  ASSERT_EQ(app.created.size(), 1u);
  const shell::WindowOptions& note = app.created[0];
  EXPECT_EQ(note.url, std::string("kesto://localhost/index.html?kesto-window=") + kToken);
  EXPECT_EQ(note.title, "Brem Rovivi");
  // Note windows are undecorated, at a fixed default and minimum size.
  EXPECT_EQ(std::tuple(note.width, note.height, note.min_width, note.min_height, note.decorated),
            std::tuple(1100, 760, 340, 520, false));
  Answer upper;
  // A token in upper case is accepted and numbering goes on.
  commands.new_window_command(main, "0B6F1C4E-58C2-4D7A-9E55-3F4A2B1C0D9E", upper.reply());
  EXPECT_EQ(upper.text(), "\"note-2\"");
}

TEST(KestoNewWindow, RefusalsComeInTheirOrder) {
  FakeApp app;
  Commands commands(app, {"kesto", std::nullopt});
  FakeWindow& main = app.add("main");
  // This window has an application label but an asset URI, so only its URI can make it fail.
  FakeWindow& foreign = app.add("main", "asset://localhost/a.png");
  // The caller check comes before the token check, so a foreign caller with a bad token gets the
  // caller error; a token one character short or with a non-hex character is refused as a
  // capability.
  const std::tuple<FakeWindow*, std::string, const char*> cases[] = {
      {&foreign, "bad", "error: Only a local app window can open a note window"},
      {&main, std::string(kToken).substr(1), "error: Invalid window capability"},
      {&main, std::string(kToken).replace(3, 1, "g"), "error: Invalid window capability"},
  };
  for (const auto& [caller, token, expected] : cases) {
    Answer answer;
    commands.new_window_command(*caller, token, answer.reply());
    EXPECT_EQ(answer.text(), expected) << token;
  }
  EXPECT_TRUE(app.created.empty());
}

TEST(KestoNewWindow, AtMostEightNoteWindowsAndTheCounterNeverGoesBack) {
  FakeApp app;
  Commands commands(app, {"kesto", std::nullopt});
  FakeWindow& main = app.add("main");
  // The limit comes from config::kMaxNoteWindows; the refusal below names it as eight.
  for (int n = 1; n <= config::kMaxNoteWindows; ++n) {
    Answer answer;
    commands.new_window_command(main, kToken, answer.reply());
    EXPECT_EQ(answer.text(), "\"note-" + std::to_string(n) + "\"");
  }
  Answer refused;
  commands.new_window_command(main, kToken, refused.reply());
  EXPECT_EQ(refused.text(), "error: Up to eight note windows can be open at once");

  // Close note-3, then the next opening takes the next number, from a note window.
  FakeWindow* note3 = app.open[3].get();
  ASSERT_EQ(note3->label(), "note-3");
  note3->destroy();
  Answer reopened;
  // open.back() is note-8, so a note window asks; with seven notes open the request passes and
  // takes number 9, as numbers are never reused.
  commands.new_window_command(*app.open.back(), kToken, reopened.reply());
  EXPECT_EQ(reopened.text(), "\"note-9\"");
}

TEST(KestoNewWindow, NoteWindowsStillOpenMoreAfterTheMainWindowClosed) {
  FakeApp app;
  Commands commands(app, {"kesto", std::nullopt});
  FakeWindow& main = app.add("main");
  Answer first;
  commands.new_window_command(main, kToken, first.reply());
  main.destroy();
  Answer second;
  // Once main is destroyed, open.front() is note-1, which can still open note-2.
  commands.new_window_command(*app.open.front(), kToken, second.reply());
  EXPECT_EQ(second.text(), "\"note-2\"");
}

TEST(KestoNewWindow, ABuildFailureAnswersThePlatformTextAndUsesUpTheNumber) {
  FakeApp app;
  Commands commands(app, {"kesto", std::nullopt});
  FakeWindow& main = app.add("main");
  app.fail_create = "The window could not be created";
  Answer failed;
  commands.new_window_command(main, kToken, failed.reply());
  EXPECT_EQ(failed.text(), "error: The window could not be created");
  app.fail_create.reset();
  Answer next;
  commands.new_window_command(main, kToken, next.reply());
  // The failed attempt used up number 1, so the next success is note-2.
  EXPECT_EQ(next.text(), "\"note-2\"");
}

}  // namespace
}  // namespace kesto

namespace kesto {
namespace {

// Keeps secrets in memory and answers at once, as a keyring that is already unlocked would.
class FakeSecrets final : public shell::SecretStore {
 public:
  std::map<std::string, std::string> kept;
  // When set, every operation fails with this text before the map is touched.
  std::optional<std::string> failure;

  // Every callback runs before the call returns, so secret_call sees its answer synchronously.
  void lookup(const std::string& vault, std::function<void(Result<std::optional<std::string>>)> done) override {
    if (failure) return done(Error{*failure});
    const auto it = kept.find(vault);
    done(it == kept.end() ? std::optional<std::string>() : std::optional<std::string>(it->second));
  }
  void store(const std::string& vault, const std::string& secret, std::function<void(Status)> done) override {
    if (failure) return done(Error{*failure});
    kept[vault] = secret;
    done(success());
  }
  // Erasing a vault that has nothing stored is not an error.
  void clear(const std::string& vault, std::function<void(Status)> done) override {
    if (failure) return done(Error{*failure});
    kept.erase(vault);
    done(success());
  }
};

// Action and vault are pasted into the JSON unescaped, so they must not contain quotes or
// backslashes.
std::string secret_call(Commands& commands, shell::Window& caller, std::string_view action, std::string_view vault) {
  return call(commands, caller,
              R"({"command":"kesto_device_secret","args":{"action":")" + std::string(action) + R"(","vault":")" +
                  std::string(vault) + "\"}}");
}

TEST(DeviceSecret, IsCreatedKeptPerVaultAndDeleted) {
  FakeApp app;
  FakeSecrets secrets;
  Commands commands(app, {"kesto", std::nullopt}, &secrets);
  FakeWindow& main = app.add("main");
  // A missing secret answers JSON null, not an error.
  EXPECT_EQ(secret_call(commands, main, "get", "kesto-people-v1"), "null");
  const std::string created = secret_call(commands, main, "create", "kesto-people-v1");
  ASSERT_TRUE(created.starts_with('"') && created.ends_with('"')) << created;
  // Strips the JSON quotes to get the raw secret text.
  const std::string secret = created.substr(1, created.size() - 2);
  EXPECT_EQ(secret.size(), 44u) << "32 bytes in base64";
  // The returned text is what was stored for the vault.
  EXPECT_EQ(secrets.kept["kesto-people-v1"], secret);
  EXPECT_EQ(secret_call(commands, main, "get", "kesto-people-v1"), created);
  EXPECT_EQ(secret_call(commands, main, "get", "another-vault"), "null");
  const std::string replaced = secret_call(commands, main, "create", "kesto-people-v1");
  // Creating again replaces the stored secret with a new one.
  EXPECT_NE(replaced, created) << "a new secret each time";
  // Delete answers true both when it removes a secret and when nothing was stored.
  EXPECT_EQ(secret_call(commands, main, "delete", "kesto-people-v1"), "true");
  EXPECT_EQ(secret_call(commands, main, "get", "kesto-people-v1"), "null");
  EXPECT_EQ(secret_call(commands, main, "delete", "kesto-people-v1"), "true") << "nothing left to delete is fine";
}

TEST(DeviceSecret, RefusesBadArgumentsForeignCallersAndAMissingKeyringClearly) {
  FakeApp app;
  FakeSecrets secrets;
  secrets.kept["v1"] = "kept";
  Commands commands(app, {"kesto", std::nullopt}, &secrets);
  FakeWindow& main = app.add("main");
  FakeWindow& foreign = app.add("note-1", "https://example.com/");
  // Actions are matched in lower case only; vault ids may not be empty, contain a path, or run
  // past 128 characters; a foreign page is refused for each action.
  const std::tuple<shell::Window*, std::string, std::string, std::string> cases[] = {
      {&main, "read", "v1", "error: Invalid argument `action`"},
      {&main, "GET", "v1", "error: Invalid argument `action`"},
      {&main, "get", "", "error: Invalid argument `vault`"},
      {&main, "get", "v1/../x", "error: Invalid argument `vault`"},
      {&main, "get", std::string(129, 'v'), "error: Invalid argument `vault`"},
      {&foreign, "get", "v1", "error: Only a local app window can use the device secret"},
      {&foreign, "create", "v1", "error: Only a local app window can use the device secret"},
      {&foreign, "delete", "v1", "error: Only a local app window can use the device secret"},
  };
  for (const auto& [caller, action, vault, expected] : cases) {
    EXPECT_TRUE(secret_call(commands, *caller, action, vault).starts_with(expected)) << action << " " << vault;
  }
  // No refused call reached the store, so the map is unchanged.
  EXPECT_EQ(secrets.kept, (std::map<std::string, std::string>{{"v1", "kept"}}));

  secrets.failure = "The keyring is locked";
  // The store's own error text reaches the page.
  EXPECT_EQ(secret_call(commands, main, "get", "v1"), "error: The keyring is locked");
  EXPECT_EQ(secret_call(commands, main, "create", "v1"), "error: The keyring is locked");
  // Without a secret store, Commands answers with its own error.
  Commands without(app, {"kesto", std::nullopt});
  EXPECT_EQ(secret_call(without, main, "get", "v1"), "error: No system keyring is available");
}

}  // namespace
}  // namespace kesto

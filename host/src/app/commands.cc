/*
 * Checks and runs the host calls the page posts. dispatch parses the JSON message, validates the
 * command name and its arguments, and hands off to the handler for window actions, note windows or
 * the device secret. Each handler first requires the caller to be an application window showing a
 * local page. It then answers once through the reply callback, sometimes later from a
 * window-manager or keyring callback. Window actions come from one table of names, and note
 * windows are labelled from a counter shared across calls.
 */
#include "app/commands.h"

#include <sys/random.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "app/config.h"
#include "app/json.h"

namespace kesto {
namespace {

// Each action with its name and, for a resize, its edge: one row per action, so that a name can
// never drift from the action it stands for.
struct ActionRow {
  std::string_view name;
  WindowAction action;
  std::optional<shell::Edge> edge;
};

// find_action searches this table in order and the first row with a matching name wins;
// parse_window_action and window_command both go through it.
constexpr std::array<ActionRow, 13> kWindowActions{{
    {"state", WindowAction::state, std::nullopt},
    {"minimize", WindowAction::minimize, std::nullopt},
    {"toggle-maximize", WindowAction::toggle_maximize, std::nullopt},
    {"close", WindowAction::close, std::nullopt},
    {"drag", WindowAction::drag, std::nullopt},
    {"resize-north", WindowAction::resize, shell::Edge::north},
    {"resize-south", WindowAction::resize, shell::Edge::south},
    {"resize-east", WindowAction::resize, shell::Edge::east},
    {"resize-west", WindowAction::resize, shell::Edge::west},
    {"resize-north-east", WindowAction::resize, shell::Edge::north_east},
    {"resize-north-west", WindowAction::resize, shell::Edge::north_west},
    {"resize-south-east", WindowAction::resize, shell::Edge::south_east},
    {"resize-south-west", WindowAction::resize, shell::Edge::south_west},
}};

const ActionRow* find_action(std::string_view name) {
  const auto it = std::find_if(kWindowActions.begin(), kWindowActions.end(), [&](const ActionRow& row) {
    return row.name == name;
  });
  return it == kWindowActions.end() ? nullptr : &*it;
}

// How long toggle-maximize waits for the window manager before reading the state anyway.
constexpr int kStateSettleMs = 500;

std::string state_json(bool maximized) { return maximized ? R"({"maximized":true})" : R"({"maximized":false})"; }

std::string invalid_argument(std::string_view command, std::string_view argument, std::string_view expected) {
  return "Invalid argument `" + std::string(argument) + "` for command " + std::string(command) + ": expected " +
         std::string(expected);
}

// A failure to read the state becomes the reply's error instead of a guessed value.
Result<std::string> answer_state(const shell::Window& window) {
  auto maximized = window.is_maximized();
  if (!maximized) return Error{maximized.error()};
  return state_json(*maximized);
}

}  // namespace

std::optional<WindowAction> parse_window_action(std::string_view name) {
  const ActionRow* row = find_action(name);
  if (!row) return std::nullopt;
  return row->action;
}

bool is_note_label(std::string_view label) {
  constexpr std::string_view prefix = "note-";
  // "note-" alone is rejected, as is any non-digit after the prefix: "note-12" passes, "note-1a"
  // does not.
  if (!label.starts_with(prefix) || label.size() == prefix.size()) return false;
  return std::all_of(label.begin() + prefix.size(), label.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool is_application_label(std::string_view label) { return label == config::kMainLabel || is_note_label(label); }

bool is_vault_id(std::string_view vault) {
  return !vault.empty() && vault.size() <= 128 && std::all_of(vault.begin(), vault.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.' || c == ':';
  });
}

Result<std::string> new_device_secret() {
  unsigned char bytes[32];
  std::size_t filled = 0;
  while (filled < sizeof bytes) {
    // getrandom may return fewer bytes than asked or be interrupted; the loop keeps asking until
    // all 32 bytes are filled and retries only on EINTR.
    const ssize_t got = ::getrandom(bytes + filled, sizeof bytes - filled, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return Error{std::string("No random bytes from the system: ") + std::strerror(errno)};
    filled += static_cast<std::size_t>(got);
  }
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Standard base64 in groups of three bytes: 32 bytes make eleven groups, the last holding only
  // two, so the result is 44 characters ending in one '='.
  for (std::size_t i = 0; i < sizeof bytes; i += 3) {
    const unsigned value = (bytes[i] << 16) | ((i + 1 < sizeof bytes ? bytes[i + 1] : 0) << 8) |
                           (i + 2 < sizeof bytes ? bytes[i + 2] : 0);
    out += kAlphabet[(value >> 18) & 63];
    out += kAlphabet[(value >> 12) & 63];
    out += i + 1 < sizeof bytes ? kAlphabet[(value >> 6) & 63] : '=';
    out += i + 2 < sizeof bytes ? kAlphabet[value & 63] : '=';
  }
  return out;
}

bool is_window_token(std::string_view token) {
  // Only the length and the character set are checked, matching the shape of a hyphenated UUID.
  return token.size() == 36 && std::all_of(token.begin(), token.end(), [](char c) {
           return std::isxdigit(static_cast<unsigned char>(c)) || c == '-';
         });
}

shell::WindowOptions main_window_options() {
  shell::WindowOptions options;
  options.label = std::string(config::kMainLabel);
  options.title = std::string(config::kProductName);
  options.url = std::string(config::kStartUrl);
  options.width = config::kWindowWidth;
  options.height = config::kWindowHeight;
  options.min_width = config::kMinWidth;
  options.min_height = config::kMinHeight;
  options.decorated = false;
  options.resizable = true;
  return options;
}

shell::WindowOptions note_window_options(std::string label, std::string_view token) {
  shell::WindowOptions options = main_window_options();
  options.label = std::move(label);
  options.url = std::string(config::kStartUrl) + "?kesto-window=" + std::string(token);
  return options;
}

bool Commands::caller_is_local(const shell::Window& caller) const {
  // Both the label and the page the window now shows must pass; a window with no current URI is
  // refused.
  if (!is_application_label(caller.label())) return false;
  const auto uri = caller.current_uri();
  return uri && is_local_page(*uri, origins_);
}

void Commands::dispatch(shell::Window& caller, std::string_view message, shell::Reply reply) {
  const auto parsed = json::parse(message);
  // A message that is not JSON, lacks command or has a non-string command gets the same generic
  // error.
  const json::Value* command = parsed ? parsed->member("command") : nullptr;
  if (!command || !command->string()) {
    reply(Error{"Invalid host call: expected {command, args}"});
    return;
  }
  const json::Value* args = parsed->member("args");
  // args may be absent, and then each command below reports its missing argument; if present, it
  // must be an object.
  if (args && !args->object()) {
    reply(Error{"Invalid arguments for command " + *command->string() + ": expected an object"});
    return;
  }
  const json::Value* argument = nullptr;
  if (*command->string() == "kesto_window") {
    argument = args ? args->member("action") : nullptr;
    const std::string* action = argument ? argument->string() : nullptr;
    // Only names in the action table pass here; window_command looks the name up again to get its
    // edge.
    if (!action || !parse_window_action(*action)) {
      reply(Error{invalid_argument("kesto_window", "action", "one of the window actions (\"state\", \"minimize\", "
                                   "\"toggle-maximize\", \"close\", \"drag\", \"resize-<edge>\")")});
      return;
    }
    window_command(caller, *action, std::move(reply));
  } else if (*command->string() == "kesto_new_window") {
    argument = args ? args->member("token") : nullptr;
    const std::string* token = argument ? argument->string() : nullptr;
    if (!token) {
      reply(Error{invalid_argument("kesto_new_window", "token", "a string")});
      return;
    }
    new_window_command(caller, *token, std::move(reply));
  } else if (*command->string() == "kesto_device_secret") {
    const json::Value* action = args ? args->member("action") : nullptr;
    const json::Value* vault = args ? args->member("vault") : nullptr;
    const std::string* action_name = action ? action->string() : nullptr;
    if (!action_name || (*action_name != "get" && *action_name != "create" && *action_name != "delete")) {
      reply(Error{invalid_argument("kesto_device_secret", "action", "\"get\", \"create\" or \"delete\"")});
      return;
    }
    const std::string* vault_id = vault ? vault->string() : nullptr;
    if (!vault_id || !is_vault_id(*vault_id)) {
      reply(Error{invalid_argument("kesto_device_secret", "vault", "a vault id (1 to 128 letters, digits or -_.:)")});
      return;
    }
    device_secret_command(caller, *action_name, *vault_id, std::move(reply));
  } else {
    reply(Error{"Unknown command " + *command->string()});
  }
}

void Commands::device_secret_command(shell::Window& caller, std::string_view action, const std::string& vault,
                                     shell::Reply reply) {
  // The caller check comes before the keyring check, so a non-local caller gets kSecretRefused
  // whether or not a keyring exists.
  if (!caller_is_local(caller)) return reply(Error{std::string(kSecretRefused)});
  if (!secrets_) return reply(Error{std::string(kNoKeyring)});
  if (action == "get") {
    // The keyring answers asynchronously, so the reply moves into the callback; it sends a JSON
    // string, or null when nothing is stored for this vault.
    secrets_->lookup(vault, [reply = std::move(reply)](Result<std::optional<std::string>> found) {
      if (!found) return reply(Error{found.error()});
      reply(*found ? json::quote(**found) : std::string("null"));
    });
  } else if (action == "create") {
    auto secret = new_device_secret();
    if (!secret) return reply(Error{secret.error()});
    // The secret is copied into the callback so it can be returned once the keyring confirms the
    // store; a store failure replies with the keyring's error instead.
    secrets_->store(vault, *secret, [reply = std::move(reply), secret = *secret](Status stored) {
      if (!stored) return reply(Error{stored.error()});
      reply(json::quote(secret));
    });
  } else {
    // Any action that passed dispatch other than get and create reaches here as delete.
    secrets_->clear(vault, [reply = std::move(reply)](Status cleared) {
      if (!cleared) return reply(Error{cleared.error()});
      reply(std::string("true"));
    });
  }
}

void Commands::window_command(shell::Window& caller, std::string_view name, shell::Reply reply) {
  const ActionRow* action = find_action(name);
  if (!action) {
    reply(Error{invalid_argument("kesto_window", "action", "a window action")});
    return;
  }
  if (!caller_is_local(caller)) {
    reply(Error{std::string(kFrameRefused)});
    return;
  }
  // Actions that change nothing, such as state, keep this success and end by replying with the
  // current state.
  Status done = success();
  switch (action->action) {
    case WindowAction::state:
      break;
    case WindowAction::minimize:
      done = caller.minimize();
      break;
    case WindowAction::toggle_maximize: {
      auto maximized = caller.is_maximized();
      if (!maximized) {
        reply(Error{maximized.error()});
        return;
      }
      // The flip is based on the state read just above.
      done = *maximized ? caller.unmaximize() : caller.maximize();
      if (!done) break;
      // The window manager applies the change later; answer with the state it settles on.
      // The window is looked up again because another call may have closed it meanwhile.
      caller.on_next_state(kStateSettleMs, [this, label = caller.label(), reply = std::move(reply)] {
        for (shell::Window* window : app_.windows()) {
          if (window->label() == label) return reply(answer_state(*window));
        }
        reply(Error{"The window was closed"});
      });
      return;
    }
    case WindowAction::close: {
      // Answer while the window still exists; destroy it once this call has returned.
      reply(answer_state(caller));
      // The deferred task finds the window by label, so a window already gone by then is skipped.
      app_.defer([this, label = caller.label()] {
        for (shell::Window* window : app_.windows()) {
          if (window->label() == label) return window->destroy();
        }
      });
      return;
    }
    case WindowAction::drag:
      done = caller.begin_move();
      break;
    case WindowAction::resize:
      done = caller.begin_resize(*action->edge);
      break;
  }
  // A failed minimize, maximize, move or resize is reported as an error; otherwise the reply is
  // the state after the call.
  if (!done) {
    reply(Error{done.error()});
    return;
  }
  reply(answer_state(caller));
}

void Commands::new_window_command(shell::Window& caller, std::string_view token, shell::Reply reply) {
  if (!caller_is_local(caller)) return reply(Error{std::string(kNoteWindowRefused)});
  if (!is_window_token(token)) return reply(Error{std::string(kInvalidCapability)});
  const auto windows = app_.windows();
  // Only note windows count toward the limit, not the main window, so a ninth note window is
  // refused.
  const auto notes = std::count_if(windows.begin(), windows.end(), [](shell::Window* window) {
    return is_note_label(window->label());
  });
  if (notes >= config::kMaxNoteWindows) return reply(Error{std::string(kNoteWindowLimit)});
  // The counter only grows, so labels run note-1, note-2, … and are not reused in one run even
  // after a note window closes.
  std::string label = "note-" + std::to_string(next_note_.fetch_add(1));
  auto window = app_.create_window(note_window_options(label, token));
  if (!window) return reply(Error{window.error()});
  // The reply is the new label as a JSON string, such as "note-1".
  reply(json::quote(label));
}

}  // namespace kesto

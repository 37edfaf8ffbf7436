#pragma once
// The two commands the page may call: `kesto_window` and `kesto_new_window`.
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/rules.h"
#include "shell/shell.h"

namespace kesto {

inline constexpr std::string_view kFrameRefused = "Only a local app window can control its own frame";
inline constexpr std::string_view kNoteWindowRefused = "Only a local app window can open a note window";
inline constexpr std::string_view kInvalidCapability = "Invalid window capability";
inline constexpr std::string_view kNoteWindowLimit = "Up to eight note windows can be open at once";
inline constexpr std::string_view kSecretRefused = "Only a local app window can use the device secret";
inline constexpr std::string_view kNoKeyring = "No system keyring is available";

/// What a `kesto_window` action does; the eight "resize-<edge>" names share `resize`.
enum class WindowAction { state, minimize, toggle_maximize, close, drag, resize };

/// The action named exactly (case-sensitive) by one of the thirteen strings.
std::optional<WindowAction> parse_window_action(std::string_view name);

/// "main" or "note-" followed by one or more decimal digits.
bool is_application_label(std::string_view label);

/// Exactly 36 characters, each a hex digit (either case) or '-'.
bool is_window_token(std::string_view token);

/// "note-" followed by one or more decimal digits.
bool is_note_label(std::string_view label);

/// 1 to 128 characters, each a letter, a digit or one of "-_.:".
bool is_vault_id(std::string_view vault);

/// A new random 256-bit device secret, base64-encoded.
Result<std::string> new_device_secret();

/// Checks and runs the commands for the windows of `app`. Runs on the event loop.
class Commands {
 public:
  /// Without `secrets`, the device-secret command answers that no keyring is available.
  Commands(shell::App& app, AppOrigins origins, shell::SecretStore* secrets = nullptr)
      : app_(app), origins_(origins), secrets_(secrets) {}

  /// Parses a posted message {"command", "args"} and answers through `reply`.
  void dispatch(shell::Window& caller, std::string_view message, shell::Reply reply);

  void window_command(shell::Window& caller, std::string_view action, shell::Reply reply);
  void new_window_command(shell::Window& caller, std::string_view token, shell::Reply reply);
  /// `action` "get" (the secret or null), "create" (a new secret, replacing any) or "delete" (true).
  void device_secret_command(shell::Window& caller, std::string_view action, const std::string& vault,
                             shell::Reply reply);

 private:
  bool caller_is_local(const shell::Window& caller) const;

  shell::App& app_;
  AppOrigins origins_;
  shell::SecretStore* secrets_;
  std::atomic<std::uint64_t> next_note_ = 1;
};

/// The settings of the main window and of note window `label` showing `url`.
shell::WindowOptions main_window_options();
shell::WindowOptions note_window_options(std::string label, std::string_view token);

}  // namespace kesto

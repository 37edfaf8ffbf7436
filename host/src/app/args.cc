/*
 * Turns the program's arguments into Options in one left-to-right pass: each flag sets a field,
 * and at most one of --serve, --help and --version may pick the mode. After the loop, the
 * window-only flags are rejected unless the mode stayed at its window default. The first problem
 * ends parsing with a sentence for standard error.
 */
#include "app/args.h"

#include <charconv>

#include "app/config.h"

namespace kesto {

Result<Options> parse_args(const std::vector<std::string_view>& args) {
  Options options;
  bool mode_set = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // Shared by the three mode flags, so a second mode flag, or a repeat of the same one, fails.
    const auto set_mode = [&](Mode mode) -> bool {
      if (mode_set) return false;
      options.mode = mode;
      mode_set = true;
      return true;
    };
    if (arg == "--serve") {
      if (!set_mode(Mode::serve)) return Error{"Option --serve cannot be combined with another mode."};
      options.port = config::kDefaultServePort;
      // The port is optional: a following argument starting with '-' is left for the next turn, so
      // "--serve -1" reports -1 as an unknown argument.
      if (i + 1 < args.size() && !args[i + 1].starts_with("-")) {
        const std::string_view text = args[++i];
        int port = -1;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
        // The whole text must be a number in range: "80x" stops early and "70000" is too large.
        if (error != std::errc() || end != text.data() + text.size() || port < 0 || port > 65535) {
          return Error{"Invalid port '" + std::string(text) + "': expected a number from 0 to 65535."};
        }
        options.port = port;
      }
    } else if (arg == "--automation") {
      options.automation = true;
    } else if (arg == "--trace-startup") {
      options.trace_startup = true;
    } else if (arg == "--help" || arg == "-h") {
      if (!set_mode(Mode::help)) return Error{"Option --help cannot be combined with another mode."};
    } else if (arg == "--version") {
      if (!set_mode(Mode::version)) return Error{"Option --version cannot be combined with another mode."};
    } else {
      return Error{"Unknown argument '" + std::string(arg) + "'."};
    }
  }
  if (options.automation && options.mode != Mode::window) {
    return Error{"Option --automation only applies to the app window."};
  }
  if (options.trace_startup && options.mode != Mode::window) {
    return Error{"Option --trace-startup only applies to the app window."};
  }
  return options;
}

}  // namespace kesto

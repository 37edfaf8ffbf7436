#pragma once
// The command line: the app window by default, or the loopback server for a plain browser.
#include <string>
#include <string_view>
#include <vector>

#include "app/result.h"

namespace kesto {

enum class Mode { window, serve, help, version };

struct Options {
  Mode mode = Mode::window;
  int port = 0;             // serve: 0 picks a free port
  bool automation = false;  // window: accept a WebDriver session
  bool trace_startup = false;  // window: report when the page first calls the host (benchmarks)
};

inline constexpr std::string_view kUsage =
    "Usage: brem-rovivi [--serve [PORT]] [--trace-startup] [--version] [--help]\n"
    "  (no option)      open the app window\n"
    "  --trace-startup  also print on standard error when the page first reaches the host\n"
    "  --serve [PORT]   serve the app on http://127.0.0.1:PORT/ for a browser (default 4193; 0 picks a free port)\n";

/// Parses the arguments after the program name; errors are full sentences for standard error.
Result<Options> parse_args(const std::vector<std::string_view>& args);

}  // namespace kesto

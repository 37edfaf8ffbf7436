#pragma once
// Scripts kept as real .js files and embedded at build time.
#include <string_view>

namespace kesto::embedded {

/// The window-chrome script: a function expression that takes the product name.
extern const std::string_view kTitlebarScript;
/// The GTK shell's page-side invoke function.
extern const std::string_view kBridgeScript;

}  // namespace kesto::embedded

#pragma once
// The one place that picks the window-shell backend for this platform.
#include "app/config.h"
#include "app/rules.h"

namespace kesto::shell {

#if defined(__linux__)
// WebKitGTK loads the app from its own scheme only; nothing here serves http(s) on the app host.
inline constexpr AppOrigins kAppOrigins{config::kAppScheme, std::nullopt};
#else
#error "no window-shell backend for this platform yet"
#endif

}  // namespace kesto::shell

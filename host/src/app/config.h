#pragma once
// The host's configuration is fixed at build time; it reads no files or environment of its own.
#include <string_view>

namespace kesto::config {

inline constexpr std::string_view kProductName = "Brem Rovivi";
inline constexpr std::string_view kVersion = "0.2.0";
inline constexpr std::string_view kIdentifier = "com.kesto.rovivi";

// The origin the embedded page is served from: <scheme>://localhost. On platforms whose
// web view can only load http, the same content lives on http(s)://<scheme>.localhost.
inline constexpr std::string_view kAppScheme = "kesto";
inline constexpr std::string_view kAppHost = "kesto.localhost";
inline constexpr std::string_view kAssetScheme = "asset";
inline constexpr std::string_view kAssetHost = "asset.localhost";
inline constexpr std::string_view kStartUrl = "kesto://localhost/index.html";

inline constexpr std::string_view kMainLabel = "main";
inline constexpr int kWindowWidth = 1100;
inline constexpr int kWindowHeight = 760;
inline constexpr int kMinWidth = 340;
inline constexpr int kMinHeight = 520;

inline constexpr int kMaxNoteWindows = 8;
inline constexpr int kDefaultServePort = 4193;

}  // namespace kesto::config

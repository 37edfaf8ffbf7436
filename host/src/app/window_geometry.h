#pragma once
// The main window's size, position and maximized state, remembered between starts in a small
// file of the host's own in the data directory.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/result.h"

namespace kesto {

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

/// The window as it was left: its normal (unmaximized) frame and whether it was maximized.
struct WindowGeometry {
  std::optional<int> x;  // the position, when known; both or neither
  std::optional<int> y;
  int width = 0;
  int height = 0;
  bool maximized = false;
};

inline constexpr std::string_view kWindowGeometryFile = "window-geometry.json";

/// Reads {"x","y","width","height","maximized"}; an error text for anything else (a damaged
/// or hostile file is never trusted in part).
Result<WindowGeometry> parse_window_geometry(std::string_view text);
std::string serialize_window_geometry(const WindowGeometry& geometry);

/// What to open with: the size clamped to the minimum (and to a sane maximum), the position
/// kept only when enough of the title bar would be on one of `screens` to grab it.
WindowGeometry restore_window_geometry(const WindowGeometry& saved, std::span<const Rect> screens);

/// The remembered geometry in `data_dir`, or nullopt (no file yet, or one that is ignored with
/// a note on standard error).
std::optional<WindowGeometry> load_window_geometry(const std::string& data_dir);
/// Replaces the remembered geometry in `data_dir` (written whole, then renamed into place).
Status save_window_geometry(const std::string& data_dir, const WindowGeometry& geometry);

}  // namespace kesto

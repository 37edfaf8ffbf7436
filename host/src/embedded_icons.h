#pragma once
// The app icon at several sizes, embedded at build time: a window started from a checkout
// finds no icon in the desktop's theme and takes these.
#include <span>
#include <string_view>
#include <vector>

namespace kesto::embedded {

struct Icon {
  int size;              // width and height in pixels
  std::string_view png;  // the PNG file's bytes
};

/// Smallest first.
extern const std::span<const Icon> kAppIcons;

/// The PNG files alone, as the window shell takes them.
inline std::vector<std::string_view> app_icon_pngs() {
  std::vector<std::string_view> pngs;
  for (const Icon& icon : kAppIcons) pngs.push_back(icon.png);
  return pngs;
}

}  // namespace kesto::embedded

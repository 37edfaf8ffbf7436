/*
 * Reads, checks, clamps and writes the main window's remembered frame. load_window_geometry reads
 * the file whole up to a size limit and hands it to parse_window_geometry. The parser accepts only
 * whole numbers within bounds and a boolean maximized flag, and fails on anything missing.
 * restore_window_geometry then clamps the size and drops a position whose title bar could not be
 * grabbed on any given screen. save_window_geometry writes serialize_window_geometry's text to a
 * sibling temporary file and renames it over the old one, so a reader sees either the old or the
 * new text, never a part.
 */
#include "app/window_geometry.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <iostream>

#include "app/config.h"
#include "app/json.h"

namespace kesto {
namespace {

// A larger file is not one this host wrote.
constexpr std::size_t kMaxFileBytes = 4096;
// Beyond this no screen is; a bigger number is damage, not a wish.
constexpr int kMaxSide = 16384;
// Bound for parsed sizes and coordinates; sizes are further limited to kMaxSide when restored.
constexpr int kMaxCoordinate = 1 << 20;
// How much of the title bar must lie on a screen for the user to grab it.
constexpr int kGrabWidth = 100;
// The strip along the top edge that must lie fully within one screen's height.
constexpr int kTitleBarHeight = 36;

// Refuses a missing member, a non-number, NaN or infinity, a fraction, or a magnitude over limit;
// e.g. 800.5 and 2e6 both fail against kMaxCoordinate. The bound check before the cast keeps the
// value within int.
Result<int> integer_member(const json::Value& object, std::string_view name, int limit) {
  const json::Value* member = object.member(name);
  const double* number = member ? std::get_if<double>(&member->data) : nullptr;
  if (!number || !std::isfinite(*number) || std::trunc(*number) != *number || std::abs(*number) > limit) {
    return Error{"\"" + std::string(name) + "\" is not a whole number within bounds"};
  }
  return static_cast<int>(*number);
}

// Length shared by two one-dimensional intervals. It is computed in long long so that start plus
// length cannot overflow int, and disjoint intervals give 0, e.g. overlap(0,100,50,100) is 50.
int overlap(int start_a, int length_a, int start_b, int length_b) {
  const long long start = std::max<long long>(start_a, start_b);
  const long long end = std::min<long long>(static_cast<long long>(start_a) + length_a, static_cast<long long>(start_b) + length_b);
  return static_cast<int>(std::max<long long>(0, end - start));
}

}  // namespace

Result<WindowGeometry> parse_window_geometry(std::string_view text) {
  const auto parsed = json::parse(text);
  if (!parsed) return Error{parsed.error()};
  if (!parsed->object()) return Error{"not an object"};
  WindowGeometry geometry;
  const auto width = integer_member(*parsed, "width", kMaxCoordinate);
  const auto height = integer_member(*parsed, "height", kMaxCoordinate);
  if (!width) return Error{width.error()};
  if (!height) return Error{height.error()};
  geometry.width = *width;
  geometry.height = *height;
  const json::Value* maximized = parsed->member("maximized");
  const bool* flag = maximized ? std::get_if<bool>(&maximized->data) : nullptr;
  if (!flag) return Error{"\"maximized\" is not true or false"};
  geometry.maximized = *flag;
  const bool has_x = parsed->member("x") != nullptr;
  // A file with only x or only y is refused whole, keeping the both-or-neither rule.
  if (has_x != (parsed->member("y") != nullptr)) return Error{"\"x\" and \"y\" come together"};
  if (has_x) {
    const auto x = integer_member(*parsed, "x", kMaxCoordinate);
    const auto y = integer_member(*parsed, "y", kMaxCoordinate);
    if (!x) return Error{x.error()};
    if (!y) return Error{y.error()};
    geometry.x = *x;
    geometry.y = *y;
  }
  return geometry;
}

std::string serialize_window_geometry(const WindowGeometry& geometry) {
  std::string out = "{";
  // The position is written only when both are known, e.g.
  // {"x":10,"y":20,"width":800,"height":600,"maximized":false}.
  if (geometry.x && geometry.y) out += "\"x\":" + std::to_string(*geometry.x) + ",\"y\":" + std::to_string(*geometry.y) + ",";
  out += "\"width\":" + std::to_string(geometry.width) + ",\"height\":" + std::to_string(geometry.height);
  out += std::string(",\"maximized\":") + (geometry.maximized ? "true" : "false") + "}\n";
  return out;
}

WindowGeometry restore_window_geometry(const WindowGeometry& saved, std::span<const Rect> screens) {
  WindowGeometry out = saved;
  out.width = std::clamp(saved.width, config::kMinWidth, kMaxSide);
  out.height = std::clamp(saved.height, config::kMinHeight, kMaxSide);
  if (saved.x && saved.y) {
    // A screen qualifies when at least kGrabWidth pixels of the window (or all of it, if narrower)
    // overlap it horizontally and the whole title strip lies within it vertically. Example: x=-750
    // and width 800 against a screen at 0 with width 1920 overlap by 50, under 100, so the
    // position is dropped.
    const bool grabbable = std::any_of(screens.begin(), screens.end(), [&](const Rect& screen) {
      return overlap(*saved.x, out.width, screen.x, screen.width) >= std::min(kGrabWidth, out.width) &&
             overlap(*saved.y, kTitleBarHeight, screen.y, screen.height) >= kTitleBarHeight;
    });
    if (!grabbable) {
      out.x.reset();
      out.y.reset();
    }
  }
  return out;
}

std::optional<WindowGeometry> load_window_geometry(const std::string& data_dir) {
  const std::string path = data_dir + "/" + std::string(kWindowGeometryFile);
  const auto ignored = [&](const std::string& why) -> std::optional<WindowGeometry> {
    std::cerr << config::kProductName << ": ignoring " << path << " (" << why << "); the window opens at its default size\n";
    return std::nullopt;
  };
  // O_NOFOLLOW refuses a symbolic link in the file's place; O_NONBLOCK keeps open from blocking on
  // a FIFO there.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) {
    // A missing file means nothing was saved yet, so it is skipped without a note.
    if (errno == ENOENT) return std::nullopt;
    return ignored(std::strerror(errno));
  }
  // Room for one byte over the limit, so reading 4097 bytes proves the file too large.
  std::string text(kMaxFileBytes + 1, '\0');
  std::size_t size = 0;
  while (size < text.size()) {
    const ssize_t got = ::read(fd, text.data() + size, text.size() - size);
    // EINTR retries; end of file or any other error ends the loop with what was read so far.
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    size += static_cast<std::size_t>(got);
  }
  ::close(fd);
  if (size > kMaxFileBytes) return ignored("larger than " + std::to_string(kMaxFileBytes) + " bytes");
  text.resize(size);
  auto geometry = parse_window_geometry(text);
  if (!geometry) return ignored(geometry.error());
  return *geometry;
}

Status save_window_geometry(const std::string& data_dir, const WindowGeometry& geometry) {
  const std::string path = data_dir + "/" + std::string(kWindowGeometryFile);
  // A temporary left by an earlier failed save is unlinked first, since O_EXCL would refuse it;
  // O_EXCL with O_NOFOLLOW then creates a fresh file rather than writing through a link.
  const std::string temporary = path + ".new";
  const std::string text = serialize_window_geometry(geometry);
  ::unlink(temporary.c_str());
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return Error{"cannot write " + temporary + ": " + std::strerror(errno)};
  // Only a write of the whole text in one call counts as written.
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  const bool closed = ::close(fd) == 0;
  if (!written || !closed || ::rename(temporary.c_str(), path.c_str()) != 0) {
    // errno is captured before unlink can change it.
    const std::string reason = std::strerror(errno);
    ::unlink(temporary.c_str());
    return Error{"cannot write " + path + ": " + reason};
  }
  return success();
}

}  // namespace kesto

/*
 * Tests the window geometry round trip: serializing to text, strictly parsing that text back, and
 * restoring a saved geometry against known screen rectangles. It also tests the on-disk store
 * under a data directory. Restoring may clamp the size or drop the position, and loading refuses
 * any file it cannot read as expected.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/window_geometry.h"

namespace kesto {
namespace {

namespace fs = std::filesystem;

// Compares all five fields; the optional x and y compare equal when both are empty.
bool same(const WindowGeometry& a, const WindowGeometry& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height && a.maximized == b.maximized;
}

TEST(WindowGeometryFile, ReadsWhatItWrites) {
  // One case has a negative y and the other has no position; both must survive serialize then
  // parse unchanged.
  for (const WindowGeometry& geometry : {WindowGeometry{120, -40, 900, 600, true}, WindowGeometry{std::nullopt, std::nullopt, 1100, 760, false}}) {
    const auto read = parse_window_geometry(serialize_window_geometry(geometry));
    ASSERT_TRUE(read) << read.error();
    EXPECT_TRUE(same(*read, geometry)) << serialize_window_geometry(geometry);
  }
}

TEST(WindowGeometryFile, RefusesDamagedOrHostileText) {
  // Refused here are empty text, non-objects, a missing maximized, wrong types, fractional or
  // out-of-range numbers, x without y or a null y, and trailing text.
  for (const char* text : {
           "", "{", "[]", "null", "\"x\"", "{}",
           R"({"width":900,"height":600})",                                  // no maximized
           R"({"width":900,"height":600,"maximized":"yes"})",
           R"({"width":"900","height":600,"maximized":false})",
           R"({"width":900.5,"height":600,"maximized":false})",
           R"({"width":1e300,"height":600,"maximized":false})",
           R"({"width":900,"height":-1e12,"maximized":false})",
           R"({"x":10,"width":900,"height":600,"maximized":false})",         // x without y
           R"({"x":10,"y":null,"width":900,"height":600,"maximized":false})",
           R"({"width":900,"height":600,"maximized":false} trailing)",
       }) {
    EXPECT_FALSE(parse_window_geometry(text)) << text;
  }
}

TEST(WindowGeometryRestore, ClampsSizesAndDropsAPositionOffEveryScreen) {
  // The first screen spans x 0–1600 and y 0–1000. The second spans x 1600–2880 and y 200–1000, so
  // above y 200 to the right of x 1600 there is no screen.
  const Rect screens[] = {{0, 0, 1600, 1000}, {1600, 200, 1280, 800}};
  struct Case {
    const char* what;
    WindowGeometry saved;
    WindowGeometry expected;
  };
  // A 10 × −5 size grows to the 340 × 520 minimum, and a width of 900000 is capped at 16384. At x
  // −800, 100 pixels of a 900-wide window remain on the first screen and the position is kept. At
  // x 1550, only 50 pixels remain, with the rest in the gap above the second screen, so x and y
  // are both dropped. In every case, the size and maximized are kept.
  const Case cases[] = {
      {"as it was", {100, 80, 900, 600, false}, {100, 80, 900, 600, false}},
      {"below the minimum", {100, 80, 10, -5, false}, {100, 80, 340, 520, false}},
      {"absurdly large", {0, 0, 900000, 600, true}, {0, 0, 16384, 600, true}},
      {"on the second screen", {2000, 300, 900, 600, false}, {2000, 300, 900, 600, false}},
      {"far right of every screen", {5000, 80, 900, 600, false}, {std::nullopt, std::nullopt, 900, 600, false}},
      {"title bar above the top", {100, -20, 900, 600, false}, {std::nullopt, std::nullopt, 900, 600, false}},
      {"in the gap above the second screen", {2000, 50, 900, 600, false}, {std::nullopt, std::nullopt, 900, 600, false}},
      {"only a sliver on screen", {1550, 80, 900, 600, false}, {std::nullopt, std::nullopt, 900, 600, false}},
      {"enough of the bar to grab", {1450, 80, 900, 600, false}, {1450, 80, 900, 600, false}},
      {"hanging off the left", {-800, 80, 900, 600, false}, {-800, 80, 900, 600, false}},
      {"no position", {std::nullopt, std::nullopt, 900, 600, true}, {std::nullopt, std::nullopt, 900, 600, true}},
  };
  for (const auto& c : cases) {
    const WindowGeometry restored = restore_window_geometry(c.saved, screens);
    EXPECT_TRUE(same(restored, c.expected)) << c.what << ": " << serialize_window_geometry(restored);
  }
  // With no screens known, no position can be confirmed visible, so it is dropped.
  EXPECT_FALSE(restore_window_geometry({100, 80, 900, 600, false}, {}).x) << "no screens known";
}

TEST(WindowGeometryStore, SavesAndLoadsAndIgnoresWhatItCannotTrust) {
  // The directory name carries the process id so parallel runs do not share it; remove_all clears
  // any leftovers first.
  const fs::path dir = fs::temp_directory_path() / ("geometry-test-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  EXPECT_FALSE(load_window_geometry(dir.string())) << "no file on the first start";
  ASSERT_TRUE(save_window_geometry(dir.string(), {10, 20, 800, 700, true}));
  const auto loaded = load_window_geometry(dir.string());
  ASSERT_TRUE(loaded);
  EXPECT_TRUE(same(*loaded, {10, 20, 800, 700, true}));
  // The saved file must be readable and writable by its owner only.
  EXPECT_EQ(fs::status(dir / kWindowGeometryFile).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

  const auto write = [&](const std::string& text) { std::ofstream(dir / kWindowGeometryFile, std::ios::trunc) << text; };
  // Valid JSON padded with 5000 spaces must still be refused as too large.
  write(R"({"width":800,"height":700,"maximized":false})" + std::string(5000, ' '));
  EXPECT_FALSE(load_window_geometry(dir.string())) << "an oversized file";
  write("\x01\x02 garbage");
  EXPECT_FALSE(load_window_geometry(dir.string()));
  fs::remove(dir / kWindowGeometryFile);
  // A symbolic link to a readable system file stands in place of the file, and loading must not
  // follow it.
  fs::create_symlink("/etc/passwd", dir / kWindowGeometryFile);
  EXPECT_FALSE(load_window_geometry(dir.string())) << "a link planted in place of the file";
  fs::remove(dir / kWindowGeometryFile);
  // A directory in place of the file makes both load and save fail.
  fs::create_directory(dir / kWindowGeometryFile);
  EXPECT_FALSE(load_window_geometry(dir.string())) << "a directory in place of the file";
  EXPECT_FALSE(save_window_geometry(dir.string(), {10, 20, 800, 700, true}));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace kesto

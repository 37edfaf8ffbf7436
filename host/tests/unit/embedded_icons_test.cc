// The embedded app icon must be the committed PNG files, byte for byte, at the sizes they claim.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "embedded_icons.h"

namespace kesto {
namespace {

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A PNG's width and height: big-endian words right after its signature and IHDR chunk header.
std::uint32_t png_word(std::string_view png, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(png[at + i]);
  return value;
}

TEST(EmbeddedIcons, EachSizeIsItsCommittedPngFile) {
  ASSERT_FALSE(embedded::kAppIcons.empty());
  int previous = 0;
  for (const auto& icon : embedded::kAppIcons) {
    SCOPED_TRACE(icon.size);
    EXPECT_GT(icon.size, previous) << "sizes are not smallest first";
    previous = icon.size;
    const std::string path =
        std::string(ICON_DIR) + "/" + std::to_string(icon.size) + "x" + std::to_string(icon.size) + "/apps/com.kesto.rovivi.png";
    const std::string file = read_file(path);
    ASSERT_FALSE(file.empty()) << path << " is missing";
    EXPECT_TRUE(icon.png == file) << "the embedded bytes differ from " << path;
    ASSERT_GE(icon.png.size(), 24u);
    EXPECT_EQ(icon.png.substr(0, 8), std::string_view("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(png_word(icon.png, 16), static_cast<std::uint32_t>(icon.size));
    EXPECT_EQ(png_word(icon.png, 20), static_cast<std::uint32_t>(icon.size));
  }
}

}  // namespace
}  // namespace kesto

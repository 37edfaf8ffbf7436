/*
 * Checks how the data directory path is chosen from an XDG data home, a home directory and an app
 * id, and how ensure_private_dir creates or tightens that directory to mode 0700. The PrivateDir
 * fixture gives each test a fresh directory made by mkdtemp, which TearDown removes with
 * everything in it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "app/data_dir.h"

namespace kesto {
namespace {

namespace fs = std::filesystem;

// An absolute XDG data home wins. A null, empty or relative one falls back to the home directory
// plus .local/share. Without an absolute home either, the result is an error.
TEST(DataDir, FollowsXdgDataHomeThenHome) {
  EXPECT_EQ(*data_dir_path("/x/data", "/home/ana", "com.kesto.rovivi"), "/x/data/com.kesto.rovivi");
  EXPECT_EQ(*data_dir_path(nullptr, "/home/ana", "com.kesto.rovivi"), "/home/ana/.local/share/com.kesto.rovivi");
  EXPECT_EQ(*data_dir_path("relative/data", "/home/ana", "id"), "/home/ana/.local/share/id");
  EXPECT_EQ(*data_dir_path("", "/home/ana", "id"), "/home/ana/.local/share/id");
  EXPECT_FALSE(data_dir_path(nullptr, nullptr, "id"));
  EXPECT_FALSE(data_dir_path("rel", "also-rel", "id"));
}

class PrivateDir : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/rovivi-datadir-XXXXXX";
    root_ = mkdtemp(pattern);
  }
  void TearDown() override { fs::remove_all(root_); }
  static unsigned mode(const fs::path& path) {
    struct stat info {};
    // lstat, not stat, so a symbolic link reports its own mode rather than its target's; only the
    // permission bits are kept.
    lstat(path.c_str(), &info);
    return info.st_mode & 0777;
  }
  fs::path root_;
};

TEST_F(PrivateDir, CreatesMissingParentsAndTheDirectoryAs0700) {
  const fs::path dir = root_ / "a/b/com.kesto.rovivi";
  ASSERT_TRUE(ensure_private_dir(dir));
  EXPECT_EQ(mode(dir), 0700u);
}

TEST_F(PrivateDir, TightensAnExistingOpenDirectoryAndKeepsItsFiles) {
  const fs::path dir = root_ / "open";
  fs::create_directory(dir);
  chmod(dir.c_str(), 0755);
  std::ofstream(dir / "keep.txt") << "data";
  ASSERT_TRUE(ensure_private_dir(dir));
  EXPECT_EQ(mode(dir), 0700u);
  EXPECT_TRUE(fs::exists(dir / "keep.txt"));
}

TEST_F(PrivateDir, RefusesAFileOrASymbolicLink) {
  std::ofstream(root_ / "file") << "x";
  fs::create_directory(root_ / "target");
  fs::create_directory_symlink(root_ / "target", root_ / "link");
  for (const char* name : {"file", "link"}) {
    const auto made = ensure_private_dir(root_ / name);
    ASSERT_FALSE(made) << name;
    // Both a plain file and a link to a real directory are refused with the same message naming
    // the path.
    EXPECT_EQ(made.error(), (root_ / name).string() + " is not a directory");
  }
}

}  // namespace
}  // namespace kesto

#include <gtest/gtest.h>

#include <set>

#include "app/downloads.h"

namespace kesto {
namespace {

TEST(DownloadNames, AreReducedToASafeBaseName) {
  const std::pair<std::string, std::string> cases[] = {
      {"backup.rovivi", "backup.rovivi"},
      {"Ana Novak.vcf", "Ana Novak.vcf"},
      {"../../.bashrc", "bashrc"},
      {"/etc/passwd", "passwd"},
      {"..\\..\\win.ini", "win.ini"},
      {"..", "download"},
      {".", "download"},
      {"", "download"},
      {"dir/", "download"},
      {"a\nb\tc\x7f.txt", "abc.txt"},
      {"report.pdf. . ", "report.pdf"},
      {"...hidden", "hidden"},
      {"Čebelica žaba.csv", "Čebelica žaba.csv"},
  };
  for (const auto& [suggested, expected] : cases) EXPECT_EQ(safe_download_name(suggested), expected) << suggested;
}

TEST(DownloadNames, LongNamesAreCutAtACharacterBoundary) {
  std::string name;
  for (int i = 0; i < 150; ++i) name += "ž";  // two bytes each
  const std::string safe = safe_download_name(name + ".txt");
  EXPECT_LE(safe.size(), 200u);
  EXPECT_EQ(safe.size() % 2, 0u);
}

TEST(DownloadPaths, NeverOverwriteAnExistingFile) {
  std::set<std::string> taken = {"/d/backup.rovivi", "/d/backup (2).rovivi", "/d/notes", "/d/.env"};
  const auto exists = [&](const std::filesystem::path& path) { return taken.count(path.string()) > 0; };
  EXPECT_EQ(unique_download_path("/d", "contacts.csv", exists), "/d/contacts.csv");
  EXPECT_EQ(unique_download_path("/d", "backup.rovivi", exists), "/d/backup (3).rovivi");
  EXPECT_EQ(unique_download_path("/d", "notes", exists), "/d/notes (2)");
}

}  // namespace
}  // namespace kesto

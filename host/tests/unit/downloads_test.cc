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
      // bidirectional marks would show "invoice\u202Etxt.exe" as "invoiceexe.txt"
      {"invoice\u202etxt.exe", "invoicetxt.exe"},
      {"\u2066a\u2067b\u2068c\u2069\u200e\u200f\u202a\u202b\u202c\u202d\u061c.csv", "abc.csv"},
      {"a\u0085b\u009f.txt", "ab.txt"},
      {"\u202e.\u202e.x", "x"},
  };
  for (const auto& [suggested, expected] : cases) EXPECT_EQ(safe_download_name(suggested), expected) << suggested;
}

TEST(DownloadNames, LongNamesAreCutInTheStemAtACharacterBoundary) {
  std::string name;
  for (int i = 0; i < 150; ++i) name += "ž";  // two bytes each
  const std::string safe = safe_download_name(name + ".txt");
  EXPECT_EQ(safe.size(), 200u);
  EXPECT_TRUE(safe.ends_with("ž.txt")) << safe;

  struct Case {
    std::string suggested;
    std::string expected;
  };
  const Case cases[] = {
      // the cut lands just after a run of dots: they go again, the type stays
      {std::string(190, 'a') + std::string(20, '.') + "b.csv", std::string(190, 'a') + ".csv"},
      {std::string(195, 'a') + ". . . .x.vcf", std::string(195, 'a') + ".vcf"},
      // no extension, or one too long to be a file type: the whole name is cut
      {std::string(250, 'a'), std::string(200, 'a')},
      {"a." + std::string(250, 'b'), "a." + std::string(198, 'b')},
      // nothing left of the stem
      {std::string(230, '.') + "a" + std::string(230, '.') + "x.csv", "a.csv"},
  };
  for (const auto& [suggested, expected] : cases) EXPECT_EQ(safe_download_name(suggested), expected) << suggested;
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

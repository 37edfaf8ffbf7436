/*
 * Checks the embedded asset table against the files of the fixture site. Each file must come back
 * byte for byte with its content type and nosniff header, and unknown or malformed paths must give
 * a plain 404. Documents must carry a Content-Security-Policy whose script-src lists one hash per
 * script, which the test computes on its own with GLib, plus a same-origin opener policy. The last
 * test checks that Brotli decoding fails unless the data decodes to exactly the stated size.
 */
#include <glib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/assets.h"

namespace kesto {
const AssetTable& fixture_assets();

namespace {

namespace fs = std::filesystem;

// Reads in binary mode so the bytes match the served body exactly; a file that cannot be opened
// gives an empty string.
std::string read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Header names match without regard to case, a later duplicate wins, and an absent header gives
// "", which the tests treat as "not sent".
std::string header(const HttpResponse& response, std::string_view name) {
  std::string found;
  for (const auto& [key, value] : response.headers) {
    if (g_ascii_strcasecmp(key.c_str(), std::string(name).c_str()) == 0) found = value;
  }
  return found;
}

// Computed here independently of the generator.
std::string sha256_source(const std::string& bytes) {
  // The 32-byte SHA-256 digest is encoded in base64 and quoted in the CSP hash-source form
  // 'sha256-…'.
  GChecksum* checksum = g_checksum_new(G_CHECKSUM_SHA256);
  g_checksum_update(checksum, reinterpret_cast<const guchar*>(bytes.data()), static_cast<gssize>(bytes.size()));
  guint8 digest[32];
  gsize length = sizeof digest;
  g_checksum_get_digest(checksum, digest, &length);
  g_checksum_free(checksum);
  gchar* base64 = g_base64_encode(digest, length);
  std::string token = "'sha256-" + std::string(base64) + "'";
  g_free(base64);
  return token;
}

std::string url_path(const fs::path& relative) {
  std::string path;
  // Prefixes "/" and turns only spaces into %20, so "with space.txt" becomes "/with%20space.txt";
  // generic_string gives forward slashes on every platform.
  for (char c : "/" + relative.generic_string()) path += c == ' ' ? std::string("%20") : std::string(1, c);
  return path;
}

// Walks every regular file under the fixture directory and requests it by its URL path.
TEST(EmbeddedAssets, EveryFileOfTheSiteRoundTripsByteForByte) {
  const AssetTable& table = fixture_assets();
  std::size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(FIXTURE_SITE)) {
    if (!entry.is_regular_file()) continue;
    ++files;
    const auto relative = fs::relative(entry.path(), FIXTURE_SITE);
    const HttpResponse response = serve_asset(table, url_path(relative));
    EXPECT_EQ(response.status, 200) << relative;
    EXPECT_EQ(response.body, read(entry.path())) << relative;
  }
  // The count is checked as well, so the table may hold no record that is missing from the site.
  EXPECT_EQ(table.records.size(), files);
}

// Each type must appear both in content_type field and in the header list, alongside nosniff.
TEST(EmbeddedAssets, TypesGoInTheHeaderListAsWellAsTheResponse) {
  const std::pair<const char*, const char*> cases[] = {
      {"/index.html", "text/html; charset=utf-8"},
      {"/app.js", "text/javascript; charset=utf-8"},
      {"/nested/module.mjs", "text/javascript; charset=utf-8"},
      {"/nested/style.css", "text/css; charset=utf-8"},
      {"/image.png", "image/png"},
      {"/with%20space.txt", "text/plain; charset=utf-8"},
  };
  for (const auto& [path, type] : cases) {
    const HttpResponse response = serve_asset(fixture_assets(), path);
    EXPECT_EQ(response.content_type, type) << path;
    EXPECT_EQ(header(response, "Content-Type"), type) << path;
    EXPECT_EQ(header(response, "X-Content-Type-Options"), "nosniff") << path;
  }
  // The extension is matched without regard to case, a name with no extension falls back to
  // octet-stream, and ".js" in a directory name does not count.
  EXPECT_EQ(content_type_for("/fonts/Inter.WOFF2"), "font/woff2");
  EXPECT_EQ(content_type_for("/LICENSE"), "application/octet-stream");
  EXPECT_EQ(content_type_for("/dir.js/file"), "application/octet-stream");
}

TEST(EmbeddedAssets, UnknownPathsAre404WithoutFallingBackToTheDocument) {
  // Directory names with or without a slash, a slash after a file, dot segments literal or
  // percent-encoded, a bad escape, an encoded NUL and a double slash must all miss.
  for (const char* path : {"/missing.js", "/index.htm", "/nested", "/nested/", "/app.js/", "/../index.html",
                           "/%2e%2e/index.html", "/bad%zzescape", "/with%00nul", "//index.html"}) {
    const HttpResponse response = serve_asset(fixture_assets(), path);
    EXPECT_EQ(response.status, 404) << path;
    // Error pages carry no policy header, and their body is the fixed text rather than the
    // document.
    EXPECT_EQ(header(response, "Content-Security-Policy"), "") << path;
    EXPECT_EQ(response.body, "Not found\n") << path;
  }
}

TEST(EmbeddedAssets, TheRootAndQueriesServeTheDocument) {
  const std::string document = read(fs::path(FIXTURE_SITE) / "index.html");
  // A query or fragment is ignored when the path is looked up, and "/" maps to index.html.
  for (const char* target : {"/", "/index.html", "/index.html?kesto-window=0f0e-aa", "/index.html#/notes", "/?a=b"}) {
    const HttpResponse response = serve_asset(fixture_assets(), target);
    EXPECT_EQ(response.status, 200) << target;
    EXPECT_EQ(response.body, document) << target;
  }
}

// The expected sources are the two script files and the two inline script texts of the fixture
// document.
TEST(ContentSecurityPolicy, TheDocumentHeaderCarriesOneHashPerScriptAndPerInlineScript) {
  const fs::path site = FIXTURE_SITE;
  std::vector<std::string> expected = {
      sha256_source(read(site / "app.js")),
      sha256_source(read(site / "nested/module.mjs")),
      sha256_source("window.inlineRan = true;"),
      sha256_source("window.secondInline = 1;"),
  };
  const std::string policy = header(serve_asset(fixture_assets(), "/index.html"), "Content-Security-Policy");
  // The directive runs from "script-src " to the next ';', or to the end of the string when no ';'
  // follows, since substr clamps the length.
  const auto start = policy.find("script-src ");
  const std::string directive = policy.substr(start, policy.find(';', start) - start);
  std::vector<std::string> sources;
  std::istringstream words(directive.substr(std::string("script-src ").size()));
  for (std::string word; words >> word;) sources.push_back(word);
  ASSERT_FALSE(sources.empty());
  // 'self' must come first; the hashes follow in no fixed order, so both lists are sorted before
  // they are compared.
  EXPECT_EQ(sources.front(), "'self'");
  sources.erase(sources.begin());
  std::sort(sources.begin(), sources.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(sources, expected);
  // The rest of the policy is the fixed one, and no other origin may frame the document.
  std::string fixed = policy;
  // Putting the bare "script-src 'self'" back in place of the directive must rebuild the base
  // policy with frame-ancestors 'none' added.
  fixed.replace(start, directive.size(), "script-src 'self'");
  EXPECT_EQ(fixed, std::string(kContentSecurityPolicy) + "; frame-ancestors 'none'");
}

// Scripts and stylesheets carry neither policy; only the HTML document does.
TEST(ContentSecurityPolicy, OnlyDocumentsGetItAndAnOpenerPolicyOfTheirOwnOrigin) {
  const HttpResponse document = serve_asset(fixture_assets(), "/index.html");
  EXPECT_EQ(header(document, "Cross-Origin-Opener-Policy"), "same-origin");
  for (const char* path : {"/app.js", "/nested/style.css"}) {
    const HttpResponse response = serve_asset(fixture_assets(), path);
    EXPECT_EQ(header(response, "Content-Security-Policy"), "") << path;
    EXPECT_EQ(header(response, "Cross-Origin-Opener-Policy"), "") << path;
  }
}

// brotli_decode takes the expected decoded size and must fail on bytes that are not Brotli data.
TEST(Brotli, CorruptOrMisSizedDataIsAnErrorNotGarbage) {
  const unsigned char garbage[] = {0x1b, 0xff, 0x00, 0x12, 0x34};
  EXPECT_FALSE(brotli_decode(garbage, sizeof garbage, 10));
  const AssetRecord& record = *fixture_assets().find("/app.js");
  // A record decodes only to exactly its stated size, and one byte more or less is refused either
  // way.
  EXPECT_TRUE(brotli_decode(record.brotli, record.brotli_size, record.size));
  EXPECT_FALSE(brotli_decode(record.brotli, record.brotli_size, record.size - 1));
  EXPECT_FALSE(brotli_decode(record.brotli, record.brotli_size, record.size + 1));
  // Dropping the last compressed byte must also fail rather than yield a short body.
  EXPECT_FALSE(brotli_decode(record.brotli, record.brotli_size - 1, record.size));
}

}  // namespace
}  // namespace kesto

/*
 * Checks the script text the host injects into pages: the titlebar script wrapped in a call with
 * the product name, the scheme and host that the titlebar and bridge scripts compare against, and
 * the download events dispatched to the page. The download checks do not compare escaped text.
 * detail_of parses the event payload back with the app's JSON parser, so the tests compare decoded
 * values.
 */
#include <gtest/gtest.h>

#include "app/config.h"
#include "app/host.h"
#include "app/json.h"
#include "embedded_scripts.h"

namespace kesto {
namespace {

TEST(ChromeScript, IsTheEmbeddedFunctionCalledWithTheProductNameAsJson) {
  const std::string script = chrome_script("Brem \"Rovivi\"");
  EXPECT_TRUE(script.starts_with(embedded::kTitlebarScript));
  // The expected ending follows the escaping: Brem "Rovivi" becomes the JSON string "Brem
  // \"Rovivi\"", passed as the only argument and followed by ");" and a newline. On failure, only
  // the last 40 characters are printed.
  EXPECT_TRUE(script.ends_with("(\"Brem \\\"Rovivi\\\"\");\n")) << script.substr(script.size() - 40);
}

TEST(ChromeScript, ItsGuardAndTheBridgeNameTheSameAppOriginAsTheHost) {
  const std::string scheme = "'" + std::string(config::kAppScheme) + ":'";
  const std::string http_host = "'" + std::string(config::kAppHost) + "'";
  // The guards are matched as literal text, so changing config::kAppScheme or config::kAppHost
  // without changing the embedded scripts fails here.
  EXPECT_NE(embedded::kTitlebarScript.find("protocol === " + scheme + " && hostname === 'localhost'"), std::string::npos);
  EXPECT_NE(embedded::kTitlebarScript.find("hostname === " + http_host), std::string::npos);
  EXPECT_NE(embedded::kBridgeScript.find("protocol !== " + scheme), std::string::npos);
}

// The event's detail as the page would receive it: the object literal between "detail: " and " }))".
json::Value detail_of(const std::string& script) {
  const std::string start = "{ detail: ";
  const auto from = script.find(start) + start.size();
  // rfind takes the last " }))", so a name that itself contains "}))" stays inside the parsed
  // literal instead of cutting it short.
  const auto parsed = json::parse(std::string_view(script).substr(from, script.rfind(" }))") - from));
  EXPECT_TRUE(parsed) << script;
  // A failed parse is already reported above; an empty Value is returned so the caller still gets
  // a value.
  return parsed ? *parsed : json::Value{};
}

TEST(DownloadEvents, CarryNameAndFolderAsJsonWhateverTheyContain) {
  const std::pair<std::string, std::string> cases[] = {
      {"/home/ana/Downloads/contacts.csv", "contacts.csv"},
      {"/home/ana/Downloads/a\"b'c\\d')}));alert(1);.csv", "a\"b'c\\d')}));alert(1);.csv"},
      {"/home/ana/Downloads/line\nbreak\u2028.csv", "line\nbreak\u2028.csv"},
      {"/tmp/it's here/<script>.csv", "<script>.csv"},
  };
  // Each case pairs a full path with the file name the event should report; the folder is whatever
  // precedes the name.
  for (const auto& [path, name] : cases) {
    const std::string script = download_saved_script(path);
    EXPECT_TRUE(script.starts_with("window.dispatchEvent(new CustomEvent('kesto-download-saved', ")) << script;
    const json::Value detail = detail_of(script);
    ASSERT_TRUE(detail.member("name") && detail.member("folder")) << script;
    EXPECT_EQ(*detail.member("name")->string(), name);
    // For "/tmp/it's here/<script>.csv" (27 characters) and a 12-character name, the folder is the
    // first 27 − 12 − 1 = 14 characters, "/tmp/it's here", which drops the separating slash.
    EXPECT_EQ(*detail.member("folder")->string(), path.substr(0, path.size() - name.size() - 1));
    // The third case puts a newline and U+2028 in the name, so the script must carry them escaped
    // and never as raw line breaks.
    EXPECT_EQ(script.find('\n'), std::string::npos) << "a raw line break in " << script;
  }
  // The failure event carries the name and a message instead of a folder.
  const std::string failed = download_failed_script("x\"');.csv", "The download could not be saved: disk full");
  EXPECT_TRUE(failed.starts_with("window.dispatchEvent(new CustomEvent('kesto-download-failed', ")) << failed;
  const json::Value detail = detail_of(failed);
  EXPECT_EQ(*detail.member("name")->string(), "x\"');.csv");
  EXPECT_EQ(*detail.member("message")->string(), "The download could not be saved: disk full");
}

}  // namespace
}  // namespace kesto

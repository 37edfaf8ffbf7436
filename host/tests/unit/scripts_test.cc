#include <gtest/gtest.h>

#include "app/config.h"
#include "app/host.h"
#include "embedded_scripts.h"

namespace kesto {
namespace {

TEST(ChromeScript, IsTheEmbeddedFunctionCalledWithTheProductNameAsJson) {
  const std::string script = chrome_script("Brem \"Rovivi\"");
  EXPECT_TRUE(script.starts_with(embedded::kTitlebarScript));
  EXPECT_TRUE(script.ends_with("(\"Brem \\\"Rovivi\\\"\");\n")) << script.substr(script.size() - 40);
}

TEST(ChromeScript, ItsGuardAndTheBridgeNameTheSameAppOriginAsTheHost) {
  const std::string scheme = "'" + std::string(config::kAppScheme) + ":'";
  const std::string http_host = "'" + std::string(config::kAppHost) + "'";
  EXPECT_NE(embedded::kTitlebarScript.find("protocol === " + scheme + " && hostname === 'localhost'"), std::string::npos);
  EXPECT_NE(embedded::kTitlebarScript.find("hostname === " + http_host), std::string::npos);
  EXPECT_NE(embedded::kBridgeScript.find("protocol !== " + scheme), std::string::npos);
}

}  // namespace
}  // namespace kesto

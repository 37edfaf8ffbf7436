/*
 * Tests the URL rules that decide where the web view may navigate, which URLs count as the app's
 * own local page, and which links may leave the app and with what query. A table of cases runs
 * against origins that also serve the app over http on its host. A second test uses the platform's
 * shell::kAppOrigins, where only the app scheme counts.
 */
#include <gtest/gtest.h>

#include "app/rules.h"
#include "shell/backend.h"

namespace kesto {
namespace {

// The origins of a shell that loads the app over http on its app host as well, and serves files
// on the asset scheme.
constexpr AppOrigins kWithHttpHost{"kesto", "kesto.localhost", true};

struct Case {
  const char* url;
  bool navigation;
  bool local_page;
};

class RulesWithHttpHost : public testing::TestWithParam<Case> {};

TEST_P(RulesWithHttpHost, DecidesNavigationAndLocalPage) {
  const Case& c = GetParam();
  // Both answers are checked for every URL, since asset and blob URLs may be navigated to without
  // being the local page.
  EXPECT_EQ(navigation_allowed(c.url, kWithHttpHost), c.navigation) << c.url;
  EXPECT_EQ(is_local_page(c.url, kWithHttpHost), c.local_page) << c.url;
}

// Scheme and host compare without case and a port is ignored. A blob passes only when its inner
// origin is exactly an app origin followed by a path. URLs that merely contain the app host after
// another host, through @, a backslash or #, are refused.
INSTANTIATE_TEST_SUITE_P(Table, RulesWithHttpHost, testing::Values(
    // the app origin, any page and query
    Case{"kesto://localhost/index.html", true, true},
    Case{"kesto://localhost/index.html?kesto-window=abc#/notes", true, true},
    Case{"KESTO://LOCALHOST/index.html", true, true},
    Case{"kesto://localhost:9/x", true, true},
    Case{"http://kesto.localhost/index.html", true, true},
    Case{"https://kesto.localhost/", true, true},
    // the asset scheme: may be shown, never counts as the app's own page
    Case{"asset://localhost/file.png", true, false},
    Case{"http://asset.localhost/file.png", true, false},
    Case{"https://asset.localhost/file.png", true, false},
    // blobs of the app's origins only
    Case{"blob:kesto://localhost/7d1c0c1e-0000-4000-8000-000000000000", true, false},
    Case{"blob:http://kesto.localhost/7d1c", true, false},
    Case{"blob:https://kesto.localhost/7d1c", true, false},
    Case{"blob:https://example.com/7d1c", false, false},
    Case{"blob:kesto://localhost.evil/7d1c", false, false},
    Case{"blob:kesto://localhost", false, false},
    // everything else
    Case{"https://example.com/", false, false},
    Case{"http://localhost/", false, false},
    Case{"kesto://example.com/index.html", false, false},
    Case{"http://kesto.localhost.evil.com/", false, false},
    Case{"http://kesto.localhost@evil.com/", false, false},
    Case{"http://evil.com\\@kesto.localhost/", false, false},
    Case{"http://evil.com#@kesto.localhost/", false, false},
    Case{"asset://example.com/x", false, false},
    Case{"file:///etc/passwd", false, false},
    Case{"data:text/html,<p>hi</p>", false, false},
    Case{"about:blank", false, false},
    Case{"javascript:alert(1)", false, false},
    Case{"kesto:localhost/index.html", false, false},
    Case{"kesto://local host/", false, false},
    Case{"", false, false}));

TEST(RulesOnThisPlatform, HttpOnTheAppHostIsNotTheAppWhenNothingHereServesIt) {
  // Any local server could answer for kesto.localhost; only the app scheme is ours.
  EXPECT_TRUE(is_local_page("kesto://localhost/index.html", shell::kAppOrigins));
  EXPECT_FALSE(is_local_page("http://kesto.localhost/index.html", shell::kAppOrigins));
  EXPECT_FALSE(navigation_allowed("http://kesto.localhost/index.html", shell::kAppOrigins));
  // Blob URLs follow their inner origin, so only blobs of the app scheme may be shown.
  EXPECT_FALSE(navigation_allowed("blob:http://kesto.localhost/1", shell::kAppOrigins));
  EXPECT_TRUE(navigation_allowed("blob:kesto://localhost/1", shell::kAppOrigins));
  // Nothing here serves the asset names either: another local server could answer for them.
  for (const char* url : {"asset://localhost/file.png", "http://asset.localhost/file.png", "https://asset.localhost/"}) {
    EXPECT_FALSE(navigation_allowed(url, shell::kAppOrigins)) << url;
  }
}

TEST(ExternalLinks, MailLinksKeepOnlyTheFieldsAMessageMayBePrefilledWith) {
  // Field names are percent-decoded and compared without case; in these cases only subject, body,
  // cc and bcc survive, in their original spelling. Other names are removed, including to, ones
  // whose escapes fail to decode, and empty fields, and so is a fragment.
  const std::pair<const char*, const char*> cases[] = {
      {"mailto:ana@example.com?subject=Hi&body=See%20you", "mailto:ana@example.com?subject=Hi&body=See%20you"},
      {"mailto:ana@example.com?attach=/home/ana/.ssh/id_rsa&subject=Hi", "mailto:ana@example.com?subject=Hi"},
      {"mailto:ana@example.com?Subject=Hi&CC=bo@example.com&bcc=c@example.com&x-mailer=1",
       "mailto:ana@example.com?Subject=Hi&CC=bo@example.com&bcc=c@example.com"},
      {"mailto:ana@example.com?%61ttach=/etc/passwd", "mailto:ana@example.com"},
      {"mailto:ana@example.com?%73ubject=Hi", "mailto:ana@example.com?%73ubject=Hi"},
      {"mailto:ana@example.com?attachment=a&attach&&body=x", "mailto:ana@example.com?body=x"},
      {"mailto:ana@example.com?subject=Hi#attach=/etc/passwd", "mailto:ana@example.com?subject=Hi"},
      {"mailto:?to=ana@example.com&body=x", "mailto:?body=x"},
      {"mailto:ana@example.com?%zzattach=x", "mailto:ana@example.com"},
  };
  // Each of these must still be allowed; only its query may change.
  for (const auto& [url, expected] : cases) {
    const auto target = external_link_target(url);
    ASSERT_TRUE(target) << url;
    EXPECT_EQ(*target, expected) << url;
  }
}

TEST(ExternalLinks, OnlyWebAndMailAddressesLeaveTheApp) {
  // Only http, https and mailto pass, and they pass unchanged. An http URL needs a host, and a
  // space, a control character or a leading dash refuses the whole URL.
  const std::pair<const char*, bool> cases[] = {
      {"https://example.com/a?b=c", true},
      {"http://example.com", true},
      {"mailto:ana@example.com", true},
      {"MAILTO:ana@example.com", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"kesto://localhost/index.html", false},
      {"smb://server/share", false},
      {"http:///no-host", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n--option", false},
      {"-https://example.com", false},
  };
  for (const auto& [url, allowed] : cases) {
    const auto target = external_link_target(url);
    EXPECT_EQ(target.has_value(), allowed) << url;
    if (target) EXPECT_EQ(*target, url);
  }
}

}  // namespace
}  // namespace kesto

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "platform/web_link.hpp"
#include "support/test_app.hpp"

namespace tarnwick::open_links_test {

using namespace tarnwick::platform;
using tarnwick::testing::TestApp;
namespace bj = boost::json;

TEST(OpenWebLink, AcceptsHttpsAndLoopbackOnly) {
  struct Case {
    std::string link;
    bool ok;
  };
  const Case cases[] = {
      {"https://example.com/path?q=1", true},
      {"http://127.0.0.1:1234/cb?code=x", true},
      {"http://127.0.0.1", true},
      {"HTTPS://example.com", false},
      {"http://localhost:1234", false},
      {"http://127.0.0.1.evil.example/", false},
      {"http://127.0.0.1:80@evil.example/", false},
      {"http://127.0.0.1:abc/", false},
      {"https://", false},
      {"file:///etc/passwd", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_openable_web_link(c.link), c.ok) << c.link;

  tarnwick::testing::RecordingBrowser browser(false);
  // The recording browser here fails, so an allowed link yields the browser error while a refused
  // one never reaches it; the one recorded open is the https attempt.
  EXPECT_EQ(open_web_link(browser, "https://example.com").error(), "Couldn't open your web browser");
  EXPECT_EQ(open_web_link(browser, "ftp://x").error(), "Refusing to open a non-web link");
  EXPECT_EQ(browser.opened().size(), 1u);
}

TEST(OpenPatchNotes, OfficialLinksOnly) {
  TestApp t;
  const std::string prefix = "https://www.leagueoflegends.com/";
  const std::string refused = "Only official leagueoflegends.com links can be opened.";
  // Exactly 299 characters long; the case with one more character is refused.
  std::string long_ok = prefix + std::string(299 - prefix.size(), 'a');
  struct Case {
    std::string url;
    bool ok;
  };
  const Case cases[] = {
      {prefix, true},
      {prefix + "en-us/news/game-updates/patch-25-1-notes/", true},
      {long_ok, true},
      {long_ok + "a", false},
      {"https://WWW.leagueoflegends.com/", false},
      {prefix + "news?x=1", false},
      {prefix + "news#top", false},
      {"http://www.leagueoflegends.com/", false},
      {"https://evil.example/", false},
  };
  for (const auto& c : cases) {
    auto r = t.call("open_patch_notes", bj::object{{"url", c.url}});
    if (c.ok) {
      EXPECT_TRUE(r) << c.url;
      EXPECT_EQ(*r, "null");
    } else {
      ASSERT_FALSE(r) << c.url;
      EXPECT_EQ(r.error(), refused);
    }
  }
  // Only the three accepted links were handed to the browser.
  EXPECT_EQ(t.browser().opened().size(), 3u);
}

}  // namespace tarnwick::open_links_test

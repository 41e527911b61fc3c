// The page's own origin, served from the packed table.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "app/app_config.hpp"
#include "fs/files.hpp"
#include "page/csp.hpp"
#include "page/resolver.hpp"
#include "support/fixture_page.hpp"

namespace tarnwick::page_resolver_test {

using namespace tarnwick::page;

namespace {

// A failed resolve is recorded on the test and replaced by an empty asset, so the test continues.
ResolvedAsset resolve(std::string_view path) {
  auto asset = resolve_asset(fixture_page(), path, app_config().csp);
  EXPECT_TRUE(asset.has_value()) << path;
  return asset.value_or(ResolvedAsset{});
}

// Reads the unpacked source file to compare against the served body; .value() throws if it is
// missing.
std::string fixture(const std::string& name) { return fs::read_file(tarnwick::testing::fixture_page_dir() / name).value(); }

// The nonce that a directive of the policy lists, e.g. style-src's.
std::string nonce_in(const std::string& policy, const std::string& directive) {
  // Holds the regex match, whose group 1 is the nonce.
  std::smatch m;
  // The directive name is followed by a space, then any characters short of a semicolon up to
  // 'nonce-' and hex digits. The directive text goes into the pattern unescaped.
  std::regex pattern(directive + " [^;]*'nonce-([0-9a-f]+)'");
  // Returns "" when the directive lists no nonce.
  return std::regex_search(policy, m, pattern) ? m[1].str() : "";
}

}  // namespace

// A known file is served as itself. A path without an extension tries ".html". Anything else falls
// back to /index.html, so the page's own router can handle it.
TEST(PageResolver, EveryPathGetsAFileAndUnknownPathsGetTheEntryDocument) {
  struct Case {
    const char* path;
    const char* key;
  };
  // A missing leading slash is accepted, and a directory name alone falls back.
  const Case cases[] = {
      {"/", "/index.html"},
      {"", "/index.html"},
      {"/index", "/index.html"},  // the ".html" candidate
      {"/index.html", "/index.html"},
      {"/assets/index-test.css", "/assets/index-test.css"},
      {"assets/index-test.js", "/assets/index-test.js"},
      {"/assets/missing-file.js", "/index.html"},
      {"/profile/someone", "/index.html"},  // an address of the page's own router
      {"/assets", "/index.html"},
  };
  // Each path is checked against the key of the entry it resolves to.
  for (const auto& c : cases) EXPECT_EQ(resolve(c.path).key, c.key) << c.path;
}

// Every file is served decompressed, with its content type. Only the entry document carries a
// policy.
TEST(PageResolver, ServesFilesDecompressedWithTheirContentTypes) {
  auto css = resolve("/assets/index-test.css");
  EXPECT_EQ(css.body, fixture("assets/index-test.css"));
  EXPECT_EQ(css.content_type, "text/css; charset=utf-8");
  // No policy is attached to non-entry files such as CSS.
  EXPECT_FALSE(css.csp);

  // A font does not shrink under Brotli; it is stored compressed anyway and
  // served as the plain file.
  const AssetEntry* stored = fixture_page().find("/assets/font-test.woff2");
  ASSERT_NE(stored, nullptr);
  // data is larger than plain_size: the stored form grew under compression.
  EXPECT_GT(stored->data.size(), stored->plain_size);
  auto font = resolve("/assets/font-test.woff2");
  EXPECT_EQ(font.body, fixture("assets/font-test.woff2"));
  EXPECT_EQ(font.content_type, "font/woff2");

  // Scripts are served as text/javascript with utf-8.
  EXPECT_EQ(resolve("/assets/index-test.js").content_type, "text/javascript; charset=utf-8");
  // The entry document is served as HTML with utf-8.
  EXPECT_EQ(resolve("/").content_type, "text/html; charset=utf-8");
}

// Each resolve of the entry document puts a new nonce into both the policy and the style tag.
TEST(PageResolver, EntryDocumentCarriesThePolicyWithAFreshStyleNonceAndTheInlineScriptHash) {
  auto first = resolve("/");
  ASSERT_TRUE(first.csp);
  // The nonce is taken from style-src, since that is where the nonce goes.
  const std::string nonce = nonce_in(*first.csp, "style-src");
  // 32 characters is checked as the nonce length.
  ASSERT_EQ(nonce.size(), 32u) << *first.csp;
  // The style tag must carry the same nonce the policy lists.
  EXPECT_NE(first.body.find("<style nonce=\"" + nonce + "\">"), std::string::npos) << first.body;
  // The placeholder must be replaced everywhere.
  EXPECT_EQ(first.body.find(style_nonce_placeholder), std::string::npos);

  // No script-src of its own: it starts from default-src so the page's own
  // module script stays allowed, and admits the one inline script by hash.
  EXPECT_NE(first.csp->find("script-src 'self' 'sha256-N1wBCtwyhtG5SLk1Rkz6aQfyxQuJjMkzf6Y+AfTklHQ='"),
            std::string::npos)
      << *first.csp;
  // These directives and sources must survive from the configured policy.
  for (const char* kept : {"default-src 'self'", "style-src 'self' 'unsafe-inline' 'nonce-", "connect-src ipc: http://ipc.localhost",
                           "base-uri 'none'", "form-action 'none'", "frame-src 'none'", "https://cdn.discordapp.com"}) {
    // Each kept directive must appear in the policy.
    EXPECT_NE(first.csp->find(kept), std::string::npos) << kept;
  }

  // Six resolves giving six distinct nonces shows that no nonce is reused.
  std::set<std::string> nonces{nonce};
  for (int i = 0; i < 5; ++i) nonces.insert(nonce_in(*resolve("/index.html").csp, "style-src"));
  // One initial nonce plus five more must all be distinct.
  EXPECT_EQ(nonces.size(), 6u);
}

// Data that is not valid Brotli fails. An empty table fails too, having no entry document to fall
// back to.
TEST(PageResolver, ReportsABrokenTable) {
  // The stored bytes are plain text, not Brotli.
  const AssetEntry damaged[] = {{"/index.html", "not brotli at all", 100}};
  // The table holds only the damaged entry.
  AssetTable table{damaged, {}, {}};
  // Resolving fails on the damaged entry.
  EXPECT_FALSE(resolve_asset(table, "/", "default-src 'self'"));
  // A table with no entries.
  AssetTable empty{{}, {}, {}};
  // With no entries there is no entry document to fall back to.
  EXPECT_FALSE(resolve_asset(empty, "/", "default-src 'self'"));
}

// The first addition goes to script-src and the second to style-src. A missing directive is
// created from default-src's sources. Names are lowercased and empty directives dropped. Nothing
// is added if neither directive nor default-src exists.
TEST(PagePolicy, AddsSourcesToTheRightDirectives) {
  // Script gets 'nonce-s' and style gets 'nonce-t'.
  PolicyAdditions add{{"'nonce-s'"}, {"'nonce-t'"}};
  struct Case {
    const char* policy;
    const char* expected;
  };
  // The cases cover a missing script-src, mixed-case names with an empty directive, a policy with
  // nothing to extend, and a bare default-src.
  const Case cases[] = {
      {"default-src 'self'; style-src 'unsafe-inline'",
       "default-src 'self'; style-src 'unsafe-inline' 'nonce-t'; script-src 'self' 'nonce-s'"},
      {"Script-Src 'self';  ; STYLE-SRC x", "script-src 'self' 'nonce-s'; style-src x 'nonce-t'"},
      {"img-src 'self'", "img-src 'self'"},  // nothing restricts scripts or styles: nothing to add
      {"default-src", "default-src; script-src 'nonce-s'; style-src 'nonce-t'"},
  };
  // The stream text names the input policy of any failing case.
  for (const auto& c : cases) EXPECT_EQ(policy_with(c.policy, add), c.expected) << c.policy;
  // Empty additions leave the policy unchanged.
  EXPECT_EQ(policy_with("default-src 'self'", {}), "default-src 'self'");
}

}  // namespace tarnwick::page_resolver_test

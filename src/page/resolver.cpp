/*
 * Turns a request path into one decompressed file of the embedded table, trying the path, then
 * with ".html", then its index.html, then the root index.html. For an HTML file the nonce
 * placeholders are filled with fresh nonces, and those nonces plus the table's global and per-page
 * hash sources become the additions that policy_with merges into the configured policy. Other
 * files go out with no policy at all.
 */
#include "page/resolver.hpp"

#include <array>

#include "page/brotli.hpp"
#include "page/content_type.hpp"
#include "page/csp.hpp"
#include "platform/random.hpp"

namespace tarnwick::page {

namespace {

// Replaces every placeholder with one fresh nonce; answers the nonce's
// source form, or nothing when the document holds no placeholder.
std::optional<std::string> fill_nonce(std::string& document, std::string_view placeholder) {
  auto at = document.find(placeholder);
  if (at == std::string::npos) return std::nullopt;
  const std::string nonce = platform::random_hex(16);
  // The search resumes just past the inserted nonce, so the text just written is never searched
  // again; every placeholder of one kind gets the same nonce.
  for (; at != std::string::npos; at = document.find(placeholder, at + nonce.size())) {
    document.replace(at, placeholder.size(), nonce);
  }
  return "'nonce-" + nonce + "'";
}

void add_hashes(PolicyAdditions& additions, std::span<const PolicyHash> hashes) {
  for (const auto& hash : hashes) {
    // Script hashes go to script-src; every other kind goes to the style list.
    auto& list = hash.kind == PolicyKind::Script ? additions.script_sources : additions.style_sources;
    list.emplace_back(hash.source);
  }
}

const AssetEntry* find_entry(const AssetTable& table, std::string_view path) {
  if (path.starts_with('/')) path.remove_prefix(1);
  const std::string p(path);
  // For "/docs" the keys tried are "/docs", "/docs.html", "/docs/index.html", "/index.html"; for
  // "/" or "" they are "/", "/.html", "/index.html", "/index.html".
  const std::array<std::string, 4> candidates{
      p,
      p + ".html",
      p.empty() || p.ends_with('/') ? p + "index.html" : p + "/index.html",
      "index.html",
  };
  for (const auto& candidate : candidates) {
    if (const AssetEntry* entry = table.find("/" + candidate)) return entry;
  }
  return nullptr;
}

}  // namespace

Result<ResolvedAsset> resolve_asset(const AssetTable& table, std::string_view path, std::string_view policy) {
  const AssetEntry* entry = find_entry(table, path);
  // Reached only when even "/index.html" is absent, since that key is the last candidate for every
  // path.
  if (!entry) return fail("the page has no /index.html");
  auto plain = brotli_decompress(entry->data, entry->plain_size);
  if (!plain) return fail(plain.error() + " " + std::string(entry->key));

  ResolvedAsset asset{std::string(entry->key), std::string(content_type_for(entry->key)), std::move(*plain), {}};
  // Only keys ending in ".html" get nonces and a policy; csp stays empty otherwise.
  if (!asset.key.ends_with(".html")) return asset;

  PolicyAdditions additions;
  // Script and style placeholders each get their own separate nonce.
  if (auto nonce = fill_nonce(asset.body, script_nonce_placeholder)) additions.script_sources.push_back(*nonce);
  if (auto nonce = fill_nonce(asset.body, style_nonce_placeholder)) additions.style_sources.push_back(*nonce);
  add_hashes(additions, table.global_policy_hashes);
  add_hashes(additions, table.page_hashes(entry->key));
  asset.csp = policy_with(policy, additions);
  return asset;
}

}  // namespace tarnwick::page

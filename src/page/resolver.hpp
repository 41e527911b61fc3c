#pragma once
// Serves the page's own origin from the embedded table: every request gets
// some file (an unknown path falls back to "/index.html", which the page's
// router handles), and every HTML answer carries the policy with nonces that
// are new for that response.
#include <optional>
#include <string>
#include <string_view>

#include "page/asset_table.hpp"
#include "core/result.hpp"

namespace tarnwick::page {

struct ResolvedAsset {
  std::string key;  // the entry served
  std::string content_type;
  std::string body;                // decompressed, nonces filled in
  std::optional<std::string> csp;  // HTML only
};

// `path` is the request's path (no query); any thread. Fails only when the
// table is broken (no "/index.html", or a damaged entry).
Result<ResolvedAsset> resolve_asset(const AssetTable& table, std::string_view path, std::string_view policy);

}  // namespace tarnwick::page

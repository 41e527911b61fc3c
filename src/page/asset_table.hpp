#pragma once
// The page's files, compiled into the program: each stored as one raw Brotli
// stream under the path the page asks for, plus the policy sources that HTML
// responses carry. The tables are generated at build time (scripts/
// pack-assets) and never change while the program runs, so any thread may
// read them without a lock.
#include <cstddef>
#include <span>
#include <string_view>

namespace tarnwick::page {

struct AssetEntry {
  std::string_view key;   // "/index.html", "/assets/..."
  std::string_view data;  // Brotli stream (RFC 7932), no header of its own
  std::size_t plain_size;
};

enum class PolicyKind { Script, Style };

// A hash source in its quoted form: "'sha256-<44 base64 characters>'".
struct PolicyHash {
  PolicyKind kind;
  std::string_view source;
};

struct PagePolicyHashes {
  std::string_view key;  // an HTML entry
  std::span<const PolicyHash> hashes;
};

struct AssetTable {
  std::span<const AssetEntry> entries;  // sorted by key
  std::span<const PolicyHash> global_policy_hashes;
  std::span<const PagePolicyHashes> page_policy_hashes;  // sorted by key

  const AssetEntry* find(std::string_view key) const;
  std::span<const PolicyHash> page_hashes(std::string_view key) const;
};

// The nonce placeholders an HTML file may carry; the resolver fills them with
// fresh nonces per response. The packer marks inline style elements with the
// style one; inline scripts are admitted by their hashes instead, so the
// script one appears only in a page written with it.
inline constexpr std::string_view script_nonce_placeholder = "__TARNWICK_SCRIPT_NONCE__";
inline constexpr std::string_view style_nonce_placeholder = "__TARNWICK_STYLE_NONCE__";

}  // namespace tarnwick::page

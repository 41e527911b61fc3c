#pragma once
// Adds per-response sources (nonces, hash sources) to the configured policy.
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick::page {

struct PolicyAdditions {
  std::vector<std::string> script_sources;  // quoted: "'nonce-...'", "'sha256-...'"
  std::vector<std::string> style_sources;
};

// Appends the sources to script-src and style-src. A policy without such a
// directive gets one that starts with default-src's sources, so that adding
// a nonce never takes away what default-src allowed ('self' for the page's
// own files); with neither directive nothing is restricted and nothing is
// added. Directive names compare without regard to ASCII case.
std::string policy_with(std::string_view policy, const PolicyAdditions& additions);

}  // namespace tarnwick::page

/*
 * Gives the build's version string and applies a JSON object of overrides to a Config. Each
 * override key is matched against a table of member pointers to the eleven string fields, and a
 * string value replaces that field. The first unknown key or non-string value fails the whole
 * call, so the caller gets no partly overridden config.
 */
#include "app/config.hpp"

#include <array>
#include <utility>

#include "tarnwick_version.hpp"

namespace tarnwick {

std::string build_version() { return kVersion; }

Result<Config> apply_config_overrides(Config config, const boost::json::object& overrides) {
  const std::array<std::pair<const char*, std::string Config::*>, 11> fields{{
      {"serverUrl", &Config::serverUrl},
      {"dataDragonBase", &Config::dataDragonBase},
      {"communityDragonBase", &Config::communityDragonBase},
      {"opggMcpUrl", &Config::opggMcpUrl},
      {"liveClientBase", &Config::liveClientBase},
      {"leagueRootCertFile", &Config::leagueRootCertFile},
      {"leagueInstallDir", &Config::leagueInstallDir},
      {"officialSitePrefix", &Config::officialSitePrefix},
      {"shareWebHost", &Config::shareWebHost},
      {"updateManifestUrl", &Config::updateManifestUrl},
      {"updatePublicKey", &Config::updatePublicKey},
  }};
  for (const auto& member : overrides) {
    bool known = false;
    for (const auto& [key, field] : fields) {
      if (member.key() != key) continue;
      // For example, {"serverUrl": 5} fails with "configuration key serverUrl must be a string".
      if (!member.value().is_string()) return fail(std::string("configuration key ") + key + " must be a string");
      config.*field = std::string(member.value().get_string());
      known = true;
    }
    if (!known) return fail("unknown configuration key " + std::string(member.key()));
  }
  return config;
}

}  // namespace tarnwick

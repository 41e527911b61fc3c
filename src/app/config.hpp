#pragma once
// Every outside address and fixed constant the back end uses, in one value
// built at start-up: compiled defaults for the product, loopback addresses of
// fake peers in tests. No function body names a host of its own.
#include <boost/json/object.hpp>

#include <string>

#include "core/result.hpp"

namespace tarnwick {

// The project's version, as the build set it (config.cpp reads the generated
// header, so a version bump rebuilds that file alone).
std::string build_version();

struct Config {
  std::string productName = "Tarnwick";
  std::string identifier = "gg.tarnwick.app";
  std::string version = build_version();
  std::string userAgent = "Tarnwick/" + build_version();

  std::string serverUrl = "https://api.tarnwick.gg";  // the default of the serverUrl setting
  std::string dataDragonBase = "https://ddragon.leagueoflegends.com";
  std::string communityDragonBase = "https://raw.communitydragon.org";
  std::string opggMcpUrl = "https://mcp-api.op.gg/mcp";
  std::string liveClientBase = "https://127.0.0.1:2999";
  std::string leagueRootCertFile;  // PEM of the League client's root; the program defaults it to riotgames.pem in the data folder
  std::string leagueInstallDir;    // empty: discover it
  std::string officialSitePrefix = "https://www.leagueoflegends.com/";
  std::string shareWebHost = "tarnwick.gg";  // share links read "{shareWebHost}/s/{code}"
  std::string updateManifestUrl = "https://api.tarnwick.gg/updates/latest.json";
  std::string updatePublicKey;
};

// Overrides the fields named in `overrides` (same keys as the members);
// unknown keys and non-string values are refused so a typo in a test
// configuration cannot silently point a test at the real service.
Result<Config> apply_config_overrides(Config base, const boost::json::object& overrides);

}  // namespace tarnwick

#pragma once
// The outside addresses the self-tests build their own clients from; the
// program's entry fills them from its configuration.
#include <string>

namespace tarnwick {

struct SelfTestConfig {
  std::string userAgent;
  std::string leagueRootCertFile;  // PEM of the League client's root; empty: none
  std::string leagueInstallDir;    // empty: discover it
  std::string dataDragonBase;
  std::string opggMcpUrl;
};

}  // namespace tarnwick

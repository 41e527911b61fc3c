#pragma once
// The configuration every test host starts from: each outside peer (the
// service, Data Dragon, CommunityDragon, op.gg MCP, the running game, the
// update manifest) at a loopback port that refuses connections, so a test
// that forgets to point one at its fake gets a quick refusal instead of the
// real address. Header-only: the browser-test harness uses it too.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "app/config.hpp"
#include "net/url_parts.hpp"

namespace tarnwick::testing {

// A port on 127.0.0.1 that refuses every connection for the life of the
// process: a socket bound to it that never listens keeps anyone else from
// taking it (a fixed "closed" port such as 9 may have a listener).
inline unsigned short dead_loopback_port() {
  static const unsigned short port = [] {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
      throw std::runtime_error("cannot reserve a dead loopback port");
    return ntohs(address.sin_port);  // the socket stays open, never listening
  }();
  return port;
}

inline std::string dead_loopback_url(std::string_view scheme = "http") {
  return std::string(scheme) + "://127.0.0.1:" + std::to_string(dead_loopback_port());
}

// The members of Config that name a peer the program sends requests to.
inline constexpr std::array<std::pair<std::string_view, std::string Config::*>, 6> kPeerAddresses{{
    {"serverUrl", &Config::serverUrl},
    {"dataDragonBase", &Config::dataDragonBase},
    {"communityDragonBase", &Config::communityDragonBase},
    {"opggMcpUrl", &Config::opggMcpUrl},
    {"liveClientBase", &Config::liveClientBase},
    {"updateManifestUrl", &Config::updateManifestUrl},
}};

// The product's configuration with every peer address dead. The League
// install folder stays for the host to set to a temporary folder of its own:
// empty, discovery would read this user's Wine prefixes and processes.
inline Config hermetic_config() {
  Config config;
  for (const auto& [name, member] : kPeerAddresses)
    config.*member = dead_loopback_url(name == "liveClientBase" ? "https" : "http");
  config.updateManifestUrl += "/updates/latest.json";
  return config;
}

// The first peer address of `config` that is not on 127.0.0.1 or localhost,
// as "name: address"; empty when there is none.
inline std::string non_loopback_peer(const Config& config) {
  for (const auto& [name, member] : kPeerAddresses) {
    auto url = net::split_url(config.*member);
    if (!url || url->has_userinfo || (url->host != "127.0.0.1" && url->host != "localhost"))
      return std::string(name) + ": " + config.*member;
  }
  return {};
}

}  // namespace tarnwick::testing

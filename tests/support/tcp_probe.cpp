#include "support/tcp_probe.hpp"

#include <fstream>
#include <sstream>
#include <string>

namespace tarnwick::testing {

std::optional<unsigned> accept_queue_length(unsigned short port) {
  // Lines read "sl local rem st tx_queue:rx_queue ...", addresses in hex with
  // the IPv4 address in host order; for a listening socket (state 0A) the
  // receive queue is the accept queue.
  std::ifstream table("/proc/net/tcp");
  std::ostringstream local;
  local << "0100007F:" << std::uppercase << std::hex;
  local.width(4);
  local.fill('0');
  local << port;
  std::string line;
  std::getline(table, line);  // the heading
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string slot, address, remote, state, queues;
    fields >> slot >> address >> remote >> state >> queues;
    if (address != local.str() || state != "0A") continue;
    auto colon = queues.find(':');
    if (colon == std::string::npos) return std::nullopt;
    return static_cast<unsigned>(std::stoul(queues.substr(colon + 1), nullptr, 16));
  }
  return std::nullopt;
}

}  // namespace tarnwick::testing

#pragma once
// The player the Performance screen names when it is not the signed-in one.
#include <boost/json/value.hpp>

#include <string>

#include "core/result.hpp"

namespace tarnwick {

struct PerfPlayer {
  std::string platform;
  std::string puuid;
  std::string label;  // "Name#TAG", shown as sent
};

// Thread-agnostic. An object with the text members "platform", "puuid" and
// "label" (other members ignored), or an array of exactly those three texts
// in that order. Nothing else is checked here: callers check what they use.
Result<PerfPlayer> read_perf_player(const boost::json::value& value);

}  // namespace tarnwick

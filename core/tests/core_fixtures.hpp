#pragma once
// The core tests' fixture files (trimmed Riot and Data Dragon documents).
#include <boost/json/parse.hpp>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace tarnwick::testing {

inline std::string fixture_text(const std::string& name) {
  std::ifstream in(std::string(TARNWICK_CORE_FIXTURES) + "/" + name, std::ios::binary);
  if (!in) throw std::runtime_error("missing fixture " + name);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline boost::json::value fixture_json(const std::string& name) { return boost::json::parse(fixture_text(name)); }

}  // namespace tarnwick::testing

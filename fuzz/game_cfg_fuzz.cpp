// game.cfg is the game's file, edited by hand and by other tools: any text
// must give settings, and rewriting the settings it holds must give a text
// that reads back with exactly the new values and no other change of keys.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "game_settings/game_cfg.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tarnwick::game_settings;
  namespace bj = boost::json;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const SettingsTree before = parse_game_cfg(text);
  const auto section = before.find("Performance");
  if (section == before.end()) return 0;

  // Every other key gets a new value, of each kind in turn.
  const bj::value kinds[] = {true, 2.5, "low", false};
  const std::string written[] = {"1", "2.5", "low", "0"};
  std::map<std::string, bj::value> values;
  SettingsSection expected = section->second;
  std::size_t n = 0;
  for (const auto& [key, value] : section->second) {
    if (n++ % 2) continue;
    values[key] = kinds[n % 4];
    expected[key] = bj::string(written[n % 4]);
  }
  const SettingsTree after = parse_game_cfg(rewrite_performance_section(text, values));
  const auto rewritten = after.find("Performance");
  if (rewritten == after.end() || rewritten->second != expected) std::abort();
  return 0;
}

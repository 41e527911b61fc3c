// A settings document comes from any file or share link, the backup from
// our own data folder: any bytes must give a record or a refusal, and a
// record must read back the same once written again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game_settings/settings_backup.hpp"
#include "game_settings/settings_document.hpp"
#include "core/json/json.hpp"

namespace {

using namespace tarnwick::game_settings;

// The settings of a read document, by part.
ClientSettings settings_of(const OpenedSettings& opened) {
  ClientSettings settings;
  for (const auto& [pair, tree] : opened.categories) {
    auto& target = pair.second == SettingsPart::Game    ? settings.game
                   : pair.second == SettingsPart::Input ? settings.input
                                                        : settings.gameCfg;
    for (const auto& [section, keys] : tree)
      for (const auto& [key, value] : keys) target[section][key] = value;
  }
  return settings;
}

bool empty(const ClientSettings& s) { return s.game.empty() && s.input.empty() && s.gameCfg.empty(); }

bool same(const ClientSettings& a, const ClientSettings& b) {
  return a.game == b.game && a.input == b.input && a.gameCfg == b.gameCfg;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  if (auto opened = parse_settings_document(bytes)) {
    const ClientSettings settings = settings_of(*opened);
    if (!empty(settings)) {
      auto again = parse_settings_document(
          tarnwick::json::write(build_settings_document(settings, opened->from, "fuzz", opened->exportedAt)));
      if (!again || !same(settings_of(*again), settings) || again->from != opened->from ||
          again->exportedAt != opened->exportedAt)
        std::abort();
    }
  }

  if (auto backup = read_settings_backup(bytes)) {
    auto again = read_settings_backup(settings_backup_text(backup->settings, backup->takenAt));
    if (!again || again->takenAt != backup->takenAt || !same(again->settings, backup->settings)) std::abort();
  }
  return 0;
}

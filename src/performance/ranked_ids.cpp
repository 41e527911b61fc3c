/*
 * Saves a player's ranked match ids as a JSON array file whose name comes from the filtered puuid.
 */
#include "performance/ranked_ids.hpp"

#include <system_error>

#include "fs/files.hpp"
#include "core/json/json.hpp"

namespace tarnwick {

std::string ranked_ids_file_name(std::string_view puuid) {
  std::string out;
  for (char c : puuid) {
    // A puuid made only of dropped characters gives the name ".json".
    const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (keep) out.push_back(c);
  }
  return out + ".json";
}

void write_ranked_ids(const std::filesystem::path& folder, std::string_view puuid,
                      const std::vector<std::string>& ids) {
  std::error_code ec;
  // The error_code overload keeps a failed creation from throwing; the write's own failure is then
  // ignored.
  std::filesystem::create_directories(folder, ec);
  std::string text = "[";
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i) text.push_back(',');
    json::write_string(text, ids[i]);
  }
  text.push_back(']');
  (void)fs::write_file_via_temp(folder / ranked_ids_file_name(puuid), text);
}

}  // namespace tarnwick

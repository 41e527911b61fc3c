#pragma once
// A player's latest ranked match ids (queues 420 and 440 merged, newest
// first), kept in the cache folder's "ranked_ids" folder for the compare view.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick {

// Thread-agnostic. The puuid reduced to ASCII letters, digits, '-' and '_'
// (no dot, unlike the report files), then ".json".
std::string ranked_ids_file_name(std::string_view puuid);

// thread: any (blocking file I/O). Writes `ids` as one compact JSON array of
// texts into `folder` (created if needed), replacing the file whole so a
// concurrent reader sees the old list or the new one. Failures are dropped:
// the list is written again by the next refresh.
void write_ranked_ids(const std::filesystem::path& folder, std::string_view puuid,
                      const std::vector<std::string>& ids);

}  // namespace tarnwick

#pragma once
// The client-games index: per player, the games imported from the League
// client's own history, newest first, at most kClientIndexCap entries, in
// "client_games/{puuid's safe characters}.json".
#include <boost/describe/class.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick {

struct IndexEntry {
  std::string id;  // "{platformId}_{gameId}", also the game's match file name
  std::int64_t created = 0;
  std::int64_t queue = 0;

  friend bool operator==(const IndexEntry&, const IndexEntry&) = default;
};
BOOST_DESCRIBE_STRUCT(IndexEntry, (), (id, created, queue))

inline constexpr std::size_t kClientIndexCap = 5000;

// The puuid keeps only ASCII letters, digits, '-' and '_', so the name
// never leaves the folder (a puuid with none of them gives ".json").
std::filesystem::path client_games_index_path(const std::filesystem::path& folder, std::string_view puuid);

// thread: any but main (file I/O). The entries in file order; empty when
// the file is missing, unreadable or not exactly an index.
std::vector<IndexEntry> read_client_games_index(const std::filesystem::path& folder, std::string_view puuid);

// The stored form: a compact array of {id, created, queue}.
std::string encode_client_games_index(const std::vector<IndexEntry>& entries);

// thread: any but main (file I/O). Sorts newest first (stable), keeps the
// newest kClientIndexCap, creates the folder and replaces the file through
// a temporary beside it. False when the write failed.
bool write_client_games_index(const std::filesystem::path& folder, std::string_view puuid,
                              std::vector<IndexEntry> entries);

}  // namespace tarnwick

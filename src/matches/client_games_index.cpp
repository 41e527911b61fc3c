/*
 * Reads and writes each player's list of imported client games as a JSON array.
 * client_games_index_path builds the file name from the puuid's safe characters. The reader
 * accepts each entry either as a three-element array or as an object with id, created and queue,
 * and drops the whole file if any entry fails. The writer sorts newest first, trims to the cap and
 * replaces the file through a temporary.
 */
#include "matches/client_games_index.hpp"

#include <algorithm>
#include <optional>
#include <system_error>

#include "fs/files.hpp"
#include "core/json/describe.hpp"
#include "core/json/json.hpp"

namespace tarnwick {

namespace bj = boost::json;
namespace stdfs = std::filesystem;

namespace {

// 5000 entries take a few hundred kilobytes; anything far larger is not ours.
constexpr std::size_t kMaxIndexBytes = 8u << 20;

// Only values held as int64 count; a number stored as a double or as an unsigned integer rejects
// the entry.
std::optional<std::int64_t> integer(const bj::value& v) {
  if (const auto* i = v.if_int64()) return *i;
  return std::nullopt;
}

std::optional<IndexEntry> read_entry(const bj::value& v) {
  if (const auto* arr = v.if_array()) {
    // The array form is exactly [id, created, queue], for example ["NA1_5", 10, 420]; a fourth
    // element or a non-string id rejects it.
    if (arr->size() != 3 || !(*arr)[0].is_string()) return std::nullopt;
    auto created = integer((*arr)[1]);
    auto queue = integer((*arr)[2]);
    if (!created || !queue) return std::nullopt;
    return IndexEntry{std::string((*arr)[0].get_string()), *created, *queue};
  }
  // Object form: keys given twice were refused by the strict reader.
  const auto* obj = v.if_object();
  if (!obj) return std::nullopt;
  const bj::value* id = obj->if_contains("id");
  const bj::value* created = obj->if_contains("created");
  const bj::value* queue = obj->if_contains("queue");
  // Keys other than these three are ignored.
  if (!id || !id->is_string() || !created || !queue) return std::nullopt;
  auto c = integer(*created);
  auto q = integer(*queue);
  if (!c || !q) return std::nullopt;
  return IndexEntry{std::string(id->get_string()), *c, *q};
}

}  // namespace

stdfs::path client_games_index_path(const stdfs::path& folder, std::string_view puuid) {
  std::string name;
  for (char c : puuid) {
    const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                      c == '_';
    if (keep) name.push_back(c);
  }
  // Example: puuid "ab/c.d" keeps "abcd" and gives folder / "abcd.json".
  return folder / (name + ".json");
}

std::vector<IndexEntry> read_client_games_index(const stdfs::path& folder, std::string_view puuid) {
  auto text = fs::read_regular_file(client_games_index_path(folder, puuid), kMaxIndexBytes);
  if (!text) return {};
  auto value = json::read_strict(*text);
  if (!value || !value->is_array()) return {};
  std::vector<IndexEntry> out;
  out.reserve(value->get_array().size());
  for (const auto& element : value->get_array()) {
    auto entry = read_entry(element);
    // One bad entry empties the whole result rather than giving back a partial index.
    if (!entry) return {};
    out.push_back(std::move(*entry));
  }
  return out;
}

std::string encode_client_games_index(const std::vector<IndexEntry>& entries) {
  return json::write(json::to_value(entries));
}

bool write_client_games_index(const stdfs::path& folder, std::string_view puuid, std::vector<IndexEntry> entries) {
  std::stable_sort(entries.begin(), entries.end(),
                   [](const IndexEntry& a, const IndexEntry& b) { return a.created > b.created; });
  // Sorting comes first so the trim drops the oldest entries; entries with equal times keep their
  // input order.
  if (entries.size() > kClientIndexCap) entries.resize(kClientIndexCap);
  std::error_code ec;
  // The error code is not checked here; only the write's result is returned.
  stdfs::create_directories(folder, ec);
  // Through a temporary: a torn index would read as empty and lose every
  // imported game for good.
  return fs::write_file_via_temp(client_games_index_path(folder, puuid), encode_client_games_index(entries))
      .has_value();
}

}  // namespace tarnwick

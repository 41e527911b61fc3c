#include "matches/match_files.hpp"

#include <string>
#include <system_error>

#include "fs/files.hpp"
#include "matches/match_codec.hpp"
#include "riot/platform.hpp"

namespace tarnwick {

namespace stdfs = std::filesystem;

namespace {

std::optional<MatchSummary> read_match_file(const stdfs::path& path) {
  auto text = fs::read_regular_file(path, kMaxMatchFileBytes);
  if (!text) return std::nullopt;
  return decode_match_summary(*text);
}

}  // namespace

std::string match_file_name(std::string_view id) { return std::string(id) + ".json"; }

std::optional<MatchSummary> read_cached_summary(const stdfs::path& folder, std::string_view id) {
  if (!validate_id(id)) return std::nullopt;
  return read_match_file(folder / match_file_name(id));
}

bool store_match_summary(const stdfs::path& folder, const MatchSummary& summary) {
  if (!validate_id(summary.id)) return false;
  std::string text = encode_match_summary(summary);
  // A file the reader refuses would be fetched and written again on every call.
  if (text.size() > kMaxMatchFileBytes) return false;
  // Replaced through a temporary: concurrent writers of one match never
  // leave a mixed file, and a reader sees the old record or the new one.
  return fs::write_file_via_temp(folder / match_file_name(summary.id), text).has_value();
}

std::vector<MatchSummary> list_cached_summaries(const stdfs::path& folder) {
  std::vector<MatchSummary> out;
  std::error_code ec;
  stdfs::directory_iterator it(folder, ec);
  if (ec) return out;
  for (const stdfs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    // A match being stored stands beside its file as a temporary too.
    if (fs::is_staged_temp_name(it->path().filename().string())) continue;
    // Opened non-blocking and checked on the open file: a FIFO or a folder
    // under a match-like name is skipped, never waited on.
    if (auto record = read_match_file(it->path())) out.push_back(std::move(*record));
  }
  return out;
}

}  // namespace tarnwick

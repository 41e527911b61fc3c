/*
 * Maps a player's id to one file name in a folder and moves reports between that file and JSON
 * text. A missing file and text that does not parse both read as none. Writing first makes sure
 * the folder exists, then hands the whole serialized text to the temp-file writer.
 */
#include "performance/report_file.hpp"

#include <array>
#include <system_error>

#include "fs/files.hpp"
#include "core/json/describe.hpp"

namespace tarnwick {

namespace {

// Characters outside the allowed set are dropped before ".json" is added, so slashes cannot split
// the name into sub-folders of `folder`.
std::filesystem::path report_path(const std::filesystem::path& folder, std::string_view puuid) {
  return folder / (sanitize_file_name(puuid) + ".json");
}

}  // namespace

std::string sanitize_file_name(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Example: "ab/c:d" keeps "abcd". Bytes of multi-byte UTF-8 characters all fall outside these
    // ranges and are dropped.
    const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                      c == '.' || c == '_';
    if (keep) out.push_back(c);
  }
  return out;
}

std::string serialize_report(const Report& report) { return json::write_record(report); }

std::optional<Report> parse_report(std::string_view text) {
  auto report = json::read_record<Report>(text);
  if (!report) return std::nullopt;
  return std::move(*report);
}

std::optional<Report> read_performance_file(const std::filesystem::path& folder, std::string_view puuid) {
  auto text = fs::read_file(report_path(folder, puuid));
  if (!text) return std::nullopt;
  return parse_report(*text);
}

Result<void> write_performance_file(const std::filesystem::path& folder, std::string_view puuid,
                                    const Report& report) {
  std::error_code ec;
  // The error_code overload keeps a failure here from throwing. Its code is not looked at, and a
  // folder that already exists is no error.
  std::filesystem::create_directories(folder, ec);
  return fs::write_file_via_temp(report_path(folder, puuid), serialize_report(report));
}

}  // namespace tarnwick

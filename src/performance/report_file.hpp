#pragma once
// The stored performance reports: one compact JSON file per player in the
// cache folder's "performance" folder, and the file-name rule they share
// with the benchmark cache.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/report/report_record.hpp"
#include "core/result.hpp"

namespace tarnwick {

// The json module's hook: stored reports may lack `vexaGames` (read as 0).
// Declared here so every reader of stored reports reads them alike.
constexpr std::array<std::string_view, 1> json_defaulted_keys(const Report*) { return {"vexaGames"}; }
constexpr std::array<std::string_view, 1> json_defaulted_keys(const Card*) { return {"vexaGames"}; }

// Thread-agnostic. Keeps only ASCII letters, digits, '-', '.' and '_' of
// `text`, in order; may give an empty text.
std::string sanitize_file_name(std::string_view text);

// Thread-agnostic. The report as compact JSON, keys in record order.
std::string serialize_report(const Report& report);

// Thread-agnostic. Reads what serialize_report writes, and also: keys in
// any order, unknown keys, absent optional values (none) and an absent
// `vexaGames` (0). Anything else malformed gives none.
std::optional<Report> parse_report(std::string_view text);

// thread: any (blocking file I/O). The report stored for `puuid` in
// `folder`, or none when it is missing or unreadable.
std::optional<Report> read_performance_file(const std::filesystem::path& folder, std::string_view puuid);

// thread: any (blocking file I/O). Creates `folder` if needed and replaces
// the player's file whole, so a reader never sees half a report.
Result<void> write_performance_file(const std::filesystem::path& folder, std::string_view puuid,
                                    const Report& report);

}  // namespace tarnwick

/*
 * Turns the client's three settings trees into the shareable document and reads such a document
 * back. build_settings_document files every setting under category, then part, then section, then
 * key, choosing the category with categorize_setting. parse_settings_document checks the format
 * and version, then walks the same four levels. It rejects the whole document on any name, value
 * or category placement that the builder would not have produced. format_export_time gives the UTC
 * timestamp that the builder stores.
 */
#include "game_settings/settings_document.hpp"

#include <cctype>
#include <cstdio>

#include "core/json/json.hpp"
#include "core/text/unicode.hpp"

namespace tarnwick::game_settings {

namespace bj = boost::json;

// True when any part of the category is present, including a part read with no settings.
bool OpenedSettings::holds(SettingsCategory category) const {
  for (const auto& [pair, tree] : categories)
    if (pair.first == category) return true;
  return false;
}

namespace {

// Replaces a missing or non-object member with an empty object, so the builder can nest levels
// without checking each one.
bj::object& member_object(bj::object& parent, std::string_view key) {
  auto& member = parent[key];
  if (!member.is_object()) member.emplace_object();
  return member.get_object();
}

}  // namespace

bj::value build_settings_document(const ClientSettings& settings, std::string_view from, std::string_view app,
                                  std::string_view exported_at) {
  bj::object categories;
  // Categories and parts are created on first use, so a category with no settings never appears in
  // the document.
  for (int p = 0; p < kPartCount; ++p) {
    const auto part = static_cast<SettingsPart>(p);
    for (const auto& [section, keys] : settings.tree(part)) {
      for (const auto& [key, value] : keys) {
        // Game and input settings with the same section name stay apart because the part key sits
        // between category and section.
        auto& category = member_object(categories, category_key(categorize_setting(part, section, key)));
        member_object(member_object(category, part_key(part)), section)[key] = value;
      }
    }
  }
  bj::value document = bj::object{{"format", "tarnwick-settings"}, {"version", 1},
                                  {"app", app},           {"exportedAt", exported_at},
                                  {"from", from},         {"categories", std::move(categories)}};
  json::sort_keys(document);
  return document;
}

std::string format_export_time(std::chrono::system_clock::time_point now) {
  using namespace std::chrono;
  auto seconds = floor<std::chrono::seconds>(now);
  if (seconds.time_since_epoch().count() < 0) seconds = sys_seconds{};
  // Splitting at the day boundary gives the date and the time of day. For example, 1,000,000,000 s
  // is day 11574 (2001-09-09) with 6,400 s left, which prints as 01:46:40.
  const auto day = floor<days>(seconds);
  const year_month_day date{day};
  const hh_mm_ss time{seconds - day};
  // 32 bytes holds the 20 characters plus the terminator, with room for a five-digit year.
  char out[32];
  std::snprintf(out, sizeof out, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()));
  return out;
}

namespace {

// A section or setting name is 1 to 80 bytes, each an ASCII letter, digit, space or underscore.
bool is_name(std::string_view name) {
  if (name.empty() || name.size() > 80) return false;
  for (unsigned char c : name)
    if (!(std::isalnum(c) && c < 0x80) && c != ' ' && c != '_') return false;
  return true;
}

// game.cfg values are narrower than other settings. Booleans and numbers pass, but strings may
// hold only ASCII letters, digits, space, hyphen, dot and underscore. So "1.5" passes, "a=b" does
// not, and an empty string passes.
bool is_game_cfg_value(const bj::value& value) {
  if (!value.is_string()) return value.is_bool() || value.is_number();
  for (unsigned char c : value.get_string())
    if (!(c < 0x80 && std::isalnum(c)) && c != ' ' && c != '-' && c != '.' && c != '_') return false;
  return true;
}

// The first `limit` characters of a string member, else "".
std::string short_text(const bj::object& document, std::string_view key, std::size_t limit = 60) {
  const auto* member = document.if_contains(key);
  if (!member || !member->is_string()) return "";
  std::string_view text = member->get_string();
  // The loop steps by code point, so limit counts characters, not bytes, and a multi-byte
  // character is not cut in half.
  std::size_t pos = 0;
  for (std::size_t n = 0; n < limit && pos < text.size(); ++n)
    if (!text::next_code_point(text, pos)) break;
  return std::string(text.substr(0, pos));
}

// Fills tree with one category-part's sections. It answers false on the first bad name or value,
// on a setting that categorize_setting files under another category, or on a gameCfg section other
// than Performance. After a false, tree may be partly filled, and the caller then discards the
// whole result.
bool read_part(const bj::object& sections, SettingsCategory category, SettingsPart part, SettingsTree& tree) {
  for (const auto& section : sections) {
    if (!is_name(section.key())) return false;
    if (part == SettingsPart::GameCfg && section.key() != "Performance") return false;
    const auto* settings = section.value().if_object();
    if (!settings) return false;
    for (const auto& setting : *settings) {
      if (!is_name(setting.key()) || !is_setting_value(setting.value())) return false;
      if (categorize_setting(part, section.key(), setting.key()) != category) return false;
      if (part == SettingsPart::GameCfg && !is_game_cfg_value(setting.value())) return false;
      tree[std::string(section.key())][std::string(setting.key())] = setting.value();
    }
  }
  return true;
}

}  // namespace

Result<OpenedSettings> parse_settings_document(std::string_view bytes) {
  const auto not_settings = [] { return fail(std::string(kNotASettingsFile)); };
  // The later of two equal keys wins, as documents expect.
  auto value = json::read_lenient(bytes);
  if (!value || !value->is_object()) return not_settings();
  const bj::object& document = value->get_object();

  const auto* format = document.if_contains("format");
  if (!format || !format->is_string() || format->get_string() != "tarnwick-settings") return not_settings();
  const auto* version = document.if_contains("version");
  if (!version) return not_settings();
  // A positive integer too large for int64 arrives as uint64, which can only be a newer version.
  if (version->is_uint64()) return fail(std::string(kNewerSettingsFile));
  // Doubles such as 1.0, strings and versions below 1 are not settings files, so only the integer
  // 1 gets past this and the next check.
  if (!version->is_int64() || version->get_int64() < 1) return not_settings();
  if (version->get_int64() >= 2) return fail(std::string(kNewerSettingsFile));

  const auto* categories = document.if_contains("categories");
  if (!categories || !categories->is_object()) return not_settings();
  OpenedSettings opened;
  // An unknown category or part key, or a non-object at any level, rejects the whole document
  // instead of skipping that entry.
  for (const auto& category_member : categories->get_object()) {
    auto category = category_from_key(category_member.key());
    const auto* parts = category_member.value().if_object();
    if (!category || !parts) return not_settings();
    for (const auto& part_member : *parts) {
      auto part = part_from_key(part_member.key());
      const auto* sections = part_member.value().if_object();
      if (!part || !sections) return not_settings();
      // operator[] creates the pair before it is read, so an empty part object still counts as
      // present.
      if (!read_part(*sections, *category, *part, opened.categories[{*category, *part}])) return not_settings();
    }
  }
  // Empty means no category-part pair at all, so a document whose parts are all empty objects
  // still passes.
  if (opened.categories.empty()) return fail(std::string(kEmptySettingsFile));
  // from and exportedAt are optional, and a missing or non-string value gives "".
  opened.from = short_text(document, "from");
  opened.exportedAt = short_text(document, "exportedAt");
  return opened;
}

}  // namespace tarnwick::game_settings

/*
 * Works out which settings of an opened document would change the current client settings, and
 * builds the per-category preview shown before applying. merge_settings_categories walks the
 * chosen categories' trees and keeps only keys present on both sides with differing values.
 * settings_preview pairs the fixed label texts with those changes, one entry per category in index
 * order, counting and summarizing each category's changes.
 */
#include "game_settings/preview.hpp"

#include <algorithm>
#include <array>

#include "game_settings/change_text.hpp"

namespace tarnwick::game_settings {

namespace {

struct CategoryText {
  std::string_view label;
  std::string_view detail;
  std::optional<std::string_view> note;
  bool default_on;
};

// Indexed like SettingsCategory, so entry i must describe category i.
constexpr std::array<CategoryText, kCategoryCount> kCategoryTexts{{
    {"Keybinds", "Abilities, items, summoner spells, camera, shop, pings, emotes", std::nullopt, true},
    {"Quick cast and casting", "Quick cast per ability, self-cast, range indicators", std::nullopt, true},
    {"Gameplay", "Attack move, auto attack, target champions only, mouse speed", std::nullopt, true},
    {"Interface / HUD", "HUD scale, minimap, chat, health bars, floating text", std::nullopt, false},
    {"Camera", "Camera lock, scroll speed, snap on respawn", std::nullopt, false},
    {"Sound", "Volume levels and mutes", std::nullopt, false},
    {"Graphics and display", "Window mode, resolution, quality, frame rate", "Depends on your PC and monitor.",
     false},
}};

}  // namespace

std::vector<SettingsCategory> all_categories() {
  std::vector<SettingsCategory> all;
  all.reserve(kCategoryCount);
  for (int i = 0; i < kCategoryCount; ++i) all.push_back(static_cast<SettingsCategory>(i));
  return all;
}

std::vector<SettingChange> merge_settings_categories(const std::map<CategoryPart, SettingsTree>& document,
                                                     const std::vector<SettingsCategory>& chosen,
                                                     const ClientSettings& current) {
  std::vector<SettingChange> changes;
  for (const auto& [pair, tree] : document) {
    const auto [category, part] = pair;
    // Categories that were not chosen are skipped entirely.
    if (std::ranges::find(chosen, category) == chosen.end()) continue;
    const SettingsTree& target = current.tree(part);
    for (const auto& [section, settings] : tree) {
      auto target_section = target.find(section);
      // Sections and keys missing from the current tree are skipped, so a change is listed only
      // for a setting the current tree already holds.
      if (target_section == target.end()) continue;
      for (const auto& [key, value] : settings) {
        auto target_value = target_section->second.find(key);
        if (target_value == target_section->second.end()) continue;
        // Values that same_setting_value treats as equal produce no change.
        if (same_setting_value(target_value->second, value)) continue;
        // The current value is stored as the old value and the document's value as the new one,
        // with the part and category of the document entry.
        changes.push_back({section, key, target_value->second, value, part, category});
      }
    }
  }
  return changes;
}

SettingsPreview settings_preview(std::string file_name, const OpenedSettings& opened,
                                 const std::vector<SettingChange>& changes) {
  SettingsPreview preview{std::move(file_name), opened.from, opened.exportedAt, {}};
  for (int i = 0; i < kCategoryCount; ++i) {
    const auto category = static_cast<SettingsCategory>(i);
    const CategoryText& text = kCategoryTexts[i];
    SettingsCategoryPreview entry;
    entry.category = std::string(category_key(category));
    entry.label = std::string(text.label);
    entry.detail = std::string(text.detail);
    if (text.note) entry.note = std::string(*text.note);
    entry.defaultOn = text.default_on;
    // inFile comes from the document, while changes counts only differing values, so a category
    // can be in the file and still show zero changes.
    entry.inFile = opened.holds(category);
    entry.changes = static_cast<std::size_t>(
        std::ranges::count_if(changes, [&](const SettingChange& c) { return c.category == category; }));
    entry.summary = describe_setting_changes(changes, category);
    preview.categories.push_back(std::move(entry));
  }
  return preview;
}

}  // namespace tarnwick::game_settings

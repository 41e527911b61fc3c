#pragma once
// What opening a document would change: the change list that preview and
// apply share, and the preview record the opening commands answer.
#include <boost/describe/class.hpp>
#include <boost/json/value.hpp>

#include <optional>
#include <string>
#include <vector>

#include "game_settings/settings_document.hpp"

namespace tarnwick::game_settings {

// One setting whose document value differs from the current one.
struct SettingChange {
  std::string section;
  std::string key;
  boost::json::value from;  // current
  boost::json::value to;    // the document's
  SettingsPart part;
  SettingsCategory category;
};

// The document's settings of the chosen categories (a category chosen twice
// counts once) against the current ones, in document order. A setting whose
// section or key the current settings lack is skipped.
std::vector<SettingChange> merge_settings_categories(const std::map<CategoryPart, SettingsTree>& document,
                                                     const std::vector<SettingsCategory>& chosen,
                                                     const ClientSettings& current);

struct SettingsCategoryPreview {
  std::string category;
  std::string label;
  std::string detail;
  std::optional<std::string> note;
  bool defaultOn = false;
  bool inFile = false;
  std::size_t changes = 0;
  std::vector<std::string> summary;
};
BOOST_DESCRIBE_STRUCT(SettingsCategoryPreview, (),
                      (category, label, detail, note, defaultOn, inFile, changes, summary))

struct SettingsPreview {
  std::string fileName;
  std::string from;
  std::string exportedAt;
  std::vector<SettingsCategoryPreview> categories;  // always seven, in category order
};
BOOST_DESCRIBE_STRUCT(SettingsPreview, (), (fileName, from, exportedAt, categories))

// `changes`: the change list for all seven categories.
SettingsPreview settings_preview(std::string file_name, const OpenedSettings& opened,
                                 const std::vector<SettingChange>& changes);

std::vector<SettingsCategory> all_categories();

}  // namespace tarnwick::game_settings

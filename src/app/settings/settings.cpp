/*
 * Reads and writes the user settings file. parse_settings_text accepts an object keyed by the
 * names in kKeys, or an array giving the fields by position in that order. Both forms start from
 * defaults and pass each value through assign_field, which checks its type. load_settings falls
 * back to defaults on any read or parse failure, and saving writes the pretty form through a
 * temporary file.
 */
#include "app/settings/settings.hpp"

#include <boost/json/object.hpp>

#include <array>

#include "fs/files.hpp"
#include "core/json/json.hpp"
#include "core/text/unicode.hpp"

namespace tarnwick {

namespace bj = boost::json;

Settings make_default_settings(const std::string& default_server_url) {
  Settings s;
  s.serverUrl = default_server_url;
  return s;
}

namespace {

// This order is the array form's field order, and assign_field's switch indexes the same order.
constexpr std::array<std::string_view, 5> kKeys{"gameName", "tagLine", "platform", "puuid", "serverUrl"};

// Field `index` in the order of kKeys; false when the value has the wrong type.
bool assign_field(Settings& s, std::size_t index, const bj::value& v) {
  auto optional_text = [&](std::optional<std::string>& field) {
    // A JSON null clears an optional field, while the non-optional platform and serverUrl refuse
    // null.
    if (v.is_null()) { field.reset(); return true; }
    if (!v.is_string()) return false;
    field = std::string(v.get_string());
    return true;
  };
  auto text = [&](std::string& field) {
    if (!v.is_string()) return false;
    field = std::string(v.get_string());
    return true;
  };
  switch (index) {
    case 0: return optional_text(s.gameName);
    case 1: return optional_text(s.tagLine);
    case 2: return text(s.platform);
    case 3: return optional_text(s.puuid);
    default: return text(s.serverUrl);
  }
}

bj::object to_object(const Settings& s) {
  auto opt = [](const std::optional<std::string>& v) { return v ? bj::value(*v) : bj::value(nullptr); };
  bj::object o;
  o["gameName"] = opt(s.gameName);
  o["tagLine"] = opt(s.tagLine);
  o["platform"] = s.platform;
  o["puuid"] = opt(s.puuid);
  o["serverUrl"] = s.serverUrl;
  return o;
}

}  // namespace

std::optional<Settings> parse_settings_text(std::string_view text, const std::string& default_server_url) {
  if (!text::is_valid_utf8(text)) return std::nullopt;
  // Byte-order marks are stripped after the UTF-8 check, repeated ones too.
  constexpr std::string_view bom = "\xEF\xBB\xBF";
  while (text.starts_with(bom)) text.remove_prefix(bom.size());
  auto parsed = json::read_strict(text);  // rejects duplicate keys
  if (!parsed) return std::nullopt;

  Settings s = make_default_settings(default_server_url);
  if (auto* obj = parsed->if_object()) {
    for (const auto& member : *obj) {
      // Keys not in kKeys are ignored, but a known key with a wrongly typed value rejects the
      // whole text.
      for (std::size_t i = 0; i < kKeys.size(); ++i)
        if (member.key() == kKeys[i] && !assign_field(s, i, member.value())) return std::nullopt;
    }
    return s;
  }
  if (auto* arr = parsed->if_array()) {
    // An array longer than five fails; a shorter one fills the leading fields, so ["Foo","EUW"]
    // sets gameName and tagLine and keeps the default platform and serverUrl.
    if (arr->size() > kKeys.size()) return std::nullopt;
    for (std::size_t i = 0; i < arr->size(); ++i)
      if (!assign_field(s, i, (*arr)[i])) return std::nullopt;
    return s;
  }
  // Any other top-level value, such as a string or a number, gives nothing.
  return std::nullopt;
}

Settings load_settings(const std::filesystem::path& path, const std::string& default_server_url) {
  auto text = fs::read_file(path);
  if (!text) return make_default_settings(default_server_url);
  return parse_settings_text(*text, default_server_url).value_or(make_default_settings(default_server_url));
}

std::string serialize_settings(const Settings& s) { return json::write(to_object(s)); }

std::string serialize_settings_pretty(const Settings& s) { return json::write_pretty(to_object(s)); }

Result<void> save_settings(const std::filesystem::path& path, const Settings& s) {
  if (auto r = fs::write_file_via_temp(path, serialize_settings_pretty(s)); !r)
    return fail(std::string(kSaveSettingsFailed) + r.error());
  return {};
}

}  // namespace tarnwick

/*
 * Turns one category's setting changes into a few short display lines, and names binding actions,
 * key combinations and setting keys for people. describe_setting_changes picks that category's
 * records and routes them: key bindings go through binding_pass, quick cast through
 * quick_cast_pass and then binding_pass, and the rest become "name value" lines. Whatever was not
 * described is counted in a closing "n other settings" line. Case changes and word detection use a
 * C.UTF-8 locale opened once, with an ASCII fallback when that locale cannot be opened.
 */
#include "game_settings/change_text.hpp"

#include <array>
#include <cmath>
#include <cstdio>
#include <locale.h>
#include <utility>
#include <wctype.h>

#include "core/json/json.hpp"
#include "core/text/unicode.hpp"

namespace tarnwick::game_settings {

namespace bj = boost::json;

namespace {

// Unicode case rules through the C library's UTF-8 tables.
locale_t unicode_locale() {
  // Created on first use and kept for the process; a zero handle when the system lacks C.UTF-8,
  // which the callers below treat as ASCII only.
  static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
  return locale;
}

char32_t to_upper(char32_t c) {
  if (auto l = unicode_locale()) return static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), l));
  return c >= 'a' && c <= 'z' ? c - 32 : c;
}

char32_t to_lower(char32_t c) {
  if (auto l = unicode_locale()) return static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), l));
  return c >= 'A' && c <= 'Z' ? c + 32 : c;
}

// Only ASCII capitals and, when the locale exists, upper-case code points from 0xC0 upward begin a
// word; digits and lower case never do.
bool starts_word(char32_t c) {
  if (c >= 'A' && c <= 'Z') return true;
  if (c < 0xC0) return false;
  auto l = unicode_locale();
  return l && iswupper_l(static_cast<wint_t>(c), l);
}

// The whole text as a decimal number 0..255, one optional leading "+".
std::optional<unsigned> small_number(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  // A lone "+" or an empty text is not a number.
  if (text.empty()) return std::nullopt;
  unsigned n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<unsigned>(c - '0');
    // Checked after each digit, so long digit strings stop before the value can wrap: "0255" gives
    // 255, "256" gives none.
    if (n > 255) return std::nullopt;
  }
  return n;
}

constexpr std::array<char, 4> kAbilityLetters{'Q', 'W', 'E', 'R'};

constexpr std::array<std::pair<std::string_view, std::string_view>, 14> kActionLabels{{
    {"evtOpenShop", "Shop"},
    {"evtCameraSnap", "Center camera"},
    {"evntPlayerPing", "Ping"},
    {"evtChampionOnly", "Target champions only"},
    {"evtUseVisionItem", "Ward"},
    {"evtCastRoleBound", "Role quest item"},
    {"evtShowScoreBoard", "Scoreboard"},
    {"evtPlayerMoveClick", "Move"},
    {"evtPlayerAttackMove", "Attack move (on cursor)"},
    {"evtCameraLockToggle", "Camera lock"},
    {"evtShowCharacterMenu", "Character stats"},
    {"evtPlayerStopPosition", "Stop"},
    {"evtPlayerHoldPosition", "Hold position"},
    {"evtPlayerAttackMoveClick", "Attack move"},
}};

std::string value_text(const bj::value& value) {
  if (value.is_bool()) return value.get_bool() ? "on" : "off";
  if (value.is_number()) {
    const double number = value.to_number<double>();
    char out[64];
    // Whole numbers print without decimals and others with two: 3.0 gives "3", 0.5 gives "0.50".
    std::snprintf(out, sizeof out, std::trunc(number) == number ? "%.0f" : "%.2f", number);
    return out;
  }
  if (value.is_string()) return std::string(value.get_string());
  // Null, arrays and objects fall back to their JSON text.
  return json::write(value);
}

std::string join(const std::vector<std::string>& parts, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += separator;
    out += parts[i];
  }
  return out;
}

// Always returns at least one piece; an empty text gives one empty piece, and "a,,b," gives {"a",
// "", "b", ""}.
std::vector<std::string_view> split(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const auto at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + separator.size());
  }
}

std::string bindings_text(const bj::value& to) {
  if (!to.is_string()) return json::write(to);
  auto bindings = format_key_binding(to.get_string());
  // A value whose pieces are all empty or unbound reads "nothing".
  return bindings.empty() ? "nothing" : join(bindings, " or ");
}

// Adds "Quick cast on ..." / "Quick cast off for ..." for the ability flags
// of the Quickbinds section; answers how many records it described.
std::size_t quick_cast_pass(const std::vector<const SettingChange*>& records, std::vector<std::string>& lines) {
  std::vector<std::string> on, off;
  std::size_t described = 0;
  for (const auto* change : records) {
    // Matched by the "smart" suffix: "evtCastSpell1smart" gives the action "evtCastSpell1", whose
    // label "Q ability" is cut to "Q".
    if (change->section != "Quickbinds" || !std::string_view(change->key).ends_with("smart")) continue;
    auto label = key_binding_label(std::string_view(change->key).substr(0, change->key.size() - 5));
    if (!label) continue;
    if (label->ends_with(" ability")) label->resize(label->size() - 8);
    (change->to == bj::value(true) ? on : off).push_back(std::move(*label));
    ++described;
  }
  if (!on.empty()) lines.push_back("Quick cast on " + join(on, ", "));
  if (!off.empty()) lines.push_back("Quick cast off for " + join(off, ", "));
  return described;
}

std::size_t binding_pass(const std::vector<const SettingChange*>& records, std::vector<std::string>& lines) {
  std::size_t described = 0;
  for (const auto* change : records) {
    // Quickbinds records are left to quick_cast_pass, so in the QuickCast category none is counted
    // twice.
    if (change->section == "Quickbinds") continue;
    // The cap counts lines already present, quick cast lines included, so both passes together
    // make at most four lines; two quick cast lines leave room for two bindings.
    if (lines.size() >= 4) break;
    auto label = key_binding_label(change->key);
    // Actions without a label are not counted, so they end up in the "other settings" count.
    if (!label) continue;
    lines.push_back(*label + " on " + bindings_text(change->to));
    ++described;
  }
  return described;
}

}  // namespace

std::optional<std::string> key_binding_label(std::string_view action) {
  struct Numbered {
    std::string_view prefix;
    bool ability;  // 1..4 only, named by letter
  };
  constexpr std::array<Numbered, 4> numbered{{
      {"evtCastSpell", true}, {"evtCastAvatarSpell", false}, {"evtUseItem", false}, {"evtLevelSpell", true}}};
  for (const auto& row : numbered) {
    if (!action.starts_with(row.prefix)) continue;
    // The text after the prefix must be a whole number 0..255, so "evtCastSpell1smart" matches no
    // row here.
    auto n = small_number(action.substr(row.prefix.size()));
    if (!n) continue;
    // For example, evtCastSpell5 is rejected here and then finds nothing in the other rows or the
    // table.
    if (row.ability && (*n < 1 || *n > 4)) continue;
    const std::string number = std::to_string(*n);
    // Here n is 1..4, so the letter index is 0..3: evtLevelSpell3 gives "Level up E".
    if (row.prefix == "evtCastSpell") return std::string(1, kAbilityLetters[*n - 1]) + " ability";
    if (row.prefix == "evtLevelSpell") return std::string("Level up ") + kAbilityLetters[*n - 1];
    if (row.prefix == "evtUseItem") return "Item " + number;
    // Only the evtCastAvatarSpell row reaches this line, with any number 0..255.
    return "Summoner spell " + number;
  }
  for (const auto& [name, label] : kActionLabels)
    if (name == action) return std::string(label);
  return std::nullopt;
}

std::string key_display_name(std::string_view key) {
  // Mouse buttons get readable names before the single-character rule.
  if (key == "Button 1") return "Left click";
  if (key == "Button 2") return "Right click";
  if (key == "Button 3") return "Middle click";
  std::size_t pos = 0;
  auto c = text::next_code_point(key, pos);
  // Anything but exactly one decodable code point, such as "Shift" or "F1", keeps its text; "q"
  // becomes "Q".
  if (!c || pos != key.size()) return std::string(key);
  std::string out;
  text::append_utf8(out, to_upper(*c));
  return out;
}

std::vector<std::string> format_key_binding(std::string_view value) {
  std::vector<std::string> bindings;
  for (std::string_view piece : split(value, ",")) {
    piece = text::trim(piece);
    // Empty pieces and the unbound marker add no binding.
    if (piece.empty() || piece == "[<Unbound>]") continue;
    while (!piece.empty() && (piece.front() == '[' || piece.front() == ']')) piece.remove_prefix(1);
    while (!piece.empty() && (piece.back() == '[' || piece.back() == ']')) piece.remove_suffix(1);
    std::vector<std::string> keys;
    // Outer brackets are stripped first, so "[Shift][q]" splits at "][" into "Shift" and "q",
    // giving "Shift+Q".
    for (std::string_view key : split(piece, "][")) keys.push_back(key_display_name(key));
    bindings.push_back(join(keys, "+"));
  }
  return bindings;
}

std::string setting_display_name(std::string_view key) {
  std::string out;
  std::size_t pos = 0;
  bool first = true;
  while (pos < key.size()) {
    const std::size_t start = pos;
    auto c = text::next_code_point(key, pos);
    if (!c) {  // not UTF-8: copied as it is
      out += key[start];
      pos = start + 1;
      first = false;
      continue;
    }
    if (*c == '_') {
      out += ' ';
    } else if (!first && starts_word(*c)) {
      if (out.ends_with(' ')) {
        text::append_utf8(out, *c);
      } else {
        out += ' ';
        text::append_utf8(out, to_lower(*c));
      }
    } else {
      text::append_utf8(out, *c);
    }
    first = false;
  }
  return out;
}

std::vector<std::string> describe_setting_changes(const std::vector<SettingChange>& changes,
                                                  SettingsCategory category) {
  // Pointers into changes, kept in its order; changes must outlive this call.
  std::vector<const SettingChange*> records;
  for (const auto& change : changes)
    if (change.category == category) records.push_back(&change);
  std::vector<std::string> lines;
  // A category with no changes gets no lines, not even the count line.
  if (records.empty()) return lines;

  std::size_t described = 0;
  if (category == SettingsCategory::Keybinds) {
    described = binding_pass(records, lines);
  } else if (category == SettingsCategory::QuickCast) {
    described = quick_cast_pass(records, lines);
    described += binding_pass(records, lines);
  } else {
    for (const auto* change : records) {
      // At most three plain lines; the rest are counted below.
      if (described == 3) break;
      lines.push_back(setting_display_name(change->key) + " " + value_text(change->to));
      ++described;
    }
  }
  // For example, seven Sound records give three lines and "4 other settings".
  if (described < records.size()) {
    const std::size_t rest = records.size() - described;
    lines.push_back(std::to_string(rest) + " other setting" + (rest == 1 ? "" : "s"));
  }
  return lines;
}

}  // namespace tarnwick::game_settings

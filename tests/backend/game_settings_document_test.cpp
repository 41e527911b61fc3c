// Settings documents: the category rule, the builder, the reader's checks
// and texts, the export time, share codes and the proposed file name.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "game_settings/game_settings.hpp"
#include "game_settings/settings_backup.hpp"
#include "game_settings/settings_document.hpp"
#include "core/json/json.hpp"

namespace tarnwick::game_settings::game_settings_document_test {
namespace {

namespace bj = boost::json;

// The failure text, or "" on success.
template <class T>
std::string error_of(const Result<T>& r) {
  // Collapses a Result to its failure text so accepted and refused parses compare the same way in
  // a table; an accepted result gives the empty string, which the tables below use to mean
  // accepted.
  return r ? std::string() : r.error();
}

using C = SettingsCategory;
using P = SettingsPart;

// Each row pins the category categorize_setting returns for one part, section and key; where
// several rules could match, the row shows which one wins, so reordering the rules surfaces here
// as a failing row.
TEST(CategorizeSetting, FilesEverySettingByTheFirstMatchingRule) {
  struct Case {
    P part;
    const char* section;
    const char* key;
    C expected;
  };
  // The section takes part in the choice, not just the key: Movement Mode is gameplay under HUD
  // and General but sound under Volume, and WindowMode is graphics only under General and
  // interface under HUD.
  const Case cases[] = {
      {P::GameCfg, "Performance", "ShadowQuality", C::Graphics},
      {P::Input, "Quickbinds", "evtCastSpell1smart", C::QuickCast},
      {P::Input, "GameEvents", "evtSelfCastSpell2", C::QuickCast},
      {P::Input, "GameEvents", "evtSmartCastAvatarSpell1", C::QuickCast},
      {P::Input, "GameEvents", "evtNormalCastItem1", C::QuickCast},
      {P::Input, "GameEvents", "evtOpenShop", C::Keybinds},
      {P::Input, "GameEvents", "evtCameraSnap", C::Keybinds},  // camera rules are the game part's only
      {P::Game, "HUD", "ShowAttackRadius", C::QuickCast},
      {P::Game, "HUD", "SmartCastOnKeyRelease", C::QuickCast},
      {P::Game, "General", "ClampCastTargetLocationWithinMaxRange", C::QuickCast},
      {P::Game, "Volume", "SmartCastWithIndicator", C::QuickCast},
      {P::Game, "HUD", "SmartCastCamera", C::QuickCast},  // "SmartCast" before "Camera"
      {P::Game, "General", "SnapCameraOnRespawn", C::Camera},
      {P::Game, "HUD", "CameraLockMode", C::Camera},
      {P::Game, "HUD", "MiddleClickDragScrollEnabled", C::Camera},
      {P::Game, "Volume", "CameraShake", C::Camera},
      {P::Game, "HUD", "Movement Mode", C::Gameplay},
      {P::Game, "General", "Movement Mode", C::Gameplay},  // rule 7, not 3
      {P::Game, "Volume", "Movement Mode", C::Sound},
      {P::Game, "General", "ThemeMusic", C::Sound},
      {P::Game, "HUD", "ThemeMusic", C::Interface},
      {P::Game, "General", "WindowMode", C::Graphics},
      {P::Game, "HUD", "WindowMode", C::Interface},
      {P::Game, "General", "CursorScale", C::Interface},
      {P::Game, "General", "AutoAcquireTarget", C::Gameplay},
      {P::Game, "Volume", "MasterVolume", C::Sound},
      {P::Game, "HUD", "GlobalScale", C::Interface},
      {P::Game, "Chat", "ChatScale", C::Interface},
      {P::Game, "general", "WindowMode", C::Interface},  // sections compare case-sensitively
  };
  for (const auto& c : cases)
    EXPECT_EQ(categorize_setting(c.part, c.section, c.key), c.expected) << c.section << "/" << c.key;
}

// Fills all three parts with integers, booleans, doubles and strings, so a round trip covers every
// value type and every part.
ClientSettings sample_settings() {
  ClientSettings s;
  s.game["General"]["WindowMode"] = 2;
  s.game["General"]["EnableAudio"] = true;
  s.game["General"]["AutoAcquireTarget"] = false;
  s.game["HUD"]["CameraLockMode"] = 1;
  s.game["HUD"]["GlobalScale"] = 0.5;
  s.game["Volume"]["MasterVolume"] = 0.75;
  s.input["GameEvents"]["evtCastSpell1"] = "[q]";
  s.input["Quickbinds"]["evtCastSpell1smart"] = true;
  s.gameCfg["Performance"]["ShadowQuality"] = "4";
  s.gameCfg["Performance"]["FrameCapType"] = "10";
  return s;
}

// Pins the exact pretty text: top-level members come out in name order whatever order the builder
// sets them in, categories and the parts within them also come out by name, and a category with no
// settings, such as keybinds here, does not appear.
TEST(SettingsDocument, BuildsSortedObjectsAndPrettyText) {
  ClientSettings s;
  s.game["Volume"]["MasterVolume"] = 0.75;
  s.gameCfg["Performance"]["ShadowQuality"] = "4";
  s.game["General"]["WindowMode"] = 2;
  // The three strings are written verbatim as from, app and exportedAt, while format and version
  // come from the builder itself.
  auto document = build_settings_document(s, "Ana", "Tarnwick 1.6.0", "2026-12-13T18:20:05Z");
  EXPECT_EQ(json::write_pretty(document),
            "{\n"
            "  \"app\": \"Tarnwick 1.6.0\",\n"
            "  \"categories\": {\n"
            "    \"graphics\": {\n"
            "      \"game\": {\n"
            "        \"General\": {\n"
            "          \"WindowMode\": 2\n"
            "        }\n"
            "      },\n"
            "      \"gameCfg\": {\n"
            "        \"Performance\": {\n"
            "          \"ShadowQuality\": \"4\"\n"
            "        }\n"
            "      }\n"
            "    },\n"
            "    \"sound\": {\n"
            "      \"game\": {\n"
            "        \"Volume\": {\n"
            "          \"MasterVolume\": 0.75\n"
            "        }\n"
            "      }\n"
            "    }\n"
            "  },\n"
            "  \"exportedAt\": \"2026-12-13T18:20:05Z\",\n"
            "  \"format\": \"tarnwick-settings\",\n"
            "  \"from\": \"Ana\",\n"
            "  \"version\": 1\n"
            "}");
}

TEST(SettingsDocument, ReadsBackWhatItBuilt) {
  const ClientSettings s = sample_settings();
  auto opened = parse_settings_document(json::write(build_settings_document(s, "Ana", "x", "2026-01-02T03:04:05Z")));
  ASSERT_TRUE(opened) << opened.error();
  EXPECT_EQ(opened->from, "Ana");
  EXPECT_EQ(opened->exportedAt, "2026-01-02T03:04:05Z");
  ClientSettings back;
  // Opened categories are keyed by category and part; regrouping by part alone rebuilds the three
  // trees, so the equality checks below prove no value was lost, altered or moved to another part.
  for (const auto& [pair, tree] : opened->categories) {
    auto& target = pair.second == P::Game ? back.game : pair.second == P::Input ? back.input : back.gameCfg;
    for (const auto& [section, keys] : tree)
      for (const auto& [key, value] : keys) target[section][key] = value;
  }
  EXPECT_EQ(back.game, s.game);
  EXPECT_EQ(back.input, s.input);
  EXPECT_EQ(back.gameCfg, s.gameCfg);

  // A game.cfg value outside the file's alphabet makes the whole document unreadable.
  ClientSettings odd = s;
  odd.gameCfg["Performance"]["Resolution"] = "1920,1080";
  // Empty from, app and time strings are accepted, as the next test also shows, so this refusal
  // comes from the comma in the value; one bad value refuses the whole file instead of being
  // dropped.
  EXPECT_EQ(parse_settings_document(json::write(build_settings_document(odd, "", "", ""))).error(),
            kNotASettingsFile);
}

// Boost.JSON's own parser reads both of these one ulp off.
TEST(SettingsDocument, DocumentAndBackupReadBackEveryDoubleExactly) {
  ClientSettings s;
  s.game["HUD"]["GlobalScale"] = 0.9936527282127801;
  s.game["Volume"]["MasterVolume"] = 0.14387870248552823;

  auto opened = parse_settings_document(json::write(build_settings_document(s, "", "", "")));
  ASSERT_TRUE(opened) << opened.error();
  // The lookup keys follow categorize_setting: GlobalScale under HUD files as interface and
  // MasterVolume under Volume as sound, and whole sections must come back bit for bit.
  EXPECT_EQ(opened->categories.at({C::Interface, P::Game}).at("HUD"), s.game.at("HUD"));
  EXPECT_EQ(opened->categories.at({C::Sound, P::Game}).at("Volume"), s.game.at("Volume"));

  auto backup = read_settings_backup(settings_backup_text(s, "2026-01-02T03:04:05Z"));
  ASSERT_TRUE(backup);
  EXPECT_EQ(backup->settings.game, s.game);
}

// Wraps a categories text in an otherwise valid header; version is spliced in raw, so cases can
// pass decimals, quoted text or out-of-range literals for the reader to judge.
std::string with_categories(const std::string& categories, const std::string& version = "1") {
  return R"({"format":"tarnwick-settings","version":)" + version + R"(,"categories":)" + categories + "}";
}

// Every text gets exactly one answer, and when a text has several faults the earlier check
// decides: a version above 1 beats any problem in the categories, and a malformed category member
// beats an otherwise empty file.
TEST(SettingsDocument, AnswersOneOfThreeTextsInStepOrder) {
  const std::string sound = R"({"sound":{"game":{"Volume":{"MasterVolume":0.5}}}})";
  // Lengths on each side of the reader's limits: a string value may hold 200 characters and a
  // section name 80, and one more of either is refused.
  const std::string s200(200, 'x'), s201(201, 'x'), n80(80, 'K'), n81(81, 'K');
  struct Case {
    std::string text;
    std::string_view error;  // empty: accepted
  };
  // Version must be a bare integer literal equal to 1: 1.0, a quoted 1, 0, -1 and 1e0 are not a
  // settings file, while 2 and the largest unsigned 64-bit value both read as newer; a missing
  // version is not a settings file.
  const Case cases[] = {
      {with_categories(sound), ""},
      {"not json", kNotASettingsFile},
      {"[]", kNotASettingsFile},
      {with_categories(sound) + " x", kNotASettingsFile},
      {R"({"format":"Tarnwick-settings","version":1,"categories":{"sound":{"game":{}}}})", kNotASettingsFile},
      {with_categories(sound, "1.0"), kNotASettingsFile},
      {with_categories(sound, "\"1\""), kNotASettingsFile},
      {with_categories(sound, "0"), kNotASettingsFile},
      {with_categories(sound, "-1"), kNotASettingsFile},
      {with_categories(sound, "1e0"), kNotASettingsFile},
      {with_categories("{}", "2"), kNewerSettingsFile},  // newer wins over the contents
      {with_categories("\"bad\"", "18446744073709551615"), kNewerSettingsFile},
      {R"({"format":"tarnwick-settings","categories":{}})", kNotASettingsFile},
      {with_categories("{}"), kEmptySettingsFile},
      {with_categories(R"({"sound":{}})"), kEmptySettingsFile},
      {with_categories(R"({"sound":{},"music":{}})"), kNotASettingsFile},  // a bad member beats empty
      {with_categories(R"({"sound":{"game":{}}})"), ""},
      {with_categories(R"({"sound":{"client":{}}})"), kNotASettingsFile},
      {with_categories(R"({"sound":{"game":[]}})"), kNotASettingsFile},
      {with_categories(R"({"interface":{"game":{"HUD":{"CameraLockMode":1}}}})"), kNotASettingsFile},
      {with_categories(R"({"camera":{"game":{"HUD":{"CameraLockMode":1}}}})"), ""},
      {with_categories(R"({"graphics":{"gameCfg":{"General":{"A":"1"}}}})"), kNotASettingsFile},
      {with_categories(R"({"graphics":{"gameCfg":{"Performance":{"A":true,"B":2.5,"C":"x-1._ y","D":""}}}})"), ""},
      {with_categories(R"({"graphics":{"gameCfg":{"Performance":{"A":"1/2"}}}})"), kNotASettingsFile},
      {with_categories(R"({"interface":{"game":{")" + n80 + R"(":{"A":1}}}})"), ""},
      {with_categories(R"({"interface":{"game":{")" + n81 + R"(":{"A":1}}}})"), kNotASettingsFile},
      {with_categories(R"({"sound":{"game":{"Volume":{"":1}}}})"), kNotASettingsFile},
      {with_categories(R"({"sound":{"game":{"Volume":{"Master-Volume":1}}}})"), kNotASettingsFile},
      {with_categories(R"({"sound":{"game":{"Volume":{"A":")" + s200 + R"("}}}})"), ""},
      {with_categories(R"({"sound":{"game":{"Volume":{"A":")" + s201 + R"("}}}})"), kNotASettingsFile},
      {with_categories(R"({"sound":{"game":{"Volume":{"A":"a\nb"}}}})"), kNotASettingsFile},
      {with_categories(R"({"sound":{"game":{"Volume":{"A":null}}}})"), kNotASettingsFile},
      {with_categories(R"({"sound":{"game":{"Volume":{"A":[1]}}}})"), kNotASettingsFile},
  };
  // The content rows show that a part name other than game, input or gameCfg is refused, as is a
  // part that is not an object; a setting is accepted only under the category categorize_setting
  // gives it; gameCfg takes only Performance, with booleans, numbers, empty text or text like
  // "x-1._ y" but not "1/2"; keys may not be empty or hold '-'; values may not hold a newline, be
  // null or be arrays.
  for (const auto& c : cases) {
    auto opened = parse_settings_document(c.text);
    // Refused rows go through error_of, so an unexpected acceptance shows as an empty text set
    // against the expected error.
    if (c.error.empty()) EXPECT_TRUE(opened) << c.text << ": " << opened.error();
    else EXPECT_EQ(error_of(opened), c.error) << c.text;
  }
}

// Duplicate members keep the last one, both for the top-level categories object and for keys
// inside a section, so the first categories object here is discarded whole and A reads 2.
TEST(SettingsDocument, KeepsEmptyPairsLaterDuplicatesAndShortTexts) {
  // Seventy ASCII letters then five two-byte letters; from is shortened to 60, which here cuts
  // inside the ASCII run, so only letters remain.
  const std::string from75 = std::string(70, 'a') + "\u00e9\u00e9\u00e9\u00e9\u00e9";
  auto opened = parse_settings_document(
      R"({"from":")" + from75 + R"(","exportedAt":7,"app":"x","categories":{"sound":{"game":{}}},)"
      R"("categories":{"sound":{"game":{"Volume":{"A":1,"A":2}}},"camera":{"input":{}}},)"
      R"("version":1,"format":"tarnwick-settings"})");
  ASSERT_TRUE(opened) << opened.error();
  EXPECT_EQ(opened->from, std::string(60, 'a'));
  // A non-string exportedAt reads as empty instead of refusing the file.
  EXPECT_EQ(opened->exportedAt, "");
  ASSERT_EQ(opened->categories.size(), 2u);
  EXPECT_EQ(opened->categories.at({C::Sound, P::Game}).at("Volume").at("A"), bj::value(2));
  EXPECT_TRUE(opened->categories.at({C::Camera, P::Input}).empty());
  // holds is true for a category whose only part has no sections, and false for one absent from
  // the file.
  EXPECT_TRUE(opened->holds(C::Camera));
  EXPECT_FALSE(opened->holds(C::Graphics));

  // Inserting at offset 1 puts from right after the opening brace; 65 letters plus one two-byte
  // letter are cut back to 60 letters.
  auto cut = parse_settings_document(
      with_categories(R"({"sound":{"game":{}}})").insert(1, R"("from":")" + std::string(65, 'x') + "\u00e9\","));
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->from, std::string(60, 'x'));
}

TEST(ExportTime, WritesUtcSecondsZeroPadded) {
  using namespace std::chrono;
  // Milliseconds are dropped, not rounded, so 999 ms still prints the same second.
  EXPECT_EQ(format_export_time(sys_days{2026y / 12 / 13} + 18h + 20min + 5s + 999ms), "2026-12-13T18:20:05Z");
  EXPECT_EQ(format_export_time(sys_days{2024y / 2 / 29} + 1h + 2min + 3s), "2024-02-29T01:02:03Z");
  // A time before the Unix epoch prints as the epoch, the same as a default time point.
  EXPECT_EQ(format_export_time(sys_days{1969y / 12 / 31}), "1970-01-01T00:00:00Z");
  EXPECT_EQ(format_export_time(system_clock::time_point{}), "1970-01-01T00:00:00Z");
}

// A code is the last non-empty path segment after trimming spaces and trailing slashes and must be
// exactly ten code characters; the refused rows differ from the accepted code only by an uppercase
// letter, a 0, a 1 or their length, so those fall outside the code alphabet.
TEST(ShareCode, TakesTheLastPathSegmentOfTenCodeCharacters) {
  struct Case {
    const char* text;
    std::optional<std::string> code;
  };
  const Case cases[] = {
      {"abcdefgh23", "abcdefgh23"},
      {"  https://tarnwick.gg/s/abcdefgh23//  ", "abcdefgh23"},
      {"tarnwick.gg/s/abcdefgh23/", "abcdefgh23"},
      {"abcdefgh21", std::nullopt},
      {"abcdefgh20", std::nullopt},
      {"abcdefgH23", std::nullopt},
      {"abcdefgh2", std::nullopt},
      {"abcdefgh234", std::nullopt},
      {"abc", std::nullopt},
      {"", std::nullopt},
      {"https://tarnwick.gg/s/", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_share_code(c.text), c.code) << c.text;
}

// Characters a file name cannot hold, such as the colon, angle brackets, quotes, slashes,
// asterisk, question mark, pipe and control characters, are removed and the rest trimmed,
// ideographic space included; a name left empty falls back to the generic My settings.
TEST(DefaultExportName, DropsCharactersAFileNameCannotHold) {
  EXPECT_EQ(default_export_name("Ana"), "Ana settings.tarnwick-settings");
  EXPECT_EQ(default_export_name("A:na"), "Ana settings.tarnwick-settings");
  EXPECT_EQ(default_export_name("<>"), "My settings.tarnwick-settings");
  EXPECT_EQ(default_export_name(" \u3000 "), "My settings.tarnwick-settings");
  EXPECT_EQ(default_export_name(""), "My settings.tarnwick-settings");
  EXPECT_EQ(default_export_name(" \"Zoë\"*/?\\|\x01\u0085 "), "Zoë settings.tarnwick-settings");
}

}  // namespace
}  // namespace tarnwick::game_settings::game_settings_document_test

// The change list, the preview record and its lines, and game.cfg's
// [Performance] section read and rewritten byte for byte.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "game_settings/change_text.hpp"
#include "game_settings/game_cfg.hpp"
#include "game_settings/preview.hpp"
#include "core/json/describe.hpp"
#include "core/json/json.hpp"

namespace tarnwick::game_settings::game_settings_preview_test {
namespace {

namespace bj = boost::json;
using C = SettingsCategory;
using P = SettingsPart;

// Parses the literal with bj::parse, which throws on bad JSON, then filters it, so every test tree
// holds only what filter_settings_tree keeps.
SettingsTree tree(std::string_view json_text) { return filter_settings_tree(bj::parse(json_text)); }

TEST(FilterSettingsTree, KeepsOnlyUsableValuesAndSections) {
  const std::string s200(200, 'x'), s201(201, 'x');
  // In A only the number survives, as null, arrays and objects are not kept as values; Empty goes
  // because a section with nothing kept is dropped, and Top because a top-level value must be an
  // object. In B only the 200-character string stays: one character longer, or holding LF, CR or
  // NUL, is dropped.
  auto kept = tree(R"({"A":{"n":1,"z":null,"arr":[1],"o":{}},"Empty":{},"Top":5,)"
                   R"("B":{"t":")" + s200 + R"(","long":")" + s201 + R"(","lf":"a\nb","cr":"a\rb","nul":"a\u0000"}})");
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept.at("A").size(), 1u);
  EXPECT_EQ(kept.at("A").at("n"), bj::value(1));
  EXPECT_EQ(kept.at("B").size(), 1u);
  EXPECT_TRUE(kept.at("B").contains("t"));
  EXPECT_TRUE(tree("[1]").empty());
}

TEST(MergeSettings, ListsOnlyRealChangesOfChosenCategoriesInDocumentOrder) {
  // MasterVolume differs by 1e-7 and is treated as equal while MusicVolume differs by 1e-5 and is
  // a change; Gone and the Missing section have no current value and evtOpenShop matches, so none
  // of them is listed.
  std::map<CategoryPart, SettingsTree> document{
      {{C::Sound, P::Game}, tree(R"({"Volume":{"MasterVolume":1.0000001,"MusicVolume":1.00001,"Gone":3},"Missing":{"A":1}})")},
      {{C::Graphics, P::GameCfg}, tree(R"({"Performance":{"ShadowQuality":"4","FrameCapType":2}})")},
      {{C::Keybinds, P::Input}, tree(R"({"GameEvents":{"evtOpenShop":"[p]"}})")},
  };
  ClientSettings current;
  current.game = tree(R"({"Volume":{"MasterVolume":1,"MusicVolume":1}})");
  current.gameCfg = tree(R"({"Performance":{"ShadowQuality":"4","FrameCapType":"2"}})");
  current.input = tree(R"({"GameEvents":{"evtOpenShop":"[p]"}})");

  // Results follow the document's category order, sound before graphics here, and carry the
  // current value as from.
  auto all = merge_settings_categories(document, all_categories(), current);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].key, "MusicVolume");
  EXPECT_EQ(all[0].from, bj::value(1));
  EXPECT_EQ(all[0].category, C::Sound);
  EXPECT_EQ(all[1].key, "FrameCapType");  // a number never equals a text
  EXPECT_EQ(all[1].part, P::GameCfg);
  // A category named twice yields its changes once, and an empty choice yields none.
  EXPECT_EQ(merge_settings_categories(document, {C::Graphics, C::Graphics}, current).size(), 1u);
  EXPECT_TRUE(merge_settings_categories(document, {}, current).empty());
}

SettingChange change(C category, std::string section, std::string key, bj::value to, P part = P::Game) {
  // Fields are section, key, from, to, part and category in that order; from is null in every
  // change built here.
  return {std::move(section), std::move(key), nullptr, std::move(to), part, category};
}

TEST(DescribeChanges, NamesThreeSettingsThenCountsTheRest) {
  std::vector<SettingChange> sound{change(C::Sound, "General", "EnableAudio", false),
                                   change(C::Sound, "Volume", "MasterVolume", 60),
                                   change(C::Sound, "Volume", "HUDVolume", 0.333),
                                   change(C::Sound, "Volume", "Music_Volume", 0.5),
                                   change(C::Sound, "Volume", "X", "y")};
  // At most three settings are named with their new value and the rest counted: false reads off,
  // 0.333 shows as 0.33, and every capital starts a word, so HUDVolume reads H u d volume.
  EXPECT_EQ(describe_setting_changes(sound, C::Sound),
            (std::vector<std::string>{"Enable audio off", "Master volume 60", "H u d volume 0.33", "2 other settings"}));
  sound.pop_back();
  EXPECT_EQ(describe_setting_changes(sound, C::Sound).back(), "1 other setting");
  // Changes of another category are ignored, so asking for camera gives an empty list.
  EXPECT_TRUE(describe_setting_changes(sound, C::Camera).empty());
}

TEST(DescribeChanges, KeyBindingsGetFourLinesAtMost) {
  std::vector<SettingChange> keys{
      change(C::Keybinds, "GameEvents", "evtCastSpell1", "[Shift][q],[<Unbound>]", P::Input),
      change(C::Keybinds, "GameEvents", "evtUnknownAction", "[x]", P::Input),  // counted, not named
      change(C::Keybinds, "GameEvents", "evtUseItem3", "[<Unbound>], [<Unbound>]", P::Input),
      change(C::Keybinds, "GameEvents", "evtPlayerMoveClick", "[Button 2],[Button 3]", P::Input),
      change(C::Keybinds, "GameEvents", "evtCastAvatarSpell+2", 7, P::Input),
      change(C::Keybinds, "GameEvents", "evtOpenShop", "[p]", P::Input)};
  // Up to four labelled bindings are named, each binding's key combinations joined with or,
  // unbound ones left out and an all-unbound binding reading nothing; the unlabelled action and
  // evtOpenShop make up the count.
  EXPECT_EQ(describe_setting_changes(keys, C::Keybinds),
            (std::vector<std::string>{"Q ability on Shift+Q", "Item 3 on nothing", "Move on Right click or Middle click",
                                      "Summoner spell 2 on 7", "2 other settings"}));
}

TEST(DescribeChanges, QuickCastFlagsComeFirstThenBindings) {
  std::vector<SettingChange> quick{
      change(C::QuickCast, "Quickbinds", "evtCastSpell1smart", true, P::Input),
      change(C::QuickCast, "GameEvents", "evtSmartCastSpell1", "[q]", P::Input),  // no label: counted only
      change(C::QuickCast, "Quickbinds", "evtCastSpell2smart", true, P::Input),
      change(C::QuickCast, "Quickbinds", "evtCastSpell3smart", true, P::Input),
      change(C::QuickCast, "Quickbinds", "evtCastSpell4smart", false, P::Input),
      change(C::QuickCast, "Quickbinds", "evtCastAvatarSpell1smart", true, P::Input),
      change(C::QuickCast, "GameEvents", "evtCastSpell1", "[a]", P::Input),
      change(C::QuickCast, "GameEvents", "evtCastSpell2", "[b]", P::Input),
      change(C::QuickCast, "GameEvents", "evtCastSpell3", "[c]", P::Input)};
  // Flags turned on share one line and flags turned off another, naming the keys; these two lines
  // count toward the four, so after two labelled bindings evtCastSpell3 and the unlabelled
  // evtSmartCastSpell1 make up the count.
  EXPECT_EQ(describe_setting_changes(quick, C::QuickCast),
            (std::vector<std::string>{"Quick cast on Q, W, E, Summoner spell 1", "Quick cast off for R",
                                      "Q ability on A", "W ability on B", "2 other settings"}));
}

TEST(ChangeText, LabelsAndNames) {
  const std::pair<const char*, std::optional<std::string>> labels[] = {
      {"evtCastSpell4", "R ability"},       {"evtCastSpell5", std::nullopt},   {"evtCastSpell0", std::nullopt},
      {"evtCastSpell+01", "Q ability"},     {"evtCastSpell", std::nullopt},    {"evtLevelSpell2", "Level up W"},
      {"evtUseItem255", "Item 255"},        {"evtUseItem256", std::nullopt},   {"evtUseItem1a", std::nullopt},
      {"evtCastAvatarSpell0", "Summoner spell 0"}, {"evntPlayerPing", "Ping"}, {"evtopenshop", std::nullopt},
      {"evtPlayerAttackMoveClick", "Attack move"}};
  // Spell labels take numbers 1 to 4 for Q, W, E and R, with a plus sign and leading zeros
  // allowed; item numbers go up to 255 and must be all digits, and summoner spells accept 0.
  for (const auto& [action, label] : labels) EXPECT_EQ(key_binding_label(action), label) << action;

  EXPECT_EQ(key_display_name("Button 1"), "Left click");
  EXPECT_EQ(key_display_name("\u00e9"), "\u00c9");
  EXPECT_EQ(key_display_name("Space"), "Space");
  // The binding text is trimmed and split on commas; empty and unbound entries are dropped, the
  // bracketed keys of each entry are joined with plus, and a single letter is uppercased, accented
  // ones included.
  EXPECT_EQ(format_key_binding(" [Ctrl][Shift][1] ,,[<Unbound>],[\u00fc]"),
            (std::vector<std::string>{"Ctrl+Shift+1", "\u00dc"}));

  EXPECT_EQ(setting_display_name("EnableAudio"), "Enable audio");
  EXPECT_EQ(setting_display_name("Window_Mode"), "Window Mode");
  // Every later capital starts a new lowercased word, an underscore becomes a space with case
  // kept, and a name already holding a space is left as it is; non-ASCII capitals count too.
  EXPECT_EQ(setting_display_name("HUDScale"), "H u d scale");
  EXPECT_EQ(setting_display_name("Movement Mode"), "Movement Mode");
  EXPECT_EQ(setting_display_name("\u00c9tatGlobal"), "\u00c9tat global");
  EXPECT_EQ(setting_display_name("x\u00c9"), "x \u00e9");
}

TEST(SettingsPreview, AlwaysSevenEntriesWithTheirFixedTexts) {
  OpenedSettings opened{"Ana", "2026-12-13T18:20:05Z",
                        {{{C::Sound, P::Game}, tree(R"({"Volume":{"MasterVolume":0.5}})")}, {{C::Camera, P::Input}, {}}}};
  ClientSettings current;
  current.game = tree(R"({"Volume":{"MasterVolume":0.5}})");
  // The preview lists seven categories in a fixed order with fixed label, detail and note texts,
  // whatever the file holds.
  auto preview = settings_preview("a.tarnwick-settings", opened,
                                  merge_settings_categories(opened.categories, all_categories(), current));
  const std::string text = json::write(json::to_value(preview));
  // A category absent from the file still appears, with inFile false, no changes and an empty
  // summary.
  EXPECT_TRUE(text.starts_with(
            R"({"fileName":"a.tarnwick-settings","from":"Ana","exportedAt":"2026-12-13T18:20:05Z","categories":[)"
            R"({"category":"keybinds","label":"Keybinds","detail":"Abilities, items, summoner spells, camera, shop, pings, emotes",)"
            R"("note":null,"defaultOn":true,"inFile":false,"changes":0,"summary":[]},{"category":"quickCast","label":"Quick )")) << text;
  ASSERT_EQ(preview.categories.size(), 7u);
  EXPECT_TRUE(preview.categories[4].inFile);   // camera: a part without settings
  EXPECT_TRUE(preview.categories[5].inFile);   // sound: nothing differs
  EXPECT_EQ(preview.categories[5].changes, 0u);
  EXPECT_EQ(preview.categories[6].note, "Depends on your PC and monitor.");
  EXPECT_FALSE(preview.categories[6].defaultOn);
}

TEST(GameCfg, ReadsThePerformanceSection) {
  const std::string k80(80, 'K'), k81(81, 'L');
  // Only sections named exactly Performance after trimming count, and a second one adds to the
  // first; lines without '=' are skipped, keys longer than 80 or holding a dot are dropped, keys
  // and values lose ASCII and ideographic spaces around them, and a later duplicate wins.
  auto read = parse_game_cfg(
      "[General]\nWindowMode=1\n  [Performance]  \r\n  Shadow Quality  =  4 \r\nFrame.Cap=2\nNoEquals\n" + k80 + "=a\n" +
      k81 + "=b\nEnableFXAA=0\nEnableFXAA=1\n\u3000Unicode_Pad=x\u3000\n[performance]\nLower=1\n[Performance]\nLast=1");
  EXPECT_EQ(read, tree(R"({"Performance":{"Shadow Quality":"4",")" + k80 +
                       R"(":"a","EnableFXAA":"1","Unicode_Pad":"x","Last":"1"}})"));
  // A file without the section gives an empty tree, not an empty Performance section.
  EXPECT_TRUE(parse_game_cfg("[General]\nA=1\n").empty());
}

TEST(GameCfg, RewritesOnlyValuesOfKeysItHasAndEvensLineEndings) {
  // A boolean is written as 1 and a double as 3.5, and Missing is never added, since only keys
  // already in the section are rewritten.
  const std::map<std::string, bj::value> values{{"ShadowQuality", "2"}, {"EnableFXAA", true}, {"FrameCap", 3.5},
                                                {"Missing", "9"}};
  struct Case {
    const char* name;
    std::string in, out;
  };
  // A text with any CRLF comes out all CRLF, as the mixed row shows; a rewritten line loses its
  // indentation and the spaces around '='; other lines and a missing final newline stay as they
  // were; a lone CR is not a line break, so the line holding it is rewritten whole.
  const Case cases[] = {
      {"CR LF", "[General]\r\nShadowQuality=4\r\n[Performance]\r\n  ShadowQuality = 4 \r\nEnableFXAA=0\r\n",
       "[General]\r\nShadowQuality=4\r\n[Performance]\r\nShadowQuality=2\r\nEnableFXAA=1\r\n"},
      {"LF", "[Performance]\nFrameCap=1\n\n  keep me  \n", "[Performance]\nFrameCap=3.5\n\n  keep me  \n"},
      {"mixed", "a\nb\r\nc", "a\r\nb\r\nc"},
      {"no section", "[General]\nShadowQuality=4\n", "[General]\nShadowQuality=4\n"},
      {"empty", "", ""},
      {"two sections", "[Performance]\nEnableFXAA=0\n[X]\n[Performance]\nEnableFXAA=0",
       "[Performance]\nEnableFXAA=1\n[X]\n[Performance]\nEnableFXAA=1"},
      {"stray CR", "[Performance]\nShadowQuality=1\rx\n", "[Performance]\nShadowQuality=2\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(rewrite_performance_section(c.in, values), c.out) << c.name;
}

}  // namespace
}  // namespace tarnwick::game_settings::game_settings_preview_test

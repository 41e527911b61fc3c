/*
 * Tests how game asset documents are read. parse_augments turns a list of augment entries into a
 * map keyed by the id as text and skips entries it cannot use. parse_champion_spells pairs a spell
 * list with Q, W, E, R in order and builds icon paths under the given version. The resulting
 * records also round-trip through the describe-based JSON mapping.
 */
#include "core/static_data/game_assets.hpp"

#include <boost/json/parse.hpp>
#include <gtest/gtest.h>

#include "core/json/describe.hpp"

namespace bj = boost::json;
namespace tarnwick::game_assets_test {


TEST(Augments, ReadsIdNameAndLowerCasedIcon) {
  // Entries whose id is a float or that lack a name are skipped, and non-object elements are
  // ignored. A later duplicate id replaces the earlier one. A non-string name is kept as its JSON
  // text, as with 42 becoming "42". The six kept ids are 1, 2, 3, 4, -5 and 7.
  auto map = parse_augments(bj::parse(R"([
      {"id":1,"nameTRA":"Quest","augmentSmallIconPath":"/lol-game-data/assets/ASSETS/UX/Cherry/Augments/Icons/X_Small.png"},
      {"id":2,"nameTRA":"Other prefix","augmentSmallIconPath":"/other/assets/x.png"},
      {"id":3,"nameTRA":"Capital prefix","augmentSmallIconPath":"/LOL-game-data/assets/x.png"},
      {"id":4,"nameTRA":"No icon"},
      {"id":-5,"nameTRA":42,"augmentSmallIconPath":7},
      {"id":12.0,"nameTRA":"Float id"},
      {"id":13},
      {"id":7,"nameTRA":"First"},
      {"id":7,"nameTRA":"Second"},
      "junk"])"));
  // Only the exact lower-case prefix "/lol-game-data/assets/" is rewritten to "/cdragon/assets/",
  // and the whole path is then lower-cased.
  EXPECT_EQ(map.at("1"), (Augment{"Quest", "/cdragon/assets/ux/cherry/augments/icons/x_small.png"}));
  EXPECT_EQ(map.at("2").icon, "");
  // A prefix in a different case is not rewritten and leaves the icon empty, like any other
  // prefix.
  EXPECT_EQ(map.at("3").icon, "");
  EXPECT_EQ(map.at("4"), (Augment{"No icon", ""}));
  EXPECT_EQ(map.at("-5"), (Augment{"42", ""}));
  EXPECT_EQ(map.at("7").name, "Second");
  EXPECT_FALSE(map.contains("12"));
  EXPECT_FALSE(map.contains("13"));
  EXPECT_EQ(map.size(), 6u);
  // A document that is an object rather than a list gives an empty map.
  EXPECT_TRUE(parse_augments(bj::parse(R"({"1":{"nameTRA":"x"}})")).empty());
}

TEST(ChampionSpells, PairsWithQWERAndStopsAtTheShorter) {
  // Five entries but only four keys, so the fifth is dropped. A numeric id becomes its text, and a
  // missing image or non-string "full" leaves just the icon directory.
  auto five = bj::parse(R"([
      {"id":"AatroxQ","name":"The Darkin Blade","image":{"full":"AatroxQ.png"}},
      {"id":"AatroxW","name":"Infernal Chains","image":{"full":"AatroxW.png"}},
      {"id":"AatroxE","name":"Umbral Dash"},
      {"id":7,"name":"World Ender","image":{"full":9}},
      {"id":"Extra","name":"Extra"}])");
  auto spells = parse_champion_spells(&five, "14.23.1");
  ASSERT_EQ(spells.size(), 4u);
  EXPECT_EQ(spells[0], (Spell{"Q", "AatroxQ", "The Darkin Blade", "/cdn/14.23.1/img/spell/AatroxQ.png"}));
  EXPECT_EQ(spells[2].icon, "/cdn/14.23.1/img/spell/");
  EXPECT_EQ(spells[3], (Spell{"R", "7", "World Ender", "/cdn/14.23.1/img/spell/"}));

  // The non-object element 5 still takes the W slot, with empty id and name.
  auto three = bj::parse(R"([{"id":"A"}, 5, {"name":"C"}])");
  auto short_list = parse_champion_spells(&three, "1");
  ASSERT_EQ(short_list.size(), 3u);
  EXPECT_EQ(short_list[1], (Spell{"W", "", "", "/cdn/1/img/spell/"}));
  EXPECT_EQ(short_list[2].key, "E");

  auto object = bj::parse(R"({"0":{"id":"A"}})");
  EXPECT_TRUE(parse_champion_spells(&object, "1").empty());
  // A document that is not a list, or no document at all, gives no spells.
  EXPECT_TRUE(parse_champion_spells(nullptr, "1").empty());
}

TEST(GameAssetRecords, RoundTrip) {
  ChampionSpells champion{{Spell{"Q", "JinxQ", "Switcheroo!", "/cdn/1/img/spell/JinxQ.png"}}, "Get Excited!",
                          "/cdn/1/img/passive/Jinx_Passive.png"};
  // The member names are written as declared, passive_name and passive_icon included.
  EXPECT_EQ(json::write_record(champion),
            R"({"spells":[{"key":"Q","id":"JinxQ","name":"Switcheroo!","icon":"/cdn/1/img/spell/JinxQ.png"}],)"
            R"("passive_name":"Get Excited!","passive_icon":"/cdn/1/img/passive/Jinx_Passive.png"})");
  EXPECT_EQ(json::read_record<ChampionSpells>(json::write_record(champion)).value(), champion);

  AugmentMap augments{{"1", Augment{"Quest", "/cdragon/x.png"}}, {"-2", Augment{"Neg", ""}}};
  // The map's keys are plain text, so "-2" comes back as written.
  auto back = json::read_json<AugmentMap>(json::write(json::to_value(augments)));
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(*back, augments);
  // Duplicate keys fail in a map and in a record alike, and a Spell without its icon field fails.
  EXPECT_FALSE(json::read_json<AugmentMap>(R"({"1":{"name":"a","icon":""},"1":{"name":"b","icon":""}})"));
  EXPECT_FALSE(json::read_record<Augment>(R"({"name":"a","icon":"b","name":"c"})"));
  EXPECT_FALSE(json::read_record<Spell>(R"({"key":"Q","id":"x","name":"y"})"));
}

}  // namespace tarnwick::game_assets_test

// The tip rules on hand-made contexts over a small item table: targeting,
// weights and thresholds, the texts, the owned set and the limits.
#include <gtest/gtest.h>

#include "core/json/json.hpp"
#include "support/opgg_fixture.hpp"
#include "tips/tip_rules.hpp"

namespace tarnwick::tip_rules_test {
namespace {

using C = BuildClass;

// Builds the item table once, on the first call, from the fixture champion and item JSON. The
// function-local static returns the same table to every later call, so run() can keep its address
// in each context. value() is taken without a check, so both fixtures must parse.
const ItemTable& items() {
  static const ItemTable table = [] {
    auto champions = json::read_strict(testing::opgg_fixture("champion.json")).value();
    auto item = json::read_strict(testing::opgg_fixture("item.json")).value();
    return compact_static_data("14.23.1", champions, item, {}, {}).item_info;
  }();
  return table;
}

// One enemy as a case writes it. run() passes key as both of the first two EnemyInfo fields, and
// show() prints id inside the brackets. damage and live default to empty, so most foes need only a
// name, an id and tags.
struct Foe {
  const char* key;
  std::int64_t id;
  std::vector<std::string> tags = {};
  const char* damage = "";
  std::optional<LiveEnemy> live = std::nullopt;
};

// Takes kills, deaths and assists in that order. The last field is always 11 here. Cases that
// compare weights differ only in these three numbers.
LiveEnemy live(std::int64_t id, std::int64_t k, std::int64_t d, std::int64_t a, std::vector<std::int64_t> items = {}) {
  return LiveEnemy{id, std::move(items), k, d, a, 11};
}

// One table row. It holds the class to build for, the enemies, the items already owned and an
// optional lane opponent id. enemy_count defaults to 5 and sets the thresholds. tips are expected
// in the order tip_rules returns them, each in show()'s form; an empty list expects no tip at all.
struct Case {
  const char* name;
  C build_class;
  std::vector<Foe> foes;
  std::vector<std::int64_t> my_items = {};
  std::optional<std::int64_t> lane = std::nullopt;
  std::uint64_t enemy_count = 5;
  std::vector<std::string> tips = {};  // "item [ids] reason"
};

// Comma-joins the enemy ids with no spaces and keeps their order. Item 3916 against ids 16 and 350
// gives "3916 [16,350] ...", so each case also checks which enemies are targeted and in what
// order.
std::string show(const Tip& t) {
  std::string ids;
  for (auto id : t.enemies) ids += (ids.empty() ? "" : ",") + std::to_string(id);
  return std::to_string(t.itemId) + " [" + ids + "] " + t.reason;
}

// Fills a TipContext from a case. classReason is always "because", so each test can check it comes
// back unchanged. The context holds a pointer to the static table, which outlives it.
MatchupTips run(const Case& c, bool marksman = false) {
  TipContext context;
  context.laneOpponent = c.lane;
  context.classReason = "because";
  for (const auto& f : c.foes) context.enemies.push_back({f.key, f.key, f.tags, f.damage, f.live, f.id});
  context.myItems = c.my_items;
  context.item_info = &items();
  context.enemyCount = c.enemy_count;
  context.isMarksman = marksman;
  context.buildClass = c.build_class;
  return tip_rules(context);
}

// Shared enemies. Their names, ids and tags are what the expected reasons and brackets repeat, so
// changing one here means changing every row that uses it.
const Foe soraka{"Soraka", 16}, yuumi{"Yuumi", 350}, nami{"Nami", 267}, zac{"Zac", 154, {"Tank"}};
const Foe fiora{"Fiora", 114}, jinx{"Jinx", 222, {"Marksman"}}, warwick{"Warwick", 19}, trynd{"Tryndamere", 23};
const Foe malphite{"Malphite", 54, {"Tank", "Fighter"}}, leona{"Leona", 89, {"Tank", "Support"}};
const Foe ahri{"Ahri", 103, {"Mage"}}, vi{"Vi", 254, {"Fighter"}};

// Takes the foe by value, so overriding damage or live stats leaves the shared constants
// untouched.
Foe with(Foe f, const char* damage) {
  f.damage = damage;
  return f;
}
Foe with(Foe f, LiveEnemy l) {
  f.live = std::move(l);
  return f;
}

// The common middle of every anti-heal reason. It follows "X heals" or "X and Y heal".
constexpr const char* kCuts = " a lot. This cuts their healing.";

TEST(TipRules, Cases) {
  // Across these rows, one weak healer that is not the lane opponent gives no tip. An owned
  // component 3916 turns the tip into its finished 3165. Another class's component 3076 turns it
  // into 3075. An owned 3165 drops the tip. An owned 3020 drops the crowd-control boots. The
  // six-enemy row expects three tips.
  const Case cases[] = {
      {"no enemies", C::AP, {}},
      {"two strong healers", C::AP, {soraka, yuumi}, {}, {}, 5,
       {std::string("3916 [16,350] Soraka and Yuumi heal") + kCuts +
        " Buy it early. Later, finish it into Morellonomicon."}},
      {"one healer alone is not enough", C::AP, {nami}},
      {"unless it is the lane opponent", C::AP, {nami, soraka, yuumi}, {}, 267, 5,
       {std::string("3916 [267] Nami heals") + kCuts + " Buy it early. Later, finish it into Morellonomicon."}},
      {"one strong healer alone", C::AD, {soraka}, {}, {}, 5,
       {std::string("3123 [16] Soraka heals") + kCuts + " Buy it early. Later, finish it into Chempunk Chainsword."}},
      {"started anti-heal: finish it", C::AP, {soraka, yuumi}, {3916}, {}, 5,
       {std::string("3165 [16,350] Soraka and Yuumi heal") + kCuts + " Finish your Oblivion Orb into this."}},
      {"another class's component names that one", C::AP, {soraka, yuumi}, {3076}, {}, 5,
       {std::string("3075 [16,350] Soraka and Yuumi heal") + kCuts + " Finish your Bramble Vest into this."}},
      {"finished anti-heal: nothing", C::AP, {soraka, yuumi}, {3165}},
      {"tank against basic attackers", C::Tank, {fiora, jinx}, {}, {}, 5,
       {"3076 [114,222] Fiora and Jinx deal most of their damage with basic attacks. Armor blocks some of it."}},
      {"tank owning the vest through a finished item", C::Tank, {fiora, jinx}, {3075}, {}, 5,
       {"3110 [114,222] Fiora and Jinx attack fast. This blocks damage and slows their attacks."}},
      {"tank against healing basic attackers", C::Tank, {warwick, trynd}, {}, {}, 5,
       {"3076 [19,23] Warwick and Tryndamere heal and hit with basic attacks. This cuts their healing and blocks "
        "some of that damage. Buy it early. Later, finish it into Thornmail.",
        "3110 [19,23] Warwick and Tryndamere attack fast. This blocks damage and slows their attacks."}},
      {"three magic damage dealers", C::AD, {with(ahri, "AP"), with(vi, "AP"), with(jinx, "AP")}, {}, {}, 5,
       {"3156 [103,254,222] Ahri, Vi and Jinx deal magic damage. Magic resist blocks some of it."}},
      {"physical damage, tank owning frozen heart", C::Tank, {with(ahri, "AD"), with(vi, "AD"), with(fiora, "AD")},
       {3110}, {}, 5,
       {"3143 [103,254,114] Ahri, Vi and Fiora deal physical damage. Armor blocks some of it."}},
      {"boots held: no crowd-control boots", C::AP, {ahri, vi, leona}, {3020}},
      {"tanky enemies, AD", C::AD, {malphite, leona}, {}, {}, 5,
       {"3036 [54,89] Malphite and Leona are very tanky. This helps your damage get through their armor."}},
      {"tanky enemies, AP", C::AP, {malphite, leona}, {}, {}, 5,
       {"3135 [54,89] Malphite and Leona are very tanky. This helps your damage get through their magic resist."}},
      {"at most three tips and one boots",
       C::AD,
       {zac, fiora, jinx, with(malphite, "AP"), with(leona, "AP"), with(ahri, "AP")},
       {}, {}, 5,
       {std::string("3123 [154,114] Zac and Fiora heal") + kCuts +
            " Buy it early. Later, finish it into Chempunk Chainsword.",
        "3047 [114,222] Fiora and Jinx deal most of their damage with basic attacks. Armor blocks some of it.",
        "3156 [54,89,103] Malphite, Leona and Ahri deal magic damage. Magic resist blocks some of it."}},
      // Live: 10/0/0 weighs 2.5, 0/8/0 weighs 0.75; two enemies make the thresholds 0.8 and 1.2.
      {"a beaten healer weighs too little", C::AP, {with(nami, live(267, 0, 8, 0)), with(vi, live(254, 10, 0, 0))},
       {}, {}, 2,
       {"3111 [254,267] Vi and Nami can stun, root or slow you. These boots make that wear off faster."}},
      {"a fed healer weighs enough", C::AP, {with(nami, live(267, 10, 0, 0)), with(vi, live(254, 0, 8, 0))},
       {}, {}, 2,
       {std::string("3916 [267] Nami heals") + kCuts + " Buy it early. Later, finish it into Morellonomicon.",
        "3111 [267,254] Nami and Vi can stun, root or slow you. These boots make that wear off faster."}},
      {"heavier targets first", C::AP, {with(nami, live(267, 0, 8, 0)), with(soraka, live(16, 10, 0, 0))}, {}, {}, 2,
       {std::string("3916 [16,267] Soraka and Nami heal") + kCuts +
        " Buy it early. Later, finish it into Morellonomicon."}},
      {"healing from items", C::AP, {with(Foe{"Garen", 86}, live(86, 0, 0, 0, {3153}))}, {}, {}, 1,
       {"3916 [86] Garen heals a lot, partly from their items. This cuts their healing. Buy it early. Later, "
        "finish it into Morellonomicon."}},
  };
  for (const auto& c : cases) {
    auto answer = run(c);
    std::vector<std::string> got;
    for (const auto& t : answer.tips) got.push_back(show(t));
    // Streaming the row's name makes a failure say which case broke.
    EXPECT_EQ(got, c.tips) << c.name;
    // Every answer carries the class reason through, even one with no tips.
    EXPECT_EQ(answer.classReason, "because");
  }
}

// With isMarksman set, the AD anti-heal finish is Mortal Reminder, where the "one strong healer
// alone" row gets Chempunk Chainsword. The JSON also fixes the key order (class, classReason,
// tips) and writes the class as "ad".
TEST(TipRules, AnswerJsonAndMarksmanFinish) {
  Case c{"", C::AD, {soraka}};
  auto answer = run(c, /*marksman=*/true);
  EXPECT_EQ(json::write(matchup_tips_json(answer)),
            R"({"class":"ad","classReason":"because","tips":[{"itemId":3123,"enemies":[16],"reason":"Soraka heals a )"
            R"(lot. This cuts their healing. Buy it early. Later, finish it into Mortal Reminder."}]})");
}

// Names are joined with ", " and a final " and "; an empty list gives an empty string.
TEST(TipRules, JoinsNames) {
  EnemyInfo a{.name = "Zac"}, b{.name = "Vi"}, c{.name = "Ahri"};
  EXPECT_EQ(join_champion_names({}), "");
  EXPECT_EQ(join_champion_names({&a}), "Zac");
  EXPECT_EQ(join_champion_names({&a, &b}), "Zac and Vi");
  EXPECT_EQ(join_champion_names({&a, &b, &c}), "Zac, Vi and Ahri");
}

}  // namespace
}  // namespace tarnwick::tip_rules_test

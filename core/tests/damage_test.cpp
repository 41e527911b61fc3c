/*
 * Tests the damage breakdown. classify_damage turns one DamageEntry into a DamageRow from its kind
 * and spell name, using the champion spell map and static data. damage_breakdown folds a kill
 * timeline into a taken side (the player's deaths) and a dealt side (enemy deaths the player hit).
 * Each test builds a Fixture with ten participants and hand-made spell, summoner and item records,
 * adds kills to its timeline, then asks for a breakdown. Results are checked either as the written
 * JSON record or as compact row text from rows_text.
 */
#include "core/damage/breakdown.hpp"

#include <gtest/gtest.h>

#include "analytics_builders.hpp"
#include "core/json/describe.hpp"

namespace tarnwick::damage_test {

using namespace tarnwick::test;

namespace {

// Ten players p1..p10 (participant numbers 1..10): p1..p5 on team 100,
// p6..p10 on team 200; participant N plays champion 100 + N.
struct Fixture {
  // The four inputs damage_breakdown reads; the tests change the timeline and summary after
  // construction, and context() and breakdown() read them at call time.
  MatchSummary summary;
  KillTimeline timeline;
  ChampionSpellMap spells;
  StaticData data;

  Fixture() {
    for (int n = 1; n <= 10; ++n) {
      // Participant numbers are 1-based while timeline.puuids is indexed from 0, hence n - 1; the
      // empty position means no lane pairing is involved.
      summary.participants.push_back(person("p" + std::to_string(n), n <= 5 ? 100 : 200, "", 100 + n));
      timeline.puuids[n - 1] = "p" + std::to_string(n);
    }
    // Champion 101 is p1's, the player by default, so the dealt-side tests expect its Light
    // Binding rows.
    spells[101] = {{{"Q", "LuxLightBinding", "Light Binding", "/cdn/14.1.1/img/spell/LuxLightBinding.png"}},
                   "Illumination", "/cdn/14.1.1/img/passive/Lux_Passive.png"};
    // "Dup" and "DUP" differ only in case and E has a blank id; the classify case "dupstrike"
    // expects W, so ids match regardless of case and the later of two equal ids is used.
    spells[106] = {{{"Q", "Dup", "First", "q.png"}, {"W", "DUP", "Second", "w.png"}, {"E", "", "Blank", "e.png"}}, "", ""};
    // The R id "AhriOrb" is a prefix of the Q id: "AhriOrbX" is expected as R while
    // "AhriOrbofDeceptionMissile" is expected as Q, so the longest matching id wins.
    spells[107] = {{{"Q", "AhriOrbofDeception", "Orb of Deception", "/cdn/14.1.1/img/spell/AhriOrbofDeception.png"},
                    {"W", "AhriFoxFire", "Fox-Fire", "/cdn/14.1.1/img/spell/AhriFoxFire.png"},
                    {"R", "AhriOrb", "Short", "r.png"}},
                   "Essence Theft", "/cdn/14.1.1/img/passive/Ahri_Passive.png"};
    // Champion 108 shares its Q id with 107, so tests can check that equal ability ids from
    // different champions stay in separate rows.
    spells[108] = {{{"Q", "AhriOrbofDeception", "Orb of Deception", "q8.png"}}, "", ""};
    data.version = "14.1.1";
    // Summoner spells are keyed by their numeric key as text; "summonerflashperkshextech" is
    // expected as Hexflash rather than Flash, the longer of the two matching ids.
    data.spells["4"] = Named{"SummonerFlash", "Flash"};
    data.spells["14"] = Named{"SummonerDot", "Ignite"};
    data.spells["99"] = Named{"SummonerFlashPerks", "Hexflash"};
    // Only 3153 has a name; the classify case for 9999 expects the generic "Item active" name but
    // still an icon path built from the number.
    data.items["3153"] = "Blade of the Ruined King";
  }

  DamageContext context() const { return {timeline, summary, spells, data}; }

  // Defaults to p1, participant 1 on team 100.
  std::optional<DamageBreakdown> breakdown(std::string_view puuid = "p1") const {
    return damage_breakdown(timeline, summary, puuid, spells, data);
  }

  // Appends one death: the victim's participant number and every entry of damage it received.
  void kill(std::int64_t victim, std::vector<DamageEntry> received) { timeline.kills.push_back({victim, std::move(received)}); }
};

// Argument order follows DamageEntry's members; `from` is a participant number, 0 meaning no
// participant, kind defaults to "OTHER" and basic to false.
DamageEntry hit(std::int64_t from, std::string spell, std::int64_t physical = 0, std::int64_t magic = 0,
                std::int64_t true_damage = 0, std::string kind = "OTHER", bool basic = false) {
  return DamageEntry{from, std::move(kind), std::move(spell), 0, basic, physical, magic, true_damage};
}

// One "kind|name|champion=total " item per row, trailing space included, so order and merging can
// be asserted in one string.
std::string rows_text(const std::vector<DamageRow>& rows) {
  std::string out;
  for (const auto& r : rows) out += r.kind + "|" + r.name + "|" + std::to_string(r.championId) + "=" + std::to_string(r.total) + " ";
  return out;
}

}  // namespace

TEST(DamageClassify, EverySourceKind) {
  Fixture f;
  // Slot 9 holds participant 10, which now names nobody in the summary, for the last case.
  f.timeline.puuids[9] = "ghost";  // participant 10 is not in the match record
  struct Case { DamageEntry entry; const char* kind; const char* slot; const char* name; const char* icon; std::int64_t champion; };
  // Kinds MONSTER, TOWER and MINION win over any spell name and carry champion 0, while "Monster"
  // in mixed case falls to unnamed. Summoner prefixes match in any case, and an unknown summoner
  // id gets the generic name. Digits followed by "active" make an item, while a bare "Active" or a
  // non-digit prefix does not. The basic flag or an attack name makes an auto attack. BURNING and
  // ElderDragonBuff match only as whole names. Sources outside 1..10 or absent from the match get
  // champion 0.
  const Case cases[] = {
      {hit(7, "AhriOrbofDeception", 0, 0, 0, "MONSTER"), "monster", "", "Monsters", "", 0},
      {hit(7, "", 0, 0, 0, "TOWER"), "tower", "", "Towers", "", 0},
      {hit(7, "", 0, 0, 0, "MINION"), "minion", "", "Minions", "", 0},
      {hit(7, "", 0, 0, 0, "Monster"), "unnamed", "", "Unnamed (item passives, runes, other effects)", "", 0},
      {hit(7, "AhriOrbofDeception", 0, 0, 0, "other"), "other", "", "Other ability effects", "", 0},
      {hit(7, "SummonerDot"), "summoner", "", "Ignite", "/cdn/14.1.1/img/spell/SummonerDot.png", 107},
      {hit(7, "summonerflashperkshextech"), "summoner", "", "Hexflash", "/cdn/14.1.1/img/spell/SummonerFlashPerks.png", 107},
      {hit(7, "SummonerUnknown"), "summoner", "", "Summoner spell", "", 107},
      {hit(7, "summoner12active"), "summoner", "", "Summoner spell", "", 107},
      {hit(7, "3153Active"), "item", "", "Blade of the Ruined King", "/cdn/14.1.1/img/item/3153.png", 107},
      {hit(7, "9999ACTIVE"), "item", "", "Item active", "/cdn/14.1.1/img/item/9999.png", 107},
      {hit(7, "Active"), "other", "", "Other ability effects", "", 107},
      {hit(7, "x12active"), "other", "", "Other ability effects", "", 107},
      {hit(7, "AhriOrbofDeceptionPassive"), "ability", "Q", "Orb of Deception", "/cdn/14.1.1/img/spell/AhriOrbofDeception.png", 107},
      {hit(7, "AhriOrbofDeceptionMissile"), "ability", "Q", "Orb of Deception", "/cdn/14.1.1/img/spell/AhriOrbofDeception.png", 107},
      {hit(7, "ahrifoxfirebasicattack"), "ability", "W", "Fox-Fire", "/cdn/14.1.1/img/spell/AhriFoxFire.png", 107},
      {hit(7, "AhriOrbX"), "ability", "R", "Short", "r.png", 107},
      {hit(6, "dupstrike"), "ability", "W", "Second", "w.png", 106},  // equal ids: the later spell
      {hit(7, "AhriPassiveMark"), "passive", "P", "Essence Theft", "/cdn/14.1.1/img/passive/Ahri_Passive.png", 107},
      {hit(7, "AhriBasicAttack2"), "auto", "", "Auto attacks", "", 107},
      {hit(7, "AhriCritAttack"), "auto", "", "Auto attacks", "", 107},
      {hit(7, "", 0, 0, 0, "OTHER", true), "auto", "", "Auto attacks", "", 107},
      {hit(7, ""), "unnamed", "", "Unnamed (item passives, runes, other effects)", "", 107},
      {hit(7, "BURNING"), "burn", "", "Burn effects (unnamed)", "", 107},
      {hit(7, "burningextra"), "other", "", "Other ability effects", "", 107},
      {hit(7, "burningextra", 0, 0, 0, "OTHER", true), "auto", "", "Auto attacks", "", 107},
      {hit(7, "ElderDragonBuff"), "elder", "", "Elder Dragon", "", 107},
      {hit(7, "elderdragonbuffx"), "other", "", "Other ability effects", "", 107},
      {hit(2, "SomePassive"), "other", "", "Other ability effects", "", 102},  // champion 102 has no record
      {hit(11, "SomePassive"), "other", "", "Other ability effects", "", 0},   // out of range
      {hit(0, "SomePassive", 0, 0, 0, "OTHER", true), "auto", "", "Auto attacks", "", 0},
      {hit(10, "AhriOrbofDeception"), "other", "", "Other ability effects", "", 0},  // not in the match
  };
  for (const Case& c : cases) {
    // Each case builds a fresh context from the same fixture.
    const DamageRow row = classify_damage(c.entry, f.context());
    const std::string what = c.entry.kind + " " + c.entry.spellName;
    EXPECT_EQ(row.kind, c.kind) << what;
    EXPECT_EQ(row.slot, c.slot) << what;
    EXPECT_EQ(row.name, c.name) << what;
    EXPECT_EQ(row.icon, c.icon) << what;
    EXPECT_EQ(row.championId, c.champion) << what;
    // Every case's entry carries no damage, so all amounts and the total of the row must be zero.
    EXPECT_EQ(row.physical + row.magic + row.trueDmg + row.total, 0) << what;
  }
}

TEST(DamageBreakdownTest, WorkedExampleTakenSide) {
  // Two deaths: participant 7's ability (300 physical), 7's elder buff (100
  // true), a tower (200 physical) and an ally's effect; then 7's ability again
  // (100 magic).
  Fixture f;
  // Participant 2 is on the player's team, so its 50 magic is dropped: the total is 300 + 100
  // ability, 200 tower and 100 elder, giving 700.
  f.kill(1, {hit(7, "AhriOrbofDeception", 300), hit(7, "ElderDragonBuff", 0, 0, 100), hit(0, "", 200, 0, 0, "TOWER"),
             hit(2, "LuxLightBinding", 0, 50)});
  // The second death counts as another fight, and its 100 magic merges into the same Q row, which
  // becomes 300 physical plus 100 magic.
  f.kill(1, {hit(7, "AhriOrbofDeception", 0, 100)});
  const auto b = f.breakdown();
  // No enemy died, so there is no dealt side.
  ASSERT_TRUE(b && b->taken);
  EXPECT_FALSE(b->dealt);
  const std::string ability =
      R"({"kind":"ability","slot":"Q","name":"Orb of Deception","icon":"/cdn/14.1.1/img/spell/AhriOrbofDeception.png","championId":107,"physical":300,"magic":100,"trueDmg":0,"total":400})";
  const std::string tower =
      R"({"kind":"tower","slot":"","name":"Towers","icon":"","championId":0,"physical":200,"magic":0,"trueDmg":0,"total":200})";
  const std::string elder =
      R"({"kind":"elder","slot":"","name":"Elder Dragon","icon":"","championId":107,"physical":0,"magic":0,"trueDmg":100,"total":100})";
  // Totals are ordered by total (400, 200, 100). The group for champion 107 holds only its ability
  // row, while tower and elder rows both go to structures even though the elder row keeps champion
  // 107.
  EXPECT_EQ(json::write_record(*b->taken), R"({"total":700,"fights":2,"totals":[)" + ability + "," + tower + "," + elder +
                                               R"(],"groups":[{"championId":107,"total":400,"rows":[)" + ability +
                                               R"(]}],"structures":[)" + tower + "," + elder + "]}");
}

TEST(DamageBreakdownTest, AbsentResultAndAbsentSides) {
  Fixture f;
  EXPECT_FALSE(f.breakdown("nobody"));
  EXPECT_FALSE(f.breakdown(""));  // never matches an unused participant slot
  KillTimeline empty;
  // An empty timeline gives no breakdown at all, not one with two empty sides.
  EXPECT_FALSE(damage_breakdown(empty, f.summary, "p1", f.spells, f.data));

  f.kill(6, {hit(7, "AhriOrbofDeception", 100)});  // an enemy killed without the player
  // An enemy death with none of the player's damage yields a breakdown, but both of its sides are
  // null.
  EXPECT_EQ(json::write_record(*f.breakdown()), R"({"taken":null,"dealt":null})");

  // A death dealt by the player and allies alone still counts as a fight.
  f.kill(1, {hit(1, "LuxLightBinding", 10), hit(3, "", 20)});
  const auto b = f.breakdown();
  ASSERT_TRUE(b->taken);
  // Damage from the player and an ally is left out of taken, so the side exists with one fight and
  // nothing in it.
  EXPECT_EQ(json::write_record(*b->taken), R"({"total":0,"fights":1,"totals":[],"groups":[],"structures":[]})");
}

TEST(DamageBreakdownTest, ZeroRowsAndGroupsDropOut) {
  Fixture f;
  // Participant 8's entry and the minion entry carry no damage; zero rows are dropped, a group
  // left empty is dropped, and no empty structure row remains.
  f.kill(1, {hit(8, "AhriOrbofDeception"), hit(7, "AhriOrbofDeception", 5, 0, 0), hit(0, "", 0, 0, 0, "MINION")});
  const auto b = f.breakdown();
  ASSERT_TRUE(b->taken);
  EXPECT_EQ(rows_text(b->taken->totals), "ability|Orb of Deception|107=5 ");
  ASSERT_EQ(b->taken->groups.size(), 1u);  // participant 8's group adds up to nothing
  EXPECT_EQ(b->taken->groups[0].championId, 107);
  EXPECT_TRUE(b->taken->structures.empty());
}

TEST(DamageBreakdownTest, AbilitiesStayApartPerChampionSpellsMerge) {
  // Participants 7 and 8 both have an ability with the same name and both
  // use Ignite; 8 hits first. Equal totals keep first-seen order in rows and
  // participant order in groups.
  Fixture f;
  // Both Ignite entries merge into one summoner row credited to 108, the first-seen source, with
  // 100 in total. The two Orb of Deception rows stay apart per champion, and with equal totals of
  // 100 the three rows keep first-seen order.
  f.kill(1, {hit(8, "AhriOrbofDeception", 100), hit(8, "SummonerDot", 0, 0, 50), hit(7, "AhriOrbofDeception", 100),
             hit(7, "SummonerDot", 0, 0, 50)});
  const auto b = f.breakdown();
  ASSERT_TRUE(b->taken);
  EXPECT_EQ(rows_text(b->taken->totals),
            "ability|Orb of Deception|108=100 summoner|Ignite|108=100 ability|Orb of Deception|107=100 ");
  ASSERT_EQ(b->taken->groups.size(), 2u);
  // Both groups total 150, so participant order puts 107 first even though 108 hit first.
  EXPECT_EQ(b->taken->groups[0].championId, 107);
  // Inside a group, the merged Ignite row shows only that champion's 50.
  EXPECT_EQ(rows_text(b->taken->groups[0].rows), "ability|Orb of Deception|107=100 summoner|Ignite|107=50 ");
  EXPECT_EQ(b->taken->groups[1].championId, 108);
  EXPECT_EQ(b->taken->total, 300);
}

TEST(DamageBreakdownTest, DealtSideGroupsVictimsInFirstFightOrder) {
  Fixture f;
  // Participant 7's 999 on the same victim is not the player's and is ignored. The player's 5 from
  // a MINION-kind entry appears in no row and not in the total.
  f.kill(6, {hit(1, "LuxLightBinding", 0, 200), hit(1, "ElderDragonBuff", 0, 0, 50), hit(7, "x", 0, 999),
             hit(1, "", 5, 0, 0, "MINION")});
  f.kill(2, {hit(1, "LuxLightBinding", 0, 500)});  // an ally's death: never a dealt fight
  f.kill(1, {hit(1, "LuxLightBinding", 0, 500)});  // the player's own death
  f.kill(8, {hit(1, "LuxLightBinding", 0, 300)});
  // A second death of participant 6 adds its Ignite to the same victim group and counts as another
  // fight.
  f.kill(6, {hit(1, "SummonerDot", 0, 0, 100)});  // the same victim again: one group
  f.kill(9, {hit(7, "AhriOrbofDeception", 40)});  // nothing of the player's
  const auto b = f.breakdown();
  ASSERT_TRUE(b && b->dealt);
  const DamageSide& d = *b->dealt;
  // Fights count the deaths of 6, 8 and 6 again; victim 9 took nothing from the player and is not
  // counted.
  EXPECT_EQ(d.fights, 3u);
  // 200 + 300 Light Binding, 100 Ignite and 50 elder make 650.
  EXPECT_EQ(d.total, 650);
  EXPECT_EQ(rows_text(d.totals), "ability|Light Binding|101=500 summoner|Ignite|101=100 elder|Elder Dragon|101=50 ");
  ASSERT_EQ(d.groups.size(), 2u);  // 300 each: first-fight order
  EXPECT_EQ(d.groups[0].championId, 106);
  // A dealt group is keyed by the victim's champion and leaves the elder row to structures.
  EXPECT_EQ(rows_text(d.groups[0].rows), "ability|Light Binding|101=200 summoner|Ignite|101=100 ");
  EXPECT_EQ(d.groups[1].championId, 108);
  EXPECT_EQ(rows_text(d.structures), "elder|Elder Dragon|101=50 ");
  ASSERT_TRUE(b->taken);  // the player's own death
  EXPECT_EQ(b->taken->fights, 1u);
  // The player's own 500 on their own death is not counted as damage taken.
  EXPECT_EQ(b->taken->total, 0);  // only the player's own damage
}

TEST(DamageBreakdownTest, UnresolvedParticipants) {
  // Participant 10 is in the timeline but not in the match record: its
  // damage forms a group of champion 0, and as a victim it has team 0.
  Fixture f;
  f.timeline.puuids[9] = "ghost";
  // The ghost's 70 is classified as other with champion 0 and, being the largest, comes first in
  // both totals and groups.
  f.kill(1, {hit(10, "AhriOrbofDeception", 70), hit(7, "AhriOrbofDeception", 30)});
  // The ghost as victim has team 0, unlike the player's 100, so its death counts as a dealt fight
  // with champion 0.
  f.kill(10, {hit(1, "LuxLightBinding", 0, 10)});
  auto b = f.breakdown();
  ASSERT_TRUE(b->taken);
  EXPECT_EQ(rows_text(b->taken->totals), "other|Other ability effects|0=70 ability|Orb of Deception|107=30 ");
  ASSERT_EQ(b->taken->groups.size(), 2u);
  EXPECT_EQ(b->taken->groups[0].championId, 0);
  ASSERT_TRUE(b->dealt);
  EXPECT_EQ(b->dealt->groups[0].championId, 0);

  // The player missing from the match record has team 0: unresolved
  // sources drop out of taken, unresolved victims out of dealt.
  f.timeline.puuids[0] = "me";
  f.kill(6, {hit(1, "LuxLightBinding", 0, 20)});
  b = f.breakdown("me");
  ASSERT_TRUE(b->taken);
  // The ghost's 70 is now treated as same-team damage and dropped; only participant 7's 30
  // remains.
  EXPECT_EQ(rows_text(b->taken->totals), "ability|Orb of Deception|107=30 ");
  ASSERT_TRUE(b->dealt);
  // Only the death of participant 6 counts; the ghost's death now falls on the player's own team
  // and drops out.
  EXPECT_EQ(b->dealt->fights, 1u);
  EXPECT_EQ(b->dealt->groups[0].championId, 106);
}

}  // namespace tarnwick::damage_test

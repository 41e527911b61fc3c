/*
 * Turns a TipContext into at most three item tips. Engine::run weighs each enemy from live stats,
 * scales two thresholds by the enemy count, and collects what the player owns or has already
 * covered. It then runs the rules in a fixed order: anti-heal, basic attacks, magic damage,
 * physical damage, crowd control, penetration. Each rule groups enemies by champion lists, tags or
 * live items and checks the group's weight against a threshold. It offers an item through add_tip,
 * which skips owned, repeated or second boots items and stops at three, so earlier rules take
 * precedence.
 */
#include "tips/tip_rules.hpp"

#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace tarnwick {

namespace {

using Group = std::vector<const EnemyInfo*>;
using Weights = std::unordered_map<std::int64_t, double>;

// Any listed key makes an enemy a healer whatever its items. kStrongHealers is the subset that
// earns an anti-heal tip even when the healers' weight misses the threshold.
constexpr std::array<std::string_view, 26> kHealers = {
    "Aatrox", "Belveth", "Briar",   "DrMundo", "Fiddlesticks", "Fiora",      "Gwen",      "Illaoi",  "Kayn",
    "Maokai", "Nami",    "Nasus",   "Olaf",    "Renekton",     "Samira",     "Sona",      "Soraka",  "Swain",
    "Sylas",  "Trundle", "Tryndamere", "Vladimir", "Volibear", "Warwick", "Yuumi", "Zac"};
constexpr std::array<std::string_view, 13> kStrongHealers = {
    "Aatrox", "Briar", "DrMundo", "Fiddlesticks", "Illaoi", "Soraka", "Swain",
    "Sylas",  "Tryndamere", "Vladimir", "Warwick", "Yuumi", "Zac"};
// Joined with every Marksman-tagged enemy to form the basic-attack group.
constexpr std::array<std::string_view, 15> kBasicAttackers = {
    "Belveth", "Fiora", "Gnar",  "Jax",   "Kayle", "MasterYi", "Nilah",  "Shyvana",
    "Tryndamere", "Udyr", "Viego", "Warwick", "XinZhao", "Yasuo", "Yone"};
// Enemies listed here form the group for the item 3111 rule.
constexpr std::array<std::string_view, 31> kCrowdControl = {
    "Ahri",   "Alistar",  "Amumu",  "Annie",    "Ashe",   "Blitzcrank", "Braum",  "Cassiopeia",
    "Galio",  "Leona",    "Lissandra", "Lux",   "Malphite", "Maokai",   "Morgana", "Nami",
    "Nautilus", "Neeko",  "Ornn",   "Poppy",    "Rakan",  "Rammus",     "Rell",   "Sejuani",
    "Seraphine", "Skarner", "Thresh", "Veigar", "Vi",     "Zac",        "Zyra"};

// Owning any trigger marks every id of the family as owned, so add_tip then skips all of them.
struct Family {
  std::vector<std::int64_t> triggers;
  std::vector<std::int64_t> ids;  // added to the owned set in this order
};
const std::array<Family, 4>& families() {
  // The first family holds all seven anti-heal ids, and 3033 triggers both the first and the
  // second family.
  static const std::array<Family, 4> list = {{
      {{3033, 3075, 3076, 3123, 3165, 3916, 6609}, {3076, 3075, 3123, 3033, 6609, 3916, 3165}},
      {{3033, 3036, 6694}, {3036, 3033, 6694}},
      {{3135, 3137}, {3135, 3137}},
      {{3053, 3156, 6673}, {3156, 3053, 6673}},
  }};
  return list;
}
// collect_own_items tests the player's items against this list. Any member means anti-heal is
// started; a member priced above 1999 means it is finished.
const std::vector<std::int64_t>& anti_heal_family() { return families()[0].ids; }

struct NamedItem {
  std::int64_t id;
  std::string_view name;
};
constexpr std::array<NamedItem, 3> kAntiHealComponents = {{{3076, "Bramble Vest"},
                                                           {3123, "Executioner's Calling"},
                                                           {3916, "Oblivion Orb"}}};
constexpr std::array<NamedItem, 4> kAntiHealFinished = {
    {{3075, "Thornmail"}, {3033, "Mortal Reminder"}, {6609, "Chempunk Chainsword"}, {3165, "Morellonomicon"}}};

template <std::size_t N>
bool listed(const std::array<std::string_view, N>& list, const std::string& key) {
  return std::ranges::find(list, key) != list.end();
}

bool contains(const std::vector<std::int64_t>& ids, std::int64_t id) { return std::ranges::find(ids, id) != ids.end(); }

// Tank takes index 0, AD 1 and AP 2, following the order of kAntiHealComponents.
NamedItem component_of(BuildClass c) {
  return kAntiHealComponents[c == BuildClass::Tank ? 0 : c == BuildClass::AD ? 1 : 2];
}
// AD splits by marksman: Mortal Reminder for marksmen, Chempunk Chainsword otherwise.
NamedItem finished_of(BuildClass c, bool marksman) {
  if (c == BuildClass::Tank) return kAntiHealFinished[0];
  if (c == BuildClass::AD) return marksman ? kAntiHealFinished[1] : kAntiHealFinished[2];
  return kAntiHealFinished[3];
}

class Engine {
 public:
  Engine(const TipContext& c, const ItemTable& items) : c_(c), items_(items) {}

  // The order matters. Weights must exist before any group is sorted or summed, thresholds before
  // select, and owned items before the first add_tip.
  MatchupTips run() {
    compute_weights();
    // f is the enemy count over 5, kept between 0.4 and 1. With 2 enemies f=0.4, so low_=0.8 and
    // high_=1.2; with 5 enemies low_=2 and high_=3.
    double f = std::min(1.0, std::max(0.4, static_cast<double>(c_.enemyCount) / 5.0));
    low_ = 2 * f;
    high_ = 3 * f;
    collect_own_items();

    // Computed once because the anti-heal rule also needs the basic-attack targets to word its
    // reason for tanks.
    auto basic_targets = select(basic_attackers(), low_);
    anti_heal_rule(basic_targets);
    basic_attack_rule(basic_targets);
    // These three rules test the whole group against high_ without select, so the lane opponent
    // does not narrow them.
    damage_rule(group([](const EnemyInfo& e) { return e.damageType == "AP"; }), magic_item(),
                " deal magic damage. Magic resist blocks some of it.");
    damage_rule(group([](const EnemyInfo& e) { return e.damageType == "AD"; }), physical_item(),
                " deal physical damage. Armor blocks some of it.");
    damage_rule(group([](const EnemyInfo& e) { return listed(kCrowdControl, e.key); }), 3111,
                " can stun, root or slow you. These boots make that wear off faster.");
    penetration_rule();
    return MatchupTips{c_.buildClass, c_.classReason, std::move(tips_)};
  }

 private:
  // ---- weights and groups ------------------------------------------------

  std::int64_t live_gold(const LiveEnemy& live) const {
    std::int64_t gold = 0;
    for (auto id : live.items) gold += item_gold(items_, id);
    return gold;
  }

  // Weighs each enemy against the other live enemies. Enemies without live data weigh 1.0.
  void compute_weights() {
    double gold_sum = 0, level_sum = 0;
    std::size_t live_count = 0;
    for (const auto& e : c_.enemies)
      if (e.live) {
        gold_sum += static_cast<double>(live_gold(*e.live));
        level_sum += static_cast<double>(e.live->level);
        ++live_count;
      }
    // Means cover live enemies only. With none live they stay 0 and are never used.
    double mean_gold = live_count ? gold_sum / static_cast<double>(live_count) : 0;
    double mean_level = live_count ? level_sum / static_cast<double>(live_count) : 0;
    for (const auto& e : c_.enemies) {
      double w = 1.0;
      if (e.live) {
        const auto& l = *e.live;
        // Example: 4 kills, 1 death and 2 assists give a=(1+4-1)*0.25+1=2.0. Being 1500 gold above
        // the mean adds 0.5 and one level above adds 0.25, so cc=2.75, which is clamped to 2.5.
        double a = (static_cast<double>(l.assists) * 0.5 + static_cast<double>(l.kills) - static_cast<double>(l.deaths)) *
                       0.25 + 1.0;
        double b = (static_cast<double>(live_gold(l)) - mean_gold) / 3000.0 + a;
        double cc = (static_cast<double>(l.level) - mean_level) * 0.25 + b;
        w = std::min(2.5, std::max(0.75, cc));
      }
      // group and sum read weights with at(), which throws for an id without an entry, so this
      // must run before them.
      weights_[e.championId] = w;
    }
  }

  template <class Test>
  Group group(Test test) const {
    Group g;
    for (const auto& e : c_.enemies)
      if (test(e)) g.push_back(&e);
    // Heavier enemies come first, and the stable sort keeps the page's order for equal weights.
    // This fixes the order of names in reasons and of ids in tips.
    std::ranges::stable_sort(g, [&](const EnemyInfo* a, const EnemyInfo* b) {
      return weights_.at(a->championId) > weights_.at(b->championId);
    });
    return g;
  }

  double sum(const Group& g) const {
    double total = 0;
    for (const auto* e : g) total += weights_.at(e->championId);
    return total;
  }

  bool heals_through_items(const EnemyInfo& e) const {
    if (!e.live) return false;
    return std::ranges::any_of(e.live->items, [&](std::int64_t id) {
      // Only items priced 900 or more with a LifeSteal or SpellVamp tag make an enemy a healer.
      return item_gold(items_, id) >= 900 && has_any_tag(items_, id, {"LifeSteal", "SpellVamp"});
    });
  }

  bool tanky_through_items(const EnemyInfo& e, std::string_view resist) const {
    if (!e.live) return false;
    // An item counts when it is priced 2000 or more, is not boots, trinket or consumable, and
    // carries the asked resist or Health. Two such items make the enemy tanky.
    auto tanky_item = [&](std::int64_t id) {
      return item_gold(items_, id) >= 2000 && !has_any_tag(items_, id, {"Boots", "Trinket", "Consumable"}) &&
             has_any_tag(items_, id, {resist, "Health"});
    };
    return std::ranges::count_if(e.live->items, tanky_item) >= 2;
  }

  Group healers() const {
    return group([&](const EnemyInfo& e) { return listed(kHealers, e.key) || heals_through_items(e); });
  }
  Group basic_attackers() const {
    return group([](const EnemyInfo& e) {
      return std::ranges::find(e.tags, "Marksman") != e.tags.end() || listed(kBasicAttackers, e.key);
    });
  }
  Group tanky(std::string_view resist) const {
    return group([&](const EnemyInfo& e) {
      // A first tag of Tank counts whatever resist is asked.
      return (!e.tags.empty() && e.tags.front() == "Tank") || tanky_through_items(e, resist);
    });
  }

  // The lane opponent alone when the group holds it, else the whole group
  // when it weighs enough, else nobody.
  Group select(const Group& g, double threshold) const {
    if (g.empty()) return {};
    if (c_.laneOpponent) {
      Group lane;
      for (const auto* e : g)
        if (e->championId == *c_.laneOpponent) lane.push_back(e);
      if (!lane.empty()) return lane;
    }
    // Example: two healers weighing 1.0 and 0.75 sum to 1.75, below low_=2 with five enemies.
    // Nobody is selected unless the lane opponent is among them.
    if (sum(g) >= threshold) return g;
    return {};
  }

  // ---- the player's items -----------------------------------------------

  void collect_own_items() {
    // Ids of 0 or below are skipped.
    for (auto id : c_.myItems)
      if (id > 0) own_.push_back(id);
    // owned_ grows from the bought items to every component in their recipe trees, found by a
    // depth-first walk over ItemInfo::from. The insert result visits each component once even when
    // recipes share parts.
    owned_.insert(own_.begin(), own_.end());
    for (auto id : own_) {
      std::vector<std::int64_t> stack{id};
      while (!stack.empty()) {
        auto next = stack.back();
        stack.pop_back();
        if (const auto* info = find_item(items_, next))
          for (auto part : info->from)
            if (owned_.insert(part).second) stack.push_back(part);
      }
      // An owned trigger marks its whole family as owned as well.
      for (const auto& family : families())
        if (contains(family.triggers, id)) owned_.insert(family.ids.begin(), family.ids.end());
    }
    for (auto id : own_) {
      // Boots count only above 300 gold. has_boots_ blocks every boots tip.
      if (has_any_tag(items_, id, {"Boots"}) && item_gold(items_, id) > 300) has_boots_ = true;
      if (contains(anti_heal_family(), id)) {
        started_anti_heal_ = true;
        // Priced above 1999 means the anti-heal item is finished, which stops the anti-heal rule.
        if (item_gold(items_, id) > 1999) finished_anti_heal_ = true;
      }
    }
  }

  bool offered(std::int64_t id) const {
    return std::ranges::any_of(tips_, [&](const Tip& t) { return t.itemId == id; });
  }
  // Matches add_tip's owned-or-offered skip, letting a rule pick a fallback item instead of losing
  // the tip.
  bool taken(std::int64_t id) const { return offered(id) || owned_.contains(id); }

  static std::vector<std::int64_t> ids_of(const Group& g) {
    std::vector<std::int64_t> ids;
    for (const auto* e : g) ids.push_back(e->championId);
    return ids;
  }

  void add_tip(std::int64_t item, const Group& targets, std::string reason) {
    // Unknown items, owned or already offered items, and a fourth tip are dropped silently. A
    // boots item is also dropped when the player has boots or a boots tip already exists.
    if (tips_.size() >= 3 || !find_item(items_, item) || owned_.contains(item) || offered(item)) return;
    if (has_any_tag(items_, item, {"Boots"}) &&
        (has_boots_ || std::ranges::any_of(tips_, [&](const Tip& t) { return has_any_tag(items_, t.itemId, {"Boots"}); })))
      return;
    tips_.push_back({item, ids_of(targets), std::move(reason)});
  }

  // ---- the rules ------------------------------------------------------------

  void anti_heal_rule(const Group& basic_targets) {
    // When the healers weigh too little, a tip still follows if any of them is a strong healer,
    // and then only the strong ones are named.
    auto targets = select(healers(), low_);
    if (targets.empty()) {
      for (const auto* e : healers())
        if (listed(kStrongHealers, e->key)) targets.push_back(e);
    }
    if (targets.empty()) return;

    bool one = targets.size() == 1;
    std::string names = join_champion_names(targets);
    std::string heal = one ? "heals" : "heal";
    // For a tank whose healers are also basic-attack targets, the reason mentions both the healing
    // and the blocked damage.
    bool also_hits = c_.buildClass == BuildClass::Tank &&
                     std::ranges::any_of(basic_targets, [&](const EnemyInfo* b) {
                       return std::ranges::any_of(targets, [&](const EnemyInfo* t) { return t->championId == b->championId; });
                     });
    std::string text;
    if (also_hits) {
      text = names + " " + heal + " and " + (one ? "hits" : "hit") +
             " with basic attacks. This cuts their healing and blocks some of that damage.";
    } else {
      bool from_items = std::ranges::any_of(targets, [&](const EnemyInfo* t) { return heals_through_items(*t); });
      text = names + " " + heal + " a lot" + (from_items ? ", partly from their items" : "") + ". This cuts their healing.";
    }

    // Once anti-heal is finished there is no anti-heal tip, and the text built above goes unused.
    if (finished_anti_heal_) return;
    auto component = component_of(c_.buildClass);
    auto finished = finished_of(c_.buildClass, c_.isMarksman);
    // A started anti-heal gets a finishing tip instead of a component tip.
    if (started_anti_heal_) {
      finishing_tip(targets, text, component, finished);
      return;
    }
    // Example: an AP player gets Oblivion Orb with "Buy it early. Later, finish it into
    // Morellonomicon." The later sentence is left out when the finished id is not in the table.
    std::string later = find_item(items_, finished.id) ? " Later, finish it into " + std::string(finished.name) + "." : "";
    add_tip(component.id, targets, text + " Buy it early." + later);
  }

  // The player has started an anti-heal item: name the component they hold
  // and the finished item it builds into. The class's own pair comes first;
  // holding another class's component, the first finished item built from it.
  void finishing_tip(const Group& targets, const std::string& text, NamedItem component, NamedItem finished) {
    std::optional<NamedItem> into;
    if (contains(own_, component.id)) {
      into = finished;
    } else {
      auto held = std::ranges::find_if(kAntiHealComponents, [&](const NamedItem& c) { return contains(own_, c.id); });
      if (held == kAntiHealComponents.end()) return;
      component = *held;
      // The class's own finished item is tried first, so a component held from another class can
      // still lead to it. Otherwise the first finished item whose recipe contains the held
      // component wins.
      std::array<NamedItem, 5> candidates = {finished, kAntiHealFinished[0], kAntiHealFinished[1],
                                             kAntiHealFinished[2], kAntiHealFinished[3]};
      for (const auto& c : candidates)
        if (const auto* info = find_item(items_, c.id); info && contains(info->from, component.id)) {
          into = c;
          break;
        }
    }
    // Checks its own conditions instead of add_tip's. The finished item must be in the table, not
    // among the bought items, and fewer than three tips may exist.
    if (!into || !find_item(items_, into->id) || contains(own_, into->id) || tips_.size() > 2) return;
    tips_.push_back({into->id, ids_of(targets),
                     text + " Finish your " + std::string(component.name) + " into this."});
  }

  void basic_attack_rule(const Group& targets) {
    if (targets.empty()) return;
    bool one = targets.size() == 1;
    std::string names = join_champion_names(targets);
    std::string reason = names + " " + (one ? "deals" : "deal") +
                         " most of their damage with basic attacks. Armor blocks some of it.";
    // Non-tanks get 3047. Tanks get 3076 unless the anti-heal rule already offered it or it is
    // owned, and otherwise 3110 with a reason about attack speed.
    if (c_.buildClass != BuildClass::Tank) return add_tip(3047, targets, std::move(reason));
    if (!taken(3076)) return add_tip(3076, targets, std::move(reason));
    add_tip(3110, targets, names + " " + (one ? "attacks" : "attack") + " fast. This blocks damage and slows their attacks.");
  }

  std::int64_t magic_item() const {
    return c_.buildClass == BuildClass::Tank ? 2504 : c_.buildClass == BuildClass::AD ? 3156 : 3102;
  }
  // Evaluated when rule 4 runs, after the tips of rules 1 to 3 exist.
  std::int64_t physical_item() const {
    if (c_.buildClass == BuildClass::AD) return 6333;
    if (c_.buildClass == BuildClass::AP) return 3157;
    // For tanks the basic-attack rule may already have offered 3110, in which case 3143 is offered
    // instead.
    return taken(3110) ? 3143 : 3110;
  }

  void damage_rule(const Group& g, std::int64_t item, std::string_view rest) {
    // With five enemies and no live data each weighs 1.0, so three enemies of the kind reach
    // high_=3.
    if (g.empty() || sum(g) < high_) return;
    add_tip(item, g, join_champion_names(g) + std::string(rest));
  }

  void penetration_rule() {
    // Tanks get no penetration tip. AD counts armor-tanky enemies and AP counts magic-resist-tanky
    // ones.
    if (c_.buildClass == BuildClass::Tank) return;
    bool ad = c_.buildClass == BuildClass::AD;
    auto g = tanky(ad ? "Armor" : "SpellBlock");
    // Unlike select, the lane opponent is not singled out: the whole tanky group must reach low_.
    if (g.empty() || sum(g) < low_) return;
    add_tip(ad ? 3036 : 3135, g,
            join_champion_names(g) + (g.size() == 1 ? " is" : " are") + " very tanky. This helps your damage get through their " +
                (ad ? "armor." : "magic resist."));
  }

  const TipContext& c_;
  const ItemTable& items_;
  Weights weights_;
  double low_ = 2, high_ = 3;
  std::vector<std::int64_t> own_;
  std::unordered_set<std::int64_t> owned_;
  bool has_boots_ = false, started_anti_heal_ = false, finished_anti_heal_ = false;
  std::vector<Tip> tips_;
};

}  // namespace

// Example: "A"; "A and B"; "A, B and C". An empty group gives an empty string.
std::string join_champion_names(const std::vector<const EnemyInfo*>& enemies) {
  std::string out;
  for (std::size_t i = 0; i < enemies.size(); ++i) {
    if (i > 0) out += i + 1 == enemies.size() ? " and " : ", ";
    out += enemies[i]->name;
  }
  return out;
}

// Without an item table every lookup misses, so no rule produces a tip.
MatchupTips tip_rules(const TipContext& context) {
  static const ItemTable no_items;
  return Engine(context, context.item_info ? *context.item_info : no_items).run();
}

}  // namespace tarnwick

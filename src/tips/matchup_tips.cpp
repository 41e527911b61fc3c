/*
 * Builds one request's matchup tips. It checks the size limits, loads static data and asks op.gg
 * concurrently for the damage type of the player's champion and each known enemy. It then picks
 * the build class, fills a TipContext for tip_rules, and appends a debug line on a blocking thread
 * before answering. Damage types are cached for an hour only when the answer names one, and an
 * op.gg failure leaves that type empty.
 */
#include "tips/matchup_tips.hpp"

#include <algorithm>

#include "ddragon/static_data_loader.hpp"
#include "core/opgg/readers.hpp"
#include "runtime/gather.hpp"
#include "runtime/runtime.hpp"
#include "tips/build_class.hpp"
#include "tips/tip_rules.hpp"
#include "tips/tips_debug.hpp"

namespace tarnwick {

namespace bj = boost::json;

namespace {

constexpr std::chrono::seconds kDamageTypeLifetime{3600};

const Named* champion(const StaticData& data, std::int64_t id) {
  auto it = data.champions.find(std::to_string(id));
  return it == data.champions.end() ? nullptr : &it->second;
}

std::vector<std::string> champion_tags_of(const StaticData& data, std::int64_t id) {
  auto it = data.champion_tags.find(std::to_string(id));
  return it == data.champion_tags.end() ? std::vector<std::string>{} : it->second;
}

const bj::value* damage_type_of(const bj::value& answer) {
  bj::error_code ec;
  const auto* type = answer.find_pointer("/data/damage_type", ec);
  return type && type->is_string() ? type : nullptr;
}

// Only an answer that names the damage type is kept for the hour.
bool holds_damage_type(const bj::value& answer) { return damage_type_of(answer) != nullptr; }

Task<std::string> damage_type(std::shared_ptr<OpggClient> client, std::string champion_key) {
  auto arguments = opgg_tool_arguments(champion_key);
  std::string tool = "lol_get_champion_analysis";
  auto value = co_await mcp_call_tool(*client, std::move(tool), std::move(arguments), kDamageTypeLifetime,
                                      &holds_damage_type);
  // No answer, or one without a string at /data/damage_type, gives an empty type, which the rules
  // count as neither AP nor AD.
  if (!value) co_return std::string();
  const auto* type = damage_type_of(*value);
  co_return type ? std::string(type->get_string()) : std::string();
}

// Every champion's damage type, asked together, in the order of `keys`.
Task<std::vector<std::string>> damage_types(std::shared_ptr<OpggClient> client, std::vector<std::string> keys) {
  std::vector<Task<std::string>> tasks;
  tasks.reserve(keys.size());
  for (auto& key : keys) tasks.push_back(damage_type(client, std::move(key)));
  // A failed call becomes an empty string in its own slot, so the result keeps one entry per key
  // and the indexes stay aligned with the keys.
  auto unknown = [](const std::exception_ptr&) { return std::string(); };
  co_return co_await gather(std::move(tasks), std::move(unknown));
}

// The first step that names a class wins: two or more completed live items,
// the planned build, the live items so far, the champion itself.
std::pair<BuildClass, std::string> choose_class(const TipsRequest& r, const ItemTable& items,
                                                const std::vector<std::string>& own_tags,
                                                const std::string& own_damage_type) {
  // With fewer than two completed live items, the planned build is tried before the live items, so
  // early purchases do not decide the class.
  if (r.live && !r.live->myItems.empty() && completed_items(r.live->myItems, items) >= 2)
    if (auto c = classify_build(r.keystone, r.live->myItems, items)) return {c->first, c->second + " (your items)"};
  if (auto c = classify_build(r.keystone, r.buildItems, items)) return *c;
  if (r.live)
    if (auto c = classify_build(r.keystone, r.live->myItems, items)) return {c->first, c->second + " (your items so far)"};
  return {champion_type_class(own_tags, own_damage_type), "champion type (no build)"};
}

}  // namespace

Task<Result<MatchupTips>> build_matchup_tips(TipsServices services, TipsRequest request) {
  if (request.enemies.size() > kMaxTipEnemies || request.buildItems.size() > kMaxTipBuildItems)
    co_return fail("Too many champions or items");
  auto data = co_await load_static_data(*services.static_data);
  if (!data) co_return fail(data.error());
  const StaticData& sd = **data;
  const Named* own = champion(sd, request.championId);
  if (!own) co_return fail("Unknown champion");

  std::vector<std::int64_t> known;
  // Enemy ids missing from the static data are dropped without an error and get no damage-type
  // lookup.
  for (auto id : request.enemies)
    if (champion(sd, id)) known.push_back(id);
  // Index 0 is the player's champion, so the damage type of known[i] lands at types[i + 1].
  std::vector<std::string> keys{own->id};
  for (auto id : known) keys.push_back(champion(sd, id)->id);
  auto types = co_await damage_types(services.opgg, std::move(keys));

  auto own_tags = champion_tags_of(sd, request.championId);
  auto [build_class, reason] = choose_class(request, sd.item_info, own_tags, types[0]);

  TipContext context;
  context.laneOpponent = request.laneOpponent;
  context.classReason = std::move(reason);
  for (std::size_t i = 0; i < known.size(); ++i) {
    const Named* c = champion(sd, known[i]);
    // Each enemy takes the first live entry with the same champion id. Enemies missing from the
    // live data keep no live stats and weigh 1.0 in the rules.
    EnemyInfo e{c->id, c->name, champion_tags_of(sd, known[i]), types[i + 1], std::nullopt, known[i]};
    if (request.live)
      for (const auto& l : request.live->enemies)
        if (l.championId == known[i]) {
          e.live = l;
          break;
        }
    context.enemies.push_back(std::move(e));
  }
  if (request.live) context.myItems = request.live->myItems;
  context.item_info = &sd.item_info;
  // A live enemy count of 0 is clamped to 1 and one above 5 to 5. Without live data, all five
  // enemies are assumed.
  context.enemyCount = request.live ? std::clamp<std::uint64_t>(request.live->enemies.size(), 1, 5) : 5;
  context.isMarksman = !own_tags.empty() && own_tags.front() == "Marksman";
  context.buildClass = build_class;

  auto answer = tip_rules(context);

  auto line = tips_debug_line(request, context.enemies, answer, unix_millis_now());
  // The directory and line are captured by value, so the blocking work owns its data while this
  // coroutine is suspended.
  auto append = [dir = services.cache_dir, line = std::move(line)] {
    append_tips_debug(dir, line);
    return true;
  };
  // The answer is returned only after the debug append has finished.
  co_await services.static_data->runtime().run_blocking(std::move(append));
  co_return answer;
}

}  // namespace tarnwick

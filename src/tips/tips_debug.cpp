/*
 * Records answered tip requests for debugging. tips_debug_line flattens the request, each enemy's
 * live items and the answer into one JSON object stamped with the given time, sorts its keys and
 * ends it with a newline. append_tips_debug writes such a line only while the switch file exists,
 * and callers pass unix_millis_now as the stamp.
 */
#include "tips/tips_debug.hpp"

#include <boost/json/value_from.hpp>

#include <chrono>
#include <fstream>
#include <system_error>

#include "core/json/json.hpp"

namespace tarnwick {

namespace bj = boost::json;

std::string tips_debug_line(const TipsRequest& request, const std::vector<EnemyInfo>& enemies,
                            const MatchupTips& answer, std::int64_t unix_ms) {
  bj::array enemy_items;
  for (const auto& e : enemies)
    enemy_items.push_back(bj::array{bj::value(e.name), e.live ? bj::value_from(e.live->items) : bj::value(bj::array{})});
  bj::value line = bj::object{
      {"champion", request.championId},
      {"enemies", bj::value_from(request.enemies)},
      {"enemyItems", std::move(enemy_items)},
      {"laneOpponent", request.laneOpponent ? bj::value(*request.laneOpponent) : bj::value(nullptr)},
      {"live", request.live.has_value()},
      {"myItems", request.live ? bj::value_from(request.live->myItems) : bj::value(bj::array{})},
      {"result", matchup_tips_json(answer)},
      {"t", unix_ms},
  };
  json::sort_keys(line);
  return json::write(line) + "\n";
}

void append_tips_debug(const std::filesystem::path& cache_dir, const std::string& line) {
  std::error_code ec;
  if (!std::filesystem::exists(cache_dir / "tips_debug.on", ec)) return;
  std::ofstream out(cache_dir / "tips_debug.jsonl", std::ios::binary | std::ios::app);
  out << line;
}

std::int64_t unix_millis_now() {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
  return ms.count() < 0 ? 0 : ms.count();
}

}  // namespace tarnwick

/*
 * Builds the signed-in player's rank snapshot and posts it to the service without waiting.
 * rank_snapshot_body turns the ranks into canonical text. offer_rank_snapshot decides whether that
 * text is new enough to send. post_rank_history sends it and, when sending fails, clears the
 * remembered snapshot on the shared Players object so a later offer can send it again.
 */
#include "players/rank_history.hpp"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include "core/json/json.hpp"
#include "runtime/runtime.hpp"
#include "server/service_request.hpp"

namespace tarnwick {

namespace bj = boost::json;

std::optional<std::string> rank_snapshot_body(std::string_view puuid, const std::vector<RankEntry>& ranks) {
  bj::array kept;
  for (const auto& entry : ranks) {
    // Entries of any other queue are skipped, so a list holding only other queues yields no body.
    if (entry.queue != "RANKED_SOLO_5x5" && entry.queue != "RANKED_FLEX_SR") continue;
    kept.push_back(bj::object{{"queue", entry.queue},
                              {"tier", entry.tier},
                              {"division", entry.division},
                              {"lp", entry.lp},
                              {"wins", entry.wins},
                              {"losses", entry.losses}});
  }
  if (kept.empty()) return std::nullopt;
  bj::value body = bj::object{{"puuid", puuid}, {"ranks", std::move(kept)}};
  // The service compares snapshots as text: one key order, whatever Riot sent.
  json::sort_keys(body);
  return json::write(body);
}

Task<void> post_rank_history(std::shared_ptr<Players> players, std::string body) {
  Cache& cache = players->cache();
  // Named values, not temporaries inside co_await (g++ 12, see runtime.hpp).
  std::string method = "POST", path = "/rank-history";
  std::optional<std::string> sent = std::move(body);
  auto posted = co_await server_json_request(cache.client(), cache.session(), std::move(method), std::move(path),
                                             std::move(sent), true);
  if (!posted) players->forget_rank_snapshot();
}

void offer_rank_snapshot(const std::shared_ptr<Players>& players, const std::string& puuid,
                         const std::vector<RankEntry>& ranks) {
  auto own = players->own_puuid();
  if (!own || *own != puuid) return;
  auto body = rank_snapshot_body(puuid, ranks);
  if (!body) return;
  // The snapshot carries the sorted body text, so the same ranks seen twice give equal text; a
  // false answer here means there is nothing new to send.
  if (!players->remember_rank_snapshot(RankSnapshot{puuid, *body})) return;
  // The copied shared_ptr keeps Players alive for the detached task, which outlives this call.
  players->runtime().spawn(post_rank_history(players, std::move(*body)));
}

}  // namespace tarnwick

/*
 * Builds Performance-screen data for a FakeService: league entries as JSON text, ranked id pages
 * registered on the exact query a client sends, op.gg class-notation text, and fixed answers for
 * the service's rank-history and compare routes.
 */
#include "peers/fake_service_performance.hpp"

#include "core/json/json.hpp"

namespace tarnwick::test {

std::string league_entry(const std::string& queue, const std::string& tier, const std::string& puuid) {
  // Only queue, tier and puuid vary; rank, league points and the win-loss record are fixed at II,
  // 40 and 10-9.
  return R"({"leagueId":"l-1","queueType":")" + queue + R"(","tier":")" + tier + R"(","rank":"II","puuid":")" +
         puuid +
         R"(","leaguePoints":40,"wins":10,"losses":9,"veteran":false,"inactive":false,"freshBlood":false,"hotStreak":false})";
}

void serve_league_entries(FakeService& service, const std::string& platform, const std::string& puuid,
                          const std::string& entries) {
  service.riot(platform, "/lol/league/v4/entries/by-puuid/" + puuid, Reply::json(entries));
}

void serve_ranked_ids(FakeService& service, const std::string& route, const std::string& puuid, int queue,
                      const std::vector<std::string>& ids, Reply reply_template) {
  std::string body = "[";
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i) body += ",";
    // Each id is appended as a JSON string, so {"a","b"} produces ["a","b"] and an empty list
    // produces [].
    json::write_string(body, ids[i]);
  }
  body += "]";
  // Only a 200 template gets the id list as its body; any other status, such as a 429, keeps its
  // own body so error answers can be served on the same target.
  if (reply_template.status == 200) reply_template.body = body;
  service.riot(route,
               "/lol/match/v5/matches/by-puuid/" + puuid + "/ids?start=0&count=100&queue=" + std::to_string(queue),
               std::move(reply_template));
}

std::string opgg_positions_text(const std::string& positions) {
  return "class Answer: data\nclass Data: summary\nclass Summary: positions\nclass Position: name, stats\n"
         "class Stats: kda, play, win_rate\nAnswer(Data(Summary([" +
         positions + "])))\n";
}

void serve_compare_routes(FakeService& service) {
  service.server().on("GET", "/rank-history", Reply::json(R"({"snapshots":[]})"));
  service.server().on("GET", "/compare/friends", Reply::json(R"({"friends":[]})"));
  service.server().on("GET", "/compare/opt-in", Reply::json(R"({"on":false})"));
  // The PUT answers {"on":true} whatever the request body says, and the GET keeps answering false.
  service.server().on("PUT", "/compare/opt-in", Reply::json(R"({"on":true})"));
}

}  // namespace tarnwick::test

/*
 * Derives variants of the match fixture for the progress and compare tests and serves pages of
 * older match ids with an end time, registered on the exact query a client sends.
 */
#include "peers/fake_service_progress.hpp"

#include <boost/json/value_from.hpp>

#include "core/json/json.hpp"
#include "peers/fake_service_matches.hpp"

namespace tarnwick::test {

namespace bj = boost::json;

std::string riot_match_variant(const std::string& id, std::int64_t created, const MatchVariant& variant) {
  // This starts from riot_match_document, so the id, game number and creation time are already set
  // before the variant changes are applied.
  auto doc = json::read_strict(riot_match_document(id, created)).value();
  const std::string stranger = "pu-stranger";
  auto& info = doc.at("info").as_object();
  info["queueId"] = variant.queue;
  const bj::string_view without(variant.without);
  // The puuid is replaced both in info.participants and in metadata.participants, so either list
  // shows the player as absent; only exact matches are replaced.
  for (auto& p : info.at("participants").as_array())
    if (p.at("puuid").as_string() == without) p.as_object()["puuid"] = stranger;
  for (auto& p : doc.at("metadata").at("participants").as_array())
    if (p.as_string() == without) p = stranger;
  return json::write(doc);
}

void serve_older_ids(FakeService& service, const std::string& route, const std::string& puuid, int queue,
                     std::int64_t end_time, const std::vector<std::string>& ids, Reply reply_template) {
  // As with the ranked id page, only a 200 template gets the ids as a JSON array body; other
  // statuses keep their own body.
  if (reply_template.status == 200) reply_template.body = json::write(bj::value_from(ids));
  service.riot(route,
               "/lol/match/v5/matches/by-puuid/" + puuid + "/ids?start=0&count=50&queue=" + std::to_string(queue) +
                   "&endTime=" + std::to_string(end_time),
               std::move(reply_template));
}

}  // namespace tarnwick::test

/*
 * Produces a player's profile documents by taking the Riot profile fixtures and replacing the
 * fixture puuid with the given one, then registers the five profile requests on a FakeService, the
 * account on the regional route and the rest on the platform.
 */
#include "peers/fake_service_players.hpp"

#include "peers/fake_service_matches.hpp"

namespace tarnwick::test {

std::string profile_document(const std::string& name, const std::string& puuid) {
  std::string text = riot_fixture(name);
  const std::string fixture_puuid = kProfileFixturePuuid;
  // The next search starts after the inserted puuid, so a replacement that itself contains the
  // fixture puuid is not replaced again.
  for (auto at = text.find(fixture_puuid); at != std::string::npos; at = text.find(fixture_puuid, at + puuid.size()))
    text.replace(at, fixture_puuid.size(), puuid);
  return text;
}

void serve_riot_profile(FakeService& service, const std::string& platform, const std::string& account_route,
                        const std::string& puuid) {
  service.riot(account_route, "/riot/account/v1/accounts/by-puuid/" + puuid,
               Reply::json(profile_document("account_by_puuid.json", puuid)));
  service.riot(platform, "/lol/summoner/v4/summoners/by-puuid/" + puuid,
               Reply::json(profile_document("summoner_by_puuid.json", puuid)));
  service.riot(platform, "/lol/league/v4/entries/by-puuid/" + puuid,
               Reply::json(profile_document("league_entries.json", puuid)));
  // The count=5 query is part of the registered target and must match the client's request
  // exactly.
  service.riot(platform, "/lol/champion-mastery/v4/champion-masteries/by-puuid/" + puuid + "/top?count=5",
               Reply::json(profile_document("mastery_top.json", puuid)));
  // The mastery score is served as the bare JSON number 412, not wrapped in an object.
  service.riot(platform, "/lol/champion-mastery/v4/scores/by-puuid/" + puuid, Reply::json("412"));
}

}  // namespace tarnwick::test

#pragma once
// The League client's side of the client imports, as state the requests
// really change: rune pages (list, create, delete, inventory, current page),
// the item-set document per summoner, the gameflow phase, the lobby's
// player slots (with a hook by which the "client" changes them after a PUT)
// and recommended pages. Installs its routes on a FakeLeagueClient, behind
// its Basic-auth check; a test overrides any route afterwards with
// client.on(...), which is tried first.
#include <boost/json/value.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "peers/fake_league_client.hpp"

namespace tarnwick::test {

class FakeClientImports {
 public:
  explicit FakeClientImports(FakeLeagueClient& client);

  // Pages as the client lists them (a JSON array of page objects). New pages
  // get ids from 1000 up, "isDeletable" true and "isValid" from the validity
  // rule (true unless set).
  void set_pages(std::string json_array);
  boost::json::value pages() const;
  void set_page_validity(std::function<bool(const boost::json::object& page)> rule);
  void set_owned_page_count(std::int64_t count);
  void set_current_page(std::int64_t id);
  std::int64_t current_page() const;

  // The current-summoner answer (default: summoner 77, "Ann#EUW", region EUW).
  void set_summoner(std::string json);
  // The item-set document of one summoner, and the last body PUT there.
  void set_item_sets(std::int64_t summoner, std::string json);
  boost::json::value item_sets(std::int64_t summoner) const;
  std::string item_sets_put(std::int64_t summoner) const;

  void set_phase(std::string phase);  // default "Lobby"
  void set_slots(std::string json_array);
  boost::json::value slots() const;
  // Runs on the stored slots after each PUT: the "client" changing them.
  void after_slots_put(std::function<void(boost::json::array& slots)> hook);

  // The recommended pages of a champion and POSITION (default "[]").
  void set_recommended(std::int64_t champion, const std::string& position, std::string json);

 private:
  Reply create_page(const RecordedRequest& request);
  Reply delete_page(const RecordedRequest& request);

  mutable std::mutex mutex_;
  boost::json::array pages_;
  std::function<bool(const boost::json::object&)> validity_;
  std::int64_t owned_pages_ = 20;
  std::int64_t next_id_ = 1000;
  std::int64_t current_ = 0;
  std::string summoner_ = R"({"gameName":"Ann","tagLine":"EUW","puuid":"p-1","summonerId":77})";
  std::map<std::int64_t, std::pair<boost::json::value, std::string>> item_sets_;
  std::string phase_ = "Lobby";
  boost::json::value slots_ = boost::json::array{};
  std::function<void(boost::json::array&)> after_put_;
  std::map<std::string, std::string> recommended_;
};

}  // namespace tarnwick::test

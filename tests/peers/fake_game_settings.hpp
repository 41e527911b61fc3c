#pragma once
// The League client's game settings as a small model behind a
// FakeLeagueClient: gameflow phase, readiness, game and input settings
// (GET answers the model, PATCH merges into it), the save request and the
// current summoner.
#include <mutex>
#include <set>
#include <string>
#include <tuple>

#include <boost/json/object.hpp>

#include "peers/fake_league_client.hpp"

namespace tarnwick::test {

class FakeGameSettings {
 public:
  // Installs its routes on `client`, which must outlive this model's use.
  explicit FakeGameSettings(FakeLeagueClient& client);

  void set_phase(std::string phase_json);  // "\"Lobby\"" by default
  void set_ready(std::string ready_json);  // "true" by default
  void set_save_answer(std::string json);  // "true" by default
  void set_game_name(std::string json);    // the summoner's "gameName" member; "" leaves it out

  // `part` is "game" or "input"; the sections are merged key by key.
  void set(const std::string& part, const std::string& sections_json);
  boost::json::object get(const std::string& part) const;
  // A PATCH of this key is accepted but changes nothing, as the client does
  // with a value it refuses.
  void ignore(const std::string& part, const std::string& section, const std::string& key);

  int saves() const;

 private:
  Reply answer_patch(const std::string& part, const RecordedRequest& request);

  mutable std::mutex mutex_;
  std::string phase_ = "\"Lobby\"";
  std::string ready_ = "true";
  std::string save_ = "true";
  std::string game_name_ = "\"Ana\"";
  boost::json::object game_, input_;
  std::set<std::tuple<std::string, std::string, std::string>> ignored_;
  int saves_ = 0;
};

}  // namespace tarnwick::test

/*
 * Keeps game and input settings, gameflow phase, readiness, the save answer and a summoner name in
 * memory, behind routes installed on the fake client. Every route reads or changes this state
 * under one mutex when it runs, so setters called after construction change what later requests
 * see. GET on a settings part serializes a copy of its object, PATCH merges the body in key by key
 * except keys marked with ignore(), and POST save counts calls and returns the scripted answer.
 */
#include "peers/fake_game_settings.hpp"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

namespace tarnwick::test {

namespace bj = boost::json;

namespace {

// Merges two levels deep. Each object-valued section of the patch replaces single keys in the same
// section of into, so {"General":{"B":3}} over {"General":{"A":1,"B":2}} gives {"A":1,"B":3}. A
// key's value is replaced whole, and a patch section that is not an object is skipped.
void merge(bj::object& into, const bj::object& patch, const std::string& part,
           const std::set<std::tuple<std::string, std::string, std::string>>& ignored) {
  for (const auto& section : patch) {
    const auto* keys = section.value().if_object();
    if (!keys) continue;
    auto& target = into[section.key()];
    // A missing section, or one holding a non-object value, becomes an empty object before keys
    // are written into it.
    if (!target.is_object()) target.emplace_object();
    for (const auto& key : *keys) {
      // The (part, section, key) triple must match exactly; set() passes an empty set, so ignoring
      // affects only PATCH.
      if (ignored.contains({part, std::string(section.key()), std::string(key.key())})) continue;
      target.get_object()[key.key()] = key.value();
    }
  }
}

}  // namespace

FakeGameSettings::FakeGameSettings(FakeLeagueClient& client) {
  // Each responder holds a pointer to a member and reads it under the lock at request time, not at
  // registration.
  const auto text = [this](const std::string* member) {
    return [this, member](const RecordedRequest&) {
      std::lock_guard lock(mutex_);
      return Reply::json(*member);
    };
  };
  client.on("GET", "/lol-gameflow/v1/gameflow-phase", text(&phase_));
  client.on("GET", "/lol-game-settings/v1/ready", text(&ready_));
  client.on("POST", "/lol-game-settings/v1/save", [this](const RecordedRequest&) {
    std::lock_guard lock(mutex_);
    ++saves_;
    return Reply::json(save_);
  });
  client.on("GET", "/lol-summoner/v1/current-summoner", [this](const RecordedRequest&) {
    std::lock_guard lock(mutex_);
    // game_name_ is spliced in as raw JSON, so it must already be a JSON string literal with its
    // quotes; empty leaves the member out.
    return Reply::json(game_name_.empty() ? R"({"summonerId":7})" : R"({"summonerId":7,"gameName":)" + game_name_ + "}");
  });
  for (std::string part : {"game", "input"}) {
    const std::string path = "/lol-game-settings/v1/" + part + "-settings";
    client.on("GET", path, [this, part](const RecordedRequest&) { return Reply::json(bj::serialize(get(part))); });
    client.on("PATCH", path, [this, part](const RecordedRequest& r) { return answer_patch(part, r); });
  }
}

void FakeGameSettings::set_phase(std::string phase_json) {
  std::lock_guard lock(mutex_);
  phase_ = std::move(phase_json);
}

void FakeGameSettings::set_ready(std::string ready_json) {
  std::lock_guard lock(mutex_);
  ready_ = std::move(ready_json);
}

void FakeGameSettings::set_save_answer(std::string json) {
  std::lock_guard lock(mutex_);
  save_ = std::move(json);
}

void FakeGameSettings::set_game_name(std::string json) {
  std::lock_guard lock(mutex_);
  game_name_ = std::move(json);
}

void FakeGameSettings::set(const std::string& part, const std::string& sections_json) {
  std::lock_guard lock(mutex_);
  merge(part == "game" ? game_ : input_, bj::parse(sections_json).as_object(), part, {});
}

bj::object FakeGameSettings::get(const std::string& part) const {
  std::lock_guard lock(mutex_);
  return part == "game" ? game_ : input_;
}

void FakeGameSettings::ignore(const std::string& part, const std::string& section, const std::string& key) {
  std::lock_guard lock(mutex_);
  ignored_.insert({part, section, key});
}

int FakeGameSettings::saves() const {
  std::lock_guard lock(mutex_);
  return saves_;
}

Reply FakeGameSettings::answer_patch(const std::string& part, const RecordedRequest& request) {
  bj::error_code ec;
  bj::value body = bj::parse(request.body, ec);
  // A body that is not valid JSON or not an object gets 400 and leaves the model untouched.
  if (ec || !body.is_object()) return Reply::json(R"({"message":"Bad body"})", 400);
  std::lock_guard lock(mutex_);
  merge(part == "game" ? game_ : input_, body.as_object(), part, ignored_);
  // Answers 204 even when every key was ignored, so the caller cannot tell a dropped key from an
  // accepted one.
  return Reply::json("", 204);
}

}  // namespace tarnwick::test

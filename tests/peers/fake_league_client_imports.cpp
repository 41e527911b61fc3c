/*
 * Models the client state that import requests change, with every stateful handler wrapped by
 * locked so it runs under mutex_ and sees the test's setter calls. Rune pages live in one array:
 * GET lists it, POST appends with fresh ids, and DELETE removes by id. Item-set documents are kept
 * per summoner as both the parsed value and the raw body. Lobby slots are replaced by PUT and then
 * passed to an optional hook. create_page and delete_page take no lock themselves and rely on
 * being reached through locked.
 */
#include "peers/fake_league_client_imports.hpp"

#include <stdexcept>

#include "core/json/json.hpp"

namespace tarnwick::test {

namespace bj = boost::json;

namespace {

constexpr std::string_view kPages = "/lol-perks/v1/pages";
constexpr std::string_view kItemSets = "/lol-item-sets/v1/item-sets/";
constexpr std::string_view kSlots = "/lol-lobby/v1/lobby/members/localMember/player-slots";
constexpr std::string_view kRecommended = "/lol-perks/v1/recommended-pages/champion/";

// Throws instead of returning an error reply. Each caller parses before it assigns any member, so
// a bad body leaves the model as it was.
bj::value parse(std::string_view text) {
  auto value = json::read_strict(text);
  if (!value) throw std::invalid_argument("fake client: bad JSON: " + value.error());
  return std::move(*value);
}

Reply empty_ok(unsigned status = 204) { return Reply::json("", status); }

// "/lol-item-sets/v1/item-sets/{id}/sets" → id; none for other paths.
std::optional<std::int64_t> summoner_of(std::string_view path) {
  if (!path.starts_with(kItemSets) || !path.ends_with("/sets")) return std::nullopt;
  // Strips the prefix and the five characters of "/sets": "/lol-item-sets/v1/item-sets/77/sets"
  // yields "77", which becomes 77. An id that stoll cannot read, such as an empty one, yields
  // none.
  auto id = path.substr(kItemSets.size(), path.size() - kItemSets.size() - 5);
  try {
    return std::stoll(std::string(id));
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace

FakeClientImports::FakeClientImports(FakeLeagueClient& client) {
  auto locked = [this](auto f) {
    return [this, f](const RecordedRequest& r) {
      std::lock_guard lock(mutex_);
      return f(r);
    };
  };
  client.on("GET", std::string(kPages), locked([this](const RecordedRequest&) {
              return Reply::json(json::write(pages_));
            }));
  client.on("POST", std::string(kPages), locked([this](const RecordedRequest& r) { return create_page(r); }));
  client.on([](const RecordedRequest& r) { return r.method == "DELETE" && r.path().starts_with("/lol-perks/v1/pages/"); },
            locked([this](const RecordedRequest& r) { return delete_page(r); }));
  client.on("GET", "/lol-perks/v1/inventory", locked([this](const RecordedRequest&) {
              return Reply::json(R"({"ownedPageCount":)" + std::to_string(owned_pages_) + "}");
            }));
  client.on("GET", "/lol-perks/v1/currentpage", locked([this](const RecordedRequest&) {
              return Reply::json(R"({"id":)" + std::to_string(current_) + "}");
            }));
  client.on("PUT", "/lol-perks/v1/currentpage", locked([this](const RecordedRequest& r) {
              // The body is a bare JSON integer, such as 1001, and it becomes the current page id.
              current_ = parse(r.body).as_int64();
              return empty_ok();
            }));
  client.on("GET", "/lol-summoner/v1/current-summoner", locked([this](const RecordedRequest&) {
              return Reply::json(summoner_);
            }));
  client.json("GET", "/riotclient/region-locale", R"({"region":"EUW"})");
  // One route serves every method for any summoner id, because summoner_of both matches the path
  // and extracts the id.
  client.on([](const RecordedRequest& r) { return summoner_of(r.path()).has_value(); },
            locked([this](const RecordedRequest& r) {
              auto id = *summoner_of(r.path());
              auto found = item_sets_.find(id);
              if (r.method == "PUT") {
                // Stores the parsed document for GET and item_sets(), and the raw body for
                // item_sets_put(), replacing any earlier entry.
                item_sets_[id] = {parse(r.body), r.body};
                return empty_ok(201);
              }
              // Methods other than PUT and GET get 405. A GET for a summoner with nothing stored
              // gets 404.
              if (r.method != "GET") return Reply::json(R"({"message":"method not allowed"})", 405);
              if (found == item_sets_.end()) return Reply::json(R"({"message":"no item sets"})", 404);
              return Reply::json(json::write(found->second.first));
            }));
  client.on("GET", "/lol-gameflow/v1/gameflow-phase", locked([this](const RecordedRequest&) {
              // phase_ holds a bare name and is written out as a JSON string, so Lobby is answered
              // with quotes around it.
              return Reply::json(json::write(bj::value(phase_)));
            }));
  client.on("GET", std::string(kSlots), locked([this](const RecordedRequest&) { return Reply::json(json::write(slots_)); }));
  client.on("PUT", std::string(kSlots), locked([this](const RecordedRequest& r) {
              slots_ = parse(r.body);
              // The hook edits the stored array in place, so the next GET returns the slots as the
              // client changed them. A non-array body skips the hook.
              if (after_put_ && slots_.is_array()) after_put_(slots_.as_array());
              return empty_ok(201);
            }));
  client.on([](const RecordedRequest& r) { return r.method == "GET" && r.path().starts_with(kRecommended); },
            locked([this](const RecordedRequest& r) {
              // The key is the path after the champion prefix, in the same form set_recommended
              // builds. An unknown key answers an empty array.
              auto found = recommended_.find(std::string(r.path().substr(kRecommended.size())));
              return Reply::json(found == recommended_.end() ? "[]" : found->second);
            }));
}

Reply FakeClientImports::create_page(const RecordedRequest& request) {
  auto body = parse(request.body).as_object();
  // Ids come from next_id_, so the first created page is 1000 and the next 1001. Fields missing
  // from the body become null, because operator[] on the body copy inserts them.
  bj::object page{{"id", next_id_++},
                  {"name", body["name"]},
                  {"isDeletable", true},
                  {"isValid", true},
                  {"primaryStyleId", body["primaryStyleId"]},
                  {"subStyleId", body["subStyleId"]},
                  {"selectedPerkIds", body["selectedPerkIds"]}};
  // The validity rule sees the finished page, id included, and its result replaces the default
  // true.
  if (validity_) page["isValid"] = validity_(page);
  // Only a literal true in "current" makes the new page current.
  if (body["current"] == true) current_ = page["id"].as_int64();
  pages_.push_back(page);
  return Reply::json(json::write(page));
}

Reply FakeClientImports::delete_page(const RecordedRequest& request) {
  // Skips the pages prefix and its slash, so "/lol-perks/v1/pages/1000" yields 1000.
  auto id = std::stoll(std::string(request.path().substr(kPages.size() + 1)));
  for (auto it = pages_.begin(); it != pages_.end(); ++it) {
    if (it->as_object().at("id").to_number<std::int64_t>() != id) continue;
    // Only the first page with that id is removed; the function returns right after the erase.
    pages_.erase(it);
    return empty_ok();
  }
  return Reply::json(R"({"message":"no such page"})", 404);
}

void FakeClientImports::set_pages(std::string json_array) {
  std::lock_guard lock(mutex_);
  pages_ = parse(json_array).as_array();
}

bj::value FakeClientImports::pages() const {
  std::lock_guard lock(mutex_);
  return pages_;
}

void FakeClientImports::set_page_validity(std::function<bool(const bj::object&)> rule) {
  std::lock_guard lock(mutex_);
  validity_ = std::move(rule);
}

void FakeClientImports::set_owned_page_count(std::int64_t count) {
  std::lock_guard lock(mutex_);
  owned_pages_ = count;
}

void FakeClientImports::set_current_page(std::int64_t id) {
  std::lock_guard lock(mutex_);
  current_ = id;
}

std::int64_t FakeClientImports::current_page() const {
  std::lock_guard lock(mutex_);
  return current_;
}

void FakeClientImports::set_summoner(std::string json) {
  std::lock_guard lock(mutex_);
  summoner_ = std::move(json);
}

void FakeClientImports::set_item_sets(std::int64_t summoner, std::string json) {
  std::lock_guard lock(mutex_);
  // Uses the same slot a PUT fills, so item_sets_put returns this text until a PUT replaces it.
  item_sets_[summoner] = {parse(json), json};
}

bj::value FakeClientImports::item_sets(std::int64_t summoner) const {
  std::lock_guard lock(mutex_);
  auto found = item_sets_.find(summoner);
  return found == item_sets_.end() ? bj::value() : found->second.first;
}

std::string FakeClientImports::item_sets_put(std::int64_t summoner) const {
  std::lock_guard lock(mutex_);
  auto found = item_sets_.find(summoner);
  return found == item_sets_.end() ? std::string() : found->second.second;
}

void FakeClientImports::set_phase(std::string phase) {
  std::lock_guard lock(mutex_);
  phase_ = std::move(phase);
}

void FakeClientImports::set_slots(std::string json_array) {
  std::lock_guard lock(mutex_);
  slots_ = parse(json_array);
}

bj::value FakeClientImports::slots() const {
  std::lock_guard lock(mutex_);
  return slots_;
}

void FakeClientImports::after_slots_put(std::function<void(bj::array&)> hook) {
  std::lock_guard lock(mutex_);
  after_put_ = std::move(hook);
}

void FakeClientImports::set_recommended(std::int64_t champion, const std::string& position, std::string json) {
  std::lock_guard lock(mutex_);
  // Builds the suffix the recommended route looks up; for example, 62 and "MIDDLE" give
  // "62/position/MIDDLE/map/11".
  recommended_[std::to_string(champion) + "/position/" + position + "/map/11"] = std::move(json);
}

}  // namespace tarnwick::test

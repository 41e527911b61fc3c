#include "ddragon/static_data_loader.hpp"

#include <optional>
#include <system_error>
#include <tuple>
#include <vector>

#include "ddragon/game_version.hpp"
#include "ddragon/static_data_json.hpp"
#include "ddragon/version_pruning.hpp"
#include "fs/files.hpp"
#include "runtime/gather.hpp"
#include "core/json/json.hpp"
#include "runtime/runtime.hpp"

namespace tarnwick {

namespace stdfs = std::filesystem;
namespace bj = boost::json;

namespace {

constexpr const char* kDataFiles[] = {"champion.json", "item.json", "summoner.json", "runesReforged.json"};

// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): held by the awaiting caller (runtime.hpp)
Task<std::optional<std::string>> fetch_newest_version(StaticDataStore& store) {
  // The status is not looked at: whatever answers, only a JSON list whose
  // first element is a usable version counts.
  net::HttpRequest request;
  request.url = store.sources().data_dragon_base + "/api/versions.json";
  auto response = co_await store.client().send(std::move(request));
  if (!response) co_return std::nullopt;
  auto versions = json::read_strict(response->body);
  if (!versions) co_return std::nullopt;
  co_return newest_version_in(*versions);
}

stdfs::path compact_json_path(const stdfs::path& dir, const std::string& version) {
  return dir / "data" / version / "compact.json";
}

// A stored record is taken only when it is whole: a file written by an
// older build or cut short lacks these and is rebuilt.
SharedStaticData read_stored_record(const stdfs::path& dir, const std::string& version) {
  auto text = fs::read_file(compact_json_path(dir, version));
  if (!text) return nullptr;
  auto record = read_static_data(*text);
  if (!record || record->trees.empty() || record->champion_tags.empty() || record->item_info.empty()) return nullptr;
  return std::make_shared<const StaticData>(std::move(*record));
}

// A new version is adopted only once its data is whole on disk: until then
// current_version.txt and the older version folders stay, so a failed
// update leaves the working data and images for the next start.
void adopt_version(const stdfs::path& dir, const std::string& version) {
  if (!fs::write_file_via_temp(dir / "current_version.txt", version)) return;
  prune_old_versions(dir, version);
}

}  // namespace

// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): held by the awaiting caller (runtime.hpp)
Task<Result<bj::value>> fetch_data_dragon_json(Runtime& runtime, net::HttpClient& client, std::string url) {
  net::HttpRequest request;
  request.url = url;
  auto response = co_await client.send(std::move(request));
  if (!response) co_return fail("Data Dragon: " + response.error());
  if (response->status >= 400 && response->status <= 599)
    co_return fail("Data Dragon: HTTP status " + std::to_string(response->status) + " for " + url);
  // item.json runs to hundreds of kilobytes: parsed off the async workers.
  auto parse = [&response] { return json::read_strict(response->body); };
  auto value = co_await runtime.run_blocking(std::move(parse));
  if (!value) co_return fail("Data Dragon: invalid JSON from " + url + ": " + value.error());
  co_return std::move(*value);
}

// Every lambda and argument handed to a co_await below is a named local
// (the g++ 12 note in runtime/runtime.hpp).
// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): held by the awaiting caller (runtime.hpp)
Task<Result<SharedStaticData>> load_static_data(StaticDataStore& store) {
  auto guard = co_await store.load_lock.lock();
  if (store.cached) co_return store.cached;

  const stdfs::path dir = store.dir();
  Runtime& runtime = store.runtime();
  auto read_version = [dir] { return read_stored_version(dir); };
  auto stored = co_await runtime.run_blocking(std::move(read_version));
  auto newest = co_await fetch_newest_version(store);

  if (!newest && !stored) co_return fail(std::string(kNoDataDragon));
  const std::string version = newest ? *newest : *stored;
  const bool is_new = newest && stored != newest;
  store.set_known_version(version);

  auto read_record = [dir, version, is_new] {
    auto record = read_stored_record(dir, version);
    if (record && is_new) adopt_version(dir, version);
    return record;
  };
  auto kept = co_await runtime.run_blocking(std::move(read_record));
  if (kept) {
    store.cached = kept;
    co_return kept;
  }

  const std::string base = store.sources().data_dragon_base + "/cdn/" + version + "/data/en_US/";
  auto& client = store.client();
  // All four in flight together; each ends with a value or an error, so no
  // failure cuts the others short. (gather rather than Asio's awaitable
  // operators: their group touches the awaiting frame's cancellation slot
  // from whichever worker finishes a branch, a race on our multi-threaded
  // runtime.)
  std::vector<Task<Result<boost::json::value>>> fetches;
  for (const auto& file : kDataFiles) fetches.push_back(fetch_data_dragon_json(runtime, client, base + file));
  auto lost = [](std::exception_ptr failure) -> Result<boost::json::value> {
    return fail(internal_error(std::move(failure)));
  };
  auto files = co_await gather(std::move(fetches), std::move(lost));
  auto [champions, items, spells, runes] = std::tie(files[0], files[1], files[2], files[3]);
  for (const auto* file : {&champions, &items, &spells, &runes})
    if (!*file) co_return fail(file->error());

  auto build = [dir, version, is_new, champions = std::move(*champions), items = std::move(*items),
                spells = std::move(*spells), runes = std::move(*runes)]() -> SharedStaticData {
    auto record = std::make_shared<const StaticData>(compact_static_data(version, champions, items, spells, runes));
    std::error_code ec;
    stdfs::create_directories(dir / "data" / version, ec);
    // Written whole or not at all: a torn file would be read as damaged and
    // cost a rebuild, or worse, pass for a smaller record.
    bool written = fs::write_file_via_temp(compact_json_path(dir, version), write_static_data(*record)).has_value();
    if (written && is_new) adopt_version(dir, version);
    return record;
  };
  auto built = co_await runtime.run_blocking(std::move(build));
  store.cached = built;
  co_return built;
}

}  // namespace tarnwick

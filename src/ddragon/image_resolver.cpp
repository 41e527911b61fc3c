#include "ddragon/image_resolver.hpp"

#include <system_error>

#include "cache/cache_file.hpp"
#include "ddragon/emblem_scaling.hpp"
#include "ddragon/game_version.hpp"
#include "ddragon/image_download.hpp"
#include "ddragon/image_routes.hpp"
#include "ddragon/static_data_loader.hpp"
#include "fs/files.hpp"
#include "runtime/runtime.hpp"

namespace tarnwick {

namespace stdfs = std::filesystem;

namespace {

constexpr std::string_view kGameDataFolder = "/latest/plugins/rcp-be-lol-game-data/global/default";
constexpr std::string_view kEmblemFolder =
    "/latest/plugins/rcp-fe-lol-static-assets/global/default/images/ranked-emblem";

// The version folder of champion art: the one the loader decided, loading
// the static data first when nothing is decided yet.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): held by the awaiting caller (runtime.hpp)
Task<std::optional<std::string>> art_version(StaticDataStore& store) {
  if (auto known = store.known_version()) co_return known;
  auto data = co_await load_static_data(store);
  if (!data || !fs::is_game_version((*data)->version)) co_return std::nullopt;
  co_return (*data)->version;
}

// A missing file, a folder or a read error all count as a miss.
std::optional<std::string> read_cached(const stdfs::path& file) {
  std::error_code ec;
  if (!stdfs::is_regular_file(file, ec)) return std::nullopt;
  auto bytes = fs::read_file(file);
  if (!bytes) return std::nullopt;
  return std::move(*bytes);
}

struct CachePlan {
  stdfs::path file;
  std::string source;  // the download address; empty for an emblem
};

// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): held by the awaiting caller (runtime.hpp)
Task<std::optional<CachePlan>> plan_for(StaticDataStore& store, ImageRoute route, std::string path) {
  const stdfs::path img = store.dir() / "img";
  const auto& sources = store.sources();
  switch (route.row) {
    case ImageRow::Emblem:
      co_return CachePlan{img / "emblems" / (route.key + ".png"), {}};
    case ImageRow::Augment:
      co_return CachePlan{img / "cdragon" / route.key,
                          sources.community_dragon_base + std::string(kGameDataFolder) + "/" + route.key};
    case ImageRow::ChampionArt: {
      auto version = co_await art_version(store);
      if (!version) co_return std::nullopt;
      co_return CachePlan{img / "cdn" / *version / "art" / route.key, sources.data_dragon_base + path};
    }
    case ImageRow::DataDragon:
      co_return CachePlan{img / route.key, sources.data_dragon_base + path};
  }
  co_return std::nullopt;
}

ImageAnswer image_found(FoundImage image) {
  return {200,
          {{"Content-Type", std::string(image.content_type)},
           {"Cache-Control", "public, max-age=31536000, immutable"}},
          std::move(image.bytes)};
}

}  // namespace

// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): held by the awaiting caller (runtime.hpp)
Task<std::optional<std::string>> fetch_emblem(StaticDataStore& store, std::string tier) {
  std::string url = store.sources().community_dragon_base + std::string(kEmblemFolder) + "/emblem-" + tier + ".png";
  auto download = download_bytes(store.client(), std::move(url));
  auto png = co_await std::move(download);
  if (!png) co_return std::nullopt;
  auto shrink = [png = std::move(*png)]() -> std::optional<std::string> {
    try {
      return shrink_emblem_png(png);
    } catch (...) {
      return std::nullopt;  // out of memory: no emblem this time
    }
  };
  co_return co_await store.runtime().run_blocking(std::move(shrink));
}

// Lambdas and arguments handed to a co_await are named locals here (the
// g++ 12 note in runtime/runtime.hpp).
// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): held by the awaiting caller (runtime.hpp)
Task<std::optional<FoundImage>> resolve_image(StaticDataStore& store, std::string path) {
  auto route = route_image(path);
  if (!route) co_return std::nullopt;
  ImageRoute planned_route = *route;
  std::string planned_path = path;
  auto plan = co_await plan_for(store, std::move(planned_route), std::move(planned_path));
  if (!plan) co_return std::nullopt;

  Runtime& runtime = store.runtime();
  auto read = [file = plan->file] { return read_cached(file); };
  auto cached = co_await runtime.run_blocking(std::move(read));
  if (cached) co_return FoundImage{std::move(*cached), route->content_type};

  auto fetch = route->row == ImageRow::Emblem ? fetch_emblem(store, route->key)
                                              : download_bytes(store.client(), plan->source);
  auto bytes = co_await std::move(fetch);
  if (!bytes) co_return std::nullopt;
  // The answer waits for the write, so a page that asks again finds the file.
  auto write = write_cache_file(runtime, plan->file, *bytes);
  co_await std::move(write);
  co_return FoundImage{std::move(*bytes), route->content_type};
}

Task<void> serve_ddimg(std::shared_ptr<StaticDataStore> store, std::string path, ImageResponder respond) {
  ImageAnswer answer = image_not_found();
  try {
    auto resolve = resolve_image(*store, std::move(path));
    if (auto image = co_await std::move(resolve)) answer = image_found(std::move(*image));
  } catch (...) {
    // Every request gets its one answer, whatever went wrong.
  }
  respond(std::move(answer));
}

}  // namespace tarnwick

#pragma once
// The static-data store: one per process, built by set-up. It holds the
// current game version's StaticData once loaded (see static_data_loader.hpp)
// and the version the loader last decided, which the image scheme needs for
// its champion-art folder.
#include <filesystem>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>

#include "runtime/async_mutex.hpp"
#include "net/http_client.hpp"
#include "runtime/task.hpp"
#include "core/static_data/static_data.hpp"

namespace tarnwick {

// Where static data and images come from: https bases without a trailing slash.
struct DragonSources {
  std::string data_dragon_base;
  std::string community_dragon_base;
};

class StaticDataStore {
 public:
  // `dir` is the "ddragon" folder below the cache folder.
  StaticDataStore(std::filesystem::path dir, std::shared_ptr<net::HttpClient> client, Runtime& runtime,
                  DragonSources sources)
      : dir_(std::move(dir)), client_(std::move(client)), runtime_(runtime), sources_(std::move(sources)) {}
  StaticDataStore(const StaticDataStore&) = delete;
  StaticDataStore& operator=(const StaticDataStore&) = delete;

  const std::filesystem::path& dir() const { return dir_; }
  net::HttpClient& client() const { return *client_; }
  Runtime& runtime() const { return runtime_; }
  const DragonSources& sources() const { return sources_; }

  // Any thread: a copy taken under the read lock.
  std::optional<std::string> known_version() const {
    std::shared_lock lock(known_version_mutex_);
    return known_version_;
  }
  void set_known_version(std::string version) {
    std::unique_lock lock(known_version_mutex_);
    known_version_ = std::move(version);
  }

  // The loader's own state: `cached` may be read or filled only while
  // `load_lock` is held. Filled at most once, never emptied.
  AsyncMutex load_lock;
  std::shared_ptr<const StaticData> cached;

 private:
  const std::filesystem::path dir_;
  const std::shared_ptr<net::HttpClient> client_;
  Runtime& runtime_;
  const DragonSources sources_;
  mutable std::shared_mutex known_version_mutex_;
  std::optional<std::string> known_version_;
};

}  // namespace tarnwick

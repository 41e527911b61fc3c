#pragma once
// The request cache: a bounded memory map of recent Riot answers and the disk
// copies in the cache folder's "api" sub-folder, answered while the service
// cannot be reached. One per process, shared by every data command.
#include <boost/json/value.hpp>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "cache/clock.hpp"
#include "net/http_client.hpp"
#include "runtime/task.hpp"
#include "server/server_session.hpp"

namespace tarnwick {

struct CacheOptions {
  std::filesystem::path matches_dir;  // the match cache's folder (kept for its users)
  std::filesystem::path api_dir;      // the disk copies
  std::shared_ptr<net::HttpClient> client;
  std::shared_ptr<ServerSession> session;
  Runtime* runtime = nullptr;  // its blocking pool does the file work
  std::size_t capacity = 300;
  std::shared_ptr<Clock> clock;  // null: the steady clock
};

class Cache {
 public:
  explicit Cache(CacheOptions options);

  // A copy of the value stored under `key` when its age is strictly below
  // `window` (an entry stored "in the future" counts as age 0). A stale
  // entry stays in place.
  std::optional<boost::json::value> get_fresh(std::string_view key, Clock::duration window) const;
  // Stores (now, value). A full map first loses its entries aged 600 s or
  // more, and when that frees nothing, all of them: the map never holds more
  // than `capacity` entries.
  void put(std::string key, boost::json::value value);
  // Empties the memory map; the disk copies stay.
  void clear();
  std::size_t size() const;

  // api_dir / (32 hex digits of the key's SHA-256) ".json"
  std::filesystem::path disk_cache_path(std::string_view key) const;
  // thread: runtime. Missing, unreadable or non-JSON copies count as absent.
  Task<std::optional<boost::json::value>> read_disk_cache(std::string_view key) const;
  // thread: runtime. Compact JSON through a temporary file; failures ignored.
  Task<void> write_disk_cache(std::string_view key, const boost::json::value& value) const;

  const std::filesystem::path& matches_dir() const { return options_.matches_dir; }
  const std::filesystem::path& api_dir() const { return options_.api_dir; }
  net::HttpClient& client() const { return *options_.client; }
  ServerSession& session() const { return *options_.session; }
  Clock& clock() const { return *options_.clock; }

 private:
  struct Entry {
    Clock::time_point stored;
    boost::json::value value;
  };

  CacheOptions options_;
  mutable std::mutex mutex_;
  std::unordered_map<std::string, Entry> entries_;
};

}  // namespace tarnwick

/*
 * Keeps recent JSON answers in a mutex-guarded map, each stamped with the clock's time, and maps
 * keys to file paths for the disk copies. Those copies are read and written on the runtime's
 * blocking pool.
 */
#include "cache/cache.hpp"

#include <chrono>
#include <iterator>

#include "fs/json_file.hpp"
#include "server/digest.hpp"

namespace tarnwick {

namespace {

constexpr auto kSweepAge = std::chrono::seconds(600);

// Clamps to zero, so an entry whose stamp lies after now counts as brand new instead of producing
// a negative age.
Clock::duration age_of(Clock::time_point stored, Clock::time_point now) {
  return stored > now ? Clock::duration::zero() : now - stored;
}

}  // namespace

Cache::Cache(CacheOptions options) : options_(std::move(options)) {
  // With no clock given, the shared steady clock is used, so every later now() and clock() call
  // has a clock to reach.
  if (!options_.clock) options_.clock = steady_clock_source();
}

std::optional<boost::json::value> Cache::get_fresh(std::string_view key, Clock::duration window) const {
  auto now = options_.clock->now();
  std::lock_guard lock(mutex_);
  auto it = entries_.find(std::string(key));
  if (it == entries_.end()) return std::nullopt;
  // With a 60 s window, an entry stored 59 s ago is returned and one stored exactly 60 s ago is
  // not.
  if (age_of(it->second.stored, now) < window) return it->second.value;
  return std::nullopt;
}

void Cache::put(std::string key, boost::json::value value) {
  auto now = options_.clock->now();
  std::lock_guard lock(mutex_);
  // For example, with capacity 300 and 300 entries, those aged 600 s or more are dropped first. If
  // every entry is younger, the whole map is emptied before the new entry goes in.
  if (entries_.size() >= options_.capacity) {
    std::erase_if(entries_, [&](const auto& item) { return age_of(item.second.stored, now) >= kSweepAge; });
    if (entries_.size() >= options_.capacity) entries_.clear();
  }
  entries_.insert_or_assign(std::move(key), Entry{now, std::move(value)});
}

void Cache::clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

std::size_t Cache::size() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

std::filesystem::path Cache::disk_cache_path(std::string_view key) const {
  return options_.api_dir / (digest_stem(key) + ".json");
}

// Arguments of calls inside co_await are named locals (the g++ 12 note in
// runtime/runtime.hpp).
Task<std::optional<boost::json::value>> Cache::read_disk_cache(std::string_view key) const {
  auto path = disk_cache_path(key);
  co_return co_await fs::read_json_file(*options_.runtime, std::move(path));
}

// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): held by the awaiting caller (runtime.hpp)
Task<void> Cache::write_disk_cache(std::string_view key, const boost::json::value& value) const {
  auto path = disk_cache_path(key);
  co_await fs::write_json_file(*options_.runtime, std::move(path), value);
}

}  // namespace tarnwick

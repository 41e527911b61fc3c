#include "performance/bench_store.hpp"

#include "performance/bench_cache.hpp"
#include "runtime/runtime.hpp"

namespace tarnwick {

// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): the runtime outlives its tasks
Task<BenchMap> BenchStore::load(Runtime& runtime, std::string patch) {
  std::uint64_t seen = 0;
  {
    std::lock_guard lock(mutex_);
    if (installs_ != 0 && patch_ == patch) co_return map_;
    seen = installs_;
  }
  auto job = [folder = folder_, patch] { return load_bench_cache(folder, patch); };
  BenchMap read = co_await runtime.run_blocking(std::move(job));
  // Every answer is copied under the lock that found or installed it: once
  // it is let go, another patch may take the map's place.
  std::lock_guard lock(mutex_);
  if (installs_ == seen) {
    patch_ = std::move(patch);
    map_ = std::move(read);
    ++installs_;
    co_return map_;
  }
  if (patch_ == patch) {
    // Another caller loaded the patch meanwhile and may have added to it: its entries win.
    for (auto& [key, bench] : read) map_.try_emplace(key, std::move(bench));
    co_return map_;
  }
  // Another patch took the map meanwhile: this caller's file as read, not installed.
  co_return read;
}

// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): the runtime outlives its tasks
Task<BenchMap> BenchStore::entries(Runtime& runtime, std::string patch) {
  co_return co_await load(runtime, std::move(patch));
}

// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): the runtime outlives its tasks
Task<void> BenchStore::add(Runtime& runtime, std::string patch, BenchMap added) {
  co_await load(runtime, patch);  // the copy it answers is not needed here
  {
    std::lock_guard lock(mutex_);
    if (patch_ != patch) co_return;
    for (auto& [key, bench] : added) map_.insert_or_assign(key, std::move(bench));
  }
  auto job = [self = shared_from_this(), patch] {
    self->write(patch);
    return true;
  };
  co_await runtime.run_blocking(std::move(job));
}

void BenchStore::write(const std::string& patch) {
  std::lock_guard writing(write_mutex_);
  BenchMap map;
  {
    std::lock_guard lock(mutex_);
    if (patch_ != patch) return;
    map = map_;
  }
  save_bench_cache(folder_, patch, map);
}

}  // namespace tarnwick

/*
 * Stands in for platform::CredentialStore with a map from target to user and secret, guarded by
 * one mutex so code under test and the test can reach it from different threads. put, get and user
 * go to the map directly, bypassing both the write counter and the refusal switch.
 */
#pragma once
// An in-memory credential store for tests: it holds raw bytes per target,
// can be told to refuse writes, and counts them.
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "platform/credential_store.hpp"

namespace tarnwick::testing {

class FakeCredentialStore final : public platform::CredentialStore {
 public:
  std::optional<std::string> read(std::string_view target) override {
    std::lock_guard lock(mutex_);
    // The transparent comparator lets a string_view look up an entry without building a string.
    auto it = secrets_.find(target);
    if (it == secrets_.end()) return std::nullopt;
    return it->second.secret;
  }
  Result<void> write(std::string_view target, std::string_view user, std::string_view secret) override {
    std::lock_guard lock(mutex_);
    // Counted before the refusal check, so refused writes count too.
    ++writes_;
    if (refuse_writes_) return fail("the keyring is locked");
    // Replaces any entry already under the target, user included.
    secrets_.insert_or_assign(std::string(target), Entry{std::string(user), std::string(secret)});
    return {};
  }
  void remove(std::string_view target) override {
    std::lock_guard lock(mutex_);
    // Removing a target that is not stored does nothing.
    if (auto it = secrets_.find(target); it != secrets_.end()) secrets_.erase(it);
  }

  // Puts bytes under a target as an earlier run (or another program) left them.
  void put(const std::string& target, std::string bytes, std::string user = "Tarnwick") {
    std::lock_guard lock(mutex_);
    secrets_.insert_or_assign(target, Entry{std::move(user), std::move(bytes)});
  }
  std::optional<std::string> get(const std::string& target) const {
    std::lock_guard lock(mutex_);
    auto it = secrets_.find(target);
    if (it == secrets_.end()) return std::nullopt;
    return it->second.secret;
  }
  std::optional<std::string> user(const std::string& target) const {
    std::lock_guard lock(mutex_);
    auto it = secrets_.find(target);
    if (it == secrets_.end()) return std::nullopt;
    return it->second.user;
  }
  void refuse_writes(bool refuse) {
    std::lock_guard lock(mutex_);
    refuse_writes_ = refuse;
  }
  int writes() const {
    std::lock_guard lock(mutex_);
    return writes_;
  }

 private:
  struct Entry {
    std::string user;
    std::string secret;
  };
  mutable std::mutex mutex_;
  std::map<std::string, Entry, std::less<>> secrets_;
  bool refuse_writes_ = false;
  int writes_ = 0;
};

}  // namespace tarnwick::testing

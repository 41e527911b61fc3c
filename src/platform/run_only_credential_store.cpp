/*
 * Keeps secrets in a map from target to secret for the store object's lifetime, with one mutex
 * serialising reads, writes and removals.
 */
#include <map>
#include <mutex>

#include "platform/credential_store.hpp"

namespace tarnwick::platform {

namespace {

class RunOnlyCredentialStore final : public CredentialStore {
 public:
  std::optional<std::string> read(std::string_view target) override {
    std::lock_guard lock(mutex_);
    auto it = secrets_.find(target);
    if (it == secrets_.end()) return std::nullopt;
    return it->second;
  }
  Result<void> write(std::string_view target, std::string_view, std::string_view secret) override {
    std::lock_guard lock(mutex_);
    // A second write to the same target replaces its secret.
    secrets_.insert_or_assign(std::string(target), std::string(secret));
    return {};
  }
  void remove(std::string_view target) override {
    std::lock_guard lock(mutex_);
    if (auto it = secrets_.find(target); it != secrets_.end()) secrets_.erase(it);
  }

 private:
  std::mutex mutex_;
  // std::less<> lets find take a string_view without building a std::string first.
  std::map<std::string, std::string, std::less<>> secrets_;
};

}  // namespace

std::shared_ptr<CredentialStore> make_run_only_credential_store() { return std::make_shared<RunOnlyCredentialStore>(); }

}  // namespace tarnwick::platform

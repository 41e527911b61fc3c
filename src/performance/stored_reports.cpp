#include "performance/stored_reports.hpp"

#include <algorithm>

#include "performance/report_file.hpp"

namespace tarnwick {

std::optional<StoredReports::Entry> StoredReports::find(const std::string& puuid) const {
  std::lock_guard lock(mutex_);
  auto it = std::ranges::find(entries_, puuid, &std::pair<std::string, Entry>::first);
  if (it == entries_.end()) return std::nullopt;
  return it->second;
}

StoredReports::Entry StoredReports::load(const std::string& puuid) {
  std::uint64_t puts_before;
  {
    std::lock_guard lock(mutex_);
    auto it = std::ranges::find(entries_, puuid, &std::pair<std::string, Entry>::first);
    if (it != entries_.end()) return it->second;
    puts_before = puts_;
  }
  auto read = read_performance_file(folder_, puuid);
  Entry entry = read ? std::make_shared<const Report>(std::move(*read)) : nullptr;
  std::lock_guard lock(mutex_);
  auto it = std::ranges::find(entries_, puuid, &std::pair<std::string, Entry>::first);
  if (it != entries_.end()) return it->second;  // the refresh's newer one, put meanwhile
  // A refresh stored something while the file was read: what was read may
  // be the file before it, so it is answered but not kept.
  if (puts_ == puts_before) keep(puuid, entry);
  return entry;
}

void StoredReports::put(const std::string& puuid, Report report) {
  Entry entry = std::make_shared<const Report>(std::move(report));
  std::lock_guard lock(mutex_);
  ++puts_;
  keep(puuid, std::move(entry));
}

void StoredReports::keep(const std::string& puuid, Entry entry) {
  std::erase_if(entries_, [&](const auto& e) { return e.first == puuid; });
  if (entries_.size() >= kPlayers) entries_.erase(entries_.begin());
  entries_.emplace_back(puuid, std::move(entry));
}

}  // namespace tarnwick

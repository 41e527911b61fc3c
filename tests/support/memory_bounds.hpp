#pragma once
// What the tests of hostile answers share: the process's peak resident set,
// five calls at once, and the bound on what lands in the cache.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <type_traits>
#include <vector>

namespace tarnwick::testing {

// The whole process (the fake peers included) stays under this while five
// hostile answers of one kind are read at once.
inline constexpr std::size_t kPeakLimitBytes = 300u << 20;
// A sanitizer's shadow memory and quarantine of freed blocks make the
// resident set say nothing about what the program itself holds.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kResidentSetMeansSomething = false;
#else
inline constexpr bool kResidentSetMeansSomething = true;
#endif
// No real answer kept in the cache comes near this.
inline constexpr std::uintmax_t kLargestCacheFile = 1u << 20;

// VmHWM: the peak resident set since the process started or since
// reset_peak_rss.
inline std::size_t peak_rss() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("VmHWM:")) return std::stoull(line.substr(6)) * 1024;
  return 0;
}
inline void reset_peak_rss() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Records the peak since reset_peak_rss under `name` in the test report and,
// where the resident set means something, expects it under kPeakLimitBytes.
inline void expect_peak_within_limit(const std::string& name) {
  const std::size_t peak = peak_rss();
  ::testing::Test::RecordProperty(name, std::to_string(peak >> 20));
  if (kResidentSetMeansSomething) { EXPECT_LT(peak, kPeakLimitBytes) << "peak resident set " << (peak >> 20) << " MB"; }
}

// Five calls at once, each on a thread of its own as the page's would be;
// `call` takes the call's number, 0 to 4.
template <class Call>
auto five_at_once(const Call& call) {
  using Answer = std::invoke_result_t<const Call&, int>;
  std::vector<std::future<Answer>> running;
  for (int i = 0; i < 5; ++i) running.push_back(std::async(std::launch::async, call, i));
  std::vector<Answer> out;
  for (auto& r : running) out.push_back(r.get());
  return out;
}

// Every regular file under `folder` (when it exists) is at most kLargestCacheFile.
inline void expect_no_file_over_largest_cache_file(const std::filesystem::path& folder) {
  if (!std::filesystem::exists(folder)) return;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) { EXPECT_LE(entry.file_size(), kLargestCacheFile) << entry.path(); }
}

}  // namespace tarnwick::testing

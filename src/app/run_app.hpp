#pragma once
// The command-line switches: two self-tests that write a report and exit 0,
// and the normal start for anything else.
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/config.hpp"
#include "selftest/selftest_config.hpp"

namespace tarnwick {

enum class SelfTest { Lcu, Opgg };

struct SelfTestRun {
  SelfTest which;
  std::filesystem::path report_path;
};

// Only the first argument after the program decides, byte for byte.
std::optional<SelfTestRun> parse_selftest_switch(std::span<const std::string> argv);

// The addresses the self-tests read, taken from the configuration.
SelfTestConfig selftest_config(const Config& config);

// Runs the self-test on the shared runtime while the calling thread waits,
// writes the lines joined by "\n" (no final line end) and ignores a failed
// write. The process status is 0 whatever happens.
void run_selftest_mode(const SelfTestRun& run, const Config& config);

}  // namespace tarnwick

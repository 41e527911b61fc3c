#pragma once
// The League-client self-test: against the League client running on this
// machine, through its lockfile, it imports a test rune page and a test item
// set, checks the client lists them, removes them again, puts the player's
// rune page back and reports what is left. It uses a link of its own, never
// the application's.
#include <string>
#include <string_view>
#include <vector>

#include "runtime/task.hpp"
#include "selftest/client_import_ops.hpp"
#include "selftest/selftest_config.hpp"
#include "core/result.hpp"

namespace tarnwick {

inline constexpr std::string_view kNoLockfile = "lockfile not found (is the League client running?)";

// thread: runtime. Appends its lines; an error text ends the run at the step
// that failed, and the lines appended so far stay.
// `lines`, `config` and `ops` are kept alive by the caller until it ends.
Task<Result<void>> lcu_selftest(std::vector<std::string>& lines, const SelfTestConfig& config, ClientImportOps& ops);

// The report: lcu_selftest's lines, and "FAIL: {}" after them when it failed.
Task<std::vector<std::string>> run_lcu_selftest(SelfTestConfig config, ClientImportOps& ops);

}  // namespace tarnwick

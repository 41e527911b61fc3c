#pragma once
// The two command-line self-tests. Each answers its report lines and never
// fails as a whole: a failure is a line of the report.
#include <string>
#include <vector>

#include "runtime/task.hpp"
#include "selftest/selftest_config.hpp"

namespace tarnwick {

// thread: runtime.
Task<std::vector<std::string>> run_lcu_selftest(SelfTestConfig config);
Task<std::vector<std::string>> opgg_selftest(SelfTestConfig config);

}  // namespace tarnwick

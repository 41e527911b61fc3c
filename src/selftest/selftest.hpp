#pragma once
// The two command-line self-tests. Each answers its report lines and never
// fails as a whole: a failure is a line of the report.
#include <string>
#include <vector>

#include "app/config.hpp"
#include "runtime/runtime.hpp"

namespace tarnwick {

Task<std::vector<std::string>> run_lcu_selftest(Config config);
Task<std::vector<std::string>> opgg_selftest(Config config);

}  // namespace tarnwick

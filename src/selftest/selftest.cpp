#include "selftest/selftest.hpp"

namespace tarnwick {

// The checks themselves need the League-client connection and the op.gg
// client; until those exist each self-test reports that it cannot run.
Task<std::vector<std::string>> run_lcu_selftest(Config) {
  co_return std::vector<std::string>{"FAIL: the League client connection is not part of this build yet"};
}

Task<std::vector<std::string>> opgg_selftest(Config) {
  co_return std::vector<std::string>{"FAIL: the op.gg client is not part of this build yet"};
}

}  // namespace tarnwick

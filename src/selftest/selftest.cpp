/*
 * Entry points of the two self-tests: each makes its own client objects and returns report lines,
 * turning a setup failure into lines too.
 */
#include "selftest/selftest.hpp"

#include <boost/asio/this_coro.hpp>

#include "runtime/runtime.hpp"
#include "selftest/client_import_ops.hpp"
#include "selftest/lcu_selftest.hpp"
#include "selftest/opgg_selftest.hpp"
#include "selftest/opgg_source.hpp"

namespace tarnwick {

Task<std::vector<std::string>> run_lcu_selftest(SelfTestConfig config) {
  // ops stays alive in this frame for the whole awaited run.
  auto ops = make_client_import_ops();
  co_return co_await run_lcu_selftest(std::move(config), *ops);
}

Task<std::vector<std::string>> opgg_selftest(SelfTestConfig config) {
  auto executor = co_await asio::this_coro::executor;
  auto source = make_opgg_selftest_source(config, executor);
  if (!source) co_return opgg_selftest_failed("http client: " + source.error());
  co_return co_await opgg_selftest_lines(**source);
}

}  // namespace tarnwick

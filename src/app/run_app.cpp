/*
 * Reads the self-test switch from the command line, maps the configuration onto the self-test
 * addresses, and runs the chosen self-test into a report file. parse_selftest_switch picks the
 * test and the report path, and run_selftest_mode blocks on a Runtime until the test's lines come
 * back, then writes them joined.
 */
#include "app/run_app.hpp"

#include "fs/files.hpp"
#include "runtime/runtime.hpp"
#include "selftest/selftest.hpp"

namespace tarnwick {

std::optional<SelfTestRun> parse_selftest_switch(std::span<const std::string> argv) {
  if (argv.size() < 2) return std::nullopt;
  std::optional<SelfTest> which;
  std::string default_report;
  if (argv[1] == "--lcu-selftest") {
    which = SelfTest::Lcu;
    default_report = "lcu-selftest.txt";
  } else if (argv[1] == "--opgg-selftest") {
    which = SelfTest::Opgg;
    default_report = "opgg-selftest.txt";
  } else {
    return std::nullopt;
  }
  // A second argument names the report file; without one, `prog --opgg-selftest` writes
  // opgg-selftest.txt relative to the working directory.
  return SelfTestRun{*which, argv.size() >= 3 ? std::filesystem::path(argv[2]) : std::filesystem::path(default_report)};
}

SelfTestConfig selftest_config(const Config& config) {
  return {.userAgent = config.userAgent,
          .leagueRootCertFile = config.leagueRootCertFile,
          .leagueInstallDir = config.leagueInstallDir,
          .dataDragonBase = config.dataDragonBase,
          .opggMcpUrl = config.opggMcpUrl};
}

void run_selftest_mode(const SelfTestRun& run, const Config& config) {
  Runtime runtime;
  auto addresses = selftest_config(config);
  std::vector<std::string> lines = run.which == SelfTest::Lcu
                                       ? runtime.block_on(run_lcu_selftest(std::move(addresses)))
                                       : runtime.block_on(opgg_selftest(std::move(addresses)));
  std::string report;
  // A separator goes before every line but the first, so three lines give two newlines and no
  // trailing one.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) report.push_back('\n');
    report += lines[i];
  }
  // An empty or unwritable path is passed over: the status stays 0.
  if (!run.report_path.empty()) (void)fs::write_file(run.report_path, report);
}

}  // namespace tarnwick

/*
 * Checks how the command line picks a self-test, and what running the built executable with a
 * self-test switch leaves behind: a report file and exit status zero.
 */
#include <gtest/gtest.h>

#include "app/run_app.hpp"
#include "fs/files.hpp"
#include "support/test_app.hpp"

namespace tarnwick::run_app_test {

using tarnwick::testing::TempDir;

// Only argv[1] is looked at, and it must match in full with the same case. argv[2], when present,
// replaces the default report name, and anything after it is ignored. So
// {"tw","--opgg-selftest","out.txt","ignored"} reports to out.txt.
TEST(CommandLine, OnlyTheExactFirstArgumentSelectsASelfTest) {
  using V = std::vector<std::string>;
  struct Case {
    V argv;
    std::optional<SelfTest> which;
    std::string report;
  };
  const Case cases[] = {
      {{"tw", "--lcu-selftest"}, SelfTest::Lcu, "lcu-selftest.txt"},
      {{"tw", "--opgg-selftest"}, SelfTest::Opgg, "opgg-selftest.txt"},
      {{"tw", "--opgg-selftest", "out.txt", "ignored"}, SelfTest::Opgg, "out.txt"},
      {{"tw", "--LCU-selftest"}, std::nullopt, ""},
      {{"tw", "--lcu-selftest=x"}, std::nullopt, ""},
      {{"tw", "other", "--lcu-selftest"}, std::nullopt, ""},
      {{"tw"}, std::nullopt, ""},
  };
  for (const auto& c : cases) {
    auto run = parse_selftest_switch(c.argv);
    // 1 % size picks argv[1] for the failure message, or argv[0] when a case has a single
    // argument, so the message never reads past the end.
    ASSERT_EQ(run.has_value(), c.which.has_value()) << c.argv[1 % c.argv.size()];
    if (run) {
      EXPECT_EQ(run->which, *c.which);
      EXPECT_EQ(run->report_path, c.report);
    }
  }
}

TEST(CommandLine, SelfTestWritesItsReportAndExitsZero) {
  TempDir dir;
  auto report = dir.path() / "report.txt";
  std::string command = std::string(TARNWICK_EXE) + " --lcu-selftest " + report.string();
  // A failed self-test still exits with status 0. The failure shows only in the report, which
  // starts with "FAIL: " and has no trailing newline.
  EXPECT_EQ(std::system(command.c_str()), 0);
  auto text = fs::read_file(report).value();
  EXPECT_TRUE(text.starts_with("FAIL: ")) << text;
  EXPECT_FALSE(text.ends_with("\n"));
  // An empty report path is passed over silently; the status stays 0.
  // (The op.gg requests go to a proxy nobody listens on: nothing leaves the machine.)
  EXPECT_EQ(std::system(("https_proxy=http://127.0.0.1:9 " + std::string(TARNWICK_EXE) + " --opgg-selftest '' 2>/dev/null").c_str()), 0);
}

}  // namespace tarnwick::run_app_test

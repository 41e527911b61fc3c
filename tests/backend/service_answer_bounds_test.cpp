// Service answers small in bytes and large in memory, through the tier-list
// and patch-changes commands: refused, never stored, and cheap to refuse.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/http_client.hpp"
#include "server/service_answer_bounds.hpp"
#include "support/memory_bounds.hpp"
#include "support/service_fixture.hpp"

namespace tarnwick::service_answer_bounds_test {
namespace {

namespace bj = boost::json;
using test::Reply;

using testing::expect_no_file_over_largest_cache_file;
using testing::expect_peak_within_limit;
using testing::five_at_once;
using testing::reset_peak_rss;

// "[e,e,...]" of at most `bytes` bytes.
std::string repeated(std::size_t bytes, const std::string& element) {
  std::string out = "[" + element;
  out.reserve(bytes);
  while (out.size() + element.size() + 2 <= bytes) {
    out += ',';
    out += element;
  }
  return out + "]";
}

struct Hostile {
  const char* what;
  const char* name;  // of its peak figure in the test report
  std::string body;
  const char* error;
};

// Just under the HTTP client's general cap, the two commonest fillers; then
// "0," just under the service's own cap, which only the reader's budget stops.
std::vector<Hostile> hostile_answers() {
  return {
      {"8 MB of {}", "peak_rss_mb_empty_objects", repeated(net::kMaxJsonBody - 200, "{}"),
       "Tarnwick server error 200: response body too large"},
      {"8 MB of 0", "peak_rss_mb_zeros", repeated(net::kMaxJsonBody - 200, "0"),
       "Tarnwick server error 200: response body too large"},
      {"1 MB of 0", "peak_rss_mb_zeros_under_cap", repeated(kMaxServiceBody - 200, "0"),
       "Tarnwick server error 200: document too large"},
  };
}

const char* const kRoles[] = {"top", "jungle", "mid", "adc", "support"};

class ServiceAnswerBounds : public ::testing::Test {
 protected:
  // Serves `body` at `path` from one shared text, so that the fake service
  // holds little more than a real one would.
  void serve(const std::string& path, const std::string& body) {
    auto text = std::make_shared<const std::string>(body);
    f.service.server().on("GET", path, [text](const test::RecordedRequest&) { return Reply::json(*text); });
  }

  void expect_refused_cheaply(const std::string& path, const std::function<Result<std::string>(int)>& call) {
    for (const auto& hostile : hostile_answers()) {
      SCOPED_TRACE(hostile.what);
      serve(path, hostile.body);
      reset_peak_rss();
      for (const auto& answer : five_at_once(call)) {
        EXPECT_FALSE(answer);
        if (!answer) { EXPECT_EQ(answer.error(), hostile.error); }
      }
      expect_peak_within_limit(hostile.name);
    }
    const auto api = f.app.data_folders().cache / "api";
    EXPECT_TRUE(!std::filesystem::exists(api) || std::filesystem::is_empty(api)) << "no copy of any answer";
    expect_no_file_over_largest_cache_file(f.app.data_folders().cache);
  }

  testing::ServiceFixture f;
};

TEST_F(ServiceAnswerBounds, TierListsNoRealListCouldBeAreRefusedCheaplyAndNotKept) {
  expect_refused_cheaply("/tierlist", [&](int i) {
    return f.app.call("get_tierlist", bj::object{{"role", kRoles[i]}});
  });
}

TEST_F(ServiceAnswerBounds, PatchChangesNoRealListCouldBeAreRefusedCheaplyAndNotKept) {
  expect_refused_cheaply("/patch-changes", [&](int) { return f.app.call("get_patch_changes", bj::object{}); });
}

}  // namespace
}  // namespace tarnwick::service_answer_bounds_test

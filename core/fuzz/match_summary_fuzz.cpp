// Riot's match and timeline documents come from the network: any JSON must
// give a record or none, and every record must survive its stored form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/json/describe.hpp"
#include "core/json/json.hpp"
#include "core/riot/kill_timeline.hpp"
#include "core/riot/match_summary.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tarnwick;
  auto document = json::read_strict(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!document) return 0;

  if (auto summary = parse_match_summary(*document)) {
    auto back = json::read_record<MatchSummary>(json::write_record(*summary));
    if (!back || !(*back == *summary)) std::abort();
  }
  if (auto timeline = parse_timeline_kills(*document)) {
    auto back = json::read_record<KillTimeline>(json::write_record(*timeline));
    if (!back || !(*back == *timeline)) std::abort();
  }
  return 0;
}

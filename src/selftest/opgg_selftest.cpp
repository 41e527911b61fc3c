/*
 * Turns the op.gg source's answers into report lines: one per fixed case in kCases, then one for
 * the lane meta. Each request's error becomes that line's FAIL text instead of ending the run, and
 * opgg_selftest_failed yields the same five lines, all failed, when there is no source.
 */
#include "selftest/opgg_selftest.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "selftest/debug_render.hpp"

namespace tarnwick {

namespace {

struct Case {
  const char* champion;
  const char* position;
  std::int64_t champion_id;
  const char* mode;
};

constexpr std::array<Case, 4> kCases = {{
    {"Ahri", "mid", 103, "ranked"},
    {"MonkeyKing", "jungle", 62, "ranked"},
    {"Kaisa", "adc", 145, "aram"},
    {"MissFortune", "adc", 21, "flex"},
}};

// Sets the order of the lane counts in lane_meta_line; a row whose position is none of these is
// counted in the total only.
constexpr std::array<const char*, 5> kLanes = {"top", "jungle", "mid", "adc", "support"};

}  // namespace

std::string build_line(const std::string& champion, const std::string& position, const std::string& mode,
                       const BuildFigures& b) {
  using std::to_string;
  // Numbers are printed as they are; optional and list fields go through render_optional and
  // render_list.
  return champion + " " + position + " " + mode + ": tier=" + render_optional(b.tier) +
         " runes=" + to_string(b.runes) + " perks=" + to_string(b.perks) + " spells=" + render_list(b.spells) +
         " starter=" + to_string(b.starter) + " core=" + render_optional(b.core) + " 4th=" + to_string(b.fourth) +
         " skills=" + to_string(b.skills) + " max=" + render_list(b.max) + " weak=" + to_string(b.weak) +
         " strong=" + to_string(b.strong) + " note=" + render_optional(b.note);
}

std::string lane_meta_line(const std::vector<LaneMetaFigures>& rows) {
  std::string counts;
  for (const char* lane : kLanes) {
    if (!counts.empty()) counts += ' ';
    // For example, positions mid, mid, top give top=1 jungle=0 mid=2 adc=0 support=0.
    counts += std::string(lane) + "=" +
              std::to_string(std::ranges::count(rows, std::string(lane), &LaneMetaFigures::position));
  }
  std::optional<std::string> first_mid;
  // Takes the first row, in order, whose position is exactly "mid", and shows its champion, tier
  // and rank.
  if (auto mid = std::ranges::find(rows, std::string("mid"), &LaneMetaFigures::position); mid != rows.end())
    first_mid = mid->champion + " t" + std::to_string(mid->tier) + " #" + std::to_string(mid->rank);
  return "lane meta: " + std::to_string(rows.size()) + " entries (" + counts + ") first mid: " +
         render_optional(first_mid);
}

namespace {

std::string case_failed_line(const Case& c, const std::string& error) {
  return std::string(c.champion) + " " + c.position + " " + c.mode + ": FAIL " + error;
}

}  // namespace

std::vector<std::string> opgg_selftest_failed(const std::string& error) {
  std::vector<std::string> lines;
  // Four case lines plus the lane-meta line, the same count opgg_selftest_lines yields.
  lines.reserve(kCases.size() + 1);
  for (const auto& c : kCases) lines.push_back(case_failed_line(c, error));
  lines.push_back("lane meta: FAIL " + error);
  return lines;
}

// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): held by the awaiting caller (runtime.hpp)
Task<std::vector<std::string>> opgg_selftest_lines(OpggSelftestSource& source) {
  std::vector<std::string> lines;
  for (const auto& c : kCases) {
    // Each request is awaited before the next starts, so the cases run in kCases order.
    auto build = co_await source.champion_build(c.champion, c.position, c.mode, c.champion_id);
    if (build) lines.push_back(build_line(c.champion, c.position, c.mode, *build));
    else lines.push_back(case_failed_line(c, build.error()));
  }
  auto meta = co_await source.lane_meta();
  lines.push_back(meta ? lane_meta_line(*meta) : "lane meta: FAIL " + meta.error());
  co_return lines;
}

}  // namespace tarnwick

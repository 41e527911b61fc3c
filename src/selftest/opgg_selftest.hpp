#pragma once
// The op.gg self-test's report: four fixed champion builds and the lane
// meta, one line each, whatever fails.
#include <string>
#include <vector>

#include "selftest/opgg_source.hpp"

namespace tarnwick {

std::string build_line(const std::string& champion, const std::string& position, const std::string& mode,
                       const BuildFigures& build);
std::string lane_meta_line(const std::vector<LaneMetaFigures>& rows);

// The five lines when no op.gg client could be built for the run.
std::vector<std::string> opgg_selftest_failed(const std::string& error);

// thread: runtime. Exactly five lines; requests one after another.
Task<std::vector<std::string>> opgg_selftest_lines(OpggSelftestSource& source);

}  // namespace tarnwick

// The op.gg client is not part of this build yet: every request of the
// op.gg self-test fails with one clear text. Replaced by the adapter over
// the op.gg client once it exists.
#include "selftest/opgg_source.hpp"

namespace tarnwick {

namespace {

constexpr const char* kPending = "the op.gg client is not part of this build yet";

class PendingOpggSource final : public OpggSelftestSource {
 public:
  Task<Result<BuildFigures>> champion_build(std::string, std::string, std::string, std::int64_t) override {
    co_return fail(kPending);
  }
  Task<Result<std::vector<LaneMetaFigures>>> lane_meta() override { co_return fail(kPending); }
};

}  // namespace

Result<std::unique_ptr<OpggSelftestSource>> make_opgg_selftest_source(const SelfTestConfig&) {
  return std::make_unique<PendingOpggSource>();
}

}  // namespace tarnwick

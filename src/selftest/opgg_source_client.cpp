// The op.gg self-test's source: an op.gg client of the run's own (no
// session, empty cache) over an HTTP client of its own, read through the
// same operations as the build and lane-meta commands.
#include "opgg/champion_build.hpp"
#include "opgg/lane_meta.hpp"
#include "runtime/runtime.hpp"
#include "selftest/opgg_source.hpp"

namespace tarnwick {

namespace {

// Long enough for a slow op.gg, short enough that the report is always written.
constexpr std::chrono::seconds kRequestTimeout{30};

BuildFigures figures_of(const Build& b) {
  BuildFigures f;
  f.tier = b.tier;
  if (b.runes) {
    f.runes = b.runes->primaryStyle;
    f.perks = b.runes->primary.size() + b.runes->secondary.size() + b.runes->shards.size();
  }
  f.spells = b.spells;
  f.starter = b.starter ? b.starter->ids.size() : 0;
  if (b.core) f.core = b.core->ids;
  f.fourth = b.fourth.size();
  f.skills = b.skillOrder.size();
  f.max = b.skillMax;
  f.weak = b.weakAgainst.size();
  f.strong = b.strongAgainst.size();
  f.note = b.note;
  return f;
}

class ClientOpggSource final : public OpggSelftestSource {
 public:
  explicit ClientOpggSource(std::shared_ptr<OpggClient> client) : client_(std::move(client)) {}

  Task<Result<BuildFigures>> champion_build(std::string champion, std::string position, std::string mode,
                                            std::int64_t champion_id) override {
    auto build = co_await opgg_champion_build(*client_, std::move(champion), std::move(position), std::move(mode),
                                              champion_id);
    if (!build) co_return fail(build.error());
    co_return figures_of(*build);
  }

  Task<Result<std::vector<LaneMetaFigures>>> lane_meta() override {
    auto rows = co_await opgg_lane_meta(*client_);
    if (!rows) co_return fail(rows.error());
    std::vector<LaneMetaFigures> out;
    for (auto& r : *rows) out.push_back({std::move(r.position), std::move(r.champion), r.tier, r.rank});
    co_return out;
  }

 private:
  std::shared_ptr<OpggClient> client_;
};

}  // namespace

Result<std::unique_ptr<OpggSelftestSource>> make_opgg_selftest_source(const SelfTestConfig& config,
                                                                      asio::any_io_executor executor) {
  auto http = net::HttpClient::create(std::move(executor), {.user_agent = "", .default_timeout = kRequestTimeout});
  if (!http) return fail(http.error());
  auto client = std::make_shared<OpggClient>(*http, OpggClientOptions{.endpoint = config.opggMcpUrl});
  return std::make_unique<ClientOpggSource>(std::move(client));
}

}  // namespace tarnwick

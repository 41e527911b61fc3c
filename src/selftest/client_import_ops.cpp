// The self-test's import steps run the program's own client imports.
#include "selftest/client_import_ops.hpp"

#include "imports/item_set_import.hpp"
#include "imports/rune_page_import.hpp"

namespace tarnwick {

namespace {

class RealClientImportOps final : public ClientImportOps {
 public:
  std::vector<std::int64_t> app_rune_page_ids(const boost::json::value& pages) override {
    return tarnwick::app_rune_page_ids(pages);
  }
  bool is_reusable_rune_page(const boost::json::value& page) override { return tarnwick::is_reusable_rune_page(page); }
  bool is_app_item_set(const boost::json::value& set, std::int64_t champion_id) override {
    return tarnwick::is_app_item_set(set, champion_id);
  }
  // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): held by the awaiting caller (runtime.hpp)
  Task<Result<std::int64_t>> import_rune_page(const LcuLink& link, TestRunePage page, std::vector<std::int64_t> excluded,
                                              bool current) override {
    RunePageInput input{page.name, page.primaryStyleId, page.subStyleId, page.perkIds};
    co_return co_await tarnwick::import_rune_page(link, std::move(input), std::move(excluded), current);
  }
  // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): held by the awaiting caller (runtime.hpp)
  Task<Result<std::vector<std::string>>> find_rune_page(const LcuLink& link) override {
    co_return co_await tarnwick::find_rune_page(link);
  }
  // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): held by the awaiting caller (runtime.hpp)
  Task<Result<void>> write_item_set(const LcuLink& link, TestItemSet set) override {
    ItemSetInput input{set.title, set.championId, {}};
    for (auto& block : set.blocks) input.blocks.push_back({block.title, block.items});
    co_return co_await tarnwick::write_item_set(link, std::move(input));
  }
  // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): held by the awaiting caller (runtime.hpp)
  Task<Result<std::vector<std::string>>> find_item_set(const LcuLink& link) override {
    co_return co_await tarnwick::find_item_set(link);
  }
};

}  // namespace

std::unique_ptr<ClientImportOps> make_client_import_ops() { return std::make_unique<RealClientImportOps>(); }

}  // namespace tarnwick

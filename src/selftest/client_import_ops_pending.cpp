// The client imports are not part of this build yet: the self-test's import
// steps fail with one clear text (its rune-page line says FAIL, the item-set
// step ends the run). Replaced by the adapter over the real imports once
// they exist.
#include "selftest/client_import_ops.hpp"

namespace tarnwick {

namespace {

constexpr const char* kPending = "client imports are not part of this build yet";

class PendingClientImportOps final : public ClientImportOps {
 public:
  std::vector<std::int64_t> app_rune_page_ids(const boost::json::value&) override { return {}; }
  bool is_reusable_rune_page(const boost::json::value&) override { return false; }
  bool is_app_item_set(const boost::json::value&, std::int64_t) override { return false; }
  Task<Result<std::int64_t>> import_rune_page(const LcuLink&, TestRunePage, std::vector<std::int64_t>,
                                              bool) override {
    co_return fail(kPending);
  }
  Task<Result<std::vector<std::string>>> find_rune_page(const LcuLink&) override { co_return fail(kPending); }
  Task<Result<void>> write_item_set(const LcuLink&, TestItemSet) override { co_return fail(kPending); }
  Task<Result<std::vector<std::string>>> find_item_set(const LcuLink&) override { co_return fail(kPending); }
};

}  // namespace

std::unique_ptr<ClientImportOps> make_client_import_ops() { return std::make_unique<PendingClientImportOps>(); }

}  // namespace tarnwick

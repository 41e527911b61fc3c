#pragma once
// The client-import operations the League-client self-test exercises (rune
// pages and item sets written into the League client). The run takes them
// from `make_client_import_ops`; tests may hand in their own.
#include <boost/json/value.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lcu/lcu_link.hpp"
#include "runtime/task.hpp"
#include "core/result.hpp"

namespace tarnwick {

struct TestRunePage {  // a RunePageInput
  std::string name;
  std::int64_t primaryStyleId = 0;
  std::int64_t subStyleId = 0;
  std::vector<std::int64_t> perkIds;
};

struct TestItemBlock {
  std::string title;
  std::vector<std::int64_t> items;
};

struct TestItemSet {  // an ItemSetInput
  std::string title;
  std::int64_t championId = 0;
  std::vector<TestItemBlock> blocks;
};

class ClientImportOps {
 public:
  virtual ~ClientImportOps() = default;
  // Ids of the program's pages ("Tarnwick ·" names) in a "/lol-perks/v1/pages" answer.
  virtual std::vector<std::int64_t> app_rune_page_ids(const boost::json::value& pages) = 0;
  virtual bool is_reusable_rune_page(const boost::json::value& page) = 0;
  virtual bool is_app_item_set(const boost::json::value& set, std::int64_t champion_id) = 0;
  // The new page's id, or an error text ("NO_FREE_PAGE" when no slot is free).
  virtual Task<Result<std::int64_t>> import_rune_page(const LcuLink& link, TestRunePage page,
                                                      std::vector<std::int64_t> excluded, bool current) = 0;
  virtual Task<Result<std::vector<std::string>>> find_rune_page(const LcuLink& link) = 0;
  virtual Task<Result<void>> write_item_set(const LcuLink& link, TestItemSet set) = 0;
  virtual Task<Result<std::vector<std::string>>> find_item_set(const LcuLink& link) = 0;
};

std::unique_ptr<ClientImportOps> make_client_import_ops();

}  // namespace tarnwick

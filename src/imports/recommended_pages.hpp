#pragma once
// The League client's recommended rune pages for a champion and position,
// with missing or misplaced stat shards filled in (op.gg's shards first,
// then the game's defaults) and pages that are no legal rune page left out.
#include <boost/describe/class.hpp>
#include <boost/json/value.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ddragon/static_data_store.hpp"
#include "lcu/lcu_link.hpp"
#include "runtime/task.hpp"
#include "core/result.hpp"

namespace tarnwick {

struct RecommendedPage {
  std::int64_t primaryStyleId = 0;
  std::int64_t subStyleId = 0;
  std::vector<std::int64_t> perkIds;
  std::vector<std::int64_t> spells;
  std::optional<std::string> shardsNote;
};
BOOST_DESCRIBE_STRUCT(RecommendedPage, (), (primaryStyleId, subStyleId, perkIds, spells, shardsNote))

// One element of the client's answer, perks as given (not yet completed).
RecommendedPage parse_recommended_page(const boost::json::value& page);

// Completes the three shards; none when the page has fewer than six or more
// than nine perks.
std::optional<RecommendedPage> complete_shards(RecommendedPage page, const std::vector<std::int64_t>& fallback);

// thread: runtime. "Unknown position" for anything but the five team
// positions (any letter case); the client's and the loader's texts unchanged.
Task<Result<std::vector<RecommendedPage>>> recommended_pages(const LcuLink& link, StaticDataStore& store,
                                                             std::int64_t champion, std::string position,
                                                             std::vector<std::int64_t> fallback_shards);

}  // namespace tarnwick

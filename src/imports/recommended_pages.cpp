/*
 * Fetches the League client's recommended rune pages for one champion and position and turns each
 * into a RecommendedPage. recommended_pages loads the static data, checks the position, asks the
 * client, and runs every array element through parse_recommended_page, then complete_shards, then
 * validate_rune_page. An element that fails either of the last two is dropped quietly rather than
 * failing the whole answer.
 */
#include "imports/recommended_pages.hpp"

#include <algorithm>
#include <array>

#include "ddragon/static_data_loader.hpp"
#include "imports/rune_page_rules.hpp"
#include "lcu/lcu_request.hpp"
#include "core/riot/value_rules.hpp"
#include "core/text/unicode.hpp"

namespace tarnwick {

namespace bj = boost::json;
using riot::member;

namespace {

// Used for a row only when neither the page's own shard nor the fallback shard fits that row of
// kShardRows.
constexpr std::array<std::int64_t, 3> kDefaultShards = {5008, 5008, 5011};
constexpr std::array<std::string_view, 5> kPositions = {"TOP", "JUNGLE", "MIDDLE", "BOTTOM", "UTILITY"};

enum class ShardSource { Page, Fallback, Default };

}  // namespace

RecommendedPage parse_recommended_page(const bj::value& page) {
  RecommendedPage out;
  // A non-object element yields an empty page, which complete_shards then drops for having fewer
  // than six perks.
  if (!page.is_object()) return out;
  out.primaryStyleId = riot::int_rule(member(page, "primaryPerkStyleId"));
  out.subStyleId = riot::int_rule(member(page, "secondaryPerkStyleId"));
  if (const auto* perks = member(page, "perks"); perks && perks->is_array())
    for (const auto& perk : perks->get_array()) out.perkIds.push_back(riot::int_rule(member(perk, "id")));
  if (const auto* spells = member(page, "summonerSpellIds"); spells && spells->is_array())
    for (const auto& spell : spells->get_array())
      if (auto id = riot::exact_i64(&spell)) out.spells.push_back(*id);
  return out;
}

std::optional<RecommendedPage> complete_shards(RecommendedPage page, const std::vector<std::int64_t>& fallback) {
  // The page must hold six runes plus up to three shards; a count outside 6..9 cannot be read in
  // that layout.
  if (page.perkIds.size() < 6 || page.perkIds.size() > 9) return std::nullopt;
  // The perks after the sixth are taken as the page's own shards, one per row. Example: 8 perks
  // give own = {a, b}, so rows 0 and 1 try a and b, and row 2 goes to the fallback or the default.
  std::vector<std::int64_t> own(page.perkIds.begin() + 6, page.perkIds.end());
  page.perkIds.resize(6);
  bool any_default = false, any_fallback = false;
  for (std::size_t row = 0; row < 3; ++row) {
    if (row < own.size() && shard_fits_row(row, own[row])) {
      page.perkIds.push_back(own[row]);
    } else if (row < fallback.size() && shard_fits_row(row, fallback[row])) {
      page.perkIds.push_back(fallback[row]);
      any_fallback = true;
    } else {
      page.perkIds.push_back(kDefaultShards[row]);
      any_default = true;
    }
  }
  // The default note wins: one defaulted row plus two fallback rows still reports defaults.
  if (any_default)
    page.shardsNote = "Stat shards filled in with defaults (the client's page had none).";
  else if (any_fallback)
    page.shardsNote = "Stat shards filled in from op.gg's page (the client's page had none).";
  return page;
}

// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): held by the awaiting caller (runtime.hpp)
Task<Result<std::vector<RecommendedPage>>> recommended_pages(const LcuLink& link, StaticDataStore& store,
                                                             std::int64_t champion, std::string position,
                                                             std::vector<std::int64_t> fallback_shards) {
  auto data = co_await load_static_data(store);
  if (!data) co_return fail(data.error());
  std::string upper = text::ascii_upper(position);
  // The check runs after upper-casing, so "middle" passes as "MIDDLE" but "mid" is refused.
  if (std::ranges::find(kPositions, upper) == kPositions.end()) co_return fail("Unknown position");
  auto answer = co_await lcu_request(link, "GET",
                                     "/lol-perks/v1/recommended-pages/champion/" + std::to_string(champion) +
                                         "/position/" + upper + "/map/11");
  if (!answer) co_return fail(answer.error());
  std::vector<RecommendedPage> pages;
  // An answer that is not an array gives an empty list, not an error.
  if (!answer->is_array()) co_return pages;
  for (const auto& element : answer->get_array()) {
    auto page = complete_shards(parse_recommended_page(element), fallback_shards);
    // validate_rune_page returns a message only for an illegal page, so a present value means the
    // page is skipped.
    if (!page || validate_rune_page((*data)->trees, page->primaryStyleId, page->subStyleId, page->perkIds)) continue;
    pages.push_back(std::move(*page));
  }
  co_return pages;
}

}  // namespace tarnwick

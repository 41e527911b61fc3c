/*
 * Maps client region names to platform ids and reads the signed-in player with two client
 * requests, one after the other, filling an LcuSummoner from their JSON bodies.
 */
#include "lcu/lcu_summoner.hpp"

#include <array>
#include <utility>

#include "lcu/lcu_request.hpp"
#include "core/riot/value_rules.hpp"
#include "core/text/unicode.hpp"

namespace tarnwick {

namespace {

// Keys are upper case to match the upper-cased input; several names share one platform, such as
// LAN and LA1 giving la1, and PH, TH and SG all giving sg2.
constexpr std::array<std::pair<std::string_view, std::string_view>, 26> kRegions = {{
    {"NA", "na1"},   {"EUW", "euw1"}, {"EUNE", "eun1"}, {"KR", "kr"},    {"BR", "br1"},   {"TR", "tr1"},
    {"RU", "ru"},    {"JP", "jp1"},   {"LAN", "la1"},   {"LA1", "la1"},  {"LAS", "la2"},  {"LA2", "la2"},
    {"OCE", "oc1"},  {"OC1", "oc1"},  {"ME", "me1"},    {"ME1", "me1"},  {"SG", "sg2"},   {"SG2", "sg2"},
    {"PH", "sg2"},   {"PH2", "sg2"},  {"TH", "sg2"},    {"TH2", "sg2"},  {"TW", "tw2"},   {"TW2", "tw2"},
    {"VN", "vn2"},   {"VN2", "vn2"},
}};


}  // namespace

std::string platform_for_region(std::string_view region) {
  // Matching ignores case: "euw" becomes "EUW" and yields "euw1".
  std::string upper = text::ascii_upper(region);
  for (const auto& [name, platform] : kRegions)
    if (name == upper) return std::string(platform);
  // An unlisted name such as "Xy" comes back as "xy".
  return text::ascii_lower(region);
}

// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): held by the awaiting caller (runtime.hpp)
Task<Result<LcuSummoner>> lcu_current_summoner(const LcuLink& link) {
  auto summoner = co_await lcu_request(link, "GET", "/lol-summoner/v1/current-summoner");
  if (!summoner) co_return fail(summoner.error());
  // The locale is only asked for once the summoner request has succeeded.
  auto locale = co_await lcu_request(link, "GET", "/riotclient/region-locale");
  if (!locale) co_return fail(locale.error());

  LcuSummoner out;
  out.gameName = riot::text_rule(riot::member(*summoner, "gameName"));
  out.tagLine = riot::text_rule(riot::member(*summoner, "tagLine"));
  out.puuid = riot::text_rule(riot::member(*summoner, "puuid"));
  // A missing or non-string region leaves platform empty.
  if (const auto* region = riot::member(*locale, "region"); region && region->is_string())
    out.platform = platform_for_region(region->as_string());
  co_return out;
}

}  // namespace tarnwick

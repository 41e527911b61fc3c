#pragma once
// The shapes of the Riot documents the data commands read. A 200 answer of
// another shape (an error object where a list belongs, say) is still read
// with its readers' defaults, but must not be kept in place of a good copy.
#include <boost/json/value.hpp>

namespace tarnwick {

// Ranked entries and top mastery: an array of objects (empty for a player
// without any).
bool is_object_list(const boost::json::value& document);
// A match-id page: an array of texts.
bool is_match_id_page(const boost::json::value& document);
// A summoner: an object with integer "summonerLevel" and "profileIconId".
bool is_summoner_document(const boost::json::value& document);
// The mastery score: one integer.
bool is_mastery_score(const boost::json::value& document);

}  // namespace tarnwick

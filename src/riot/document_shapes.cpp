/*
 * Predicates in the RiotDocumentShape form. Each looks only at the top-level kind of a document,
 * plus each element's kind for lists.
 */
#include "riot/document_shapes.hpp"

#include <algorithm>

#include "core/riot/value_rules.hpp"

namespace tarnwick {

namespace bj = boost::json;

bool is_object_list(const bj::value& document) {
  const auto* list = document.if_array();
  // all_of on an empty array is true, so "[]" passes as a list.
  return list && std::ranges::all_of(*list, [](const bj::value& element) { return element.is_object(); });
}

bool is_match_id_page(const bj::value& document) {
  const auto* list = document.if_array();
  return list && std::ranges::all_of(*list, [](const bj::value& element) { return element.is_string(); });
}

bool is_summoner_document(const bj::value& document) {
  return riot::exact_i64(riot::member(document, "summonerLevel")) &&
         riot::exact_i64(riot::member(document, "profileIconId"));
}

// The whole document must itself be the integer, not an object holding one.
bool is_mastery_score(const bj::value& document) { return riot::exact_i64(&document).has_value(); }

}  // namespace tarnwick

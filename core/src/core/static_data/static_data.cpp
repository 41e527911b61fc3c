/*
 * Builds the compact StaticData record from four parsed files. Champions, items and summoner
 * spells are read from each file's "data" object through sorted_data, so entries are visited in
 * key order and a duplicate map key resolves the same way on every run. Runes come from a
 * top-level array of trees walked by add_tree, which writes both the rune map and the tree list.
 * Each section skips entries whose required fields fail name_rule, except items: every item entry
 * gets an item_info record even without a name.
 */
#include "core/static_data/static_data.hpp"

#include <algorithm>
#include <charconv>
#include <optional>

#include "core/riot/value_rules.hpp"

namespace tarnwick {

namespace bj = boost::json;
using riot::member;
using riot::name_rule;

namespace {

// The entries of a file's "data" object in ascending byte order of their keys,
// so that a later entry wins deterministically when two give the same map key.
std::vector<const bj::key_value_pair*> sorted_data(const bj::value& file) {
  std::vector<const bj::key_value_pair*> out;
  const auto* data = member(file, "data");
  const auto* obj = data ? data->if_object() : nullptr;
  if (!obj) return out;
  out.reserve(obj->size());
  for (const auto& kv : *obj) out.push_back(&kv);
  // Only pointers are sorted, so the result points into `file` and is valid only while that value
  // lives.
  std::sort(out.begin(), out.end(), [](const auto* a, const auto* b) { return a->key() < b->key(); });
  return out;
}

std::vector<std::string> tag_list(const bj::value* v) {
  std::vector<std::string> out;
  const auto* arr = v ? v->if_array() : nullptr;
  if (!arr) return out;
  // Non-string tags are skipped; the list keeps the rest in order.
  for (const auto& e : *arr)
    if (const auto* s = e.if_string()) out.emplace_back(s->data(), s->size());
  return out;
}

// An optional "+" or "-", then digits only, within the signed 64-bit range.
std::optional<std::int64_t> parse_decimal_i64(std::string_view s) {
  std::string_view digits = s;
  // Example: "+12" is stripped to "12", passes the digit check and is parsed from "12". "-5" keeps
  // its sign for from_chars. "+" alone, "" or "1e3" gives nullopt.
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
  if (digits.empty()) return std::nullopt;
  for (char c : digits)
    if (c < '0' || c > '9') return std::nullopt;
  // from_chars takes a "-" but not a "+".
  std::string_view number = s.front() == '+' ? digits : s;
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  // from_chars reports an out-of-range error past the signed 64-bit range, so
  // "9223372036854775808" gives nullopt instead of a wrapped value.
  if (ec != std::errc() || end != number.data() + number.size()) return std::nullopt;
  return value;
}

ItemInfo read_item_info(const bj::value& item) {
  ItemInfo info;
  info.tags = tag_list(member(item, "tags"));
  info.gold = riot::int_rule(member(member(item, "gold"), "total"));
  if (const auto* from = member(item, "from"); from && from->is_array()) {
    for (const auto& e : from->get_array()) {
      // Component ids are stored as strings in the file. A non-numeric one is dropped silently and
      // the numeric ones keep their order.
      if (const auto* s = e.if_string())
        if (auto id = parse_decimal_i64(*s)) info.from.push_back(*id);
    }
  }
  if (const auto* desc = member(item, "description"); desc && desc->is_string())
    info.desc = clean_item_description(desc->get_string());
  return info;
}

void add_rune(StaticData& out, const bj::value& rune) {
  if (!rune.is_object()) return;
  auto id = name_rule(member(rune, "id"));
  auto name = name_rule(member(rune, "name"));
  auto icon = name_rule(member(rune, "icon"));
  // A rune or tree that lacks any of id, name or icon stays out of the runes map. A later entry
  // with the same id replaces an earlier one.
  if (!id || !name || !icon) return;
  out.runes.insert_or_assign(std::move(*id), Rune{std::move(*name), std::move(*icon)});
}

const bj::array* slot_runes(const bj::value& slot) {
  const auto* runes = member(slot, "runes");
  return runes ? runes->if_array() : nullptr;
}

void add_tree(StaticData& out, const bj::value& tree) {
  // The tree itself also goes into the runes map, since it carries an id, name and icon like a
  // rune.
  add_rune(out, tree);
  std::vector<std::vector<std::int64_t>> rows;
  const auto* slots = member(tree, "slots");
  const auto* slot_list = slots ? slots->if_array() : nullptr;
  if (slot_list) {
    rows.reserve(slot_list->size());
    for (const auto& slot : *slot_list) {
      // A row is added for every slot, even one without a rune array, so row indices always match
      // slot indices.
      auto& row = rows.emplace_back();
      if (const auto* runes = slot_runes(slot)) {
        for (const auto& rune : *runes)
          if (auto id = riot::exact_i64(member(rune, "id"))) row.push_back(*id);
      }
    }
  }
  // The tree is appended only if its id is an exact integer. Its runes are still named below
  // either way.
  if (auto id = riot::exact_i64(member(tree, "id"))) out.trees.push_back(Tree{*id, std::move(rows)});
  // The naming pass is separate from the row pass. A rune whose id fails exact_i64 can still be
  // named, and one that fails name_rule can still appear in a row.
  if (slot_list) {
    for (const auto& slot : *slot_list)
      if (const auto* runes = slot_runes(slot))
        for (const auto& rune : *runes) add_rune(out, rune);
  }
}

}  // namespace

StaticData compact_static_data(std::string version, const bj::value& champions, const bj::value& items,
                               const bj::value& spells, const bj::value& runes) {
  StaticData out;
  out.version = std::move(version);

  for (const auto* entry : sorted_data(champions)) {
    const bj::value& c = entry->value();
    if (!c.is_object()) continue;
    auto key = name_rule(member(c, "key"));
    auto id = name_rule(member(c, "id"));
    auto name = name_rule(member(c, "name"));
    if (!key || !id || !name) continue;
    // Tags are stored before the key is moved from in the next line. Swapping the two lines would
    // file the tags under a moved-from key.
    out.champion_tags.insert_or_assign(*key, tag_list(member(c, "tags")));
    out.champions.insert_or_assign(std::move(*key), Named{std::move(*id), std::move(*name)});
  }

  for (const auto* entry : sorted_data(items)) {
    // The item id is the key in the data object, not a field of the item.
    std::string id(entry->key());
    const bj::value& item = entry->value();
    if (item.is_object())
      if (auto name = name_rule(member(item, "name"))) out.items.insert_or_assign(id, std::move(*name));
    // Item info is recorded for every entry, including non-objects and nameless items, so
    // item_info can hold ids that are absent from items.
    out.item_info.insert_or_assign(std::move(id), read_item_info(item));
  }

  for (const auto* entry : sorted_data(spells)) {
    const bj::value& s = entry->value();
    if (!s.is_object()) continue;
    auto key = name_rule(member(s, "key"));
    auto id = name_rule(member(s, "id"));
    auto name = name_rule(member(s, "name"));
    if (!key || !id || !name) continue;
    out.spells.insert_or_assign(std::move(*key), Named{std::move(*id), std::move(*name)});
  }

  // The runes file is a top-level array, unlike the other three files. Any other shape leaves
  // runes and trees empty.
  if (const auto* trees = runes.if_array())
    for (const auto& tree : *trees) add_tree(out, tree);
  return out;
}

}  // namespace tarnwick

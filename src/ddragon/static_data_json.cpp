#include "ddragon/static_data_json.hpp"

#include <boost/describe/members.hpp>
#include <boost/json/basic_parser_impl.hpp>
#include <boost/mp11/algorithm.hpp>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/json/describe.hpp"

namespace tarnwick {

namespace bj = boost::json;

std::string write_static_data(const StaticData& data) { return json::write_record(data); }

namespace {

// Where an object or array sits in the record decides how a repeated key is
// treated: a record's field may not repeat, a map's key may (the later wins).
enum class Role : std::uint8_t {
  Plain,  // a map of plain values, a list, or something the record does not know
  Top,
  NamedMap,
  RuneMap,
  TreeList,
  InfoMap,
  NamedRecord,
  RuneRecord,
  TreeRecord,
  InfoRecord,
};

Role member_role(Role parent, std::string_view key) {
  switch (parent) {
    case Role::Top:
      if (key == "champions" || key == "spells") return Role::NamedMap;
      if (key == "runes") return Role::RuneMap;
      if (key == "trees") return Role::TreeList;
      if (key == "item_info") return Role::InfoMap;
      return Role::Plain;
    case Role::NamedMap: return Role::NamedRecord;
    case Role::RuneMap: return Role::RuneRecord;
    case Role::InfoMap: return Role::InfoRecord;
    default: return Role::Plain;
  }
}

Role element_role(Role parent) { return parent == Role::TreeList ? Role::TreeRecord : Role::Plain; }

template <class T>
bool is_member_of(std::string_view key) {
  bool found = false;
  boost::mp11::mp_for_each<boost::describe::describe_members<T, boost::describe::mod_public>>(
      [&](auto member) { found = found || key == member.name; });
  return found;
}

// A field the record at `role` knows; unknown keys are skipped anyway, so
// only known ones are checked for repeats.
bool is_record_field(Role role, std::string_view key) {
  switch (role) {
    case Role::Top: return is_member_of<StaticData>(key);
    case Role::NamedRecord: return is_member_of<Named>(key);
    case Role::RuneRecord: return is_member_of<Rune>(key);
    case Role::TreeRecord: return is_member_of<Tree>(key);
    case Role::InfoRecord: return is_member_of<ItemInfo>(key);
    default: return false;
  }
}

// Builds the value like the stock parser, but sees every key: the stock
// parser would merge a repeated record field silently, and the project's
// strict reader refuses the repeated map keys this format allows.
class CompactJsonHandler {
 public:
  static constexpr std::size_t max_object_size = std::size_t(-1);
  static constexpr std::size_t max_array_size = std::size_t(-1);
  static constexpr std::size_t max_key_size = std::size_t(-1);
  static constexpr std::size_t max_string_size = std::size_t(-1);

  bj::value result;
  std::string repeated_field;

  bool on_document_begin(bj::error_code&) { return true; }
  bool on_document_end(bj::error_code&) { return true; }
  bool on_object_begin(bj::error_code&) { return open(bj::object()); }
  bool on_object_end(std::size_t, bj::error_code&) { return close(); }
  bool on_array_begin(bj::error_code&) { return open(bj::array()); }
  bool on_array_end(std::size_t, bj::error_code&) { return close(); }
  bool on_key_part(bj::string_view s, std::size_t, bj::error_code&) {
    key_.append(s.data(), s.size());
    return true;
  }
  bool on_key(bj::string_view s, std::size_t, bj::error_code& ec) {
    key_.append(s.data(), s.size());
    Frame& frame = stack_.back();
    if (is_record_field(frame.role, key_)) {
      if (std::ranges::find(frame.fields, key_) != frame.fields.end()) {
        repeated_field = key_;
        ec = bj::error::syntax;
        return false;
      }
      frame.fields.push_back(key_);
    }
    frame.key = std::move(key_);
    key_.clear();
    return true;
  }
  bool on_string_part(bj::string_view s, std::size_t, bj::error_code&) {
    text_.append(s.data(), s.size());
    return true;
  }
  bool on_string(bj::string_view s, std::size_t, bj::error_code&) {
    text_.append(s.data(), s.size());
    bj::value v = bj::string(text_);  // braces would make a one-element array
    text_.clear();
    return put(std::move(v));
  }
  bool on_number_part(bj::string_view, bj::error_code&) { return true; }
  bool on_int64(std::int64_t i, bj::string_view, bj::error_code&) { return put(bj::value(i)); }
  bool on_uint64(std::uint64_t u, bj::string_view, bj::error_code&) { return put(bj::value(u)); }
  bool on_double(double d, bj::string_view, bj::error_code&) { return put(bj::value(d)); }
  bool on_bool(bool b, bj::error_code&) { return put(bj::value(b)); }
  bool on_null(bj::error_code&) { return put(bj::value(nullptr)); }
  bool on_comment_part(bj::string_view, bj::error_code&) { return true; }
  bool on_comment(bj::string_view, bj::error_code&) { return true; }

 private:
  struct Frame {
    bj::value value;
    Role role;
    std::string key;                  // the member being read (objects)
    std::vector<std::string> fields;  // the record fields seen so far
  };
  std::vector<Frame> stack_;
  std::string key_;
  std::string text_;

  bool open(bj::value container) {
    Role role = Role::Top;
    if (!stack_.empty()) {
      const Frame& parent = stack_.back();
      role = parent.value.is_array() ? element_role(parent.role) : member_role(parent.role, parent.key);
    }
    stack_.push_back(Frame{std::move(container), role, {}, {}});
    return true;
  }
  bool close() {
    bj::value done = std::move(stack_.back().value);
    stack_.pop_back();
    return put(std::move(done));
  }
  bool put(bj::value v) {
    if (stack_.empty()) {
      result = std::move(v);
    } else if (auto* arr = stack_.back().value.if_array()) {
      arr->push_back(std::move(v));
    } else {
      auto& frame = stack_.back();
      frame.value.get_object().insert_or_assign(frame.key, std::move(v));
    }
    return true;
  }
};

}  // namespace

Result<StaticData> read_static_data(std::string_view text) {
  bj::parse_options options;
  options.max_depth = json::default_max_depth;
  bj::basic_parser<CompactJsonHandler> parser(options);
  bj::error_code ec;
  auto used = parser.write_some(false, text.data(), text.size(), ec);
  auto& handler = parser.handler();
  if (!handler.repeated_field.empty()) return fail("field `" + handler.repeated_field + "` given twice");
  if (ec) return fail(ec.message() + " at offset " + std::to_string(used));
  if (used != text.size()) return fail("trailing characters at offset " + std::to_string(used));
  if (!handler.result.is_object()) return fail("expected an object");
  return json::record_from_value<StaticData>(handler.result);
}

}  // namespace tarnwick

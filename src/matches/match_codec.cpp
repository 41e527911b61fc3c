#include "matches/match_codec.hpp"

#include <boost/describe/members.hpp>
#include <boost/mp11/algorithm.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

#include "json/describe.hpp"
#include "json/json.hpp"

namespace tarnwick {

namespace bj = boost::json;

namespace {

// Each record's optional members trail its required ones, so "how many lead
// the list and must be present" describes both forms: a missing member in
// the object form, and a short array in the array form.
template <class T> constexpr std::size_t required_members();
template <> constexpr std::size_t required_members<MatchSummary>() { return 6; }
template <> constexpr std::size_t required_members<Participant>() { return 18; }
template <> constexpr std::size_t required_members<TeamObjectives>() { return 9; }

template <class T> struct is_vector : std::false_type {};
template <class T> struct is_vector<std::vector<T>> : std::true_type {};
template <class T> struct is_array : std::false_type {};
template <class T, std::size_t N> struct is_array<std::array<T, N>> : std::true_type {};

template <class T>
bool read_value(const bj::value& in, T& out);

template <class T>
bool read_integer(const bj::value& in, T& out) {
  using L = std::numeric_limits<T>;
  if (const auto* i = in.if_int64()) {
    if constexpr (std::is_signed_v<T>) {
      out = static_cast<T>(*i);
      return true;
    } else {
      if (*i < 0 || static_cast<std::uint64_t>(*i) > L::max()) return false;
      out = static_cast<T>(*i);
      return true;
    }
  }
  if (const auto* u = in.if_uint64()) {
    if (*u > static_cast<std::uint64_t>(L::max())) return false;
    out = static_cast<T>(*u);
    return true;
  }
  return false;  // a fraction, an exponent, a string, null...
}

template <class T>
bool read_record(const bj::value& in, T& out) {
  using Members = boost::describe::describe_members<T, boost::describe::mod_public>;
  constexpr std::size_t count = boost::mp11::mp_size<Members>::value;
  constexpr std::size_t required = required_members<T>();
  static_assert(required <= count);

  bool ok = true;
  std::size_t index = 0;
  if (const auto* obj = in.if_object()) {
    // Keys given twice never get here: the strict reader refuses them.
    boost::mp11::mp_for_each<Members>([&](auto member) {
      const std::size_t position = index++;
      if (!ok) return;
      const bj::value* field = obj->if_contains(member.name);
      if (!field) {
        ok = position >= required;
        return;
      }
      ok = read_value(*field, out.*member.pointer);
    });
    return ok;
  }
  if (const auto* arr = in.if_array()) {
    if (arr->size() < required || arr->size() > count) return false;
    boost::mp11::mp_for_each<Members>([&](auto member) {
      const std::size_t position = index++;
      if (!ok || position >= arr->size()) return;
      ok = read_value((*arr)[position], out.*member.pointer);
    });
    return ok;
  }
  return false;
}

template <class T>
bool read_value(const bj::value& in, T& out) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!in.is_bool()) return false;
    out = in.get_bool();
    return true;
  } else if constexpr (std::is_integral_v<T>) {
    return read_integer(in, out);
  } else if constexpr (std::is_same_v<T, std::string>) {
    const auto* s = in.if_string();
    if (!s) return false;
    out.assign(s->data(), s->size());
    return true;
  } else if constexpr (is_vector<T>::value) {
    const auto* arr = in.if_array();
    if (!arr) return false;
    out.assign(arr->size(), typename T::value_type{});
    for (std::size_t i = 0; i < arr->size(); ++i)
      if (!read_value((*arr)[i], out[i])) return false;
    return true;
  } else if constexpr (is_array<T>::value) {
    // Item slots and summoner spells have a fixed count in the record; every
    // builder writes all of them.
    const auto* arr = in.if_array();
    if (!arr || arr->size() != out.size()) return false;
    for (std::size_t i = 0; i < out.size(); ++i)
      if (!read_value((*arr)[i], out[i])) return false;
    return true;
  } else {
    return read_record(in, out);
  }
}

}  // namespace

std::string encode_match_summary(const MatchSummary& summary) { return json::write_record(summary); }

std::optional<MatchSummary> decode_match_summary(std::string_view text) {
  auto value = json::read_strict(text);
  MatchSummary out;
  if (!value || !read_value(*value, out)) return std::nullopt;
  return out;
}

}  // namespace tarnwick

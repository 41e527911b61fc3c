#pragma once
// The strict reader of our own cache files whose records may be stored in
// either of two forms: an object (members by key, in any order, unknown keys
// skipped) or an array (values by position). Each nested record may use
// either form independently. Types are strict: integers must be JSON
// integers in range (no fraction, no exponent), null stands for nothing.
//
// Hook: a record `R` read this way declares, in its own namespace,
//   constexpr std::size_t json_required_members(const R*);
// the count of members that lead its declaration and must be present; the
// trailing ones may be missing (a short array, an absent key) and then keep
// their default values. Keys given twice never get here: read the text with
// json::read_strict, which refuses them.
#include <boost/describe/class.hpp>
#include <boost/describe/members.hpp>
#include <boost/describe/modifiers.hpp>
#include <boost/json/value.hpp>
#include <boost/mp11/algorithm.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

namespace tarnwick::json {

namespace record_forms_detail {

namespace bj = boost::json;

template <class T> struct is_vector : std::false_type {};
template <class T, class A> struct is_vector<std::vector<T, A>> : std::true_type {};
template <class T> struct is_array : std::false_type {};
template <class T, std::size_t N> struct is_array<std::array<T, N>> : std::true_type {};

template <class T>
bool read_value(const bj::value& in, T& out);

template <class T>
bool read_integer(const bj::value& in, T& out) {
  using L = std::numeric_limits<T>;
  if (const auto* i = in.if_int64()) {
    if constexpr (std::is_signed_v<T>) {
      if (*i < static_cast<std::int64_t>(L::min()) || *i > static_cast<std::int64_t>(L::max())) return false;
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
  constexpr std::size_t required = json_required_members(static_cast<const T*>(nullptr));
  static_assert(required <= count);

  bool ok = true;
  std::size_t index = 0;
  if (const auto* obj = in.if_object()) {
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
    // A fixed count in the record: every writer writes all of them.
    const auto* arr = in.if_array();
    if (!arr || arr->size() != out.size()) return false;
    for (std::size_t i = 0; i < out.size(); ++i)
      if (!read_value((*arr)[i], out[i])) return false;
    return true;
  } else {
    return read_record(in, out);
  }
}

}  // namespace record_forms_detail

// Reads `in` into `out` by the rules above; false leaves `out` partly
// filled, so callers discard it. Thread-agnostic.
template <class T>
bool read_record_forms(const boost::json::value& in, T& out) {
  return record_forms_detail::read_value(in, out);
}

}  // namespace tarnwick::json

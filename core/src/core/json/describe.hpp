#pragma once
// Records are plain structs described with Boost.Describe; their members carry
// the JSON key names. This header turns such a record into a JSON value (fields
// in declared order, an empty std::optional as null) and reads one back
// strictly: every field must have the right JSON type, integers must be
// integers in range (12.0 is no integer), keys the record does not know are
// skipped, and a missing key is an error unless the member is a std::optional
// or is named by the record's `json_defaulted_keys` hook.
//
// Duplicate keys: a bj::value cannot hold them, so read the text with
// `read_record` (json::read_strict rejects them) rather than handing
// `record_from_value` the result of a lenient parse.
//
// Hook: next to a record `R` whose stored form may lack some keys, declare
//   constexpr std::array<std::string_view, N> json_defaulted_keys(const R*);
// listing those keys; an absent one leaves the member at its default value.
#include <boost/describe/class.hpp>
#include <boost/describe/members.hpp>
#include <boost/describe/modifiers.hpp>
#include <boost/json/value.hpp>
#include <boost/mp11/algorithm.hpp>

#include <array>
#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/json/json.hpp"
#include "core/result.hpp"

namespace tarnwick::json {

template <class T>
concept DescribedRecord =
    std::is_class_v<T> && boost::describe::has_describe_members<T>::value;

namespace detail {

template <class T> struct is_optional : std::false_type {};
template <class T> struct is_optional<std::optional<T>> : std::true_type {};
template <class T> struct is_vector : std::false_type {};
template <class T, class A> struct is_vector<std::vector<T, A>> : std::true_type {};
template <class T> struct is_std_array : std::false_type {};
template <class T, std::size_t N> struct is_std_array<std::array<T, N>> : std::true_type {};
template <class T> struct is_string_map : std::false_type {};
template <class V, class H, class E, class A>
struct is_string_map<std::unordered_map<std::string, V, H, E, A>> : std::true_type {};
template <class V, class C, class A>
struct is_string_map<std::map<std::string, V, C, A>> : std::true_type {};

template <class T>
constexpr bool is_defaulted(std::string_view key) {
  if constexpr (requires { json_defaulted_keys(static_cast<const T*>(nullptr)); }) {
    for (std::string_view k : json_defaulted_keys(static_cast<const T*>(nullptr)))
      if (k == key) return true;
  }
  return false;
}

}  // namespace detail

// ---- writing -------------------------------------------------------------

template <class T>
bj::value to_value(const T& v);

namespace detail {

template <class T>
void put_value(bj::value& out, const T& v) {
  if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, bj::value>) {
    out = v;
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    out = static_cast<std::int64_t>(v);
  } else if constexpr (std::is_integral_v<T>) {
    out = static_cast<std::uint64_t>(v);
  } else if constexpr (std::is_floating_point_v<T>) {
    out = static_cast<double>(v);
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    out = bj::string_view(std::string_view(v));
  } else if constexpr (is_optional<T>::value) {
    if (v) put_value(out, *v);
    else out = nullptr;
  } else if constexpr (is_vector<T>::value || is_std_array<T>::value) {
    auto& arr = out.emplace_array();
    arr.reserve(v.size());
    for (const auto& element : v) put_value(arr.emplace_back(nullptr), element);
  } else if constexpr (is_string_map<T>::value) {
    auto& obj = out.emplace_object();
    obj.reserve(v.size());
    for (const auto& [key, element] : v) put_value(obj[key], element);
  } else {
    static_assert(DescribedRecord<T>, "no JSON form for this type");
    using Members = boost::describe::describe_members<T, boost::describe::mod_public>;
    auto& obj = out.emplace_object();
    obj.reserve(boost::mp11::mp_size<Members>::value);
    boost::mp11::mp_for_each<Members>([&](auto member) {
      // emplace keeps declared order; keys are distinct member names.
      put_value(obj[member.name], v.*member.pointer);
    });
  }
}

}  // namespace detail

// The record (or any supported value) as a JSON value.
template <class T>
bj::value to_value(const T& v) {
  bj::value out;
  detail::put_value(out, v);
  return out;
}

// Compact JSON text of a record, in the json module's number form.
template <class T>
std::string write_record(const T& v) {
  return write(to_value(v));
}

// ---- strict reading --------------------------------------------------------

namespace detail {

template <class T>
Result<void> get_value(const bj::value& in, T& out, std::string_view where);

template <class T>
Result<void> get_integer(const bj::value& in, T& out, std::string_view where) {
  using L = std::numeric_limits<T>;
  if (const auto* i = in.if_int64()) {
    if constexpr (std::is_signed_v<T>) {
      if (*i >= static_cast<std::int64_t>(L::min()) && *i <= static_cast<std::int64_t>(L::max())) {
        out = static_cast<T>(*i);
        return {};
      }
    } else {
      if (*i >= 0 && static_cast<std::uint64_t>(*i) <= L::max()) {
        out = static_cast<T>(*i);
        return {};
      }
    }
    return fail("integer out of range at " + std::string(where));
  }
  if (const auto* u = in.if_uint64()) {
    if (*u <= static_cast<std::uint64_t>(L::max())) {
      out = static_cast<T>(*u);
      return {};
    }
    return fail("integer out of range at " + std::string(where));
  }
  return fail("expected an integer at " + std::string(where));
}

template <class T>
Result<void> get_record(const bj::value& in, T& out, std::string_view where) {
  const auto* obj = in.if_object();
  if (!obj) return fail("expected an object at " + std::string(where));
  using Members = boost::describe::describe_members<T, boost::describe::mod_public>;
  Result<void> status;
  boost::mp11::mp_for_each<Members>([&](auto member) {
    if (!status) return;
    using M = std::remove_cvref_t<decltype(out.*member.pointer)>;
    const bj::value* field = obj->if_contains(member.name);
    if (!field) {
      if constexpr (is_optional<M>::value) {
        out.*member.pointer = std::nullopt;
      } else if (!is_defaulted<T>(member.name)) {
        status = fail(std::string("missing field `") + member.name + "` at " + std::string(where));
      }
      return;
    }
    std::string path = std::string(where) + "." + member.name;
    status = get_value(*field, out.*member.pointer, path);
  });
  return status;
}

template <class T>
Result<void> get_value(const bj::value& in, T& out, std::string_view where) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!in.is_bool()) return fail("expected a boolean at " + std::string(where));
    out = in.get_bool();
    return {};
  } else if constexpr (std::is_integral_v<T>) {
    return get_integer(in, out, where);
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!in.is_number()) return fail("expected a number at " + std::string(where));
    out = static_cast<T>(in.to_number<double>());
    return {};
  } else if constexpr (std::is_same_v<T, std::string>) {
    const auto* s = in.if_string();
    if (!s) return fail("expected a string at " + std::string(where));
    out.assign(s->data(), s->size());
    return {};
  } else if constexpr (is_optional<T>::value) {
    if (in.is_null()) {
      out = std::nullopt;
      return {};
    }
    typename T::value_type inner{};
    if (auto r = get_value(in, inner, where); !r) return r;
    out = std::move(inner);
    return {};
  } else if constexpr (is_vector<T>::value) {
    const auto* arr = in.if_array();
    if (!arr) return fail("expected an array at " + std::string(where));
    out.clear();
    out.resize(arr->size());
    for (std::size_t i = 0; i < arr->size(); ++i)
      if (auto r = get_value((*arr)[i], out[i], where); !r) return r;
    return {};
  } else if constexpr (is_std_array<T>::value) {
    const auto* arr = in.if_array();
    if (!arr) return fail("expected an array at " + std::string(where));
    if (arr->size() != out.size())
      return fail("expected " + std::to_string(out.size()) + " elements at " + std::string(where));
    for (std::size_t i = 0; i < out.size(); ++i)
      if (auto r = get_value((*arr)[i], out[i], where); !r) return r;
    return {};
  } else if constexpr (is_string_map<T>::value) {
    const auto* obj = in.if_object();
    if (!obj) return fail("expected an object at " + std::string(where));
    out.clear();
    if constexpr (requires { out.reserve(obj->size()); }) out.reserve(obj->size());
    for (const auto& member : *obj) {
      typename T::mapped_type element{};
      if (auto r = get_value(member.value(), element, where); !r) return r;
      out.insert_or_assign(std::string(member.key()), std::move(element));
    }
    return {};
  } else if constexpr (std::is_same_v<T, bj::value>) {
    out = in;
    return {};
  } else {
    static_assert(DescribedRecord<T>, "no JSON form for this type");
    return get_record(in, out, where);
  }
}

}  // namespace detail

// Strict read of any supported value (a record, a map of records, a list...)
// from an already parsed value; see the header note on duplicate keys.
template <class T>
Result<T> from_value(const bj::value& in) {
  T out{};
  if (auto r = detail::get_value(in, out, "$"); !r) return std::unexpected(std::move(r.error()));
  return out;
}

// Strict read of a record from an already parsed value. Members the value
// lacks keep their default values where the record allows it.
template <DescribedRecord T>
Result<T> record_from_value(const bj::value& in) {
  return from_value<T>(in);
}

// Strict read from JSON text: one value, no duplicate keys.
template <class T>
Result<T> read_json(std::string_view text, std::size_t max_depth = default_max_depth) {
  auto value = read_strict(text, max_depth);
  if (!value) return std::unexpected(std::move(value.error()));
  return from_value<T>(*value);
}

// The same for a record.
template <DescribedRecord T>
Result<T> read_record(std::string_view text, std::size_t max_depth = default_max_depth) {
  return read_json<T>(text, max_depth);
}

}  // namespace tarnwick::json

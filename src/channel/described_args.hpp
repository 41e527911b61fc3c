#pragma once
// A command's arguments declared once, as a struct described with
// Boost.Describe whose members carry the argument keys:
//
//   struct GameArgs {
//     std::string platform;
//     std::optional<std::uint32_t> queue;
//   };
//   BOOST_DESCRIBE_STRUCT(GameArgs, (), (platform, queue))
//
// The reading order is the described order; each member's type gives the
// argument's kind (a std::optional makes it optional). `arg_specs<A>` is the
// table's row derived at compile time, `args_as<A>` the struct filled from
// what read_args accepted.
#include <boost/describe/class.hpp>
#include <boost/describe/members.hpp>
#include <boost/describe/modifiers.hpp>
#include <boost/json/value.hpp>
#include <boost/mp11/algorithm.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "channel/command_args.hpp"

namespace tarnwick {

// A JSON object that `Check` accepts, kept as it came.
template <RecordCheck Check>
struct CheckedRecord {
  boost::json::value value;
};

// Any JSON value that `Check` accepts, kept as it came.
template <RecordCheck Check>
struct CheckedValue {
  boost::json::value value;
};

// The arguments of a command that takes none.
struct NoArgs {};
BOOST_DESCRIBE_STRUCT(NoArgs, (), ())

namespace detail {

template <class T>
struct ArgType;  // no argument kind for this member type

template <>
struct ArgType<std::string> {
  static constexpr ArgKind kind = ArgKind::Text;
  static std::string read(const Args& a, std::string_view key) { return a.text(key); }
};
template <>
struct ArgType<std::int64_t> {
  static constexpr ArgKind kind = ArgKind::Integer;
  static std::int64_t read(const Args& a, std::string_view key) { return a.integer(key); }
};
template <>
struct ArgType<std::uint32_t> {
  static constexpr ArgKind kind = ArgKind::SmallInteger;
  static std::uint32_t read(const Args& a, std::string_view key) { return a.small(key); }
};
template <>
struct ArgType<bool> {
  static constexpr ArgKind kind = ArgKind::Boolean;
  static bool read(const Args& a, std::string_view key) { return a.flag(key); }
};
template <>
struct ArgType<std::vector<std::string>> {
  static constexpr ArgKind kind = ArgKind::TextArray;
  static std::vector<std::string> read(const Args& a, std::string_view key) { return a.texts(key); }
};
template <>
struct ArgType<std::vector<std::int64_t>> {
  static constexpr ArgKind kind = ArgKind::IntegerArray;
  static std::vector<std::int64_t> read(const Args& a, std::string_view key) { return a.integers(key); }
};
template <RecordCheck Check>
struct ArgType<CheckedRecord<Check>> {
  static constexpr ArgKind kind = ArgKind::Record;
  static constexpr RecordCheck check = Check;
  static CheckedRecord<Check> read(const Args& a, std::string_view key) { return {a.record(key)}; }
};
template <RecordCheck Check>
struct ArgType<CheckedValue<Check>> {
  static constexpr ArgKind kind = ArgKind::Value;
  static constexpr RecordCheck check = Check;
  static CheckedValue<Check> read(const Args& a, std::string_view key) { return {a.record(key)}; }
};

template <class T>
struct ArgMember {
  static constexpr bool optional = false;
  using Type = ArgType<T>;
  static T read(const Args& a, std::string_view key) { return Type::read(a, key); }
};
// Absent or null: nothing. read_args has left an absent or null optional out.
template <class T>
struct ArgMember<std::optional<T>> {
  static constexpr bool optional = true;
  using Type = ArgType<T>;
  static std::optional<T> read(const Args& a, std::string_view key) {
    if (!a.find(key)) return std::nullopt;
    return Type::read(a, key);
  }
};

template <class T>
constexpr ArgSpec spec_of(std::string_view key) {
  using M = ArgMember<T>;
  ArgSpec spec{key, M::Type::kind, M::optional};
  if constexpr (requires { M::Type::check; }) spec.check = M::Type::check;
  return spec;
}

template <class A>
using ArgMembers = boost::describe::describe_members<A, boost::describe::mod_public>;

template <class A>
constexpr auto make_arg_specs() {
  static_assert(boost::describe::has_describe_members<A>::value, "describe the argument struct");
  std::array<ArgSpec, boost::mp11::mp_size<ArgMembers<A>>::value> specs{};
  std::size_t i = 0;
  boost::mp11::mp_for_each<ArgMembers<A>>([&](auto member) {
    using T = std::remove_cvref_t<decltype(std::declval<A&>().*member.pointer)>;
    specs[i++] = spec_of<T>(member.name);
  });
  return specs;
}

template <class A>
inline constexpr auto kArgSpecs = make_arg_specs<A>();

}  // namespace detail

// The row's argument list: keys, kinds, optional and checks in reading order.
template <class A>
constexpr std::span<const ArgSpec> arg_specs() {
  return detail::kArgSpecs<A>;
}

// The struct filled from arguments that read_args accepted for arg_specs<A>.
template <class A>
A args_as(const Args& args) {
  A out{};
  boost::mp11::mp_for_each<detail::ArgMembers<A>>([&](auto member) {
    using T = std::remove_cvref_t<decltype(out.*member.pointer)>;
    out.*member.pointer = detail::ArgMember<T>::read(args, member.name);
  });
  return out;
}

}  // namespace tarnwick

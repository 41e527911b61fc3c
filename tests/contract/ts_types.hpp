#pragma once
// TypeScript types for the JSON that json::to_value writes (core's
// json/describe.hpp): a described record is an interface with its members'
// names as keys in declared order; an empty optional is written null, so its
// key is always there and the type is `T | null`; vectors and fixed arrays
// are arrays, string-keyed maps are records, numbers of every width are
// `number`, a bj::value is `unknown`. (The writer turns a non-finite double
// into null; the records keep theirs finite and say "maybe none" with an
// optional, so a double is `number`.) A record is named by its C++ name
// without the namespace; two records with one name are an error. Types the
// writer has no form for (enums among them) do not compile here either.
#include <boost/describe/members.hpp>
#include <boost/describe/modifiers.hpp>
#include <boost/json/value.hpp>
#include <boost/mp11/algorithm.hpp>

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "core/json/describe.hpp"

namespace tarnwick::contract {

class TsRecords {
 public:
  // The TypeScript type of `T`'s JSON form; a record met for the first time
  // gets its interface (and those of the records it holds).
  template <class T>
  std::string type_of() {
    using namespace json::detail;
    if constexpr (std::is_same_v<T, bool>) {
      return "boolean";
    } else if constexpr (std::is_arithmetic_v<T>) {
      return "number";
    } else if constexpr (std::is_same_v<T, std::nullptr_t>) {
      return "null";
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
      return "string";
    } else if constexpr (is_optional<T>::value) {
      return type_of<typename T::value_type>() + " | null";
    } else if constexpr (is_vector<T>::value || is_std_array<T>::value) {
      return element(type_of<typename T::value_type>()) + "[]";
    } else if constexpr (is_string_map<T>::value) {
      return "Record<string, " + type_of<typename T::mapped_type>() + ">";
    } else if constexpr (std::is_same_v<T, boost::json::value>) {
      return "unknown";
    } else {
      static_assert(json::DescribedRecord<T>, "no JSON form for this type");
      return record<T>();
    }
  }

  // The interfaces, ordered by name.
  std::string interfaces() const {
    std::string out;
    for (const auto& [name, body] : bodies_) out += "export interface " + name + " {\n" + body + "}\n\n";
    return out;
  }

 private:
  static std::string element(std::string type) {
    return type.find(' ') == std::string::npos ? type : "(" + type + ")";
  }

  static std::string plain_name(const std::type_info& info) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(info.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 ? demangled.get() : info.name();
    if (auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
    return name;
  }

  template <class T>
  std::string record() {
    const std::type_index key(typeid(T));
    if (auto found = names_.find(key); found != names_.end()) return found->second;
    std::string name = plain_name(typeid(T));
    if (!taken_.insert(name).second) throw std::runtime_error("two records are named " + name);
    names_.emplace(key, name);
    std::string body;
    using Members = boost::describe::describe_members<T, boost::describe::mod_public>;
    boost::mp11::mp_for_each<Members>([&](auto member) {
      using M = std::remove_cvref_t<decltype(std::declval<const T&>().*member.pointer)>;
      body += "  " + std::string(member.name) + ": " + type_of<M>() + ";\n";
    });
    bodies_.emplace(name, std::move(body));
    return name;
  }

  std::map<std::type_index, std::string> names_;
  std::set<std::string> taken_;
  std::map<std::string, std::string> bodies_;
};

}  // namespace tarnwick::contract

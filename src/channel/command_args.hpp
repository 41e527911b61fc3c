#pragma once
// Reading a command's arguments from the page's JSON object, with the
// channel's exact rejection texts. Every command reads its arguments in a
// fixed order and the first failure decides the text.
#include <boost/json/value.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/result.hpp"

namespace tarnwick {

// Value: any JSON value that `check` accepts (records that may also come as
// arrays, lists of records).
enum class ArgKind { Text, Integer, SmallInteger, Boolean, TextArray, IntegerArray, Record, Value };

// Checks a record argument's shape; answers the reader's description of the
// first problem.
using RecordCheck = Result<void> (*)(const boost::json::value&);

struct ArgSpec {
  std::string_view key;
  ArgKind kind;
  bool optional = false;
  RecordCheck check = nullptr;  // for ArgKind::Record and ArgKind::Value
};

// What the channel delivered: a JSON value, or raw bytes.
struct BytesPayload {
  std::string bytes;
};
using CommandBody = std::variant<boost::json::value, BytesPayload>;

// The arguments after reading: every value has been checked against its kind.
class Args {
 public:
  const boost::json::value* find(std::string_view key) const;  // null when absent or null

  std::string text(std::string_view key) const;
  std::int64_t integer(std::string_view key) const;
  std::uint32_t small(std::string_view key) const;
  bool flag(std::string_view key) const;
  std::vector<std::string> texts(std::string_view key) const;
  std::vector<std::int64_t> integers(std::string_view key) const;
  std::optional<std::string> opt_text(std::string_view key) const;
  std::optional<std::int64_t> opt_integer(std::string_view key) const;
  std::optional<std::uint32_t> opt_small(std::string_view key) const;
  std::optional<bool> opt_flag(std::string_view key) const;
  const boost::json::value& record(std::string_view key) const;

  void put(std::string_view key, boost::json::value value);

 private:
  std::vector<std::pair<std::string_view, boost::json::value>> values_;
};

Result<Args> read_args(std::string_view command, std::span<const ArgSpec> specs, const CommandBody& body);

// "invalid args `{key}` for command `{command}`: {detail}"
std::string invalid_args(std::string_view command, std::string_view key, std::string_view detail);

}  // namespace tarnwick

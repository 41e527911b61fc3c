// Writes the command table as JSON: every command's name and the arguments it
// reads (key, kind, optional). The page's tests compare their wrappers with
// this file, so a renamed command or argument fails a test instead of being
// answered "Command ... not found" or "invalid args" at run time.
//
// Usage: tarnwick-command-table OUTPUT.json
#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <cstdio>
#include <string_view>

#include "app/command.hpp"
#include "fs/files.hpp"
#include "core/json/json.hpp"

namespace {

using tarnwick::ArgKind;

std::string_view kind_name(ArgKind kind) {
  // No default: a new kind must be named here before the build passes -Wswitch.
  switch (kind) {
    case ArgKind::Text: return "Text";
    case ArgKind::Integer: return "Integer";
    case ArgKind::SmallInteger: return "SmallInteger";
    case ArgKind::Boolean: return "Boolean";
    case ArgKind::TextArray: return "TextArray";
    case ArgKind::IntegerArray: return "IntegerArray";
    case ArgKind::Record: return "Record";
    case ArgKind::Value: return "Value";
  }
  return "?";
}

boost::json::value table_as_json() {
  boost::json::array commands;
  for (const auto& row : tarnwick::command_table()) {
    boost::json::array args;
    for (const auto& spec : row.args)
      args.push_back(boost::json::object{
          {"key", spec.key}, {"kind", kind_name(spec.kind)}, {"optional", spec.optional}});
    commands.push_back(boost::json::object{{"name", row.name}, {"args", std::move(args)}});
  }
  return commands;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: tarnwick-command-table OUTPUT.json\n", stderr);
    return 2;
  }
  auto written = tarnwick::fs::write_file_via_temp(argv[1], tarnwick::json::write_pretty(table_as_json()) + "\n");
  if (!written) {
    std::fprintf(stderr, "tarnwick-command-table: %s\n", written.error().c_str());
    return 1;
  }
  return 0;
}

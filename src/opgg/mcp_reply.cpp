#include "opgg/mcp_reply.hpp"

#include <vector>

#include "json/json.hpp"
#include "text/unicode.hpp"

namespace tarnwick {

namespace bj = boost::json;

namespace {

constexpr std::string_view kUnreadable = "unreadable response";
constexpr std::size_t kErrorTextChars = 200;

// The lines of a text split at "\n", each without its "\r\n" or "\n"; a last
// line without a line end counts, an empty text has none.
std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r' && end != std::string_view::npos) line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

bool first_visible_is_brace(std::string_view body) {
  std::size_t pos = 0;
  while (pos < body.size()) {
    auto cp = text::next_code_point(body, pos);
    if (!cp) return false;
    if (!text::is_white_space(*cp)) return *cp == U'{';
  }
  return false;
}

Result<bj::value> read_json(std::string_view text) {
  auto value = json::read_strict(text);
  if (!value) return fail(std::string(kUnreadable));
  return value;
}

// The "data:" lines of the stream's last event that has any, joined by "\n"
// (events end at a blank line; one space after the colon is not data).
std::string last_event_data(const std::vector<std::string_view>& lines) {
  std::vector<std::string_view> event, last;
  auto close_event = [&] {
    if (!event.empty()) last = event;
    event.clear();
  };
  for (auto line : lines) {
    if (line.empty()) {
      close_event();
      continue;
    }
    if (!line.starts_with("data:")) continue;
    line.remove_prefix(5);
    if (line.starts_with(' ')) line.remove_prefix(1);
    event.push_back(line);
  }
  close_event();
  std::string joined;
  for (std::size_t i = 0; i < last.size(); ++i) {
    if (i) joined += '\n';
    joined += last[i];
  }
  return joined;
}

std::string first_chars(std::string_view utf8, std::size_t count) {
  std::size_t pos = 0;
  for (std::size_t n = 0; n < count && pos < utf8.size(); ++n)
    if (!text::next_code_point(utf8, pos)) break;
  return std::string(utf8.substr(0, pos));
}

}  // namespace

Result<bj::value> read_mcp_body(std::string_view body) {
  if (first_visible_is_brace(body)) return read_json(body);
  auto lines = split_lines(body);
  std::string_view last_data;
  bool found = false;
  for (auto line : lines)
    if (line.starts_with("data:")) {
      last_data = line.substr(5);
      found = true;
    }
  if (!found) return fail(std::string(kUnreadable));
  if (auto value = json::read_strict(text::trim(last_data))) return value;
  return read_json(text::trim(last_event_data(lines)));
}

Result<std::string> mcp_tool_text(const bj::value& reply) {
  const auto* object = reply.if_object();
  const bj::value* result = object ? object->if_contains("result") : nullptr;
  bj::error_code ec;
  if (!result) {
    const auto* message = reply.find_pointer("/error/message", ec);
    if (message && message->is_string()) return fail("op.gg: " + std::string(message->get_string()));
    return fail("op.gg: unknown error");
  }
  std::string tool_text;
  if (const auto* text = result->find_pointer("/content/0/text", ec); text && text->is_string())
    tool_text = text->get_string();
  if (const auto* r = result->if_object()) {
    const auto* is_error = r->if_contains("isError");
    if (is_error && is_error->is_bool() && is_error->get_bool())
      return fail("op.gg: " + first_chars(tool_text, kErrorTextChars));
  }
  return tool_text;
}

ToolText split_tool_text(std::string_view text) {
  ToolText out;
  for (auto line : split_lines(text)) {
    if (line.starts_with("class ")) {
      auto colon = line.find(':', 6);
      if (colon == std::string_view::npos) continue;
      std::vector<std::string> fields;
      std::string_view rest = line.substr(colon + 1);
      while (true) {
        auto comma = rest.find(',');
        auto field = text::trim(rest.substr(0, comma));
        if (!field.empty()) fields.emplace_back(field);
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
      }
      out.declarations.insert_or_assign(std::string(text::trim(line.substr(6, colon - 6))), std::move(fields));
      continue;
    }
    if (text::trim(line).empty()) continue;
    out.data += line;
  }
  return out;
}

Result<bj::value> parse_tool_text(std::string_view text) {
  auto parts = split_tool_text(text);
  auto value = parse_opgg_text(parts.data, parts.declarations);
  if (!value) return fail("Could not read op.gg response");
  return std::move(*value);
}

}  // namespace tarnwick

#include "opgg/mcp_reply.hpp"

#include <vector>

#include "core/json/json.hpp"
#include "core/text/unicode.hpp"
#include "net/http_client.hpp"

namespace tarnwick {

namespace bj = boost::json;

namespace {

constexpr std::string_view kUnreadable = "unreadable response";
constexpr std::size_t kErrorTextChars = 200;
// Classes and their fields together; a real answer declares a few dozen.
constexpr std::size_t kMaxDeclaredNames = 4096;

// Calls `f` with each line of a text split at "\n", each without its "\r\n"
// or "\n"; a last line without a line end counts, an empty text has none.
// Lines are visited, never collected: a reply of a million empty lines must
// not become a million entries.
template <class F>
void for_each_line(std::string_view text, F&& f) {
  while (!text.empty()) {
    auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r' && end != std::string_view::npos) line.remove_suffix(1);
    f(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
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

Result<bj::value> read_within_budget(std::string_view text) {
  return json::read_strict(text, json::default_max_depth, kMaxMcpReplyValueBytes);
}

bool over_budget(const Result<bj::value>& value) { return !value && value.error() == json::too_large; }

// No real reply comes near the budget: one past it is refused as one past
// the byte cap is.
Result<bj::value> too_large() { return fail(std::string(net::kBodyTooLargeError)); }

Result<bj::value> read_json(std::string_view text) {
  auto value = read_within_budget(text);
  if (over_budget(value)) return too_large();
  if (!value) return fail(std::string(kUnreadable));
  return value;
}

// The "data:" lines of the stream's last event that has any, joined by "\n"
// (events end at a blank line; one space after the colon is not data).
std::string last_event_data(std::string_view body) {
  // Each event is the stretch of the body from its first to its last data line.
  std::string_view last;
  const char* begin = nullptr;
  const char* end = nullptr;
  for_each_line(body, [&](std::string_view line) {
    if (line.empty()) {
      if (begin) last = std::string_view(begin, end);
      begin = nullptr;
    } else if (line.starts_with("data:")) {
      if (!begin) begin = line.data();
      end = line.data() + line.size();
    }
  });
  if (begin) last = std::string_view(begin, end);
  std::string joined;
  bool first = true;
  for_each_line(last, [&](std::string_view line) {
    if (!line.starts_with("data:")) return;
    line.remove_prefix(5);
    if (line.starts_with(' ')) line.remove_prefix(1);
    if (!first) joined += '\n';
    joined += line;
    first = false;
  });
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
  std::string_view last_data;
  bool found = false;
  for_each_line(body, [&](std::string_view line) {
    if (!line.starts_with("data:")) return;
    last_data = line.substr(5);
    found = true;
  });
  if (!found) return fail(std::string(kUnreadable));
  auto value = read_within_budget(text::trim(last_data));
  if (value) return value;
  if (over_budget(value)) return too_large();
  return read_json(text::trim(last_event_data(body)));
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

std::optional<ToolText> split_tool_text(std::string_view text) {
  ToolText out;
  std::size_t declared = 0;
  bool oversized = false;
  for_each_line(text, [&](std::string_view line) {
    if (oversized) return;
    if (line.starts_with("class ")) {
      auto colon = line.find(':', 6);
      if (colon == std::string_view::npos) return;
      std::vector<std::string> fields;
      std::string_view rest = line.substr(colon + 1);
      while (true) {
        auto comma = rest.find(',');
        auto field = text::trim(rest.substr(0, comma));
        if (!field.empty()) fields.emplace_back(field);
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
        if (declared + fields.size() >= kMaxDeclaredNames) break;  // oversized; counted below
      }
      declared += 1 + fields.size();
      oversized = declared > kMaxDeclaredNames;
      out.declarations.insert_or_assign(std::string(text::trim(line.substr(6, colon - 6))), std::move(fields));
      return;
    }
    if (text::trim(line).empty()) return;
    out.data += line;
  });
  if (oversized) return std::nullopt;
  return out;
}

Result<bj::value> parse_tool_text(std::string_view text) {
  auto parts = split_tool_text(text);
  if (!parts) return fail("Could not read op.gg response");
  auto value = parse_opgg_text(parts->data, parts->declarations);
  if (!value) return fail("Could not read op.gg response");
  return std::move(*value);
}

}  // namespace tarnwick

#pragma once
// Reading what op.gg's MCP endpoint answers: the JSON of a reply body (a
// plain JSON body or an event stream), the tool text inside a JSON-RPC
// reply, and that text split into class declarations and the data line.
// Pure functions; the client in mcp_client.hpp does the talking.
#include <boost/json/value.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/opgg/notation.hpp"
#include "core/result.hpp"

namespace tarnwick {

// Real tool replies stay under 1 MB; the byte cap leaves a margin.
inline constexpr std::size_t kMaxMcpReplyBytes = std::size_t{2} << 20;
// What reading one reply may build. A real reply is mostly its tool text and
// costs about its bytes; two megabytes of "[0,0,...]" would cost sixteen
// times as much, five such replies at once hundreds of megabytes.
inline constexpr std::size_t kMaxMcpReplyValueBytes = 4 * kMaxMcpReplyBytes;

// The reply body as JSON. A body whose first non-white character is "{" is
// read whole; otherwise it is an event stream whose last "data:" line holds
// the JSON. Should that line not parse, the "data:" lines of the last event
// joined by "\n" are tried (a server may split one message over lines).
// Fails with "unreadable response", or with "response body too large" (as a
// body over the byte cap does) when the JSON would build more than
// kMaxMcpReplyValueBytes.
Result<boost::json::value> read_mcp_body(std::string_view body);

// The tool's text of a JSON-RPC reply: fails with "op.gg: {message}" for a
// reply without "result" and with "op.gg: {first 200 characters}" for a
// result marked "isError": true.
Result<std::string> mcp_tool_text(const boost::json::value& reply);

struct ToolText {
  std::string data;                  // the non-declaration lines, joined with nothing between
  OpggDeclarations declarations;     // class name -> field names, the last declaration wins
};

// Splits a tool text into lines ("\n" or "\r\n"): "class Name: a, b" lines
// declare, blank lines are dropped, every other line joins the data. None
// when the declarations name more classes and fields than any real answer
// (a line of a million field names would cost far more than its bytes).
std::optional<ToolText> split_tool_text(std::string_view text);

// The parsed value of a tool text, or "Could not read op.gg response".
Result<boost::json::value> parse_tool_text(std::string_view text);

}  // namespace tarnwick

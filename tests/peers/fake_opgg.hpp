#pragma once
// A fake of op.gg's MCP service on 127.0.0.1 (plain HTTP): POST /mcp speaks
// JSON-RPC. "initialize" opens a fresh session ("Mcp-Session-Id"), the
// "notifications/initialized" notification gets 202, and "tools/call" with a
// known session answers the text scripted for its tool and arguments, as a
// JSON body or an event stream; an unknown or expired session gets 404.
// Statuses, error replies and "isError" can be scripted. Every request is
// recorded by the underlying PeerServer.
#include <boost/json/value.hpp>

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "peers/peer_server.hpp"

namespace tarnwick::test {

enum class McpFraming {
  Json,         // one JSON body
  Stream,       // an event stream: a progress event, then the reply in one "data:" line
  SplitStream,  // an event stream whose last event spreads the reply over several "data:" lines
};

struct ToolAnswer {
  std::string text;  // the tool's text (content[0].text)
  bool is_error = false;
  McpFraming framing = McpFraming::Json;
  // Instead of a result: {"error": {"message": ...}}.
  std::optional<std::string> error_message;
  // When set, the answer goes out only once this is ready (5 s at most, so a
  // failing test still ends); other requests are answered meanwhile.
  std::shared_future<void> held;
};

class FakeOpggMcp {
 public:
  FakeOpggMcp();

  PeerServer& server() { return server_; }
  std::string url() const { return server_.base_url() + "/mcp"; }

  // The answer of a tool, for any arguments; newest registration first.
  void tool(std::string name, ToolAnswer answer);
  void tool(std::string name, std::string text) { tool(std::move(name), ToolAnswer{std::move(text)}); }
  // The answer of a tool for the arguments `match` accepts (null: none).
  using ArgumentMatch = std::function<bool(const boost::json::value& arguments)>;
  void tool(std::string name, ArgumentMatch match, ToolAnswer answer);

  // The next tool calls answer these statuses (empty body), one each.
  void fail_next_tool_calls(std::vector<unsigned> statuses);
  // The next initialize answers this instead of opening a session.
  void fail_next_initialize(Reply reply);
  // Initialize answers only after this long (callers pile up meanwhile).
  void delay_initialize(std::chrono::milliseconds delay);
  // Every session issued so far is forgotten: their tool calls get 404.
  void expire_sessions();

  // Recorded requests whose JSON-RPC "method" is `method`.
  std::vector<RecordedRequest> calls(const std::string& method) const;
  std::size_t count(const std::string& method) const { return calls(method).size(); }
  // Tool calls of one tool.
  std::size_t tool_calls(const std::string& name) const;

 private:
  struct Script {
    std::string tool;
    ArgumentMatch match;
    ToolAnswer answer;
  };
  Reply answer(const RecordedRequest& request);
  // Under mutex_: the reply, and what it waits for before going out.
  Reply answer_now(const RecordedRequest& request, std::shared_future<void>& held);
  Reply tool_reply(const boost::json::value& id, const boost::json::value& params, std::shared_future<void>& held);

  mutable std::mutex mutex_;
  std::vector<Script> scripts_;
  std::deque<unsigned> tool_statuses_;
  std::deque<Reply> initialize_replies_;
  std::set<std::string> sessions_;
  std::size_t issued_ = 0;
  std::chrono::milliseconds initialize_delay_{0};
  // Last, so it goes first: its threads answer from the members above.
  PeerServer server_;
};

}  // namespace tarnwick::test

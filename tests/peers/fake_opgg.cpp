/*
 * Answers JSON-RPC POSTs to /mcp from scripted state: a queue of initialize replies, a queue of
 * tool-call statuses, a set of live session ids and a list of tool scripts searched newest first.
 * answer_now picks the reply under mutex_. It handles initialize before any session check and
 * every other method only for a known session. answer then waits for a held future outside the
 * lock, so other requests are answered meanwhile. calls and tool_calls reparse the server's
 * recorded requests rather than keeping their own log.
 */
#include "peers/fake_opgg.hpp"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

namespace tarnwick::test {

namespace bj = boost::json;

namespace {

bj::value parse_or_null(const std::string& body) {
  bj::error_code ec;
  auto v = bj::parse(body, ec);
  return ec ? bj::value() : v;
}

std::string method_of(const RecordedRequest& r) {
  auto v = parse_or_null(r.body);
  const auto* o = v.if_object();
  const auto* m = o ? o->if_contains("method") : nullptr;
  // Gives an empty string when the body is not JSON, not an object, or has no string "method".
  return m && m->is_string() ? std::string(m->get_string()) : std::string();
}

Reply framed(const std::string& json, McpFraming framing) {
  if (framing == McpFraming::Json) return Reply::json(json);
  std::string body = "event: message\ndata: {\"jsonrpc\":\"2.0\",\"method\":\"notifications/progress\"}\n\n";
  if (framing == McpFraming::Stream) {
    body += "event: message\ndata: " + json + "\n\n";
  } else {
    // Splits the serialized reply at its midpoint into two data: lines with CRLF endings, so a
    // 40-character reply goes out as 20 and 20, and the reader must join the lines.
    auto cut = json.size() / 2;
    body += "event: message\r\ndata: " + json.substr(0, cut) + "\r\ndata: " + json.substr(cut) + "\r\n\r\n";
  }
  // Both stream forms send a progress notification first, so a reader must skip events that are
  // not the reply.
  return Reply{200, {{"Content-Type", "text/event-stream"}}, std::move(body)};
}

}  // namespace

FakeOpggMcp::FakeOpggMcp() {
  server_.on("POST", "/mcp", [this](const RecordedRequest& r) { return answer(r); });
}

void FakeOpggMcp::tool(std::string name, ToolAnswer answer) { tool(std::move(name), nullptr, std::move(answer)); }

void FakeOpggMcp::tool(std::string name, ArgumentMatch match, ToolAnswer answer) {
  std::lock_guard lock(mutex_);
  // Inserted at the front, so a newer script wins over older ones for the same tool and arguments.
  scripts_.insert(scripts_.begin(), Script{std::move(name), std::move(match), std::move(answer)});
}

void FakeOpggMcp::fail_next_tool_calls(std::vector<unsigned> statuses) {
  std::lock_guard lock(mutex_);
  tool_statuses_.insert(tool_statuses_.end(), statuses.begin(), statuses.end());
}

void FakeOpggMcp::fail_next_initialize(Reply reply) {
  std::lock_guard lock(mutex_);
  initialize_replies_.push_back(std::move(reply));
}

void FakeOpggMcp::delay_initialize(std::chrono::milliseconds delay) {
  std::lock_guard lock(mutex_);
  initialize_delay_ = delay;
}

void FakeOpggMcp::expire_sessions() {
  std::lock_guard lock(mutex_);
  sessions_.clear();
}

std::vector<RecordedRequest> FakeOpggMcp::calls(const std::string& method) const {
  std::vector<RecordedRequest> out;
  for (auto& r : server_.requests())
    if (method_of(r) == method) out.push_back(std::move(r));
  return out;
}

std::size_t FakeOpggMcp::tool_calls(const std::string& name) const {
  std::size_t n = 0;
  for (const auto& r : calls("tools/call")) {
    auto v = parse_or_null(r.body);
    const auto* tool = v.is_object() ? v.as_object().if_contains("params") : nullptr;
    if (tool && tool->is_object() && tool->as_object().contains("name") && tool->as_object().at("name") == name.c_str())
      ++n;
  }
  return n;
}

Reply FakeOpggMcp::answer(const RecordedRequest& r) {
  std::shared_future<void> held;
  auto reply = answer_now(r, held);
  // Waits at most five seconds with no lock held, then sends the reply whatever the future's
  // state.
  if (held.valid()) held.wait_for(std::chrono::seconds(5));
  return reply;
}

Reply FakeOpggMcp::answer_now(const RecordedRequest& r, std::shared_future<void>& held) {
  auto body = parse_or_null(r.body);
  const auto* o = body.if_object();
  if (!o) return Reply::json(R"({"jsonrpc":"2.0","error":{"code":-32700,"message":"Parse error"}})", 400);
  auto method = method_of(r);
  // A missing id is echoed as JSON null.
  bj::value id = o->contains("id") ? o->at("id") : bj::value();
  std::lock_guard lock(mutex_);
  if (method == "initialize") {
    // Scripted initialize replies are used one per initialize, in order, before a session is
    // opened.
    if (!initialize_replies_.empty()) {
      auto reply = std::move(initialize_replies_.front());
      initialize_replies_.pop_front();
      return reply;
    }
    // issued_ keeps counting across expire_sessions, so ids such as session-1 and session-2 are
    // never issued again after expiry.
    std::string session = "session-" + std::to_string(++issued_);
    sessions_.insert(session);
    bj::object result{{"protocolVersion", "2025-06-18"},
                      {"capabilities", bj::object{{"tools", bj::object{}}}},
                      {"serverInfo", bj::object{{"name", "fake-opgg"}, {"version", "1"}}}};
    auto reply = Reply::json(bj::serialize(bj::object{{"jsonrpc", "2.0"}, {"id", id}, {"result", result}}));
    reply.headers.emplace_back("Mcp-Session-Id", session);
    // The delay is attached to the reply rather than waited out here, so the lock is released
    // before it runs.
    reply.delay = initialize_delay_;
    return reply;
  }
  auto session = r.header("Mcp-Session-Id");
  // Checked before notifications and statuses, so a call on an unknown session gets 404 and uses
  // up no scripted status.
  if (!session || !sessions_.contains(*session)) return Reply::json(R"({"error":"unknown session"})", 404);
  if (method == "notifications/initialized") return Reply::text("", 202);
  // Other methods get a JSON-RPC error with status 200.
  if (method != "tools/call") return Reply::json(R"({"jsonrpc":"2.0","error":{"message":"Method not found"}})");
  if (!tool_statuses_.empty()) {
    unsigned status = tool_statuses_.front();
    tool_statuses_.pop_front();
    return Reply::text("", status);
  }
  return tool_reply(id, o->contains("params") ? o->at("params") : bj::value(), held);
}

Reply FakeOpggMcp::tool_reply(const bj::value& id, const bj::value& params, std::shared_future<void>& held) {
  const auto* p = params.if_object();
  std::string name = p && p->contains("name") && p->at("name").is_string() ? std::string(p->at("name").as_string()) : "";
  bj::value arguments = p && p->contains("arguments") ? p->at("arguments") : bj::value();
  for (const auto& s : scripts_) {
    // A script with no matcher accepts any arguments; the first fitting script in list order
    // answers.
    if (s.tool != name || (s.match && !s.match(arguments))) continue;
    const auto& a = s.answer;
    // Handed back to answer, which waits on it after the lock is released.
    held = a.held;
    bj::object reply{{"jsonrpc", "2.0"}, {"id", id}};
    if (a.error_message) {
      reply["error"] = bj::object{{"code", -32000}, {"message", *a.error_message}};
    } else {
      bj::object result{{"content", bj::array{bj::object{{"type", "text"}, {"text", a.text}}}}};
      if (a.is_error) result["isError"] = true;
      reply["result"] = std::move(result);
    }
    return framed(bj::serialize(reply), a.framing);
  }
  // When no script matched, the reply is an isError result naming the tool, not a JSON-RPC error.
  return Reply::json(bj::serialize(bj::object{
      {"jsonrpc", "2.0"},
      {"id", id},
      {"result", bj::object{{"content", bj::array{bj::object{{"type", "text"}, {"text", "Unknown tool " + name}}}},
                            {"isError", true}}}}));
}

}  // namespace tarnwick::test

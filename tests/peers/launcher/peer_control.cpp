/*
 * Scripts the fake peers from a plain-HTTP control server. The constructor adds champion-select
 * routes to the fake client, adds control routes to server_, and starts a thread that gathers the
 * client's event WebSocket sessions into sessions_. Control routes change the fakes, and
 * push_event fans frames out to those gathered sessions that have subscribed. champ_select_ and
 * sessions_ are shared with the server threads under mutex_. A malformed control body throws, and
 * guarded turns that into a 400 reply.
 */
#include "peers/launcher/peer_control.hpp"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <chrono>
#include <stdexcept>
#include <string>

#include "core/json/json.hpp"

namespace tarnwick::test {

namespace bj = boost::json;
using namespace std::chrono_literals;

namespace {

// How long push_event keeps retrying while no session has subscribed yet.
constexpr auto kSessionWait = 10s;
constexpr std::string_view kChampSelect = "/lol-champ-select/v1/session";

bj::object body_object(const RecordedRequest& request) {
  auto value = json::read_strict(request.body);
  // A body that fails to parse, or parses to something other than an object, throws. The route's
  // guarded wrapper turns this into a 400 reply.
  if (!value || !value->is_object()) throw std::invalid_argument("control: the body is not a JSON object");
  return std::move(value->as_object());
}

std::string text_of(const bj::object& body, std::string_view key) {
  const auto* value = body.if_contains(key);
  // A missing or non-string member throws as well; for example, {"phase":3} sent to /lcu/phase
  // gets 400.
  if (!value || !value->is_string()) throw std::invalid_argument("control: missing text " + std::string(key));
  return std::string(value->get_string());
}

// A member sent as JSON becomes the text the fake answers.
std::string json_of(const bj::object& body, std::string_view key) {
  const auto* value = body.if_contains(key);
  // An absent member gives the text "null", so a script without "body" makes the fake answer JSON
  // null.
  return value ? json::write(*value) : "null";
}

// With no argument, the reply is the empty object {}.
Reply ok(bj::value answer = bj::object{}) { return Reply::json(json::write(answer)); }

Reply guarded(const std::function<Reply()>& route) {
  try {
    return route();
  } catch (const std::exception& e) {
    // Only std::exception is caught; its message becomes the plain-text 400 body.
    return Reply::text(e.what(), 400);
  }
}

bj::array recorded(const std::vector<RecordedRequest>& requests) {
  bj::array out;
  for (const auto& request : requests)
    out.push_back(bj::object{{"method", request.method}, {"target", request.target}, {"body", request.body}});
  return out;
}

}  // namespace

// The routes are in place before the collector thread starts.
PeerControl::PeerControl(ControlledPeers peers) : peers_(peers) {
  install_champ_select();
  install_routes();
  collector_ = std::thread([this] { collect_sessions(); });
}

PeerControl::~PeerControl() {
  // The collector checks stopping_ between its bounded waits, so setting it first lets join
  // return.
  stopping_ = true;
  collector_.join();
}

void PeerControl::collect_sessions() {
  while (!stopping_) {
    // A bounded wait, so the loop comes back to check stopping_ at least between waits.
    if (auto session = peers_.client.wait_for_session(200ms)) {
      std::lock_guard lock(mutex_);
      sessions_.push_back(std::move(session));
    }
  }
}

std::size_t PeerControl::push_event(const std::string& frame) {
  auto deadline = std::chrono::steady_clock::now() + kSessionWait;
  for (;;) {
    std::size_t sent = 0;
    {
      std::lock_guard lock(mutex_);
      // Only connections that subscribed already: earlier frames would be
      // dropped by the client before it listens.
      for (const auto& session : sessions_) {
        if (session->received().empty()) continue;
        session->send(frame);
        ++sent;
      }
    }
    // Returns once at least one session got the frame, or returns 0 after kSessionWait; the routes
    // report this count as "sent".
    if (sent > 0 || std::chrono::steady_clock::now() > deadline) return sent;
    // Each retry sends to every subscribed session, so a frame goes to all of them in the same
    // round.
    std::this_thread::sleep_for(50ms);
  }
}

void PeerControl::install_champ_select() {
  peers_.client.on("GET", std::string(kChampSelect), [this](const RecordedRequest&) {
    std::lock_guard lock(mutex_);
    // Until a session is posted, GET answers 404 with the client's "No active delegate" body.
    if (champ_select_.is_null()) return Reply::json(R"({"httpStatus":404,"message":"No active delegate"})", 404);
    return Reply::json(json::write(champ_select_));
  });
  // The player's spell choice lands in the player's own cell, as the client does.
  peers_.client.on("PATCH", std::string(kChampSelect) + "/my-selection", [this](const RecordedRequest& request) {
    auto body = json::read_strict(request.body);
    std::lock_guard lock(mutex_);
    // Answers 400 if the PATCH body is not an object or no session object is stored yet.
    if (!body || !body->is_object() || !champ_select_.is_object()) return Reply::json("", 400);
    auto& session = champ_select_.as_object();
    const auto* local = session.if_contains("localPlayerCellId");
    // A cell matches when its cellId equals localPlayerCellId as a JSON value, and only the spell
    // keys present in the body are copied. Example: localPlayerCellId 2 and body {"spell1Id":4}
    // set cell 2's spell1Id to 4 and leave its spell2Id as it was.
    if (auto* team = session.if_contains("myTeam"); team && team->is_array() && local) {
      for (auto& cell : team->as_array()) {
        if (!cell.is_object() || cell.as_object()["cellId"] != *local) continue;
        for (const char* key : {"spell1Id", "spell2Id"})
          if (const auto* spell = body->as_object().if_contains(key)) cell.as_object()[key] = *spell;
      }
    }
    // Answers 204 even when no cell matched.
    return Reply::json("", 204);
  });
}

void PeerControl::install_routes() {
  // Each control responder runs inside guarded, so parse errors come back as 400 rather than
  // PeerServer's 500.
  auto route = [this](std::string method, std::string path, std::function<Reply(const RecordedRequest&)> f) {
    server_.on(std::move(method), std::move(path),
               [f = std::move(f)](const RecordedRequest& request) { return guarded([&] { return f(request); }); });
  };

  // {method, path, status?, body}: a scripted League-client answer.
  route("POST", "/lcu/route", [this](const RecordedRequest& request) {
    auto body = body_object(request);
    unsigned status = 200;
    // The status is used only if it is an integer; otherwise 200 is kept.
    if (const auto* s = body.if_contains("status"); s && s->is_int64()) status = static_cast<unsigned>(s->as_int64());
    peers_.client.json(text_of(body, "method"), text_of(body, "path"), json_of(body, "body"), status);
    return ok();
  });
  // {phase}: the gameflow phase, answered and pushed as its event.
  route("POST", "/lcu/phase", [this](const RecordedRequest& request) {
    auto phase = text_of(body_object(request), "phase");
    peers_.imports.set_phase(phase);
    // The event's data is the phase as a JSON string; for example, Lobby becomes "Lobby" with its
    // quotes.
    auto frame = FakeLeagueClient::event("OnJsonApiEvent_lol-gameflow_v1_gameflow-phase", "Update",
                                         "/lol-gameflow/v1/gameflow-phase", json::write(bj::value(phase)));
    return ok(bj::object{{"sent", push_event(frame)}});
  });
  // {session}: the champion-select session, answered and pushed as its event.
  route("POST", "/lcu/champ-select", [this](const RecordedRequest& request) {
    auto body = body_object(request);
    // The session text is read before body["session"], which inserts null when the member is
    // absent. Posting without a session therefore clears champ_select_, and GET answers 404 again.
    std::string session = json_of(body, "session");
    {
      std::lock_guard lock(mutex_);
      // Held under the lock because the client's GET and PATCH handlers read and change this value
      // from its server threads.
      champ_select_ = body["session"];
    }
    auto frame = FakeLeagueClient::event("OnJsonApiEvent_lol-champ-select_v1_session", "Update",
                                         std::string(kChampSelect), session);
    return ok(bj::object{{"sent", push_event(frame)}});
  });
  // {topic, type, uri, data}: any other event frame.
  route("POST", "/lcu/event", [this](const RecordedRequest& request) {
    auto body = body_object(request);
    auto frame = FakeLeagueClient::event(text_of(body, "topic"), text_of(body, "type"), text_of(body, "uri"),
                                         json_of(body, "data"));
    return ok(bj::object{{"sent", push_event(frame)}});
  });
  // {pages?, ownedPageCount?}: the rune-page inventory.
  route("POST", "/lcu/pages", [this](const RecordedRequest& request) {
    auto body = body_object(request);
    // Both members are optional: without "pages" the inventory stays as it was, and a non-integer
    // ownedPageCount is ignored.
    if (body.contains("pages")) peers_.imports.set_pages(json_of(body, "pages"));
    if (const auto* n = body.if_contains("ownedPageCount"); n && n->is_int64())
      peers_.imports.set_owned_page_count(n->as_int64());
    return ok();
  });
  // {summoner, document}: the item-set document of one summoner.
  route("POST", "/lcu/item-sets", [this](const RecordedRequest& request) {
    auto body = body_object(request);
    const auto* summoner = body.if_contains("summoner");
    // The summoner must be an integer; anything else throws and gets 400.
    if (!summoner || !summoner->is_int64()) throw std::invalid_argument("control: missing summoner");
    peers_.imports.set_item_sets(summoner->as_int64(), json_of(body, "document"));
    return ok();
  });
  // {slots}: the lobby's player slots, as the client lists them.
  route("POST", "/lcu/slots", [this](const RecordedRequest& request) {
    peers_.imports.set_slots(json_of(body_object(request), "slots"));
    return ok();
  });
  route("GET", "/lcu/requests", [this](const RecordedRequest&) {
    // Lists the fake client's recorded REST requests, each as method, target and body.
    return ok(recorded(peers_.client.rest_requests()));
  });
  route("POST", "/lcu/clear-requests", [this](const RecordedRequest&) {
    peers_.client.clear_requests();
    return ok();
  });

  // {status?, body}: the running game's statistics.
  route("POST", "/live", [this](const RecordedRequest& request) {
    auto body = body_object(request);
    unsigned status = 200;
    // The status defaults to 200 if it is absent or not an integer; the "body" member's JSON text
    // becomes the live game's reply body.
    if (const auto* s = body.if_contains("status"); s && s->is_int64()) status = static_cast<unsigned>(s->as_int64());
    peers_.live.answer(Reply::json(json_of(body, "body"), status));
    return ok();
  });

  // {name, text, champion?}: op.gg's text for a tool, for one champion key or any.
  route("POST", "/opgg/tool", [this](const RecordedRequest& request) {
    auto body = body_object(request);
    ToolAnswer answer{text_of(body, "text")};
    // The optional boolean "isError" marks the answer as a tool error; a value that is not a
    // boolean is ignored.
    if (const auto* e = body.if_contains("isError"); e && e->is_bool()) answer.is_error = e->as_bool();
    if (body.contains("champion")) {
      auto key = text_of(body, "champion");
      peers_.opgg.tool(text_of(body, "name"),
                       [key](const bj::value& args) {
                         const auto* o = args.if_object();
                         const auto* c = o ? o->if_contains("champion") : nullptr;
                         return c && c->is_string() && c->get_string() == key;
                       },
                       std::move(answer));
    } else {
      // Without "champion", the answer is registered for the tool whatever its arguments.
      peers_.opgg.tool(text_of(body, "name"), std::move(answer));
    }
    return ok();
  });
  route("GET", "/opgg/calls", [this](const RecordedRequest&) {
    // Only calls recorded under the method "tools/call" are listed.
    return ok(recorded(peers_.opgg.calls("tools/call")));
  });
}

}  // namespace tarnwick::test

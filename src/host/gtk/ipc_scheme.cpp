// ipc://localhost/{command}: the page's command channel. The request is
// checked (key, origin, own web view) before anything is read or dispatched;
// the answer is finished on the main thread whichever thread resolves it.
// WebKit does not say which frame sent a scheme request; the page's policy
// (frame-src 'none') leaves it none but the top frame.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "page/bridge.hpp"
#include "platform/linux/gobject_holder.hpp"
#include "platform/linux/main_thread.hpp"
#include "host/gtk/scheme_handlers.hpp"
#include "host/gtk/scheme_response.hpp"

namespace tarnwick::host {

namespace {

using RequestHolder = platform::GObjectHolder<WebKitURISchemeRequest>;

// The one origin that bridge_allows accepts for a command call; the OPTIONS preflight compares
// against page_origin directly instead.
constexpr std::array<std::string_view, 1> allowed_origins{page_origin};

// thread: main
void finish(WebKitURISchemeRequest* request, const page::HttpAnswer& answer, const HeaderList& headers) {
  finish_scheme_request(request, answer.status, answer.content_type, headers, answer.body);
}

// Everything one command call needs while its body is read asynchronously. It is owned by a
// unique_ptr that is released into each GIO read as user data and taken back in chunk_read, so
// only one owner exists at a time. The request holder keeps the WebKit request alive until it is
// finished.
struct PendingCall {
  RequestHolder request;
  AppHandle app;
  CommandHandler commands;
  std::string command;
  std::string content_type;
  HeaderList headers;
  platform::GObjectHolder<GInputStream> source;
  std::string body;
};

// thread: main
void dispatch(std::unique_ptr<PendingCall> call) {
  // command_body checks the collected bytes against the declared content type. A rejected body is
  // answered as a failure, and the command handler is never called.
  auto body = page::command_body(call->content_type, std::move(call->body));
  if (!body) {
    finish(call->request.get(), page::answer_for(fail(body.error())), call->headers);
    return;
  }
  // The resolver captures copies of the request holder and headers, not the call, so the call can
  // be freed as soon as the handler has it; whichever thread calls the resolver, finish runs on
  // the main thread.
  auto resolve = [request = call->request, headers = call->headers](Reply reply) mutable {
    platform::run_on_main([request = std::move(request), headers = std::move(headers), reply = std::move(reply)] {
      finish(request.get(), page::answer_for(reply), headers);
    });
  };
  call->commands(CommandRequest{std::move(call->command), std::move(*body), std::move(resolve), call->app});
}

// Declared ahead because chunk_read and read_next_chunk call each other for every chunk.
void read_next_chunk(std::unique_ptr<PendingCall> call);

// The body is read a chunk at a time so that no more than the channel's
// limit is ever held for one request.
void chunk_read(GObject* source, GAsyncResult* result, gpointer data) {
  // Takes back the ownership released by read_next_chunk; each return below either frees the call
  // or passes it on.
  std::unique_ptr<PendingCall> call(static_cast<PendingCall*>(data));
  GError* raw_error = nullptr;
  platform::GBytesHolder bytes(g_input_stream_read_bytes_finish(G_INPUT_STREAM(source), result, &raw_error));
  platform::GErrorHolder error(raw_error);
  if (error || !bytes) {
    finish(call->request.get(), page::answer_for(fail("the request body could not be read")), call->headers);
    return;
  }
  gsize size = 0;
  const auto* chunk = static_cast<const char*>(g_bytes_get_data(bytes.get(), &size));
  // A zero-byte read is the end of the stream, so the whole body is in hand.
  if (size == 0) {
    dispatch(std::move(call));
    return;
  }
  // Written as a subtraction so the sum cannot overflow, which holds because body.size() never
  // passes max_command_body; e.g. with 10 bytes left under the limit, an 11-byte chunk is refused.
  if (size > page::max_command_body - call->body.size()) {
    finish(call->request.get(), page::body_too_large_answer(), call->headers);
    return;
  }
  call->body.append(chunk, size);
  read_next_chunk(std::move(call));
}

void read_next_chunk(std::unique_ptr<PendingCall> call) {
  constexpr gsize chunk_size = gsize{64} * 1024;
  GInputStream* source = call->source.get();
  // call.release() hands ownership to the pending read; chunk_read wraps it again.
  g_input_stream_read_bytes_async(source, chunk_size, G_PRIORITY_DEFAULT, nullptr, chunk_read, call.release());
}

// thread: main
void read_body_then_dispatch(std::unique_ptr<PendingCall> call) {
  // A request with no body stream is dispatched at once with an empty body.
  call->source = platform::GObjectHolder<GInputStream>::adopt(webkit_uri_scheme_request_get_http_body(call->request.get()));
  if (!call->source) {
    dispatch(std::move(call));
    return;
  }
  read_next_chunk(std::move(call));
}

}  // namespace

// The checks run in order: the preflight, then key, origin, own view and host, then the method,
// then the target.
void serve_ipc_request(PageHost& host, WebKitURISchemeRequest* request) {
  const auto origin = request_header(request, "Origin");
  const auto key = request_header(request, std::string(page::invoke_key_header).c_str());
  const bool own_origin = origin && *origin == page_origin;
  const std::string_view method = webkit_uri_scheme_request_get_http_method(request);
  const std::string_view uri = webkit_uri_scheme_request_get_uri(request);

  // Every answer from this channel, refusals included, carries no-store.
  HeaderList headers{{"Cache-Control", "no-store"}};
  // Only our own page may read the answer, refusals included.
  if (own_origin) headers.emplace_back("Access-Control-Allow-Origin", std::string(page_origin));

  // A preflight is answered before the key check, because a CORS preflight carries only the names
  // of custom headers, not their values.
  if (method == "OPTIONS") {
    if (!own_origin) {
      finish(request, page::forbidden_answer(), headers);
      return;
    }
    headers.emplace_back("Access-Control-Allow-Methods", "POST");
    headers.emplace_back("Access-Control-Allow-Headers", "Content-Type, " + std::string(page::invoke_key_header));
    finish_scheme_request(request, 204, "", headers, {});
    return;
  }

  // The last field is true only for this window's own view, so requests from any other view on the
  // same context are refused.
  page::BridgeRequest checked{origin, key, webkit_uri_scheme_request_get_web_view(request) == host.view};
  const bool right_host = uri.starts_with(std::string(ipc_base) + "/");
  if (!right_host || !page::bridge_allows(checked, host.invoke_key, allowed_origins)) {
    finish(request, page::forbidden_answer(), headers);
    return;
  }
  // Because this comes after the access check, an unauthorised request gets the forbidden answer,
  // never method-not-allowed.
  if (method != "POST") {
    finish(request, page::method_not_allowed_answer(), headers);
    return;
  }

  const char* path = webkit_uri_scheme_request_get_path(request);
  auto target = page::bridge_target(path ? path : "");
  // Window operations are answered synchronously on the main thread, and their body is never read.
  if (target.kind == page::BridgeTarget::Kind::Window) {
    Reply reply = host.window_operation ? host.window_operation(target.name)
                                        : Reply(fail(command_not_found("window/" + target.name)));
    finish(request, page::answer_for(reply), headers);
    return;
  }

  // A missing Content-Type header reaches command_body as an empty string.
  auto call = std::make_unique<PendingCall>(PendingCall{RequestHolder::share(request), host.app, host.commands, std::move(target.name),
                                                        request_header(request, "Content-Type").value_or(""),
                                                        std::move(headers), {}, {}});
  read_body_then_dispatch(std::move(call));
}

}  // namespace tarnwick::host

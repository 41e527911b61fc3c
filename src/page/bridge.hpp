#pragma once
// The page bridge, one contract for both hosts (the window and the browser
// test harness): the page's calls arrive as POST {ipcBase}/{command} with the
// JSON argument object as body and the per-launch invoke key in a header; the
// answer is 200 with the JSON value, or a non-2xx status with the error text.
// A request without the right key, from another origin or from another web
// view is refused with 403 before anything is dispatched.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "channel/command_args.hpp"
#include "channel/reply.hpp"

namespace tarnwick::page {

inline constexpr std::string_view invoke_key_header = "Tarnwick-Invoke-Key";

// 16 bytes from the system random source, as 32 hex characters.
std::string new_invoke_key();

// Defines window.__TARNWICK__ = {invokeKey, ipcBase, imageBase}; injected
// before any script of the page runs. Values are written as JSON strings.
std::string bridge_bootstrap_script(std::string_view key, std::string_view ipc_base, std::string_view image_base);

// Run by the host with the arguments `name` (text) and `payload` (JSON
// text), never pasted into the script; answers whether the page took it.
inline constexpr std::string_view emit_function_body =
    "const bridge = window.__TARNWICK__;\n"
    "if (!bridge || typeof bridge.emit !== 'function') return false;\n"
    "bridge.emit(name, JSON.parse(payload));\n"
    "return true;";

// What the host knows of one request on the command channel.
struct BridgeRequest {
  std::optional<std::string_view> origin;  // the Origin header
  std::optional<std::string_view> key;     // the invoke-key header
  bool from_own_view = true;               // sent by the host's own web view
};

// True only for the right key, one of `origins` exactly, and the own view.
bool bridge_allows(const BridgeRequest& request, std::string_view expected_key,
                   std::span<const std::string_view> origins);

// "/get_settings" names a command; "/window/minimize" one of the page's
// window operations (its title bar).
struct BridgeTarget {
  enum class Kind { Command, Window } kind;
  std::string name;
};
BridgeTarget bridge_target(std::string_view path);

// The most either host reads of a request body: the page's largest
// arguments (a game-settings document, a preset) are far smaller, and a body
// kept in memory must not be able to grow without end.
inline constexpr std::size_t max_command_body = std::size_t{8} << 20;

// The request body as the dispatcher takes it: raw bytes when sent as
// application/octet-stream, else JSON (an empty body reads as null).
Result<CommandBody> command_body(std::string_view content_type, std::string body);

struct HttpAnswer {
  unsigned status;
  std::string content_type;
  std::string body;
};

HttpAnswer answer_for(const Reply& reply);  // 200 JSON, or 400 with the error text
HttpAnswer forbidden_answer();              // 403
HttpAnswer method_not_allowed_answer();     // 405
HttpAnswer body_too_large_answer();         // 413, naming the limit

}  // namespace tarnwick::page

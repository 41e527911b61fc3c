/*
 * Supplies the host's side of the page bridge. A request is admitted only by view, origin and key,
 * its path then names a command or a window operation, its body becomes the dispatcher's argument,
 * and the reply becomes a status, type and text. The bootstrap script hands the page the key that
 * admission compares against.
 */
#include "page/bridge.hpp"

#include <algorithm>

#include "core/json/json.hpp"
#include "platform/random.hpp"

namespace tarnwick::page {

std::string new_invoke_key() { return platform::random_hex(16); }

std::string bridge_bootstrap_script(std::string_view key, std::string_view ipc_base, std::string_view image_base) {
  std::string script = "window.__TARNWICK__ = {invokeKey: ";
  // Each value is written as a JSON string literal, so its quotes and backslashes are escaped
  // rather than closing the literal.
  json::write_string(script, key);
  script += ", ipcBase: ";
  json::write_string(script, ipc_base);
  script += ", imageBase: ";
  json::write_string(script, image_base);
  script += "};";
  return script;
}

namespace {

// Takes the same time for every wrong key of the right length.
bool same_key(std::string_view given, std::string_view expected) {
  // A length mismatch returns at once, so timing can reveal only the length. The loop ORs every
  // byte's difference instead of stopping at the first.
  if (given.size() != expected.size()) return false;
  unsigned char diff = 0;
  for (std::size_t i = 0; i < given.size(); ++i) diff |= static_cast<unsigned char>(given[i] ^ expected[i]);
  return diff == 0;
}

}  // namespace

bool bridge_allows(const BridgeRequest& request, std::string_view expected_key,
                   std::span<const std::string_view> origins) {
  // An empty expected key refuses everything, so a request with an empty key header can never
  // match a host that has no key.
  if (!request.from_own_view || !request.key || !request.origin || expected_key.empty()) return false;
  if (std::ranges::find(origins, *request.origin) == origins.end()) return false;
  return same_key(*request.key, expected_key);
}

BridgeTarget bridge_target(std::string_view path) {
  // Only one leading slash is dropped: "/window/minimize" gives Window "minimize", and
  // "get_settings" gives Command "get_settings".
  if (path.starts_with('/')) path.remove_prefix(1);
  constexpr std::string_view window_prefix = "window/";
  if (path.starts_with(window_prefix)) return {BridgeTarget::Kind::Window, std::string(path.substr(window_prefix.size()))};
  return {BridgeTarget::Kind::Command, std::string(path)};
}

Result<CommandBody> command_body(std::string_view content_type, std::string body) {
  // A prefix match lets parameters follow the media type, and the bytes pass through unparsed.
  if (content_type.starts_with("application/octet-stream")) return CommandBody{BytesPayload{std::move(body)}};
  if (body.empty()) return CommandBody{boost::json::value(nullptr)};
  auto value = json::read_strict(body);
  if (!value) return fail("the arguments are not valid JSON: " + value.error());
  return CommandBody{std::move(*value)};
}

HttpAnswer answer_for(const Reply& reply) {
  if (reply) return {200, "application/json", *reply};
  return {400, "text/plain; charset=utf-8", reply.error()};
}

HttpAnswer forbidden_answer() { return {403, "text/plain; charset=utf-8", "Forbidden"}; }

HttpAnswer body_too_large_answer() {
  // max_command_body is 8 << 20 bytes, so shifting right by 20 prints 8.
  return {413, "text/plain; charset=utf-8",
          "the arguments are too large (more than " + std::to_string(max_command_body >> 20) + " MiB)"};
}

HttpAnswer method_not_allowed_answer() { return {405, "text/plain; charset=utf-8", "Method Not Allowed"}; }

}  // namespace tarnwick::page

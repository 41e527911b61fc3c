// Texts the user types or pastes, and links from anywhere: URLs (split by
// hand, not by a general parser), the service address, Riot IDs and share
// codes. Any text gives a value or a refusal; a value is what it claims.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/settings/server_url.hpp"
#include "game_settings/share_code.hpp"
#include "net/url_parts.hpp"
#include "riot/riot_id.hpp"

namespace {

using namespace tarnwick;

void check_url(std::string_view text) {
  auto parts = net::split_url(text);
  if (!parts) return;
  std::string authority;
  if (parts->has_userinfo) authority.append(parts->userinfo).append("@");
  authority.append(parts->host);
  if (parts->has_port) authority.append(":").append(parts->port);
  if (authority != parts->authority) std::abort();
  if (std::string(parts->scheme) + "://" + authority + std::string(parts->rest) != text) std::abort();
  // A host must be non-empty and hold none of the delimiters '/', '?', '#', '@' or a space.
  if (parts->host.empty() || parts->host.find_first_of("/?#@ ") != std::string_view::npos) std::abort();
  // Whatever follows the authority is either empty or begins with a path, query or fragment sign.
  if (!parts->rest.empty() && std::string_view("/?#").find(parts->rest.front()) == std::string_view::npos)
    std::abort();
}

// A URL that passes validation must validate again to the same text. It must be at most 200
// characters, carry no userinfo, and use https, or plain http only to localhost or 127.0.0.1.
void check_server_url(std::string_view text) {
  auto url = validate_server_url(text);
  if (!url) return;
  auto again = validate_server_url(*url);
  if (!again || *again != *url || url->size() > 200) std::abort();
  auto parts = net::split_url(*url);
  if (!parts || parts->has_userinfo) std::abort();
  if (parts->scheme != "https" && !(parts->scheme == "http" && (parts->host == "localhost" || parts->host == "127.0.0.1")))
    std::abort();
}

// An accepted ID must have a non-empty name and tag, with no '#' in the name. Joining the two with
// '#' must parse back to the same pair.
void check_riot_id(std::string_view text) {
  auto id = parse_riot_id(text);
  if (!id) return;
  if (id->game_name.empty() || id->tag_line.empty() || id->game_name.find('#') != std::string::npos) std::abort();
  auto again = parse_riot_id(id->game_name + "#" + id->tag_line);
  if (!again || again->game_name != id->game_name || again->tag_line != id->tag_line) std::abort();
}

// An accepted code is 10 characters long, and parsing the result again gives the same value.
void check_share_code(std::string_view text) {
  auto code = game_settings::parse_share_code(text);
  if (!code) return;
  if (code->size() != 10 || game_settings::parse_share_code(*code) != code) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  check_url(text);
  check_server_url(text);
  check_riot_id(text);
  check_share_code(text);
  return 0;
}

// The League client's documents (champion select, the lobby, its own games)
// come from a local process: any JSON must give a record with defaults, and
// a game it converts must survive the stored match form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/json/json.hpp"
#include "lcu/champ_select.hpp"
#include "lcu/swiftplay_lobby.hpp"
#include "matches/client_game.hpp"
#include "matches/match_codec.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tarnwick;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  (void)read_perk_ids(bytes);
  auto document = json::read_strict(bytes);
  if (!document) return 0;
  (void)parse_champ_select(*document);
  (void)parse_swiftplay_lobby(*document);
  // The player of the seed game (tests/fixtures/lcu/game_7012345678.json).
  if (auto game = convert_client_game(*document, "EUW1_1", "6b1f0c4e-8d2a-5e7b-9c3d-client-own", "pu-own")) {
    auto back = decode_match_summary(encode_match_summary(*game));
    if (!back || !(*back == *game)) std::abort();
  }
  return 0;
}

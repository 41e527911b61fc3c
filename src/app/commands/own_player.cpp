/*
 * Returns a source that copies the settings on each call and yields the player only when a puuid
 * is set. A missing name or tag becomes empty text.
 */
#include "app/commands/own_player.hpp"

#include "app/app_state.hpp"

namespace tarnwick {

OwnPlayerSource own_player_of(std::shared_ptr<AppState> state) {
  return [state = std::move(state)]() -> std::optional<OwnPlayer> {
    Settings settings = state->settings->copy();
    if (!settings.puuid) return std::nullopt;
    return OwnPlayer{*settings.puuid, settings.gameName.value_or(""), settings.tagLine.value_or("")};
  };
}

}  // namespace tarnwick

#pragma once
// The program's own player, as the user's settings name it: the port through
// which the services that treat that player apart (a profile's rank
// snapshot, history pages, a game's detail) ask for it. The settings
// subsystem provides it; set-up hands it to their state objects.
#include <optional>
#include <string>

namespace tarnwick {

struct OwnPlayer {
  std::string puuid;
  std::string gameName;  // "" when the settings hold none
  std::string tagLine;
};

class OwnPlayerSource {
 public:
  virtual ~OwnPlayerSource() = default;
  // thread: any. The settings as they stand at the call (so a Riot ID set
  // meanwhile counts); nothing when no puuid is set.
  virtual std::optional<OwnPlayer> own_player() const = 0;
};

}  // namespace tarnwick

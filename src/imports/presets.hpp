#pragma once
// The user's own rune presets (a named rune page for one champion, with an
// optional item build) in rune_presets.json beside settings.json.
#include <boost/describe/class.hpp>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ddragon/static_data_store.hpp"
#include "runtime/post_and_wait.hpp"
#include "runtime/task.hpp"
#include "core/static_data/static_data.hpp"
#include "core/result.hpp"

namespace tarnwick {

inline constexpr std::string_view kPresetGone = "That preset no longer exists.";

struct PresetItems {
  std::vector<std::int64_t> starter;
  std::vector<std::int64_t> boots;
  std::vector<std::int64_t> core;
  std::vector<std::int64_t> situational;
};
BOOST_DESCRIBE_STRUCT(PresetItems, (), (starter, boots, core, situational))

struct Preset {
  std::string id;  // empty in a save request for a new preset
  std::int64_t championId = 0;
  std::string name;
  std::int64_t primaryStyleId = 0;
  std::int64_t subStyleId = 0;
  std::vector<std::int64_t> perkIds;
  std::optional<PresetItems> items;
};
BOOST_DESCRIBE_STRUCT(Preset, (), (id, championId, name, primaryStyleId, subStyleId, perkIds, items))

// The checks a preset passes before it is stored, in their order: the rune
// page, the item blocks (length, then ids), the trimmed name. Answers the
// preset with its name trimmed, or the first problem's sentence.
Result<Preset> check_preset(const StaticData& data, Preset preset);

// A new preset's id: nanoseconds since 1970 in steps of 100, "0" before 1970.
std::string preset_id(std::chrono::system_clock::time_point now);

// The stored list; a missing, unreadable or malformed file gives none.
std::vector<Preset> parse_presets(const std::filesystem::path& file);

struct PresetFiles {
  std::filesystem::path file;  // rune_presets.json
  PostWork run_on_main;        // where changes run; null: on the caller
  std::function<std::chrono::system_clock::time_point()> wall_clock;  // null: the system clock
};

// Every change reads the whole file and replaces it whole. Changes run one
// at a time on the main thread (the lock only guards hosts without one), so
// two overlapping changes never lose one another and the main thread never
// waits for a pool job. A file that exists but does not read as a preset
// list is set aside as "rune_presets.json.bad-{ms}" before it is replaced.
class PresetStore {
 public:
  explicit PresetStore(PresetFiles files) : files_(std::move(files)) {}

  // thread: any. The champion's presets in stored order.
  std::vector<Preset> list(std::int64_t champion) const;
  // thread: main. Removes every preset with the id; writes also when none was.
  Result<void> remove(std::string_view id);
  // thread: runtime. Checks against the static data here, then adds or
  // replaces on the main thread; answers the preset as stored.
  Task<Result<Preset>> save(StaticDataStore& store, Preset preset);

 private:
  Result<Preset> store(Preset preset);
  template <class Change>
  Result<void> change(Change&& edit);

  PresetFiles files_;
  std::mutex changes_;
};

}  // namespace tarnwick

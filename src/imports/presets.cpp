#include "imports/presets.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "ddragon/static_data_loader.hpp"
#include "fs/files.hpp"
#include "imports/rune_page_rules.hpp"
#include "core/json/describe.hpp"
#include "core/text/unicode.hpp"

namespace tarnwick {

namespace stdfs = std::filesystem;

namespace {

constexpr std::size_t kMaxNameChars = 60;
constexpr std::string_view kSaveFailed = "Couldn't save presets: ";

struct Block {
  std::string_view name;
  std::size_t limit;
  std::vector<std::int64_t> PresetItems::*items;
};
constexpr std::array<Block, 4> kBlocks = {{{"Starter", 6, &PresetItems::starter},
                                           {"Boots", 3, &PresetItems::boots},
                                           {"Core", 6, &PresetItems::core},
                                           {"Situational", 12, &PresetItems::situational}}};

std::chrono::system_clock::time_point now(const PresetFiles& files) {
  return files.wall_clock ? files.wall_clock() : std::chrono::system_clock::now();
}

std::int64_t millis(std::chrono::system_clock::time_point at) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count();
}

struct StoredList {
  std::vector<Preset> presets;
  bool damaged = false;  // a file is there that does not read as a list
};

StoredList read_stored(const stdfs::path& file) {
  std::error_code ec;
  if (!stdfs::is_regular_file(file, ec)) return {};
  auto text = fs::read_file(file);
  if (!text) return {{}, true};
  auto presets = json::read_json<std::vector<Preset>>(*text);
  if (!presets) return {{}, true};
  return {std::move(*presets), false};
}

// A second name for the bytes at `file` (through a link: the aside name
// holds the damaged bytes, not a link that the replace would point at the
// new list). A hard link where one can be made, else a copy.
Result<void> keep_copy(const stdfs::path& file, const stdfs::path& aside) {
  if (::linkat(AT_FDCWD, file.c_str(), AT_FDCWD, aside.c_str(), AT_SYMLINK_FOLLOW) == 0) return {};
  const int err = errno;
  if (err != EXDEV && err != EPERM && err != EMLINK && err != EOPNOTSUPP) return fail(std::strerror(err));
  auto bytes = fs::read_file(file);
  if (!bytes) return fail(bytes.error());
  return fs::write_file_via_temp(aside, *bytes);
}

}  // namespace

Result<Preset> check_preset(const StaticData& data, Preset preset) {
  if (auto problem = validate_rune_page(data.trees, preset.primaryStyleId, preset.subStyleId, preset.perkIds))
    return fail(std::move(*problem));
  if (preset.items) {
    for (const auto& block : kBlocks) {
      const auto& ids = (*preset.items).*block.items;
      if (ids.size() > block.limit)
        return fail(std::string(block.name) + ": at most " + std::to_string(block.limit) + " items.");
      for (auto id : ids)
        if (!data.items.contains(std::to_string(id)))
          return fail(std::string(block.name) + ": unknown item " + std::to_string(id) + ".");
    }
  }
  auto name = text::trim(preset.name);
  if (name.empty() || text::count_code_points(name) > kMaxNameChars)
    return fail("Give the preset a name (up to 60 characters).");
  preset.name = std::string(name);
  return preset;
}

std::string preset_id(std::chrono::system_clock::time_point at) {
  auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(at.time_since_epoch()).count();
  if (ns <= 0) return "0";
  return std::to_string(ns / 100 * 100);
}

std::vector<Preset> parse_presets(const stdfs::path& file) { return read_stored(file).presets; }

std::vector<Preset> PresetStore::list(std::int64_t champion) const {
  auto presets = parse_presets(files_.file);
  std::erase_if(presets, [&](const Preset& p) { return p.championId != champion; });
  return presets;
}

template <class Change>
Result<void> PresetStore::change(Change&& edit) {
  std::lock_guard lock(changes_);
  auto stored = read_stored(files_.file);
  // A refused change leaves the file as it is, damaged or not.
  if (auto edited = edit(stored.presets); !edited) return edited;
  // The new list is on disk before the damaged file is kept aside, and it
  // replaces the damaged one in a single rename: at every moment a file
  // stands at the name.
  auto staged = fs::stage_file(files_.file, json::write_pretty(json::to_value(stored.presets)));
  if (!staged) return fail(std::string(kSaveFailed) + staged.error());
  if (stored.damaged) {
    // Kept beside the new file rather than overwritten: the user's presets
    // may still be in there.
    auto aside = files_.file;
    aside += ".bad-" + std::to_string(millis(now(files_)));
    if (auto kept = keep_copy(files_.file, aside); !kept) return fail(std::string(kSaveFailed) + kept.error());
  }
  if (auto written = staged->commit(); !written) return fail(std::string(kSaveFailed) + written.error());
  return {};
}

Result<void> PresetStore::remove(std::string_view id) {
  return change([&](std::vector<Preset>& presets) -> Result<void> {
    std::erase_if(presets, [&](const Preset& p) { return p.id == id; });
    return {};
  });
}

Result<Preset> PresetStore::store(Preset preset) {
  auto stored = change([&](std::vector<Preset>& presets) -> Result<void> {
    if (preset.id.empty()) {
      preset.id = preset_id(now(files_));
      presets.push_back(preset);
      return {};
    }
    auto it = std::ranges::find(presets, preset.id, &Preset::id);
    if (it == presets.end()) return fail(std::string(kPresetGone));
    *it = preset;
    return {};
  });
  if (!stored) return fail(stored.error());
  return preset;
}

// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): held by the awaiting caller (runtime.hpp)
Task<Result<Preset>> PresetStore::save(StaticDataStore& store_of_data, Preset preset) {
  auto data = co_await load_static_data(store_of_data);
  if (!data) co_return fail(data.error());
  auto checked = check_preset(**data, std::move(preset));
  if (!checked) co_return fail(checked.error());
  auto job = [this, checked = std::move(*checked)]() mutable { return store(std::move(checked)); };
  PostWork main = files_.run_on_main;
  co_return co_await post_and_wait(std::move(main), std::move(job));
}

}  // namespace tarnwick

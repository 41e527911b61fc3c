// Apply with a backup, undo, and the backup's time.
#include <system_error>

#include "fs/files.hpp"
#include "game_settings/game_settings.hpp"
#include "game_settings/settings_backup.hpp"
#include "core/text/unicode.hpp"
#include "runtime/runtime.hpp"

namespace tarnwick::game_settings {

namespace bj = boost::json;

namespace {

constexpr std::string_view kNoGameCfg = "Couldn't find League's game.cfg for the graphics settings.";

using CfgValues = std::map<std::string, bj::value>;

// Rewrites game.cfg's [Performance] values; fails when the file cannot be
// read, since the values would otherwise be lost without a word.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): the runtime outlives its tasks
Task<Result<void>> write_game_cfg(Runtime& runtime, InstallDirFinder install_dir, CfgValues values) {
  auto job = [install_dir = std::move(install_dir), values = std::move(values)]() -> Result<void> {
    const auto path = game_cfg_path(install_dir());
    auto cfg = read_game_cfg(path);
    if (!cfg.text) return fail(std::string(kNoGameCfg));
    return replace_file(path, rewrite_performance_section(*cfg.text, values));
  };
  co_return co_await runtime.run_blocking(std::move(job));
}

// The backup file's text when it can be read as UTF-8.
std::optional<std::string> read_backup_text(const std::filesystem::path& file) {
  auto text = fs::read_file(file);
  if (!text || !text::is_valid_utf8(*text)) return std::nullopt;
  return std::move(*text);
}

}  // namespace

std::optional<std::string> GameSettings::backup_taken_at() const {
  auto text = read_backup_text(ports_.backup_file);
  if (!text) return std::nullopt;
  auto backup = read_settings_backup(*text);
  if (!backup) return std::nullopt;
  return backup->takenAt;
}

Task<Result<ApplyResult>> GameSettings::apply(std::vector<SettingsCategory> categories) {
  // One at a time: an undo must not delete the backup an apply just wrote.
  auto guard = co_await apply_lock_.lock();
  auto document = opened();
  if (!document) co_return fail("Open a settings file first.");

  auto before = co_await read_client_settings(ports_.lcu, *ports_.runtime, ports_.install_dir);
  if (!before) co_return fail(before.error());
  const auto changes = merge_settings_categories(document->categories, categories, *before);
  if (changes.empty()) co_return ApplyResult{};

  auto write_backup = [file = ports_.backup_file,
                       text = settings_backup_text(*before, format_export_time(ports_.now()))] {
    return replace_file(file, text);
  };
  if (auto written = co_await ports_.runtime->run_blocking(std::move(write_backup)); !written)
    co_return fail(written.error());

  // Patches of the changed keys only; a later change of the same key wins.
  bj::object game, input;
  CfgValues cfg;
  const auto put = [](bj::object& patch, const SettingChange& change) {
    auto& section = patch[change.section];
    if (!section.is_object()) section.emplace_object();
    section.get_object()[change.key] = change.to;
  };
  for (const auto& change : changes) {
    switch (change.part) {
      case SettingsPart::Game: put(game, change); break;
      case SettingsPart::Input: put(input, change); break;
      case SettingsPart::GameCfg: cfg[change.key] = change.to; break;
    }
  }
  if (auto written = co_await write_client_settings(ports_.lcu, std::move(game), std::move(input)); !written)
    co_return fail(written.error());
  if (!cfg.empty()) {
    if (auto written = co_await write_game_cfg(*ports_.runtime, ports_.install_dir, std::move(cfg)); !written)
      co_return fail(written.error());
  }

  auto after = co_await read_client_settings(ports_.lcu, *ports_.runtime, ports_.install_dir);
  if (!after) co_return fail(after.error());
  const std::size_t left = merge_settings_categories(document->categories, categories, *after).size();
  co_return ApplyResult{changes.size() > left ? changes.size() - left : 0, left};
}

Task<Result<void>> GameSettings::undo() {
  auto guard = co_await apply_lock_.lock();
  if (auto gate = co_await settings_ready_gate(ports_.lcu); !gate) co_return fail(gate.error());
  auto read = [file = ports_.backup_file] { return read_backup_text(file); };
  auto text = co_await ports_.runtime->run_blocking(std::move(read));
  if (!text) co_return fail("There's no import to undo.");
  auto backup = read_settings_backup(*text);
  if (!backup) co_return fail("The backup is damaged, so it can't be restored.");

  const ClientSettings& saved = backup->settings;
  if (auto written = co_await write_client_settings(ports_.lcu, tree_to_json(saved.game), tree_to_json(saved.input));
      !written)
    co_return fail(written.error());
  if (auto performance = saved.gameCfg.find("Performance"); performance != saved.gameCfg.end()) {
    CfgValues values(performance->second.begin(), performance->second.end());
    // Unlike a missing file being skipped, this keeps the only copy of the
    // graphics settings: the backup stays and the undo can be tried again.
    if (auto written = co_await write_game_cfg(*ports_.runtime, ports_.install_dir, std::move(values)); !written)
      co_return fail(written.error());
  }
  auto remove = [file = ports_.backup_file] {
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    return true;
  };
  co_await ports_.runtime->run_blocking(std::move(remove));
  co_return Result<void>{};
}

}  // namespace tarnwick::game_settings

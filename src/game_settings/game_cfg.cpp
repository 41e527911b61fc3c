/*
 * Reads and rewrites the [Performance] section of game.cfg text while every other line keeps its
 * text. split_lines and walk_performance serve both directions. Parsing collects each well-formed
 * key under "Performance" in a SettingsTree, and rewriting replaces only the lines whose keys are
 * in the given map, then joins the lines again. A file that cannot be read or is not UTF-8 gives
 * an empty GameCfg, not an error.
 */
#include "game_settings/game_cfg.hpp"

#include <cctype>
#include <functional>
#include <vector>

#include "fs/files.hpp"
#include "core/json/json.hpp"
#include "core/text/unicode.hpp"

namespace tarnwick::game_settings {

namespace {

// The lines of a text without their endings: split at every LF, a CR right
// before it belongs to the ending, nothing follows a final LF.
std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto lf = text.find('\n');
    std::string_view line = text.substr(0, lf);
    // Only a CR right before an LF is dropped; a last line without LF keeps its CR, so "a\r\nb\r"
    // gives {"a", "b\r"}.
    if (lf != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    if (lf == std::string_view::npos) break;
    text.remove_prefix(lf + 1);
  }
  return lines;
}

bool is_cfg_key(std::string_view key) {
  if (key.empty() || key.size() > 80) return false;
  for (unsigned char c : key)
    if (!(c < 0x80 && std::isalnum(c)) && c != ' ' && c != '_') return false;
  return true;
}

// Calls `setting(line index, key, value)` for every line of a [Performance]
// section that holds "=", the key and value without surrounding white space.
void walk_performance(const std::vector<std::string_view>& lines,
                      const std::function<void(std::size_t, std::string_view, std::string_view)>& setting) {
  bool inside = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = text::trim(lines[i]);
    if (line.starts_with('[')) {
      // Any other section header ends the section, and a later [Performance] header opens it
      // again, so every such section is walked.
      inside = line == "[Performance]";
      continue;
    }
    if (!inside) continue;
    const auto eq = line.find('=');
    // Lines without "=" are passed over; the key ends at the first "=", so "a=b=c" gives key "a"
    // and value "b=c".
    if (eq == std::string_view::npos) continue;
    setting(i, text::trim(line.substr(0, eq)), text::trim(line.substr(eq + 1)));
  }
}

std::string cfg_value_text(const boost::json::value& value) {
  if (value.is_string()) return std::string(value.get_string());
  if (value.is_bool()) return value.get_bool() ? "1" : "0";
  return json::write(value);
}

}  // namespace

std::filesystem::path game_cfg_path(const std::filesystem::path& install_dir) {
  return install_dir / "Config" / "game.cfg";
}

SettingsTree parse_game_cfg(std::string_view text) {
  SettingsTree tree;
  walk_performance(split_lines(text), [&](std::size_t, std::string_view key, std::string_view value) {
    // Values are stored as JSON strings as written; a repeated key overwrites the earlier one.
    if (is_cfg_key(key)) tree["Performance"][std::string(key)] = boost::json::string(value);
  });
  return tree;
}

GameCfg read_game_cfg(const std::filesystem::path& path) {
  auto text = fs::read_file(path);
  // A missing file and a file that is not valid UTF-8 both give no text and an empty tree.
  if (!text || !text::is_valid_utf8(*text)) return {};
  GameCfg cfg{std::move(*text), {}};
  cfg.tree = parse_game_cfg(*cfg.text);
  return cfg;
}

std::string rewrite_performance_section(std::string_view text,
                                        const std::map<std::string, boost::json::value>& values) {
  // One CR LF anywhere makes every joined line end in CR LF.
  const std::string_view separator = text.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
  const auto lines = split_lines(text);
  std::vector<std::string> out(lines.begin(), lines.end());
  walk_performance(lines, [&](std::size_t i, std::string_view key, std::string_view) {
    auto found = values.find(std::string(key));
    // Rewritten lines lose their indentation and the blanks around "=": "  Width = 800" with
    // {Width: 1024} becomes "Width=1024".
    if (found != values.end()) out[i] = std::string(key) + "=" + cfg_value_text(found->second);
  });
  std::string result;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (i > 0) result += separator;
    result += out[i];
  }
  // split_lines drops the empty piece after a final LF, so the trailing line ending is put back
  // here.
  if (text.ends_with('\n')) result += separator;
  return result;
}

}  // namespace tarnwick::game_settings

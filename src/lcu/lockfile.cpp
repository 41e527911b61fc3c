/*
 * Turns the lockfile's text into the port and the finished Basic authorization header that the
 * client's local API needs. read_lockfile reads the file and rejects invalid UTF-8. It then hands
 * the text to parse_lockfile, which splits it on colons and checks the port with parse_port.
 */
#include "lcu/lockfile.hpp"

#include <array>
#include <ranges>
#include <vector>

#include "codec/base64.hpp"
#include "fs/files.hpp"
#include "core/text/unicode.hpp"

namespace tarnwick {

namespace {

std::optional<std::uint16_t> parse_port(std::string_view field) {
  if (field.starts_with('+')) field.remove_prefix(1);
  if (field.empty()) return std::nullopt;
  std::uint32_t value = 0;
  for (char c : field) {
    if (c < '0' || c > '9') return std::nullopt;
    // Checking the range after every digit stops the value before it can overflow: "65536" fails
    // at its last digit, while leading zeros pass, so "0080" gives 80.
    value = value * 10 + unsigned(c - '0');
    if (value > 65535) return std::nullopt;
  }
  // Port 0 cannot be connected to; such a lockfile is as good as none.
  if (value == 0) return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

}  // namespace

std::string basic_authorization(std::string_view password) {
  std::string credentials = "riot:";
  credentials += password;
  return "Basic " + base64_encode(credentials);
}

std::optional<LcuConnection> parse_lockfile(std::string_view text) {
  text = text::trim(text);
  std::vector<std::string_view> fields;
  // Fields after the fourth are ignored, so a password that contains ':' is cut at its first
  // colon.
  for (auto part : std::views::split(text, ':')) fields.emplace_back(part.begin(), part.end());
  if (fields.size() < 4) return std::nullopt;
  auto port = parse_port(fields[2]);
  if (!port) return std::nullopt;
  return LcuConnection{*port, basic_authorization(fields[3])};
}

std::optional<LcuConnection> read_lockfile(const std::filesystem::path& install_dir) {
  auto text = fs::read_file(install_dir / "lockfile");
  if (!text || !text::is_valid_utf8(*text)) return std::nullopt;
  return parse_lockfile(*text);
}

}  // namespace tarnwick

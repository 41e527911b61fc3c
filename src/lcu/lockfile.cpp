#include "lcu/lockfile.hpp"

#include <array>
#include <ranges>
#include <vector>

#include "fs/files.hpp"
#include "text/unicode.hpp"

namespace tarnwick {

namespace {

std::string base64(std::string_view bytes) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    unsigned n = (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8 | (unsigned char)bytes[i + 2];
    for (int shift : {18, 12, 6, 0}) out.push_back(kAlphabet[(n >> shift) & 63]);
  }
  if (std::size_t rest = bytes.size() - i) {
    unsigned n = (unsigned char)bytes[i] << 16 | (rest == 2 ? (unsigned char)bytes[i + 1] << 8 : 0);
    out.push_back(kAlphabet[(n >> 18) & 63]);
    out.push_back(kAlphabet[(n >> 12) & 63]);
    out.push_back(rest == 2 ? kAlphabet[(n >> 6) & 63] : '=');
    out.push_back('=');
  }
  return out;
}

std::optional<std::uint16_t> parse_port(std::string_view field) {
  if (field.starts_with('+')) field.remove_prefix(1);
  if (field.empty()) return std::nullopt;
  std::uint32_t value = 0;
  for (char c : field) {
    if (c < '0' || c > '9') return std::nullopt;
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
  return "Basic " + base64(credentials);
}

std::optional<LcuConnection> parse_lockfile(std::string_view text) {
  text = text::trim(text);
  std::vector<std::string_view> fields;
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

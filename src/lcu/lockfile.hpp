#pragma once
// The League client's lockfile: while the client runs it writes
// "name:pid:port:password:protocol" into its install folder. The port and the
// password are all the program needs to reach the client's local API.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tarnwick {

// The credentials of one run of the League client; a plain value, copied.
struct LcuConnection {
  std::uint16_t port = 0;
  std::string authorization;  // the whole "Authorization" header value

  friend bool operator==(const LcuConnection&, const LcuConnection&) = default;
};

// "Basic " and the padded Base64 of "riot:{password}".
std::string basic_authorization(std::string_view password);

// Reads the text of a lockfile: white space at both ends ignored, at least
// four ":"-separated fields, field 3 an optional "+" and 1 to 5 digits up to
// 65535 (0 is refused: no client listens there), field 4 the password as is.
std::optional<LcuConnection> parse_lockfile(std::string_view text);

// thread: any (blocking, one small file read). The file "lockfile" directly
// in `install_dir`, read afresh on every call.
std::optional<LcuConnection> read_lockfile(const std::filesystem::path& install_dir);

}  // namespace tarnwick

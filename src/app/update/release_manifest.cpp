/*
 * Reads the update manifest and decides whether it offers a newer release. fetch_release gets the
 * manifest JSON, and read_release_manifest compares its version with the running one through
 * compare_versions. When the manifest's version is newer, it pulls this platform's url and
 * signature into a Release. compare_versions parses both texts with parse_version and orders them
 * by semantic-version precedence, with compare_ids ranking pre-release identifiers.
 */
#include "app/update/release_manifest.hpp"

#include <charconv>
#include <vector>

#include "core/json/json.hpp"

namespace tarnwick {

// Fixed at compile time: aarch64 builds ask for the aarch64 entry, and every other architecture
// for x86_64.
std::string_view update_platform_key() {
#if defined(__aarch64__)
  return "linux-aarch64";
#else
  return "linux-x86_64";
#endif
}

namespace {

// pre holds views into the parsed text, so a Version must not outlive that text.
struct Version {
  std::uint64_t major = 0, minor = 0, patch = 0;
  std::vector<std::string_view> pre;  // empty: a release
};

// True only for a non-empty run of ASCII digits, with no sign or spaces.
bool is_number(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

std::optional<std::uint64_t> read_number(std::string_view text) {
  // "01" is refused while "0" alone passes. A value above 2^64-1 makes from_chars fail and is
  // refused too.
  if (!is_number(text) || (text.size() > 1 && text.front() == '0')) return std::nullopt;
  std::uint64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Always returns at least one part: "1.2.3" gives {"1","2","3"}, "" gives {""}, and "1..2" gives
// an empty middle part.
std::vector<std::string_view> split(std::string_view text, char sep) {
  std::vector<std::string_view> parts;
  for (;;) {
    auto at = text.find(sep);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

// E.g. "v1.2.3-rc.1+build" loses "v" and "+build", takes pre = {"rc","1"}, then core {1,2,3}. An
// empty identifier (as after "1.2.3-"), a core of other than three parts or a non-numeric part
// gives nothing.
std::optional<Version> parse_version(std::string_view text) {
  if (!text.empty() && text.front() == 'v') text.remove_prefix(1);
  text = text.substr(0, text.find('+'));  // build metadata has no precedence
  Version v;
  if (auto dash = text.find('-'); dash != std::string_view::npos) {
    v.pre = split(text.substr(dash + 1), '.');
    for (auto id : v.pre)
      if (id.empty()) return std::nullopt;
    text = text.substr(0, dash);
  }
  auto core = split(text, '.');
  if (core.size() != 3) return std::nullopt;
  auto major = read_number(core[0]), minor = read_number(core[1]), patch = read_number(core[2]);
  if (!major || !minor || !patch) return std::nullopt;
  v.major = *major;
  v.minor = *minor;
  v.patch = *patch;
  return v;
}

// Two numeric identifiers compare by length first, then digit by digit, so "9" ranks before "10".
// In a mixed pair the numeric one ranks lower, and two alphanumeric ones compare as bytes.
int compare_ids(std::string_view a, std::string_view b) {
  bool an = is_number(a), bn = is_number(b);
  if (an && bn) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  } else if (an != bn) {
    return an ? -1 : 1;  // numeric identifiers rank below alphanumeric ones
  }
  int c = a.compare(b);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

}  // namespace

// Core numbers decide first, then a release outranks any pre-release of the same core. After that,
// identifiers compare pairwise and the longer list wins when all shared ones match: 1.0.0-alpha <
// 1.0.0-alpha.1 < 1.0.0-beta < 1.0.0.
std::optional<int> compare_versions(std::string_view a, std::string_view b) {
  auto va = parse_version(a), vb = parse_version(b);
  if (!va || !vb) return std::nullopt;
  for (auto [x, y] : {std::pair{va->major, vb->major}, std::pair{va->minor, vb->minor}, std::pair{va->patch, vb->patch}})
    if (x != y) return x < y ? -1 : 1;
  // A pre-release ranks below the release it leads to.
  if (va->pre.empty() || vb->pre.empty()) {
    if (va->pre.empty() == vb->pre.empty()) return 0;
    return va->pre.empty() ? 1 : -1;
  }
  for (std::size_t i = 0; i < va->pre.size() && i < vb->pre.size(); ++i)
    if (int c = compare_ids(va->pre[i], vb->pre[i])) return c;
  if (va->pre.size() == vb->pre.size()) return 0;
  return va->pre.size() < vb->pre.size() ? -1 : 1;
}

// The version is checked before the platforms, so a manifest that is not newer returns nothing
// even when it lacks this platform's entry.
Result<std::optional<Release>> read_release_manifest(const boost::json::value& manifest, std::string_view current,
                                                     std::string_view platform) {
  const auto* object = manifest.if_object();
  if (!object) return fail("the update manifest is not an object");
  const auto* version = object->if_contains("version");
  if (!version || !version->is_string()) return fail("the update manifest has no version");
  auto order = compare_versions(version->get_string(), current);
  if (!order) return fail("the update manifest's version is not a version");
  if (*order <= 0) return std::optional<Release>();

  // notes and pub_date are optional: a missing or non-string value becomes nullopt, not an error.
  auto optional_text = [&](std::string_view key) -> std::optional<std::string> {
    const auto* value = object->if_contains(key);
    if (value && value->is_string()) return std::string(value->get_string());
    return std::nullopt;
  };
  const auto* platforms = object->if_contains("platforms");
  // A missing or non-object platforms map and a missing key for platform end in the same error.
  const auto* entry = platforms && platforms->is_object() ? platforms->get_object().if_contains(platform) : nullptr;
  if (!entry || !entry->is_object()) return fail("the update manifest has no release for " + std::string(platform));
  const auto* url = entry->get_object().if_contains("url");
  const auto* signature = entry->get_object().if_contains("signature");
  if (!url || !url->is_string()) return fail("the update manifest has no url for " + std::string(platform));
  if (!signature || !signature->is_string())
    return fail("the update manifest has no signature for " + std::string(platform));

  return std::optional<Release>(Release{std::string(version->get_string()), optional_text("notes"),
                                        optional_text("pub_date"), std::string(url->get_string()),
                                        std::string(signature->get_string())});
}

// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): held by the awaiting caller (runtime.hpp)
Task<Result<std::optional<Release>>> fetch_release(net::HttpClient& client, std::string url, std::string current) {
  // url and current are taken by value so the coroutine owns them across its suspension. Each
  // stage fails with its own message: the transport's error, the status code, the strict JSON
  // reader's error, then whatever read_release_manifest reports.
  net::HttpRequest request;
  request.url = std::move(url);
  request.headers = {{"Accept", "application/json"}};
  auto answer = co_await client.send(std::move(request));
  if (!answer) co_return fail(answer.error());
  if (!answer->ok()) co_return fail("the update manifest answered status " + std::to_string(answer->status));
  auto manifest = json::read_strict(answer->body);
  if (!manifest) co_return fail("the update manifest is not JSON: " + manifest.error());
  co_return read_release_manifest(*manifest, current, update_platform_key());
}

}  // namespace tarnwick

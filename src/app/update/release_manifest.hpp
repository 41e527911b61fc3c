#pragma once
// Reading the update manifest ("/updates/latest.json"): {"version", "notes",
// "pub_date", "platforms": {"<os>-<arch>": {"url", "signature"}}}.
#include <boost/json/value.hpp>

#include <optional>
#include <string>
#include <string_view>

#include "app/update/release.hpp"
#include "net/http_client.hpp"
#include "runtime/task.hpp"
#include "core/result.hpp"

namespace tarnwick {

// The manifest key of the platform this program was built for, e.g.
// "linux-x86_64".
std::string_view update_platform_key();

// -1, 0 or 1 by semantic-version precedence (a leading "v" is allowed);
// nothing when either text is no version.
std::optional<int> compare_versions(std::string_view a, std::string_view b);

// Nothing when the manifest's version is not newer than `current`; the
// release for `platform` when it is; an error for a manifest that cannot be
// read or lacks this platform's "url" or "signature".
Result<std::optional<Release>> read_release_manifest(const boost::json::value& manifest, std::string_view current,
                                                     std::string_view platform);

// thread: runtime. Fetches the manifest at `url` and reads it as above.
Task<Result<std::optional<Release>>> fetch_release(net::HttpClient& client, std::string url, std::string current);

}  // namespace tarnwick

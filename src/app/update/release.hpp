#pragma once
// A newer release of the program, as the update manifest describes it.
#include <optional>
#include <string>

namespace tarnwick {

struct Release {
  std::string version;               // as the manifest gives it
  std::optional<std::string> notes;  // null on the page when absent
  std::optional<std::string> pub_date;
  std::string url;        // the artifact for this platform
  std::string signature;  // minisign signature of the artifact
};

// {"version": ..., "notes": ... or null}: what the page sees of a release.
std::string serialize_pending_update(const Release& release);

}  // namespace tarnwick

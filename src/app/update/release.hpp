#pragma once
// A newer release of the program, as the update manifest describes it.
#include <optional>
#include <string>

#include <boost/describe/class.hpp>

namespace tarnwick {

struct Release {
  std::string version;               // as the manifest gives it
  std::optional<std::string> notes;  // null on the page when absent
  std::optional<std::string> pub_date;
  std::string url;        // the artifact for this platform
  std::string signature;  // minisign signature of the artifact
};

// What the page sees of a release ("update-available", `pending_update`).
struct PendingUpdate {
  std::string version;
  std::optional<std::string> notes;  // null when absent
};
BOOST_DESCRIBE_STRUCT(PendingUpdate, (), (version, notes))

// {"version": ..., "notes": ... or null}: what the page sees of a release.
std::string serialize_pending_update(const Release& release);

}  // namespace tarnwick

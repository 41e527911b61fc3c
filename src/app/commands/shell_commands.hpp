#pragma once
// The command that hands a link to the desktop.
#include <string>

#include "app/command.hpp"

namespace tarnwick {

struct PatchNotesArgs {
  std::string url;
};
BOOST_DESCRIBE_STRUCT(PatchNotesArgs, (), (url))

// thread: main. At once: opens an official patch-notes link in the user's
// browser; answers null.
Reply open_patch_notes(const Call<PatchNotesArgs>& call);

}  // namespace tarnwick

#pragma once
// The page's static data: the get_static command and the host side of the
// `ddimg` image scheme.
#include <string>

#include "app/command.hpp"
#include "ddragon/ddimg_scheme.hpp"

namespace tarnwick {

// Task: the current game version's StaticData, or the loader's error text.
Task<Reply> get_static(CommandCall call);

// thread: the host's delivery thread; returns without waiting for the answer.
// `path` is the request's path without its query ("/" when empty); before
// set-up every image is 404.
void ddimg_protocol_handler(const AppHandle& app, std::string path, ImageResponder respond);

}  // namespace tarnwick

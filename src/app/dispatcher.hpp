#pragma once
// The back end's end of the command channel.
#include <functional>
#include <string>

#include "app/command.hpp"

namespace tarnwick {

struct CommandRequest {
  std::string name;
  CommandBody body;
  // Called exactly once, on the dispatcher's thread (at-once and rejected
  // calls) or on a runtime worker (tasks).
  std::function<void(Reply)> resolve;
  AppHandle app;
};

// thread: main. False when the name is no command: the request is left
// untouched and the caller rejects it with command_not_found. True when the
// request was answered, or moved into a task that will answer it.
bool dispatch_command(CommandRequest& request);

// thread: main. Runs one row for `request` as dispatch_command does once it
// found the row: reads the state and the arguments, then answers at once
// or from a task; a handler that throws anything answers
// "internal error: ...".
void run_command(const CommandRow& row, CommandRequest& request);

// "Command {} not found"
std::string command_not_found(std::string_view name);

// Dispatches and rejects unknown names: what every host of the page calls.
void invoke_handler(CommandRequest request);

}  // namespace tarnwick

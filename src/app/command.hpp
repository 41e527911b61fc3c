#pragma once
// One row of the command table, and what a handler receives.
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "app/app_handle.hpp"
#include "channel/command_args.hpp"
#include "channel/reply.hpp"
#include "runtime/runtime.hpp"
#include "util/result.hpp"

namespace tarnwick {

struct CommandCall {
  AppHandle app;
  std::shared_ptr<AppState> state;  // null only for the commands that take none
  Args args;
};

// inline: answered inside the dispatcher; direct: the handler runs on the
// calling thread before the dispatcher returns; task: spawned on the runtime.
enum class RunMode { Inline, Direct, Task };

using SyncHandler = Reply (*)(const CommandCall&);
using TaskHandler = Task<Reply> (*)(CommandCall);
// An inline handler whose answer may need a file read first: the answer
// now, or the task that gives it once the blocking pool has read the file
// (the calling thread never waits on I/O).
using InlineAnswer = std::variant<Reply, Task<Reply>>;
using InlineOrLaterHandler = InlineAnswer (*)(const CommandCall&);

struct CommandRow {
  std::string_view name;
  RunMode mode;
  std::span<const ArgSpec> args;
  bool takes_state = true;
  SyncHandler sync = nullptr;  // inline and direct rows
  TaskHandler task = nullptr;  // task rows
  InlineOrLaterHandler inline_or_later = nullptr;  // inline rows without `sync`
};

// The whole protocol between page and back end, one row per command.
std::span<const CommandRow> command_table();
const CommandRow* find_command(std::string_view name);

}  // namespace tarnwick

#pragma once
// One row of the command table, and what a handler receives.
#include <memory>
#include <span>
#include <string_view>
#include <type_traits>
#include <variant>

#include "app/app_handle.hpp"
#include "channel/command_args.hpp"
#include "channel/described_args.hpp"
#include "channel/reply.hpp"
#include "runtime/task.hpp"
#include "core/result.hpp"

namespace tarnwick {

// What a handler receives: `args` is the command's described argument struct
// (channel/described_args.hpp), so a key the command does not declare cannot
// be read.
template <class A>
struct Call {
  AppHandle app;
  std::shared_ptr<AppState> state;  // null only for the commands that take none
  A args;
};
// The call of a command without arguments.
using CommandCall = Call<NoArgs>;

// An at-once handler whose answer may need a file read first: the answer
// now, or the task that gives it once the blocking pool has read the file
// (the calling thread never waits on I/O).
using InlineAnswer = std::variant<Reply, Task<Reply>>;

// at_once: the handler runs on the calling thread and answers before the
// dispatcher returns (unless it hands back a task, see InlineAnswer);
// task: the handler is spawned on the runtime. Follows from the handler's
// type: a coroutine returning Task<Reply> is a task, anything else at once.
enum class RunMode { AtOnce, Task };

// What the dispatcher has read for a row before its handler runs.
struct CommandInput {
  AppHandle app;
  std::shared_ptr<AppState> state;
  Args args;
};

struct CommandRow {
  std::string_view name;
  RunMode mode;
  std::span<const ArgSpec> args;
  bool takes_state = true;
  // The handler behind its typed call: an at-once answer, or the task to spawn.
  InlineAnswer (*run)(CommandInput input) = nullptr;
};

namespace detail {

template <class F>
struct HandlerOf;  // not a command handler
template <class A>
struct HandlerOf<Reply (*)(const Call<A>&)> {
  using Args = A;
  static constexpr RunMode mode = RunMode::AtOnce;
};
template <class A>
struct HandlerOf<InlineAnswer (*)(const Call<A>&)> {
  using Args = A;
  static constexpr RunMode mode = RunMode::AtOnce;
};
template <class A>
struct HandlerOf<Task<Reply> (*)(Call<A>)> {
  using Args = A;
  static constexpr RunMode mode = RunMode::Task;
};

template <auto Handler>
InlineAnswer run_typed(CommandInput input) {
  using A = typename HandlerOf<decltype(Handler)>::Args;
  Call<A> call{std::move(input.app), std::move(input.state), args_as<A>(input.args)};
  if constexpr (HandlerOf<decltype(Handler)>::mode == RunMode::Task) return Handler(std::move(call));
  else return Handler(call);
}

}  // namespace detail

// The row of `Handler`: its arguments come from the handler's argument
// struct, where it runs from its return type.
template <auto Handler>
constexpr CommandRow command_row(std::string_view name, bool takes_state = true) {
  using H = detail::HandlerOf<decltype(Handler)>;
  return {name, H::mode, arg_specs<typename H::Args>(), takes_state, &detail::run_typed<Handler>};
}

// The whole protocol between page and back end, one row per command.
std::span<const CommandRow> command_table();
const CommandRow* find_command(std::string_view name);

}  // namespace tarnwick

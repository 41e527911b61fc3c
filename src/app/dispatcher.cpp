#include "app/dispatcher.hpp"

#include "core/json/json.hpp"
#include "runtime/runtime.hpp"

namespace tarnwick {

std::string command_not_found(std::string_view name) { return "Command " + std::string(name) + " not found"; }

namespace {

std::string state_not_registered(std::string_view command) {
  return "application state is not registered: command " + std::string(command) + " cannot read `state`";
}

// Runs the command's task on the runtime and answers with what it gives.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): the runtime outlives its tasks
void answer_from_task(Runtime& runtime, Task<Reply> task, std::function<void(Reply)> resolve) {
  runtime.spawn([](Task<Reply> task, std::function<void(Reply)> resolve) -> Task<void> {
    // A handler that throws must still answer, or the page would wait forever.
    Reply reply = fail("internal error");
    try {
      reply = co_await std::move(task);
    } catch (...) {
      reply = fail(internal_error(std::current_exception()));
    }
    resolve(std::move(reply));
  }(std::move(task), std::move(resolve)));
}

}  // namespace

bool dispatch_command(CommandRequest& request) {
  const CommandRow* row = find_command(request.name);
  if (!row) return false;
  run_command(*row, request);
  return true;
}

void run_command(const CommandRow& row, CommandRequest& request) {
  CommandInput input{request.app, nullptr, {}};
  if (row.takes_state) {
    input.state = lookup_app_state(request.app);
    if (!input.state) {
      request.resolve(fail(state_not_registered(row.name)));
      return;
    }
  }
  auto args = read_args(row.name, row.args, request.body);
  if (!args) {
    request.resolve(fail(std::move(args.error())));
    return;
  }
  input.args = std::move(*args);

  // Every exception, not only std::exception: the page must get an answer.
  // A task row's handler only makes its coroutine here; what its body throws
  // is caught by answer_from_task.
  InlineAnswer answer = fail("internal error");
  try {
    answer = row.run(std::move(input));
  } catch (...) {
    answer = fail(internal_error(std::current_exception()));
  }
  if (auto* later = std::get_if<Task<Reply>>(&answer)) {
    answer_from_task(request.app.runtime(), std::move(*later), std::move(request.resolve));
    return;
  }
  request.resolve(std::move(std::get<Reply>(answer)));
}

void invoke_handler(CommandRequest request) {
  if (!dispatch_command(request)) request.resolve(fail(command_not_found(request.name)));
}

}  // namespace tarnwick

// Cost of one command through the dispatcher, in-process: an inline command
// (answered on the calling thread) and a task command (spawned on the runtime
// and answered from a worker).
#include <benchmark/benchmark.h>

#include <future>

#include "app/dispatcher.hpp"
#include "support/test_app.hpp"

using namespace tarnwick;

namespace {

void dispatch_inline(benchmark::State& state) {
  testing::TestApp app;
  for (auto _ : state) {
    Reply answer;
    invoke_handler(CommandRequest{"get_settings", CommandBody{boost::json::object{}},
                                  [&answer](Reply r) { answer = std::move(r); }, app.app()});
    benchmark::DoNotOptimize(answer);
  }
}
BENCHMARK(dispatch_inline);

void dispatch_task(benchmark::State& state) {
  testing::TestApp app;
  // With no release held, install_update answers at once: the figure is the
  // spawn-and-answer cost of a task command, with no I/O in it.
  const CommandRow* row = nullptr;
  for (const auto& r : command_table())
    if (r.name == "install_update") row = &r;
  if (!row || row->mode != RunMode::Task) {
    state.SkipWithError("install_update is no task command");
    return;
  }
  for (auto _ : state) {
    std::promise<Reply> done;
    invoke_handler(CommandRequest{std::string(row->name), CommandBody{boost::json::object{}},
                                  [&done](Reply r) { done.set_value(std::move(r)); }, app.app()});
    benchmark::DoNotOptimize(done.get_future().get());
  }
}
BENCHMARK(dispatch_task);

}  // namespace

/*
 * Builds the application context on a pthread of its own with an 8 MiB stack and joins it before
 * returning. The worker thread writes its result into a ContextJob that lives on the caller's
 * stack. If the embedded page has no "/index.html", the process writes one line to stderr and
 * exits with status 101. A thread that cannot be started is handed to platform::fatal_error
 * instead.
 */
#include "app/app_context.hpp"

#include <pthread.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/fatal.hpp"

namespace tarnwick {

namespace {

constexpr std::size_t context_stack_size = std::size_t{8} * 1024 * 1024;

struct ContextJob {
  const page::AssetTable* assets;
  AppContext context{};
};

// Uses a raw write and std::_Exit, so no stdio buffers are flushed and no atexit handlers run from
// the worker thread.
[[noreturn]] void context_failed(std::string_view why) {
  std::string line = "the generated application context panicked during creation: " + std::string(why) + "\n";
  [[maybe_unused]] auto n = ::write(STDERR_FILENO, line.data(), line.size());
  std::_Exit(101);
}

AppContext generated_context(const page::AssetTable& assets) {
  const AppConfig& config = app_config();
  if (!assets.find("/index.html")) context_failed("the embedded page has no /index.html");
  return AppContext{&config, &assets};
}

void* build_context_thread(void* arg) {
  auto* job = static_cast<ContextJob*>(arg);
  job->context = generated_context(*job->assets);
  return nullptr;
}

}  // namespace

AppContext build_app_context(const page::AssetTable& assets) {
  ContextJob job{&assets};
  pthread_attr_t attr;
  pthread_t thread;
  if (pthread_attr_init(&attr) != 0 || pthread_attr_setstacksize(&attr, context_stack_size) != 0 ||
      pthread_create(&thread, &attr, build_context_thread, &job) != 0) {
    platform::fatal_error("unable to create thread with 8MiB stack");
  }
  pthread_attr_destroy(&attr);
  // The join must come first: job is on this stack, and the worker writes job.context into it.
  pthread_join(thread, nullptr);
  return job.context;
}

}  // namespace tarnwick

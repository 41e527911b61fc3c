/*
 * Builds and tears down the runtime: the constructor starts worker threads that each run one
 * shared io_context, kept from returning early by a work guard, beside a separate blocking pool,
 * and stop() drops the guard, stops the context and joins both. Spawned tasks that end in an
 * exception are reported through report_task_failure, which words the error with internal_error.
 */
#include "runtime/runtime.hpp"

#include <algorithm>
#include <cstdio>

namespace tarnwick {

namespace {
// Clamped to 2..4: a 16-core machine gets 4 threads, a single-core one 2, and 0 reported cores
// also gives 2.
unsigned default_workers() { return std::clamp(std::thread::hardware_concurrency(), 2u, 4u); }
}  // namespace

std::string internal_error(std::exception_ptr error) {
  try {
    std::rethrow_exception(std::move(error));
  } catch (const std::exception& e) {
    return std::string("internal error: ") + e.what();
  } catch (...) {
    return "internal error: unknown exception";
  }
}

void report_task_failure(std::string_view who, std::exception_ptr error) {
  const std::string line = "tarnwick: " + std::string(who) + " ended: " + internal_error(std::move(error)) + "\n";
  // One write, so lines of tasks that fail together do not interleave.
  std::fwrite(line.data(), 1, line.size(), stderr);
}

Runtime::Runtime(unsigned workers, unsigned blocking_threads)
    : guard_(asio::make_work_guard(io_)),
      blocking_(blocking_threads ? blocking_threads : default_workers()) {
  unsigned count = workers ? workers : default_workers();
  workers_.reserve(count);
  for (unsigned i = 0; i < count; ++i) workers_.emplace_back([this] { io_.run(); });
}

Runtime::~Runtime() { stop(); }

void Runtime::spawn(Task<void> task) {
  asio::co_spawn(io_, std::move(task), [](const std::exception_ptr& error) {
    if (error) report_task_failure("a background task", error);
  });
}

void Runtime::stop() {
  guard_.reset();
  io_.stop();
  // joinable() makes a second stop(), such as the destructor's after an explicit call, skip
  // threads already joined.
  for (auto& t : workers_)
    if (t.joinable()) t.join();
  blocking_.stop();
  blocking_.join();
}

}  // namespace tarnwick

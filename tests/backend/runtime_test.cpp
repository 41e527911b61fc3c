#include <gtest/gtest.h>

#include <boost/asio/this_coro.hpp>

#include <stdexcept>
#include <string>

#include "runtime/gather.hpp"
#include "runtime/runtime.hpp"
#include "runtime/task_latch.hpp"
#include "support/stderr_capture.hpp"
#include "support/wait.hpp"

namespace tarnwick::runtime_test {


namespace {

struct NotAnException {};

Task<Result<int>> throwing_result_job(Runtime& runtime, bool standard) {
  auto job = [standard]() -> Result<int> {
    if (standard) throw std::runtime_error("disk on fire");
    throw NotAnException{};
  };
  co_return co_await runtime.run_blocking(std::move(job));
}

Task<std::string> throwing_plain_job(Runtime& runtime) {
  auto job = []() -> bool { throw std::runtime_error("keyring gone"); };
  try {
    co_await runtime.run_blocking(std::move(job));
  } catch (...) {
    co_return internal_error(std::current_exception());
  }
  co_return "no exception";
}

Task<Result<int>> fine_job(Runtime& runtime) {
  auto job = [] { return Result<int>(7); };
  co_return co_await runtime.run_blocking(std::move(job));
}

}  // namespace

// A throwing job still answers: as the Result's error, or rethrown in the
// awaiting task for other answer types; the pool goes on working afterwards.
TEST(RunBlocking, AThrowingJobAnswersAnInternalError) {
  Runtime runtime(1, 1);
  EXPECT_EQ(runtime.block_on(throwing_result_job(runtime, true)).error(), "internal error: disk on fire");
  EXPECT_EQ(runtime.block_on(throwing_result_job(runtime, false)).error(), "internal error: unknown exception");
  EXPECT_EQ(runtime.block_on(throwing_plain_job(runtime)), "internal error: keyring gone");

  EXPECT_EQ(runtime.block_on(fine_job(runtime)).value(), 7);
}

namespace {

// Task i finishes only after task i + 1 has, so the answers arrive in
// reverse; the one at `thrower` throws instead of answering.
Task<std::string> chained(std::size_t i, std::shared_ptr<TaskLatch> after_next, std::shared_ptr<TaskLatch> mine,
                          std::size_t thrower) {
  if (after_next) co_await after_next->wait();
  mine->count_down();
  if (i == thrower) throw std::runtime_error("lost");
  co_return "answer " + std::to_string(i);
}

Task<std::vector<std::string>> gather_reversed(std::size_t count, std::size_t thrower) {
  std::vector<std::shared_ptr<TaskLatch>> done;
  for (std::size_t i = 0; i < count; ++i) done.push_back(std::make_shared<TaskLatch>(1));
  std::vector<Task<std::string>> tasks;
  for (std::size_t i = 0; i < count; ++i)
    tasks.push_back(chained(i, i + 1 < count ? done[i + 1] : nullptr, done[i], thrower));
  auto on_throw = [](std::exception_ptr error) { return internal_error(error); };
  co_return co_await gather(std::move(tasks), std::move(on_throw));
}

}  // namespace

// Answers keep the tasks' order whatever order they finish in, a throwing
// task answers in its own place, and no task is lost; repeated on several
// workers, where the last task often finishes on another thread than the
// one still starting the group.
TEST(Gather, AnswersInTaskOrderWhateverOrderTheyFinish) {
  Runtime runtime(4, 1);
  EXPECT_TRUE(runtime.block_on(gather_reversed(0, 99)).empty());
  for (int round = 0; round < 200; ++round) {
    auto answers = runtime.block_on(gather_reversed(5, 2));
    ASSERT_EQ(answers, (std::vector<std::string>{"answer 0", "answer 1", "internal error: lost", "answer 3",
                                                 "answer 4"}));
  }
}

TEST(Spawn, ATaskThatEndsWithAnExceptionSaysSoOnStderr) {
  tarnwick::testing::StderrCapture err;
  {
    Runtime runtime(1, 1);
    runtime.spawn([]() -> Task<void> {
      co_await asio::post(co_await asio::this_coro::executor, asio::use_awaitable);
      throw std::runtime_error("lost its way");
    }());
    runtime.spawn([]() -> Task<void> { co_return; }());  // a task that ends well says nothing
    EXPECT_TRUE(tarnwick::testing::wait_until(
        [&] { return err.text().find("lost its way") != std::string::npos; }));
  }
  EXPECT_EQ(err.text(), "tarnwick: a background task ended: internal error: lost its way\n");
}

}  // namespace tarnwick::runtime_test

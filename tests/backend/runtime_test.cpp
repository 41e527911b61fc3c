#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "runtime/runtime.hpp"

using namespace tarnwick;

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

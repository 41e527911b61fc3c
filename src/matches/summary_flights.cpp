#include "matches/summary_flights.hpp"
#include "runtime/runtime.hpp"

#include <boost/asio/this_coro.hpp>

namespace tarnwick {

class SummaryFlights::Flight {
 public:
  struct Waiter {
    asio::any_io_executor executor;
    asio::any_completion_handler<void()> resume;
  };

  std::mutex mutex;
  std::optional<Result<MatchSummary>> answer;
  std::vector<Waiter> waiters;
};

SummaryFlights::Joined SummaryFlights::join(const std::string& key) {
  std::lock_guard lock(mutex_);
  auto [it, fresh] = flights_.try_emplace(key);
  if (!fresh) return {nullptr, it->second};
  it->second = std::make_shared<Flight>();
  return {std::make_shared<FlightLead>(*this, key, it->second), nullptr};
}

std::size_t SummaryFlights::in_flight() const {
  std::lock_guard lock(mutex_);
  return flights_.size();
}

std::size_t SummaryFlights::waiting() const {
  std::lock_guard lock(mutex_);
  std::size_t count = 0;
  for (const auto& [key, flight] : flights_) {
    std::lock_guard flight_lock(flight->mutex);
    count += flight->waiters.size();
  }
  return count;
}

void SummaryFlights::forget(const std::string& key, const Flight* flight) {
  std::lock_guard lock(mutex_);
  auto it = flights_.find(key);
  if (it != flights_.end() && it->second.get() == flight) flights_.erase(it);
}

Task<Result<MatchSummary>> SummaryFlights::wait(std::shared_ptr<Flight> flight) {
  auto executor = co_await asio::this_coro::executor;
  // Named, not written inside the co_await (see runtime.hpp on g++ 12).
  auto enqueue = [flight, executor](auto handler) {
    std::unique_lock lock(flight->mutex);
    if (!flight->answer) {
      flight->waiters.push_back(Flight::Waiter{executor, std::move(handler)});
      return;
    }
    lock.unlock();
    asio::post(executor, [resume = std::move(handler)]() mutable { std::move(resume)(); });
  };
  co_await asio::async_initiate<decltype(asio::use_awaitable), void()>(std::move(enqueue), asio::use_awaitable);
  std::lock_guard lock(flight->mutex);
  // NOLINTNEXTLINE(bugprone-unchecked-optional-access): the answer is set before any waiter resumes
  co_return *flight->answer;
}

void FlightLead::finish(const Result<MatchSummary>& answer) {
  if (finished_) return;
  finished_ = true;
  // Out of the table first: a caller arriving from now on reads the match
  // file the leader has just written instead of joining a finished flight.
  owner_.forget(key_, flight_.get());
  std::vector<SummaryFlights::Flight::Waiter> waiters;
  {
    std::lock_guard lock(flight_->mutex);
    flight_->answer = answer;
    waiters.swap(flight_->waiters);
  }
  for (auto& waiter : waiters)
    asio::post(waiter.executor, [resume = std::move(waiter.resume)]() mutable { std::move(resume)(); });
}

// NOLINTNEXTLINE(bugprone-exception-escape): only a failed allocation or lock throws here, past saving
FlightLead::~FlightLead() {
  // A leader that ended without an answer (its task was destroyed) must
  // not leave its waiters suspended for ever.
  finish(fail("The match request was cancelled"));
}

}  // namespace tarnwick

#pragma once
// Concurrent fetches of one uncached match share one request: the first
// caller fetches, the others wait for its answer.
#include <boost/asio/any_completion_handler.hpp>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/riot/match_summary.hpp"
#include "runtime/task.hpp"
#include "core/result.hpp"

namespace tarnwick {

class FlightLead;

class SummaryFlights {
 public:
  class Flight;

  // What join hands out: either the caller leads (it must call finish on
  // `lead`, or drop it, which answers the waiters with an error) or it
  // waits on `wait`.
  struct Joined {
    std::shared_ptr<FlightLead> lead;
    std::shared_ptr<Flight> wait;
  };

  // thread: any.
  Joined join(const std::string& key);

  // thread: runtime. The leader's answer, resumed on the caller's executor.
  static Task<Result<MatchSummary>> wait(std::shared_ptr<Flight> flight);

  // How many fetches are under way, and how many callers wait on them (for tests).
  std::size_t in_flight() const;
  std::size_t waiting() const;

 private:
  friend class FlightLead;
  void forget(const std::string& key, const Flight* flight);

  mutable std::mutex mutex_;
  std::unordered_map<std::string, std::shared_ptr<Flight>> flights_;
};

// The leader's side of one flight.
class FlightLead {
 public:
  FlightLead(SummaryFlights& owner, std::string key, std::shared_ptr<SummaryFlights::Flight> flight)
      : owner_(owner), key_(std::move(key)), flight_(std::move(flight)) {}
  ~FlightLead();  // NOLINT(bugprone-exception-escape): see its definition
  FlightLead(const FlightLead&) = delete;
  FlightLead& operator=(const FlightLead&) = delete;

  // Hands the answer to every waiter and ends the flight; later callers
  // start a flight of their own.
  void finish(const Result<MatchSummary>& answer);

 private:
  SummaryFlights& owner_;
  std::string key_;
  std::shared_ptr<SummaryFlights::Flight> flight_;
  bool finished_ = false;
};

}  // namespace tarnwick

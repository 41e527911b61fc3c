#pragma once
// Judging the one request the sign-in's callback listener waits for: the
// request line's "/callback?" query, and the answer the browser gets.
#include <optional>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace tarnwick {

// A code to exchange, or the error text for the sign-in to answer
// ("CANCELLED", "Discord sign-in failed. Please try again.", or the system's
// text when accepting a connection failed).
using CallbackOutcome = Result<std::string>;

// The value of the first "&"-separated piece of `query` that begins with
// name + "="; nothing is decoded, the name is compared case-sensitively.
std::optional<std::string> query_param(std::string_view query, std::string_view name);

// What one request's bytes come to: the outcome and the answer to write, or
// no outcome (the 404 answer, and the wait goes on).
struct CallbackJudgement {
  std::optional<CallbackOutcome> outcome;
  std::string answer;
};
CallbackJudgement judge_callback_request(std::string_view request_bytes);

// The HTML page answered to the browser.
std::string callback_page(std::string_view heading, std::string_view message);
// The whole 200 answer carrying a page.
std::string callback_answer(std::string_view page);
// "HTTP/1.1 404 Not Found", no body: 64 bytes.
std::string_view not_found_answer();

}  // namespace tarnwick

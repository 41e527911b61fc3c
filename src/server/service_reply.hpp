#pragma once
// Reading the service server's answers the same way in every request
// routine.
#include <boost/json/value.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace tarnwick {

// The body parsed as JSON; null when it is not JSON.
boost::json::value parse_body_or_null(std::string_view body);

// The member "error" when the body is a JSON object whose "error" is a
// string (empty included).
std::optional<std::string> error_member(const boost::json::value& body);

// The reason of a 403: the "error" member, else "forbidden".
std::string forbidden_reason(std::string_view body);

// "denied", "pending" or "disabled": the account states the page reacts to.
bool is_account_status(std::string_view reason);

}  // namespace tarnwick

#pragma once
// A command's answer: JSON text on success, the error text passed to the
// page unchanged on failure.

#include <string>

#include "core/result.hpp"

namespace boost::json {
class value;
}

namespace tarnwick {

using Reply = Result<std::string>;

inline Reply null_reply() { return std::string("null"); }
Reply json_reply(const boost::json::value& value);

}  // namespace tarnwick

/*
 * Turns a JSON value into a successful reply that holds its written text.
 */
#include "channel/reply.hpp"

#include "core/json/json.hpp"

namespace tarnwick {

Reply json_reply(const boost::json::value& value) { return json::write(value); }

}  // namespace tarnwick

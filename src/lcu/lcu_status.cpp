/*
 * Serializes the live status by turning its described struct into a JSON value, then into text.
 */
#include "lcu/lcu_status.hpp"

#include "core/json/describe.hpp"
#include "core/json/json.hpp"

namespace tarnwick {

std::string serialize_lcu_status(const LcuStatus& status) { return json::write(json::to_value(status)); }

}  // namespace tarnwick

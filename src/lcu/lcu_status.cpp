#include "lcu/lcu_status.hpp"

#include "json/describe.hpp"
#include "json/json.hpp"

namespace tarnwick {

std::string serialize_lcu_status(const LcuStatus& status) { return json::write(json::to_value(status)); }

}  // namespace tarnwick

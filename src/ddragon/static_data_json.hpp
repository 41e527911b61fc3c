#pragma once
// The one JSON form of the static-data record: compact.json on disk and the
// get_static answer are written by the same writer, and compact.json is read
// back by the strict reader here.
#include <string>
#include <string_view>

#include "core/static_data/static_data.hpp"
#include "core/result.hpp"

namespace tarnwick {

// Compact JSON, record keys in field order, map entries in no set order.
std::string write_static_data(const StaticData& data);

// One JSON object followed by nothing but white space. Unknown keys are
// skipped at every level; `trees`, `champion_tags` and `item_info` may be
// missing (read empty), every other field must be there with the right type;
// integers must be plain signed 64-bit integers. A field given twice in one
// record is an error, while a map key given twice keeps its later entry.
Result<StaticData> read_static_data(std::string_view text);

}  // namespace tarnwick

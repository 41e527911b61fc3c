#pragma once
// Loading the current game version's static data: the first call of a
// process decides the version (Data Dragon's newest, else the one stored),
// takes the record from the disk cache or builds it from four Data Dragon
// downloads, and keeps it; every later call answers the kept record.
#include <boost/json/value.hpp>

#include <memory>
#include <string>
#include <string_view>

#include "ddragon/static_data_store.hpp"
#include "net/http_client.hpp"
#include "runtime/task.hpp"
#include "core/result.hpp"

namespace tarnwick {

using SharedStaticData = std::shared_ptr<const StaticData>;

inline constexpr std::string_view kNoDataDragon = "Could not reach Data Dragon";

// thread: runtime. Answers the shared record, or "Could not reach Data
// Dragon", or "Data Dragon: " and the description of the first failed
// download. Callers that arrive during a load wait for it, in arrival order.
// `store` must outlive the call.
Task<Result<SharedStaticData>> load_static_data(StaticDataStore& store);

// thread: runtime. One GET; a transport failure, a status from 400 to 599
// or a body that is not JSON fails with "Data Dragon: " and its description.
Task<Result<boost::json::value>> fetch_data_dragon_json(Runtime& runtime, net::HttpClient& client, std::string url);

}  // namespace tarnwick

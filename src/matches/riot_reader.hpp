#pragma once
// The Riot pass-through with a reader: only a document the reader accepts
// counts as an answer. Stands in until the pass-through takes the reader
// itself; the fetchers call it under the same name and arguments.
#include <boost/json/value.hpp>

#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "proxy/riot_request.hpp"

namespace tarnwick {

template <class Reader>
auto proxied_riot_request(Cache& cache, std::string platform, std::string path,
                          std::optional<Clock::duration> window, Reader read)
    -> Task<std::invoke_result_t<Reader&, const boost::json::value&>> {
  auto value = co_await proxied_riot_request(cache, std::move(platform), std::move(path), window);
  if (!value) co_return std::unexpected(std::move(value.error()));
  co_return read(*value);
}

}  // namespace tarnwick

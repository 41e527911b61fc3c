/*
 * Common readings of service answers: parse or fall back to null, pull out an "error" string, and
 * classify 403 reasons.
 */
#include "server/service_reply.hpp"

#include "core/json/json.hpp"
#include "core/text/unicode.hpp"

namespace tarnwick {

boost::json::value parse_body_or_null(std::string_view body) {
  auto value = json::read_strict(body);
  // Any parse failure yields null, which error_member treats as having no error.
  if (!value) return nullptr;
  return std::move(*value);
}

std::optional<std::string> error_member(const boost::json::value& body) {
  const auto* object = body.if_object();
  if (!object) return std::nullopt;
  const auto* error = object->if_contains("error");
  if (!error || !error->is_string()) return std::nullopt;
  return std::string(error->get_string());
}

std::string forbidden_reason(std::string_view body) {
  // For example, {"error":"denied"} gives "denied"; a non-JSON body gives "forbidden".
  return error_member(parse_body_or_null(body)).value_or("forbidden");
}

bool is_account_status(std::string_view reason) {
  return reason == "denied" || reason == "pending" || reason == "disabled";
}

}  // namespace tarnwick

#pragma once
// Failures travel as text: either a code the page maps to a sentence, or a
// sentence shown unchanged. Expected outcomes are values, never exceptions.
#include <expected>
#include <string>

namespace tarnwick {

template <class T>
using Result = std::expected<T, std::string>;

inline std::unexpected<std::string> fail(std::string text) { return std::unexpected(std::move(text)); }

}  // namespace tarnwick

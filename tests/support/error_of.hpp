#pragma once
// The error text of a result that should be a failure. A success fails the
// test rather than reading an error that is not there (undefined behaviour
// on a std::expected).
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "core/result.hpp"

namespace tarnwick::testing {

template <class T>
std::string error_of(const Result<T>& result) {
  if (result) {
    if constexpr (requires(std::ostream& out) { out << *result; }) {
      ADD_FAILURE() << "expected a failure, got " << *result;
    } else {
      ADD_FAILURE() << "expected a failure, the call succeeded";
    }
    return "";
  }
  return result.error();
}

}  // namespace tarnwick::testing

#pragma once

#include <cstddef>
#include <optional>

namespace tarnwick {

// Running sum and count of one list of scores, summed in the order appended
// (the order matters: the published figures are sums in game order).
struct ScoreList {
  double sum = 0;
  std::size_t count = 0;
  void add(double score) {
    sum += score;
    ++count;
  }
  std::optional<double> mean() const {
    if (count == 0) return std::nullopt;
    return sum / static_cast<double>(count);
  }
};

}  // namespace tarnwick

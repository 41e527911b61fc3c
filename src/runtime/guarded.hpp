#pragma once
// A value behind its own mutex, held for a copy or an update only, never
// across I/O or an await. Every member is thread: any.
#include <mutex>
#include <utility>

namespace tarnwick {

template <class T>
class Guarded {
 public:
  explicit Guarded(T value = T{}) : value_(std::move(value)) {}
  T copy() const {
    std::lock_guard lock(mutex_);
    return value_;
  }
  void set(T value) {
    std::lock_guard lock(mutex_);
    value_ = std::move(value);
  }
  // Runs `f` on the value under the lock; keep `f` short.
  template <class F>
  auto with(F&& f) {
    std::lock_guard lock(mutex_);
    return f(value_);
  }
  template <class F>
  auto with(F&& f) const {
    std::lock_guard lock(mutex_);
    return f(value_);
  }

 private:
  mutable std::mutex mutex_;
  T value_;
};

}  // namespace tarnwick

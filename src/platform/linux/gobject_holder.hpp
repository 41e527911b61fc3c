#pragma once
// RAII holders for GLib-family handles, so business code never unrefs by
// hand. GObjectHolder owns one reference; the others own one value.
#include <glib-object.h>

#include <memory>
#include <utility>

namespace tarnwick::platform {

template <class T>
class GObjectHolder {
 public:
  GObjectHolder() = default;
  // Takes over a reference the caller owns (a constructor's result).
  static GObjectHolder adopt(T* object) { return GObjectHolder(object); }
  // Adds a reference of its own.
  static GObjectHolder share(T* object) {
    if (object) g_object_ref(object);
    return GObjectHolder(object);
  }

  GObjectHolder(const GObjectHolder& other) : object_(other.object_) {
    if (object_) g_object_ref(object_);
  }
  GObjectHolder(GObjectHolder&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  GObjectHolder& operator=(GObjectHolder other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~GObjectHolder() {
    if (object_) g_object_unref(object_);
  }

  T* get() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  explicit GObjectHolder(T* object) : object_(object) {}
  T* object_ = nullptr;
};

template <auto Free>
struct GFree {
  template <class T>
  void operator()(T* value) const {
    if (value) Free(value);
  }
};

using GErrorHolder = std::unique_ptr<GError, GFree<g_error_free>>;
using GBytesHolder = std::unique_ptr<GBytes, GFree<g_bytes_unref>>;
using GCharsHolder = std::unique_ptr<char, GFree<g_free>>;

}  // namespace tarnwick::platform

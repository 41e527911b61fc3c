#pragma once
// Finding the bytes of one ddimg image: from the disk cache below the
// static-data store's folder, or downloaded once from Data Dragon or
// CommunityDragon and cached (ranked emblems trimmed and scaled first).
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ddragon/ddimg_scheme.hpp"
#include "ddragon/static_data_store.hpp"
#include "runtime/task.hpp"

namespace tarnwick {

struct FoundImage {
  std::string bytes;
  std::string_view content_type;
};

// thread: runtime. Nothing when the path breaks the path rule, matches no
// route, or the image can be neither read from the cache nor downloaded.
// Cache reads and writes and the emblem scaling run on the blocking pool.
Task<std::optional<FoundImage>> resolve_image(StaticDataStore& store, std::string path);

// thread: runtime. Downloads the emblem of `tier` (lower case) and scales it.
Task<std::optional<std::string>> fetch_emblem(StaticDataStore& store, std::string tier);

// thread: runtime. Resolves `path` and hands exactly one answer to `respond`:
// 200 with the content type and a one-year immutable caching header, else
// 404 with "no-store".
Task<void> serve_ddimg(std::shared_ptr<StaticDataStore> store, std::string path, ImageResponder respond);

}  // namespace tarnwick

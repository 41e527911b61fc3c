#pragma once
// The test page in tests/fixtures/page, packed at build time like the
// program's own page.
#include <filesystem>

#include "page/asset_table.hpp"

namespace tarnwick::page {
const AssetTable& fixture_page();
}

namespace tarnwick::testing {
inline std::filesystem::path fixture_page_dir() { return std::filesystem::path(TARNWICK_FIXTURES) / "page"; }
}  // namespace tarnwick::testing

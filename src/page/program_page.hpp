#pragma once
#include "page/asset_table.hpp"

namespace tarnwick::page {

// The program's own page, packed from ui/dist when the program is built.
const AssetTable& program_page();

}  // namespace tarnwick::page

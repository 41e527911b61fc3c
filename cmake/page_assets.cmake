# Packing a built page into the program (scripts/pack-assets).

# tarnwick_page_table(TARGET DIST FUNCTION [extra dependencies...]): a static
# library defining `const tarnwick::page::AssetTable& FUNCTION()` with every
# file of DIST, Brotli-compressed. Re-packs when a file of DIST changes or
# appears, or when one of the extra dependencies (a build stamp) is remade.
function(tarnwick_page_table target dist function)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}.cpp)
  file(GLOB_RECURSE dist_files CONFIGURE_DEPENDS ${dist}/*)
  add_custom_command(OUTPUT ${out}
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/pack-assets ${dist} ${out} ${function}
    DEPENDS ${PROJECT_SOURCE_DIR}/scripts/pack-assets ${dist_files} ${ARGN}
    COMMENT "Packing the page in ${dist}"
    VERBATIM)
  add_library(${target} STATIC ${out})
  target_link_libraries(${target} PUBLIC tarnwick_backend)
endfunction()

# The program's own page: ui/dist, built first with `npm run build` when the
# page's packages are installed. Without ui/dist and without a way to build
# it, a one-line stand-in keeps the program buildable (and says so).
option(TARNWICK_BUILD_UI "Run npm run build in ui/ when ui/node_modules exists" ON)

function(tarnwick_program_page target function)
  set(ui ${PROJECT_SOURCE_DIR}/ui)
  # Notices ui/package.json, ui/node_modules or ui/dist appearing later.
  file(GLOB ui_entries CONFIGURE_DEPENDS ${ui}/*)
  set(dist ${ui}/dist)
  set(stamp)
  if(TARNWICK_BUILD_UI AND EXISTS ${ui}/package.json AND EXISTS ${ui}/node_modules)
    file(GLOB_RECURSE ui_sources CONFIGURE_DEPENDS ${ui}/src/* ${ui}/public/*)
    file(GLOB ui_top CONFIGURE_DEPENDS ${ui}/*.html ${ui}/*.json ${ui}/*.ts ${ui}/*.js ${ui}/*.mjs)
    set(stamp ${CMAKE_CURRENT_BINARY_DIR}/ui-build.stamp)
    # The page shows the program's version, handed over here (vite.config.ts).
    add_custom_command(OUTPUT ${stamp}
      COMMAND ${CMAKE_COMMAND} -E env TARNWICK_VERSION=${PROJECT_VERSION} npm run build --silent
      COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
      WORKING_DIRECTORY ${ui}
      DEPENDS ${ui_sources} ${ui_top} ${TARNWICK_GENERATED_DIR}/tarnwick_version.hpp
      COMMENT "Building the page (npm run build in ui/)"
      VERBATIM)
  elseif(NOT EXISTS ${dist}/index.html)
    set(dist ${CMAKE_CURRENT_BINARY_DIR}/page-standin)
    file(WRITE ${dist}/index.html
      "<!doctype html><html lang=\"en\"><head><meta charset=\"UTF-8\"><title>Tarnwick</title>"
      "<style>html,body{background:#101a2b;margin:0;color:#f1f5fa;font:16px sans-serif}p{margin:40px}</style>"
      "</head><body><p>This build of Tarnwick has no page: ui/dist was missing when it was made.</p></body></html>\n")
  endif()
  tarnwick_page_table(${target} ${dist} ${function} ${stamp})
endfunction()

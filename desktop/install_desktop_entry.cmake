# Run by `cmake --install`: writes the desktop entry with the installed
# program's full path. Set by the caller: TARNWICK_APP_ID, TARNWICK_BINDIR,
# TARNWICK_DATADIR (relative to the prefix, or absolute) and
# TARNWICK_ENTRY_TEMPLATE.
function(tarnwick_under_prefix out dir)
  if(IS_ABSOLUTE "${dir}")
    set(${out} "${dir}" PARENT_SCOPE)
  else()
    set(${out} "${CMAKE_INSTALL_PREFIX}/${dir}" PARENT_SCOPE)
  endif()
endfunction()

tarnwick_under_prefix(bindir "${TARNWICK_BINDIR}")
tarnwick_under_prefix(datadir "${TARNWICK_DATADIR}")
set(program "${bindir}/tarnwick")
# A desktop entry quotes an argument with white space or other reserved
# characters; a few characters would need escapes a launcher may not undo
# the same way, so such a prefix is refused rather than written wrong.
if(program MATCHES "[\"`$\\\\%]")
  message(FATAL_ERROR "The install prefix holds a character a desktop entry cannot name safely: ${program}")
endif()
if(program MATCHES "[ \t\n'><~|&;*?#()]")
  set(TARNWICK_EXEC "\"${program}\"")
else()
  set(TARNWICK_EXEC "${program}")
endif()

set(entry "$ENV{DESTDIR}${datadir}/applications/${TARNWICK_APP_ID}.desktop")
message(STATUS "Installing: ${entry}")
configure_file("${TARNWICK_ENTRY_TEMPLATE}" "${entry}" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")

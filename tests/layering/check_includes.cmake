# The back end's include rule, checked over the sources as they are. Every
# folder of src/ has one role:
#  - host: src/host, the desktop program around the page; it may include app/;
#  - app: src/app, set-up, state and commands; it may include any service;
#  - ground: the folders named in GROUND ("|"-separated): runtime, files,
#    codecs, network, the OS facilities;
#  - service: every other folder.
# The rules:
#  - only src/main.cpp and the host include "host/...";
#  - only src/main.cpp, the host and app/ include "app/...";
#  - the ground includes only the ground;
#  - no two folders of src/ reach each other through their includes.
# An include counts when it names a file under src/ (the pure library's
# folders, outside src/, are fine everywhere).
# Run: cmake -DSRC=<repo>/src -DGROUND="runtime|fs|..." -P check_includes.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT SRC OR NOT GROUND)
  message(FATAL_ERROR "SRC and GROUND are required")
endif()
string(REPLACE "|" ";" ground_dirs "${GROUND}")

file(GLOB entries RELATIVE ${SRC} LIST_DIRECTORIES true ${SRC}/*)
set(folders)
foreach(entry ${entries})
  if(IS_DIRECTORY ${SRC}/${entry})
    list(APPEND folders ${entry})
    set(reaches_${entry})
  endif()
endforeach()

function(role_of folder out)
  if(folder STREQUAL "host" OR folder STREQUAL "app")
    set(${out} ${folder} PARENT_SCOPE)
  elseif(folder IN_LIST ground_dirs)
    set(${out} ground PARENT_SCOPE)
  elseif(folder IN_LIST folders)
    set(${out} service PARENT_SCOPE)
  else()
    set(${out} main PARENT_SCOPE)  # src/main.cpp, the only file at the top
  endif()
endfunction()

file(GLOB_RECURSE sources RELATIVE ${SRC} ${SRC}/*.hpp ${SRC}/*.cpp)
set(faults)
foreach(source ${sources})
  string(REGEX MATCH "^[^/]+" from ${source})
  role_of(${from} from_role)
  file(STRINGS ${SRC}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
  foreach(line ${includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
    if(NOT header MATCHES "/" OR NOT EXISTS ${SRC}/${header})
      continue()
    endif()
    string(REGEX MATCH "^[^/]+" to ${header})
    role_of(${to} to_role)
    set(where "src/${source} includes \"${header}\"")
    if(to_role STREQUAL "host" AND NOT from_role MATCHES "^(host|main)$")
      list(APPEND faults "${where}: only src/main.cpp and src/host include the host")
    elseif(to_role STREQUAL "app" AND NOT from_role MATCHES "^(host|app|main)$")
      list(APPEND faults "${where}: only src/main.cpp, src/host and src/app include app/")
    elseif(from_role STREQUAL "ground" AND NOT to_role STREQUAL "ground")
      list(APPEND faults "${where}: the ground includes only the ground")
    endif()
    # The folder graph: one edge per pair of folders, with the first include
    # that makes it (for the message).
    if(NOT from_role STREQUAL "main" AND NOT from STREQUAL to AND NOT to IN_LIST reaches_${from})
      list(APPEND reaches_${from} ${to})
      set(edge_${from}_${to} "${where}")
    endif()
  endforeach()
endforeach()

# The folders each folder reaches through one or more includes.
foreach(folder ${folders})
  set(closure_${folder} ${reaches_${folder}})
  set(queue ${reaches_${folder}})
  while(queue)
    list(POP_FRONT queue next)
    foreach(further ${reaches_${next}})
      if(NOT further IN_LIST closure_${folder})
        list(APPEND closure_${folder} ${further})
        list(APPEND queue ${further})
      endif()
    endforeach()
  endwhile()
endforeach()

# Folders that reach each other form one cycle; each cycle is reported once,
# with its folders and the shortest round through the first of them, include
# by include.
set(reported)
foreach(folder ${folders})
  if(folder IN_LIST reported OR NOT folder IN_LIST closure_${folder})
    continue()
  endif()
  set(members)
  foreach(other ${folders})
    if(other IN_LIST closure_${folder} AND folder IN_LIST closure_${other})
      list(APPEND members ${other})
    endif()
  endforeach()
  list(APPEND reported ${members})
  # Breadth first from `folder` until an edge leads back to it.
  set(seen ${folder})
  set(queue ${folder})
  set(last "")
  while(queue AND NOT last)
    list(POP_FRONT queue at)
    foreach(next ${reaches_${at}})
      if(next STREQUAL folder)
        set(last ${at})
        break()
      elseif(next IN_LIST members AND NOT next IN_LIST seen)
        list(APPEND seen ${next})
        list(APPEND queue ${next})
        set(came_from_${next} ${at})
      endif()
    endforeach()
  endwhile()
  set(steps "  ${last} -> ${folder}: ${edge_${last}_${folder}}")
  set(round "${last} -> ${folder}")
  set(at ${last})
  while(NOT at STREQUAL folder)
    set(from ${came_from_${at}})
    list(PREPEND steps "  ${from} -> ${at}: ${edge_${from}_${at}}")
    set(round "${from} -> ${round}")
    set(at ${from})
  endwhile()
  list(JOIN members ", " names)
  list(JOIN steps "\n" steps)
  list(APPEND faults "the folders ${names} include each other in a cycle, as ${round}:\n${steps}")
endforeach()

if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "include rule broken:\n${text}")
endif()
message(STATUS "include rule holds for ${SRC}")

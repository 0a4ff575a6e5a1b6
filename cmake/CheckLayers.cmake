# cmake -DSOURCE_DIR=<tree> -P CheckLayers.cmake
#
# The libraries under src/ stack in one direction. A folder may include
# headers of its own folder and of the folders below it in this order:
#
#   text, platform, map, settings, ui, search, route, output, help, program, shell
#
# A subsystem's screens (src/<name>/ui/) stand just above their subsystem and
# the toolkit: they may use what their subsystem may use, the toolkit, and
# the screens of subsystems below their own. The toolkit (src/ui/) stands on
# text and platform only: it knows no map, settings or routes. src/shell
# builds the program and may use everything.
#
# Every upward include is printed with its file and line, and the check fails.
cmake_minimum_required(VERSION 3.25)

get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
set(order text platform map settings ui search route output help program shell)

function(rank_of folder out)
  list(FIND order "${folder}" r)
  set(${out} ${r} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/src/*.h" "${SOURCE_DIR}/src/*.cpp")
set(violations 0)
foreach(rel IN LISTS sources)
  string(REPLACE "/" ";" parts "${rel}")
  list(GET parts 1 own)
  list(LENGTH parts depth)
  set(own_screen FALSE)
  if(depth GREATER 3 AND NOT own STREQUAL "ui")
    list(GET parts 2 sub)
    if(sub STREQUAL "ui")
      set(own_screen TRUE)
    endif()
  endif()
  rank_of(${own} own_rank)
  if(own_rank LESS 0)
    message(SEND_ERROR "${rel}: folder src/${own} has no place in the library order")
    math(EXPR violations "${violations} + 1")
    continue()
  endif()

  file(STRINGS "${SOURCE_DIR}/${rel}" lines REGEX "^#include \"[a-z_]+/")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "^#include \"([a-z_]+)/(ui/)?" _ "${line}")
    set(target ${CMAKE_MATCH_1})
    set(target_screen FALSE)
    if(CMAKE_MATCH_2 AND NOT target STREQUAL "ui")
      set(target_screen TRUE)
    endif()
    rank_of(${target} target_rank)
    set(ok TRUE)
    if(target_rank LESS 0)
      set(ok FALSE)
    elseif(own STREQUAL "shell")
      # The top: the program's own screens and its services.
    elseif(own STREQUAL "ui")
      if(NOT target MATCHES "^(text|platform|ui)$")
        set(ok FALSE)
      endif()
    elseif(own_screen)
      if(target_screen)
        if(target_rank GREATER own_rank)
          set(ok FALSE)
        endif()
      elseif(NOT target STREQUAL "ui" AND target_rank GREATER own_rank)
        set(ok FALSE)
      endif()
    else()
      if(target_screen OR target_rank GREATER own_rank)
        set(ok FALSE)
      endif()
    endif()
    if(NOT ok)
      message("${rel}: includes upward: ${line}")
      math(EXPR violations "${violations} + 1")
    endif()
  endforeach()
endforeach()

if(violations GREATER 0)
  message(FATAL_ERROR "${violations} include(s) against the library order")
endif()
message("library order kept: ${order}")

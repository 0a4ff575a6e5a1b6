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
# Every include is read the way the preprocessor reads it: "#include",
# "#include_next" and "#import" with any blanks and block comments around the
# '#', lines joined by a backslash, header units ("import <x.h>;"), quoted and
# angle-bracket names. A name is resolved as the compiler resolves it - a
# quoted one first beside the including file, then in src/ (the one include
# directory of the tree) - and "..", "." and doubled slashes are taken out, so
# "../shell/x.h" is src/shell/x.h. An angle-bracket name that leads to no
# library folder of src/ is a system header and is not checked. Against the
# order are also: an include whose name comes from a macro (it cannot be
# checked), a file outside src/ and a quoted name in a folder that is no
# library.
#
# Every include against the order is printed with its file and line, and the
# check fails.
cmake_minimum_required(VERSION 3.25)

get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
set(SRC "${SOURCE_DIR}/src")
set(order text platform map settings ui search route output help program shell)

function(rank_of folder out)
  list(FIND order "${folder}" r)
  set(${out} ${r} PARENT_SCOPE)
endfunction()

# The library a path names: its folder under src/ and whether it is that
# folder's screens (src/<name>/ui/...). Empty when the path lies outside src/
# or names a file directly in it; outside is TRUE when it lies outside src/.
function(library_of path folder_out screen_out outside_out)
  set(folder "")
  set(screen FALSE)
  set(outside FALSE)
  cmake_path(IS_PREFIX SRC "${path}" NORMALIZE inside)
  if(inside)
    cmake_path(RELATIVE_PATH path BASE_DIRECTORY "${SRC}" OUTPUT_VARIABLE rel)
    string(REPLACE "/" ";" parts "${rel}")
    list(LENGTH parts depth)
    if(depth GREATER 1)
      list(GET parts 0 folder)
      list(GET parts 1 second)
      if(depth GREATER 2 AND second STREQUAL "ui" AND NOT folder STREQUAL "ui")
        set(screen TRUE)
      endif()
    endif()
  else()
    set(outside TRUE)
  endif()
  set(${folder_out} "${folder}" PARENT_SCOPE)
  set(${screen_out} ${screen} PARENT_SCOPE)
  set(${outside_out} ${outside} PARENT_SCOPE)
endfunction()

# May a file of folder `own` (its screens when own_screen) include one of
# `target` (its screens when target_screen)?
function(allowed own own_screen target target_screen out)
  rank_of("${own}" own_rank)
  rank_of("${target}" target_rank)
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
  elseif(target_screen OR target_rank GREATER own_rank)
    set(ok FALSE)
  endif()
  set(${out} ${ok} PARENT_SCOPE)
endfunction()

# Checks one include name written in file_dir; sets out to an empty string
# when it keeps the order, else to the reason.
function(check_name file_dir name quoted own own_screen out)
  string(REPLACE "\\" "/" name "${name}")
  set(candidates "")
  if(quoted)
    list(APPEND candidates "${file_dir}/${name}")
  endif()
  list(APPEND candidates "${SRC}/${name}")
  # The compiler reads the first candidate that exists; when none does, every
  # candidate is held to the order.
  set(read "")
  foreach(c IN LISTS candidates)
    cmake_path(SET c NORMALIZE "${c}")
    if(EXISTS "${c}" AND NOT IS_DIRECTORY "${c}")
      set(read "${c}")
      break()
    endif()
  endforeach()
  if(read)
    set(candidates "${read}")
  endif()
  set(reason "")
  foreach(c IN LISTS candidates)
    cmake_path(SET c NORMALIZE "${c}")
    library_of("${c}" target target_screen outside)
    rank_of("${target}" target_rank)
    if(NOT read AND target_rank LESS 0)
      # No such file, and no library folder: a header from outside the tree.
      set(target "")
    endif()
    if(target)
      allowed("${own}" ${own_screen} "${target}" ${target_screen} ok)
      if(NOT ok)
        set(reason "includes upward")
      endif()
    elseif(read AND outside)
      set(reason "includes a file outside src/")
    elseif(read)
      set(reason "includes a file that belongs to no library")
    endif()
  endforeach()
  # A quoted name with a folder that the tree does not have.
  if(NOT reason AND NOT read AND quoted AND name MATCHES "/")
    cmake_path(SET in_src NORMALIZE "${SRC}/${name}")
    library_of("${in_src}" target target_screen outside)
    rank_of("${target}" target_rank)
    if(target_rank LESS 0)
      set(reason "includes from a folder that is no library")
    endif()
  endif()
  set(${out} "${reason}" PARENT_SCOPE)
endfunction()

# A block comment, and the blanks and comments that may stand around '#'.
set(comment "/\\*([^*]|\\*+[^*/])*\\*+/")
set(directive_line "(^|\n)([^\n]*\\*/)?[ \t]*(/\\*[^\n]*\\*/[ \t]*)?(#|(export[ \t]+)?import[ \t]*[<\"])[^\n]*")

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}"
     "${SOURCE_DIR}/src/*.h" "${SOURCE_DIR}/src/*.hh" "${SOURCE_DIR}/src/*.hpp" "${SOURCE_DIR}/src/*.hxx"
     "${SOURCE_DIR}/src/*.inc" "${SOURCE_DIR}/src/*.ipp" "${SOURCE_DIR}/src/*.c" "${SOURCE_DIR}/src/*.cc"
     "${SOURCE_DIR}/src/*.cpp" "${SOURCE_DIR}/src/*.cxx")
list(SORT sources)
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
  rank_of("${own}" own_rank)
  if(own_rank LESS 0)
    message(SEND_ERROR "${rel}: folder src/${own} has no place in the library order")
    math(EXPR violations "${violations} + 1")
    continue()
  endif()
  get_filename_component(file_dir "${SOURCE_DIR}/${rel}" DIRECTORY)

  file(READ "${SOURCE_DIR}/${rel}" text)
  # Lines joined by a backslash are one line to the preprocessor. List
  # separators and brackets would cut or join CMake list items; they play no
  # part in the form of an include.
  string(REGEX REPLACE "\\\\\r?\n" "" text "${text}")
  string(REPLACE "\r" "" text "${text}")
  string(REPLACE ";" "," text "${text}")
  string(REPLACE "[" "(" text "${text}")
  string(REPLACE "]" ")" text "${text}")
  string(REGEX MATCHALL "${directive_line}" lines "${text}")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" shown)
    string(REGEX REPLACE "${comment}" " " bare "${shown}")
    string(REGEX REPLACE "^[^\n]*\\*/" "" bare "${bare}")
    if(bare MATCHES "^[ \t]*#[ \t]*(include_next|include|import)([^a-z_0-9].*|)$")
      set(tail "${CMAKE_MATCH_2}")
    elseif(bare MATCHES "^[ \t]*(export[ \t]+)?import[ \t]*([<\"].*)$")
      set(tail "${CMAKE_MATCH_2}")
    else()
      continue()
    endif()
    string(STRIP "${tail}" tail)
    if(tail MATCHES "^\"([^\"]*)\"")
      check_name("${file_dir}" "${CMAKE_MATCH_1}" TRUE "${own}" ${own_screen} reason)
    elseif(tail MATCHES "^<([^>]*)>")
      check_name("${file_dir}" "${CMAKE_MATCH_1}" FALSE "${own}" ${own_screen} reason)
    else()
      set(reason "includes a header named by a macro, which cannot be checked")
    endif()
    if(reason)
      message("${rel}: ${reason}: ${shown}")
      math(EXPR violations "${violations} + 1")
    endif()
  endforeach()
endforeach()

if(violations GREATER 0)
  message(FATAL_ERROR "${violations} include(s) against the library order")
endif()
message("library order kept: ${order}")

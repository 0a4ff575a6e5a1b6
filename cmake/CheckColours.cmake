# cmake -DSOURCE_DIR=<tree> -P CheckColours.cmake
#
# Screen colours are named in one place, src/ui/palette.h: every SetColors
# call in src/ takes one of its pairs (SetColors(tk, palette::kDialog)). This
# check fails on a SetColors call with a separate foreground and background
# (SetColors(tk, 15, 3), SetColors(tk, kWhite, kCyan)) anywhere in src/ but
# the toolkit's own colour code, which sets what a window or control holds
# (src/ui/screen_*.cpp, src/ui/controls.cpp).
#
# Every such call is printed with its file and line, and the check fails.
cmake_minimum_required(VERSION 3.25)

get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/src/*.h" "${SOURCE_DIR}/src/*.cpp")
list(SORT sources)

set(violations 0)
foreach(rel IN LISTS sources)
  if(rel MATCHES "^src/ui/(screen_[a-z_]+\\.cpp|screen\\.h|controls\\.cpp)$")
    continue()
  endif()
  file(READ "${SOURCE_DIR}/${rel}" content)
  if(NOT content MATCHES "SetColors")
    continue()
  endif()
  # Characters that CMake lists treat specially are neutralised so that one
  # list element is one line.
  string(REGEX REPLACE "[][;\\\\]" " " content "${content}")
  string(REPLACE "\n" ";" lines "${content}")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "SetColors\\([^,()]+,[^,()]+,[^,()]+\\)")
      string(STRIP "${line}" shown)
      message("${rel}:${number}: colours not from the palette: ${shown}")
      math(EXPR violations "${violations} + 1")
    endif()
  endforeach()
endforeach()

if(violations GREATER 0)
  message(FATAL_ERROR "${violations} SetColors call(s) with raw colours (name a pair in src/ui/palette.h)")
endif()
message("every SetColors call names a palette pair")

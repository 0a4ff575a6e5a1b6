# cmake -DSOURCE_DIR=<tree> -P CheckKeyCodes.cmake
#
# Key codes are named in one place, src/ui/keys.h. This check fails on a raw
# key code anywhere else in the C++ sources of src/, tests/ and fuzz/: a hex
# literal of exactly four digits 0xHH00 or 0xHHE0 (optionally with a u
# suffix) whose high byte HH is a PC scan code, 0x01..0xA6 - the BIOS form of
# every non-character key (F1 0x3B00, the cursor-block Up 0x48E0 ...).
#
# Not checked, because they cannot hold key codes or need not name them:
#   - text in string literals (expected screen text may show a key's hex);
#   - the folders text, platform, map and settings under src/, tests/ and
#     fuzz/: they stand below the toolkit, cannot include ui/keys.h and hold
#     Unicode tables (U+2500 box drawing) that look like key codes;
#   - a line that says "not a key code" in a comment, for a value of that
#     form that is something else (a cell value char | attr << 8, say).
# Shell scripts (tests/e2e) are not C++ and keep their terminal bytes.
#
# Every raw key code is printed with its file and line, and the check fails.
cmake_minimum_required(VERSION 3.25)

get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}"
     "${SOURCE_DIR}/src/*.h" "${SOURCE_DIR}/src/*.cpp"
     "${SOURCE_DIR}/tests/*.h" "${SOURCE_DIR}/tests/*.cpp"
     "${SOURCE_DIR}/fuzz/*.h" "${SOURCE_DIR}/fuzz/*.cpp")
list(SORT sources)

set(violations 0)
foreach(rel IN LISTS sources)
  if(rel STREQUAL "src/ui/keys.h" OR rel MATCHES "^(src|tests|fuzz)/(text|platform|map|settings)/")
    continue()
  endif()
  file(READ "${SOURCE_DIR}/${rel}" content)
  if(NOT content MATCHES "0[xX][0-9A-Fa-f][0-9A-Fa-f](00|[Ee]0)")
    continue()
  endif()
  # Character and string literals become empty; characters that CMake lists
  # treat specially are neutralised so that one list element is one line.
  string(REGEX REPLACE "'([^'\\\\\n]|\\\\[^\n])+'" "''" content "${content}")
  string(REGEX REPLACE "\"([^\"\\\\\n]|\\\\[^\n])*\"" "\"\"" content "${content}")
  string(REGEX REPLACE "[][;\\\\]" " " content "${content}")
  string(REPLACE "\n" ";" lines "${content}")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(NOT line MATCHES "0[xX][0-9A-Fa-f][0-9A-Fa-f](00|[Ee]0)" OR line MATCHES "not a key code")
      continue()
    endif()
    string(REGEX REPLACE "[^0-9A-Za-z_]+" ";" tokens "${line}")
    foreach(token IN LISTS tokens)
      if(token MATCHES "^0[xX]([0-9A-Fa-f][0-9A-Fa-f])(00|[Ee]0)[uU]?$")
        math(EXPR scan "0x${CMAKE_MATCH_1}")
        if(scan GREATER_EQUAL 1 AND scan LESS_EQUAL 166)
          message("${rel}:${number}: raw key code ${token} (name it from src/ui/keys.h)")
          math(EXPR violations "${violations} + 1")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations GREATER 0)
  message(FATAL_ERROR "${violations} raw key code(s) outside src/ui/keys.h")
endif()
message("no raw key codes outside src/ui/keys.h")

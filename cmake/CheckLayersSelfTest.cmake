# cmake -DCHECK=<CheckLayers.cmake> -DWORK_DIR=<scratch dir> -P CheckLayersSelfTest.cmake
#
# Runs the layering check on small trees written here. Each tree under bad/
# holds one include against the library order, written in one of the forms
# the preprocessor accepts; the check must fail on every one of them and name
# the file. The tree clean/ holds includes that only look like violations
# (down the order, system headers, text that is no directive) and must pass.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/CheckSelfTestSupport.cmake)

file(REMOVE_RECURSE "${WORK_DIR}")

# Headers every tree has: one per library the includes below name.
function(write_headers tree)
  foreach(h shell/x.h search/ui/list.h map/map.h ui/toolkit.h ui/virtual/console.h search/place.h)
    file(WRITE "${WORK_DIR}/${tree}/src/${h}" "#pragma once\n")
  endforeach()
  file(WRITE "${WORK_DIR}/${tree}/tests/support/fixture.h" "#pragma once\n")
endfunction()

# name, file under src/, its text (SEMI and LBRACKET stand for the characters
# a CMake list cannot hold)
set(bad_cases
  "relative|search/a.cpp|#include \"../shell/x.h\"\n"
  "angle|search/a.cpp|#include <shell/x.h>\n"
  "blanks_after_hash|search/a.cpp|#  include \"shell/x.h\"\n"
  "blanks_before_hash|search/a.cpp|   #include \"shell/x.h\"\n"
  "tab|search/a.cpp|#\tinclude\t\"shell/x.h\"\n"
  "dot|search/a.cpp|#include \"./shell/x.h\"\n"
  "doubled_slash|search/a.cpp|#include \"shell//x.h\"\n"
  "back_and_forth|search/a.cpp|#include \"map/../shell/x.h\"\n"
  "angle_relative|search/a.cpp|#include <../src/shell/x.h>\n"
  "missing_header|search/a.cpp|#include \"../shell/missing.h\"\n"
  "comment_around_hash|search/a.cpp|/* note */ # /* more */ include \"shell/x.h\"\n"
  "comment_ending|search/a.cpp|/* a comment\n   over two lines */ #include \"shell/x.h\"\n"
  "joined_lines|search/a.cpp|#include \\\n  \"shell/x.h\"\n"
  "include_next|search/a.cpp|#include_next <shell/x.h>\n"
  "import|search/a.cpp|#import \"shell/x.h\"\n"
  "header_unit|search/a.cpp|import <shell/x.h>SEMI\n"
  "crlf|search/a.cpp|#include \"map/map.h\"\r\n#include \"shell/x.h\"\r\n"
  "after_bracket|search/a.cpp|#include \"map/map.h\"  // LBRACKETsee below\n#include \"shell/x.h\"\n"
  "macro|search/a.cpp|#define KW_HEADER \"shell/x.h\"\n#include KW_HEADER\n"
  "engine_includes_screen|search/a.cpp|#include \"ui/list.h\"\n"
  "engine_includes_screen_relative|map/a.cpp|#include \"../search/ui/list.h\"\n"
  "toolkit_includes_map|ui/b.cpp|#include \"../map/map.h\"\n"
  "toolkit_nested|ui/virtual/c.cpp|#include \"../../search/place.h\"\n"
  "outside_src|map/d.cpp|#include \"../../tests/support/fixture.h\"\n"
  "no_library_folder|map/d.cpp|#include \"nowhere/e.h\"\n")

set(failures 0)
foreach(case IN LISTS bad_cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 file)
  list(GET fields 2 text)
  string(REPLACE "SEMI" ";" text "${text}")
  string(REPLACE "LBRACKET" "[" text "${text}")
  write_headers(bad_${name})
  file(WRITE "${WORK_DIR}/bad_${name}/src/${file}" "${text}")
  run_check(bad_${name} rc out)
  if(rc EQUAL 0)
    message("${name}: the check passed src/${file}:\n${text}")
    math(EXPR failures "${failures} + 1")
  elseif(NOT out MATCHES "src/${file}: includes")
    message("${name}: the check failed without naming src/${file}:\n${out}")
    math(EXPR failures "${failures} + 1")
  elseif(NOT out MATCHES "1 include\\(s\\) against the library order")
    message("${name}: the check counted another number of violations:\n${out}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()

# The clean tree: includes down the order, screens using the toolkit and
# lower screens, system headers that share a name with a library folder, and
# directives that are only text.
write_headers(clean)
file(WRITE "${WORK_DIR}/clean/src/search/local.h" "#pragma once\n")
file(WRITE "${WORK_DIR}/clean/src/search/a.cpp"
     "#include \"search/place.h\"\n"
     "#include \"local.h\"\n"
     "#include \"../map/map.h\"\n"
     "#  include <map>\n"
     "#include <vector>\n"
     "#include <sys/stat.h>\n"
     "// #include \"shell/x.h\"\n"
     "/*\n"
     " * #include \"shell/x.h\"\n"
     " */\n"
     "const char* kText = \"#include <shell/x.h>\";\n"
     "int important = 0;\n")
file(WRITE "${WORK_DIR}/clean/src/search/ui/b.cpp"
     "#include \"../../ui/toolkit.h\"\n"
     "#include <ui/virtual/console.h>\n"
     "#include \"list.h\"\n"
     "#include \"search/ui/list.h\"\n")
file(WRITE "${WORK_DIR}/clean/src/ui/virtual/c.cpp" "#include \"../toolkit.h\"\n#include \"console.h\"\n")
file(WRITE "${WORK_DIR}/clean/src/shell/d.cpp" "#include \"../search/ui/list.h\"\n#include \"x.h\"\n")
expect_check_passes(clean "that keeps the order" failures)

if(failures GREATER 0)
  list(LENGTH bad_cases cases)
  message(FATAL_ERROR "${failures} failure(s) over ${cases} trees against the order and one that keeps it")
endif()
message("the check finds every form of an upward include and passes the includes that keep the order")

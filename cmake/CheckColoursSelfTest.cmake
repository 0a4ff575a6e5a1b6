# cmake -DCHECK=<CheckColours.cmake> -DWORK_DIR=<scratch dir> -P CheckColoursSelfTest.cmake
#
# Runs the colour check on two small trees written here: one with SetColors
# calls that pass raw colours, which must fail and name each with file and
# line, and one whose calls name palette pairs, which must pass.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/CheckSelfTestSupport.cmake)

file(REMOVE_RECURSE "${WORK_DIR}")

file(WRITE "${WORK_DIR}/bad/src/search/ui/a.cpp"
     "void Draw(Toolkit& tk) {\n"
     "  SetColors(tk, 15, 3);\n"
     "  SetColors(tk_, kWhite, kCyan);\n"
     "}\n")
file(WRITE "${WORK_DIR}/bad/src/ui/dialogs.cpp"
     "void Field(Toolkit& tk) { SetColors(tk, 14, 1); }\n")

file(WRITE "${WORK_DIR}/clean/src/search/ui/a.cpp"
     "void Draw(Toolkit& tk) {\n"
     "  SetColors(tk, palette::kDialog);\n"
     "  SetColors(tk_, palette::kInputField);\n"
     "}\n")
file(WRITE "${WORK_DIR}/clean/src/ui/screen_output.cpp"
     "void SetColors(Toolkit& tk, int fg, int bg) { tk.attr = (bg << 4) | fg; }\n"
     "void SetColors(Toolkit& tk, ColourPair pair) { SetColors(tk, pair.fg, pair.bg); }\n")
file(WRITE "${WORK_DIR}/clean/src/ui/controls.cpp"
     "void UseColors(Toolkit& tk, const Control& c) { SetColors(tk, c.fg, c.bg); }\n")

set(failures 0)
run_check(bad rc out)
if(rc EQUAL 0)
  message("the tree with raw colours passed the check")
  math(EXPR failures "${failures} + 1")
endif()
expect_in_report("${out}" failures
    "src/search/ui/a.cpp:2: colours not from the palette"
    "src/search/ui/a.cpp:3: colours not from the palette"
    "src/ui/dialogs.cpp:1: colours not from the palette"
    "3 SetColors call")

expect_check_passes(clean "whose calls name pairs" failures)

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} failure(s); the report on the tree with raw colours was:\n${out}")
endif()
message("the check finds raw colours and passes palette pairs")

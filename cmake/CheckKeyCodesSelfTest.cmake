# cmake -DCHECK=<CheckKeyCodes.cmake> -DWORK_DIR=<scratch dir> -P CheckKeyCodesSelfTest.cmake
#
# Runs the raw key code check on two small trees written here: one with raw
# key codes, which must fail and name each of them with file and line, and
# one with values that only look like key codes, which must pass.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/CheckSelfTestSupport.cmake)

file(REMOVE_RECURSE "${WORK_DIR}")

# The tree with violations: four raw key codes in three files.
file(WRITE "${WORK_DIR}/bad/src/ui/keys.h" "inline constexpr unsigned kKeyF1 = 0x3B00;\n")
file(WRITE "${WORK_DIR}/bad/src/ui/a.cpp"
     "int F(int code) {\n"
     "  return code == 0x3B00;\n"
     "}\n")
file(WRITE "${WORK_DIR}/bad/tests/ui/b_test.cpp"
     "const unsigned kScroll[] = {0x48e0, 0x84E0u};  // [Up; Ctrl+PgUp]\n")
file(WRITE "${WORK_DIR}/bad/fuzz/ui/c_fuzzer.cpp"
     "// Pushes Alt+S.\n"
     "void Push(Console& c) { c.PushKey(0x1F00); }\n")

# The clean tree: look-alikes that are no key codes, or stand where the check
# does not look.
file(WRITE "${WORK_DIR}/clean/src/ui/keys.h" "inline constexpr unsigned kKeyF1 = 0x3B00;\n")
file(WRITE "${WORK_DIR}/clean/src/ui/a.cpp"
     "#include \"ui/keys.h\"\n"
     "const char* kShown = \"Taste 0x3B00 \\\" 0x48E0\";\n"
     "const char kQuote = '\"';\n"
     "unsigned Mask(unsigned v) { return (v & 0xFF00u) | 0x00E0; }\n"
     "unsigned long Wide() { return 0x00003B00ul + 0x3B001 + 0x1234 + 0xFFFF; }\n"
     "unsigned Cell() { return 0x1F00; }  // not a key code: attribute 0x1F, character 0\n"
     "int Key() { return kKeyF1; }\n")
file(WRITE "${WORK_DIR}/clean/src/text/cp437.h" "const char32_t kBox[] = {0x2500, 0x2550};\n")
file(WRITE "${WORK_DIR}/clean/tests/e2e/keys.sh" "key F1 0x3B00\n")

set(failures 0)
run_check(bad rc out)
if(rc EQUAL 0)
  message("the tree with raw key codes passed the check")
  math(EXPR failures "${failures} + 1")
endif()
expect_in_report("${out}" failures
    "src/ui/a.cpp:2: raw key code 0x3B00"
    "tests/ui/b_test.cpp:1: raw key code 0x48e0"
    "tests/ui/b_test.cpp:1: raw key code 0x84E0u"
    "fuzz/ui/c_fuzzer.cpp:2: raw key code 0x1F00"
    "4 raw key code")
if(out MATCHES "keys\\.h:")
  message("the check looked into src/ui/keys.h")
  math(EXPR failures "${failures} + 1")
endif()

expect_check_passes(clean "without raw key codes" failures)

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} failure(s); the report on the tree with raw key codes was:\n${out}")
endif()
message("the check finds raw key codes and passes their look-alikes")

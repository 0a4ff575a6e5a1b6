# What the self-tests of the source checks share. Each writes small trees
# below WORK_DIR, runs the check CHECK on them and reads its report.
include_guard(GLOBAL)

# The check's exit code and its report (output and errors together) on the
# tree ${WORK_DIR}/<tree>.
function(run_check tree rc_var out_var)
  execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${WORK_DIR}/${tree} -P "${CHECK}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${rc_var} "${rc}" PARENT_SCOPE)
  set(${out_var} "${out}${err}" PARENT_SCOPE)
endfunction()

# Says which of the texts after `out` the report `out` lacks, and adds one to
# the variable `failures_var` for each.
function(expect_in_report out failures_var)
  set(failures "${${failures_var}}")
  foreach(expected IN LISTS ARGN)
    string(FIND "${out}" "${expected}" at)
    if(at LESS 0)
      message("missing in the report: ${expected}")
      math(EXPR failures "${failures} + 1")
    endif()
  endforeach()
  set(${failures_var} "${failures}" PARENT_SCOPE)
endfunction()

# Runs the check on ${WORK_DIR}/<tree>, which must pass; when it fails, says
# so with the tree's `description` and its report, and adds one to the
# variable `failures_var`.
function(expect_check_passes tree description failures_var)
  run_check(${tree} rc out)
  if(NOT rc EQUAL 0)
    message("the tree ${description} failed the check:\n${out}")
    math(EXPR failures "${${failures_var}} + 1")
    set(${failures_var} "${failures}" PARENT_SCOPE)
  endif()
endfunction()

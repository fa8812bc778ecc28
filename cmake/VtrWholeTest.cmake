# cmake -P VtrWholeTest.cmake PROGRAM ARGS...: runs a whole GoogleTest program and passes on
# its result. When it passed with skipped cases it says so in a line the entry's skip pattern
# matches, so CTest shows the entry as skipped. A failed run never prints that line: CTest takes
# a skip pattern's match over the exit code, and a failure must not read as a skip.
set(cmd)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE 3 ${last})
  list(APPEND cmd "${CMAKE_ARGV${i}}")
endforeach()
execute_process(COMMAND ${cmd} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out
  ECHO_OUTPUT_VARIABLE ECHO_ERROR_VARIABLE)
if(NOT rc STREQUAL "0")
  message(FATAL_ERROR "test program ended with ${rc}")
endif()
if(out MATCHES "\\[  SKIPPED \\] ([0-9]+) tests?, listed below")
  message("[ vtr-skipped ] ${CMAKE_MATCH_1} of this program's cases skipped")
endif()

# Fails unless the ctest entries of the real-X test run all of it, each part once.
#   cmake -DTEST_EXE=<the test executable> -DLISTED=<file> -P CheckEntries.cmake
# LISTED holds what the entries run, one item a line: a test function (all its rows) or
# "function:row tag". What the test holds is what it prints for -datatags: "Class function" for a
# function without rows, "Class function row tag" for each row of one with rows.

cmake_minimum_required(VERSION 3.22)

if(NOT TEST_EXE OR NOT LISTED)
  message(FATAL_ERROR "TEST_EXE and LISTED must be given")
endif()

# Square brackets and semicolons would bend CMake's lists: they are read as placeholders.
function(_as_lines text out)
  string(REPLACE "[" "<open>" text "${text}")
  string(REPLACE "]" "<close>" text "${text}")
  string(REPLACE ";" "<semicolon>" text "${text}")
  string(REGEX REPLACE "\n+$" "" text "${text}")
  string(REPLACE "\n" ";" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

execute_process(COMMAND "${TEST_EXE}" -datatags RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${TEST_EXE} -datatags failed (${rc}): ${err}")
endif()
_as_lines("${out}" printed)

# Every part of the test: "function" for one without rows, "function:tag" for each row.
set(parts "")
set(functions "")
foreach(line IN LISTS printed)
  if(line MATCHES "^[^ ]+ ([^ ]+) (.+)$")
    list(APPEND parts "${CMAKE_MATCH_1}:${CMAKE_MATCH_2}")
    list(APPEND functions "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^[^ ]+ ([^ ]+)$")
    list(APPEND parts "${CMAKE_MATCH_1}")
    list(APPEND functions "${CMAKE_MATCH_1}")
  endif()
endforeach()
list(REMOVE_DUPLICATES functions)
if(NOT parts)
  message(FATAL_ERROR "${TEST_EXE} -datatags named no test function:\n${out}")
endif()

file(READ "${LISTED}" listed_text)
_as_lines("${listed_text}" listed)

# How often each part is run, and what is listed but names nothing of the test.
set(problems "")
foreach(part IN LISTS parts)
  set(runs 0)
  string(REGEX REPLACE ":.*" "" function "${part}")
  foreach(item IN LISTS listed)
    if(item STREQUAL part OR item STREQUAL function)
      math(EXPR runs "${runs} + 1")
    endif()
  endforeach()
  if(runs EQUAL 0)
    string(APPEND problems "  in no entry: ${part}\n")
  elseif(runs GREATER 1)
    string(APPEND problems "  in ${runs} entries: ${part}\n")
  endif()
endforeach()
foreach(item IN LISTS listed)
  if(NOT item IN_LIST parts AND NOT item IN_LIST functions)
    string(APPEND problems "  not in the test: ${item}\n")
  endif()
endforeach()

if(problems)
  message(FATAL_ERROR "The ctest entries of ${TEST_EXE} (tests/shell/CMakeLists.txt) do not run it all, "
                      "each part once:\n${problems}")
endif()
list(LENGTH parts count)
message(STATUS "${count} parts of the test, each in one entry")

# Nested event loops. Run as: cmake -DSRC_DIR=<src> -P LoopCheck.cmake
#
# Every nested event loop of the program is the Clock's, so it counts as the program's work and
# keeps the operator's input waiting; the dialog layer's boxes are the only other loops, and each
# counts as the work that opened it. A source file anywhere else that serves events itself
# (processEvents) or runs a loop of its own (exec() of an event loop, a dialog, a menu) fails.
# A database query's exec() is no loop.
set(_allowed common/Clock.cpp ui/RealDialogs.cpp)

if(NOT IS_ABSOLUTE "${SRC_DIR}" OR NOT IS_DIRECTORY "${SRC_DIR}/common")
  message(FATAL_ERROR "SRC_DIR must name the sources' folder by its whole path, not \"${SRC_DIR}\"")
endif()
file(GLOB_RECURSE _files RELATIVE ${SRC_DIR} ${SRC_DIR}/*.h ${SRC_DIR}/*.cpp)
list(LENGTH _files _read)
if(_read EQUAL 0)
  message(FATAL_ERROR "No source file in ${SRC_DIR}")
endif()
set(_faults "")
foreach(_f ${_files})
  list(FIND _allowed ${_f} _ok)
  if(NOT _ok EQUAL -1)
    continue()
  endif()
  file(STRINGS ${SRC_DIR}/${_f} _lines REGEX "processEvents|exec\\(\\)")
  foreach(_line ${_lines})
    string(STRIP "${_line}" _shown)
    string(REPLACE ";" "" _shown "${_shown}")
    # Comments may name them.
    if(_shown MATCHES "^//")
      continue()
    endif()
    if(_line MATCHES "processEvents")
      list(APPEND _faults "src/${_f}: ${_shown}")
    elseif(_line MATCHES "([A-Za-z_][A-Za-z0-9_]*)(\\.|->)exec\\(\\)")
      if(NOT CMAKE_MATCH_1 MATCHES "[Qq]uery")
        list(APPEND _faults "src/${_f}: ${_shown}")
      endif()
    endif()
  endforeach()
endforeach()
if(_faults)
  list(JOIN _faults "\n  " _text)
  message(FATAL_ERROR "Event loops outside the Clock and the dialog layer (wait or serve through the Clock):\n  ${_text}\n")
endif()
message(STATUS "${_read} files read: every nested event loop is the Clock's or a box's.")

# Nested event loops. Run as: cmake -DSRC_DIR=<src> -P LoopCheck.cmake
#
# Every nested event loop of the program is the Clock's, so it counts as the program's work and
# keeps the operator's input waiting; the dialog layer's boxes are the only other loops, and each
# counts as the work that opened it. A source file anywhere else fails when it
#  - serves events itself (processEvents, in any spelling),
#  - runs a loop of its own: exec of an event loop, a dialog, a menu, a thread or the application,
#    named, through a pointer, on a temporary, qualified or called from inside a subclass,
#  - opens a static box or file dialog (QMessageBox::warning, QFileDialog::getOpenFileName, ...),
#    whatever the class is called there (an alias, a using) and however the call is split over
#    lines, or uses a progress dialog (a modal one serves events while it counts),
#  - includes a header that brings such a loop in, so that a form the words miss (a call by name
#    through the meta-object system, a macro) still fails where its header is included.
# A database query's exec() is no loop: it passes on a QSqlQuery the file (or its own header)
# declares by that type, on a QSqlQuery temporary, and as a bare call in a file that defines its
# own exec over a database. Comments and string literals are read as blanks.
cmake_minimum_required(VERSION 3.22)
set(_allowed common/Clock.cpp ui/RealDialogs.cpp)

# Headers that bring in a loop of one's own, lower case, without folder or ".h".
set(_loop_headers qeventloop qabstracteventdispatcher qthread qdialog qmessagebox qfiledialog
    qinputdialog qprogressdialog qcolordialog qfontdialog qerrormessage qwizard qmenu qdrag qtest
    qsignalspy qtcore qtgui qtwidgets qttest)
# The few files that need one of them for something that is no loop: file|header|why.
set(_header_uses
    "common/Clock.h|qeventloop|the Clock's own header: the type of its waits' flags"
    "ui/RealDialogs.h|qdialog|the dialog layer's own header: the password box's base class"
    "shell/ScreenshotDialogs.cpp|qdialog|shows and grabs the password box the layer builds"
    "shell/ScreenshotDialogs.cpp|qmessagebox|shows and grabs the boxes the layer builds")
# Static functions that open a box or a file dialog and wait in a loop of their own.
set(_static_boxes warning information critical question aboutQt about getOpenFileNames
    getOpenFileName getSaveFileName getExistingDirectoryUrl getExistingDirectory getOpenFileUrls
    getOpenFileUrl getSaveFileUrl getMultiLineText getText getInt getDouble getItem getColor getFont)
list(JOIN _static_boxes "|" _static_boxes)
set(_ws "[ \t\r\n]*")
set(_end "[^A-Za-z0-9_]")
# Words that stand before a name without being its type.
set(_not_types return co_return co_yield throw delete new case else goto sizeof const volatile
    typename)

if(NOT IS_ABSOLUTE "${SRC_DIR}" OR NOT IS_DIRECTORY "${SRC_DIR}/common")
  message(FATAL_ERROR "SRC_DIR must name the sources' folder by its whole path, not \"${SRC_DIR}\"")
endif()
get_filename_component(_root "${SRC_DIR}" NAME)
file(GLOB_RECURSE _files RELATIVE ${SRC_DIR} ${SRC_DIR}/*.h ${SRC_DIR}/*.hpp ${SRC_DIR}/*.cpp
     ${SRC_DIR}/*.cc ${SRC_DIR}/*.cxx)
list(LENGTH _files _read)
if(_read EQUAL 0)
  message(FATAL_ERROR "No source file in ${SRC_DIR}")
endif()

# While a file is cut into a list of tokens, the characters that mean something to CMake's lists
# (; [ ] and the backslash) are carried as control characters.
string(ASCII 1 _semi)
string(ASCII 2 _open)
string(ASCII 3 _close)
string(ASCII 4 _esc)
# A file's tokens: comments, raw strings, strings, characters, and the code between them.
string(CONCAT _tokens "//[^\n]*|/\\*([^*]|\\*+[^*/])*\\*+/|"
       "R\"\\(([^)]|\\)+[^)\"])*\\)+\"|\"([^\"${_esc}\n]|${_esc}.)*\"|'([^'${_esc}\n]|${_esc}.)*'|"
       "[^\"'/R]+|/|R")

# _code_<file>: the file with comments blanked and literals emptied, line breaks kept; the names
# of included headers stay.
foreach(_f ${_files})
  file(READ ${SRC_DIR}/${_f} _text)
  string(REPLACE "\\" "${_esc}" _text "${_text}")
  string(REPLACE ";" "${_semi}" _text "${_text}")
  string(REPLACE "[" "${_open}" _text "${_text}")
  string(REPLACE "]" "${_close}" _text "${_text}")
  string(REGEX MATCHALL "${_tokens}" _parts "${_text}")
  set(_code "")
  set(_before "")
  foreach(_part IN LISTS _parts)
    if(_part MATCHES "^/[/*]")
      string(REGEX REPLACE "[^\n]+" "" _part "${_part}")
    elseif(_part MATCHES "^'" AND _before MATCHES "[0-9A-Fa-f]$")
      # A digit separator (1'000), not a character: what it seemed to quote is code.
    elseif(_part MATCHES "^R?[\"']" AND NOT _before MATCHES "#[ \t]*include[ \t]*$")
      string(REGEX REPLACE "[^\n]+" "" _part "${_part}")
      set(_part "\"\"${_part}")
    endif()
    string(APPEND _code "${_part}")
    set(_before "${_part}")
  endforeach()
  string(REPLACE "${_esc}" "\\" _code "${_code}")
  string(REPLACE "${_semi}" ";" _code "${_code}")
  string(REPLACE "${_open}" "[" _code "${_code}")
  string(REPLACE "${_close}" "]" _code "${_code}")
  set("_code_${_f}" "${_code}")
endforeach()

# Where <regex> matches in ${_code}: a list of start,length.
function(_loop_find regex out)
  set(rest "${_code}")
  set(base 0)
  set(found "")
  while(TRUE)
    string(REGEX MATCH "${regex}" m "${rest}")
    if(m STREQUAL "")
      break()
    endif()
    # The first copy of the text is the match: the patterns look at nothing outside it.
    string(FIND "${rest}" "${m}" at)
    string(LENGTH "${m}" length)
    math(EXPR start "${base} + ${at}")
    list(APPEND found "${start},${length}")
    math(EXPR cut "${at} + ${length}")
    string(SUBSTRING "${rest}" ${cut} -1 rest)
    math(EXPR base "${base} + ${cut}")
  endwhile()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# The text of ${_code} just before <start> (up to 400 characters).
function(_loop_before start out)
  set(from 0)
  if(start GREATER 400)
    math(EXPR from "${start} - 400")
  endif()
  math(EXPR length "${start} - ${from}")
  string(SUBSTRING "${_code}" ${from} ${length} text)
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Whether <name> is a QSqlQuery: the file or its own header declares it so, and by no other type.
function(_loop_is_query name out)
  set(${out} FALSE PARENT_SCOPE)
  string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*[ \t\r\n&*>]+${name}${_ws}[,({=)]" decls "${_decls}")
  set(query FALSE)
  foreach(decl IN LISTS decls)
    string(REGEX MATCH "^[A-Za-z_][A-Za-z0-9_]*" type "${decl}")
    if(type STREQUAL "QSqlQuery")
      set(query TRUE)
    elseif(NOT type IN_LIST _not_types)
      return()
    endif()
  endforeach()
  set(${out} ${query} PARENT_SCOPE)
endfunction()

# Adds to _found where <regex> matches in ${_code} but not right after <after>.
function(_loop_word regex after why)
  _loop_find("${regex}" hits)
  foreach(hit ${hits})
    string(REGEX MATCH "^[0-9]+" at "${hit}")
    _loop_before(${at} prefix)
    if(NOT prefix MATCHES "${after}$")
      list(APPEND _found "${at}|${why}")
    endif()
  endforeach()
  set(_found "${_found}" PARENT_SCOPE)
endfunction()

set(_faults "")
foreach(_f ${_files})
  if(_f IN_LIST _allowed)
    continue()
  endif()
  set(_code "${_code_${_f}}")
  # Declarations are read from the file and its own header, with ';' and '[' that lists would cut.
  set(_decls "${_code}")
  string(REGEX REPLACE "\\.(cpp|cc|cxx)$" ".h" _own_header "${_f}")
  if(NOT _own_header STREQUAL _f AND _own_header IN_LIST _files)
    string(APPEND _decls "\n${_code_${_own_header}}")
  endif()
  string(REPLACE ";" "," _decls "${_decls}")
  string(REPLACE "[" "(" _decls "${_decls}")
  set(_found "")

  # Words that stand for a loop wherever they are written.
  _loop_word("processEvents${_end}" "[A-Za-z0-9_]" "serves events itself")
  _loop_word("QProgressDialog${_end}" "[A-Za-z0-9_]"
             "a progress dialog, which serves events while it counts")

  # A static box or file dialog, by whatever name its class goes or through an object.
  _loop_find("(::|\\.|->)${_ws}(${_static_boxes})${_end}" _hits)
  foreach(_hit ${_hits})
    string(REGEX MATCH "^[0-9]+" _at "${_hit}")
    list(APPEND _found "${_at}|a static box or file dialog, which runs a loop of its own")
  endforeach()

  # exec on an object, a pointer, a temporary or a class.
  _loop_find("(\\.|->|::)${_ws}exec${_end}" _hits)
  foreach(_hit ${_hits})
    string(REGEX MATCH "^[0-9]+" _at "${_hit}")
    string(SUBSTRING "${_code}" ${_at} 1 _op)
    _loop_before(${_at} _prefix)
    set(_why "")
    if(_op STREQUAL ":")
      if(NOT _prefix MATCHES "(^|${_end})QSqlQuery${_ws}$")
        set(_why "exec of a class that runs a loop of its own")
      endif()
    elseif(_prefix MATCHES "(^|${_end})QSqlQuery${_ws}(\\(([^()]|\\([^()]*\\))*\\)|{[^{}]*})${_ws}$")
      # A query made for this one statement.
    elseif(_prefix MATCHES "(^|${_end})([A-Za-z_][A-Za-z0-9_]*)${_ws}$")
      _loop_is_query(${CMAKE_MATCH_2} _query)
      if(NOT _query)
        string(CONCAT _why "exec on '${CMAKE_MATCH_2}', which the file and its header declare "
                           "as no QSqlQuery, or also as something else")
      endif()
    else()
      set(_why "exec on something that is neither a declared QSqlQuery nor a QSqlQuery temporary")
    endif()
    if(_why)
      list(APPEND _found "${_at}|${_why}")
    endif()
  endforeach()

  # exec called from inside a dialog, loop or thread of one's own; a file's own exec over a
  # database is its queries'.
  if(NOT _code MATCHES "${_end}exec${_ws}\\(${_ws}(const[ \t\r\n]+)?QSqlDatabase${_end}")
    _loop_word("exec${_ws}\\(" "([A-Za-z0-9_]|(\\.|->|::)${_ws})"
               "exec of the class itself, which runs a loop of its own")
  endif()

  # Headers that bring a loop in, beside the words.
  _loop_find("#[ \t]*include[ \t]*[<\"][^>\"\n]*[>\"]" _hits)
  foreach(_hit ${_hits})
    string(REPLACE "," ";" _span "${_hit}")
    list(GET _span 0 _at)
    list(GET _span 1 _length)
    string(SUBSTRING "${_code}" ${_at} ${_length} _include)
    string(REGEX REPLACE "^.*[</\"]([^</\">]*)[>\"]$" "\\1" _header "${_include}")
    string(REGEX REPLACE "\\.h$" "" _header "${_header}")
    string(TOLOWER "${_header}" _header)
    if(_header IN_LIST _loop_headers)
      set(_use "")
      foreach(_entry ${_header_uses})
        string(FIND "${_entry}" "${_f}|${_header}|" _where)
        if(_where EQUAL 0)
          set(_use "${_entry}")
        endif()
      endforeach()
      if(NOT _use)
        list(APPEND _found "${_at}|includes a header that brings in a loop of its own")
      endif()
    endif()
  endforeach()

  if(_found)
    # Each fault by its line number and the line as written.
    file(READ ${SRC_DIR}/${_f} _text)
    string(REPLACE "\\" "${_esc}" _text "${_text}")
    string(REPLACE ";" "${_semi}" _text "${_text}")
    string(REPLACE "[" "${_open}" _text "${_text}")
    string(REPLACE "]" "${_close}" _text "${_text}")
    string(REPLACE "\n" ";" _lines "${_text}")
    list(SORT _found COMPARE NATURAL)
    foreach(_fault ${_found})
      string(REGEX MATCH "^[0-9]+" _at "${_fault}")
      string(REGEX REPLACE "^[0-9]+\\|" "" _why "${_fault}")
      string(SUBSTRING "${_code}" 0 ${_at} _head)
      string(REPLACE "\n" "" _flat "${_head}")
      string(LENGTH "${_head}" _n)
      string(LENGTH "${_flat}" _m)
      math(EXPR _index "${_n} - ${_m}")
      math(EXPR _line "${_index} + 1")
      list(GET _lines ${_index} _shown)
      string(STRIP "${_shown}" _shown)
      string(REPLACE "${_esc}" "\\" _shown "${_shown}")
      string(REPLACE "${_semi}" ";" _shown "${_shown}")
      string(REPLACE "${_open}" "[" _shown "${_shown}")
      string(REPLACE "${_close}" "]" _shown "${_shown}")
      string(APPEND _faults "  ${_root}/${_f}:${_line}: ${_shown}\n      (${_why})\n")
    endforeach()
  endif()
endforeach()
if(_faults)
  message(FATAL_ERROR "Event loops outside the Clock and the dialog layer (wait or serve through "
                      "the Clock, ask through Dialogs):\n${_faults}")
endif()
message(STATUS "${_read} files read: every nested event loop is the Clock's or a box's.")

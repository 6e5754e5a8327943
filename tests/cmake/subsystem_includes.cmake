cmake_minimum_required(VERSION 3.25)
# A subsystem's files include only headers of the subsystem itself and of the
# subsystems its KODAVI_DEPS_<name> lists; its tests may add the libraries of
# its KODAVI_TEST_DEPS_<name>. The lists are read from the tree's own
# CMakeLists.txt files, so the check follows them. The widget tests (tests/*/qt)
# make one program that links every library and are not checked.
# An include is followed as the compiler finds it (check_support.cmake).
#   cmake -DKODAVI_SOURCE_DIR=<tree> -P subsystem_includes.cmake
#   cmake -DKODAVI_SOURCE_DIR=<tree> -DSELF_TEST=ON -P subsystem_includes.cmake
#     (the check refuses what it should, on small trees made for the purpose)
# The source folder may be given relative to the folder the check runs in.
include(${CMAKE_CURRENT_LIST_DIR}/check_support.cmake)

if(SELF_TEST)
  string(RANDOM LENGTH 8 tag)
  set(work "${CMAKE_CURRENT_BINARY_DIR}/subsystem_includes_${tag}")
  set(top "set(KODAVI_SUBSYSTEMS runtime alpha beta)\nset(KODAVI_DEPS_runtime \"\")\nset(KODAVI_DEPS_alpha runtime)\nset(KODAVI_DEPS_beta runtime alpha)\n")
  set(test_top "set(KODAVI_TEST_DEPS_alpha kodavi_beta)\n")
  # name | file | its include as written | expected (accepted or the error's words)
  set(cases
    "listed|src/beta/b.cpp|\"alpha/a.h\"|accepted"
    "own|src/alpha/a2.cpp|\"alpha/a.h\"|accepted"
    "unlisted|src/alpha/a2.cpp|\"beta/b.h\"|src/alpha/a2.cpp: beta/b.h \\(alpha does not list beta\\)"
    "program|src/alpha/a2.cpp|\"app/main.h\"|src/alpha/a2.cpp: app/main.h \\(alpha does not list app\\)"
    "test_deps|tests/alpha/a_test.cpp|\"beta/b.h\"|accepted"
    "test_unlisted|tests/beta/b_test.cpp|\"gamma/g.h\"|accepted"
    "qt_test|tests/runtime/qt/w_test.cpp|\"beta/b.h\"|accepted"
    "runtime_up|src/runtime/r.cpp|\"alpha/a.h\"|src/runtime/r.cpp: alpha/a.h \\(runtime does not list alpha\\)"
    "angle_listed|src/beta/b.cpp|<alpha/a.h>|accepted"
    "angle_unlisted|src/alpha/a2.cpp|<beta/b.h>|src/alpha/a2.cpp: beta/b.h \\(alpha does not list beta\\)"
    "angle_spaced|src/runtime/r.cpp|  #  include <alpha/a.h>|src/runtime/r.cpp: alpha/a.h \\(runtime does not list alpha\\)"
    "up_listed|src/beta/b.cpp|\"../alpha/a.h\"|accepted"
    "up_own|src/alpha/qt/w.cpp|\"../a.h\"|accepted"
    "up_unlisted|src/alpha/a2.cpp|\"../beta/b.h\"|src/alpha/a2.cpp: ../beta/b.h \\(alpha does not list beta\\)"
    "up_twice|src/alpha/qt/w.cpp|\"../../beta/b.h\"|src/alpha/qt/w.cpp: ../../beta/b.h \\(alpha does not list beta\\)"
    "up_from_tests|tests/runtime/r_test.cpp|\"../../src/alpha/a.h\"|tests/runtime/r_test.cpp: ../../src/alpha/a.h \\(runtime does not list alpha\\)"
    "up_test_fixture|tests/runtime/r_test.cpp|\"../alpha/fixture.h\"|accepted")
  function(_prepare work name)
    file(WRITE ${work}/CMakeLists.txt "${top}")
    file(WRITE ${work}/tests/CMakeLists.txt "${test_top}")
    foreach(header src/runtime/r.h src/alpha/a.h src/beta/b.h src/app/main.h
                   tests/alpha/fixture.h)
      file(WRITE ${work}/${header} "#pragma once\n")
    endforeach()
  endfunction()
  kodavi_run_include_cases(${CMAKE_CURRENT_LIST_FILE} ${work} _prepare
                           "#include <string>\n#include \"runtime/r.h\"\n" ${cases})
  return()
endif()

kodavi_source_root(root "${KODAVI_SOURCE_DIR}")
file(READ ${root}/CMakeLists.txt top)
string(REGEX MATCH "set\\(KODAVI_SUBSYSTEMS ([^)]*)\\)" _ "${top}")
string(REGEX REPLACE "[ \t\n]+" ";" subsystems "${CMAKE_MATCH_1}")
if(NOT subsystems)
  message(FATAL_ERROR "no KODAVI_SUBSYSTEMS in ${root}/CMakeLists.txt")
endif()
set(test_top "")
if(EXISTS ${root}/tests/CMakeLists.txt)
  file(READ ${root}/tests/CMakeLists.txt test_top)
endif()

# The list a set(<variable> ...) line of <text> gives, without quotes or the
# kodavi_ prefix of library names.
function(_listed out text variable)
  set(result "")
  if(text MATCHES "set\\(${variable} ([^)]*)\\)")
    string(REGEX REPLACE "[ \t\n\"]+" ";" items "${CMAKE_MATCH_1}")
    foreach(item IN LISTS items)
      string(REGEX REPLACE "^kodavi_" "" item "${item}")
      if(item)
        list(APPEND result ${item})
      endif()
    endforeach()
  endif()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Folders of src/ whose headers a subsystem might reach: the subsystems and
# the program.
file(GLOB folders LIST_DIRECTORIES true RELATIVE ${root}/src ${root}/src/*)

set(errors "")
foreach(sub IN LISTS subsystems)
  _listed(deps "${top}" "KODAVI_DEPS_${sub}")
  _listed(test_deps "${test_top}" "KODAVI_TEST_DEPS_${sub}")
  foreach(kind src tests)
    set(allowed ${sub} ${deps})
    if(kind STREQUAL "tests")
      list(APPEND allowed ${test_deps})
    endif()
    file(GLOB_RECURSE files ${root}/${kind}/${sub}/*.h ${root}/${kind}/${sub}/*.cpp)
    foreach(source IN LISTS files)
      file(RELATIVE_PATH shown ${root} ${source})
      if(kind STREQUAL "tests" AND shown MATCHES "^tests/[^/]+/qt/")
        continue()
      endif()
      kodavi_included_headers(found ${source} ${root})
      foreach(item IN LISTS found)
        string(REPLACE "|" ";" item "${item}")
        list(GET item 0 header)
        list(GET item 1 inside)
        # A loose file of src/ belongs to no subsystem.
        string(REGEX REPLACE "/.*$" "" used "${inside}")
        if(NOT used IN_LIST folders)
          continue()
        endif()
        if(NOT used IN_LIST allowed)
          list(APPEND errors "${shown}: ${header} (${sub} does not list ${used})")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()
if(errors)
  list(JOIN errors "\n  " text)
  message(FATAL_ERROR "Includes of subsystems not listed as used:\n  ${text}")
endif()
message("the subsystems' includes hold")

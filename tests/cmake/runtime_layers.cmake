cmake_minimum_required(VERSION 3.25)
# The runtime's layer folders, lowest first: a file may include its own
# folder and the folders before it, never one after it. An include is
# followed as the compiler finds it (check_support.cmake), whatever its
# form: "runtime/screens/x.h", <runtime/screens/x.h>, "../screens/x.h".
#   cmake -DKODAVI_SOURCE_DIR=<tree> -P runtime_layers.cmake
#   cmake -DKODAVI_SOURCE_DIR=<tree> -DSELF_TEST=ON -P runtime_layers.cmake
#     (the check refuses what it should, on small trees made for the purpose)
# The source folder may be given relative to the folder the check runs in.
include(${CMAKE_CURRENT_LIST_DIR}/check_support.cmake)
set(layers values system database reports menus screens shell qt)

if(SELF_TEST)
  string(RANDOM LENGTH 8 tag)
  set(work "${CMAKE_CURRENT_BINARY_DIR}/runtime_layers_${tag}")
  # name | file | its include as written | expected (accepted or the error's words)
  set(cases
    "down|src/runtime/screens/s2.cpp|\"runtime/database/d.h\"|accepted"
    "own_beside|src/runtime/screens/s2.cpp|\"s.h\"|accepted"
    "down_relative|src/runtime/database/d2.cpp|\"../values/v.h\"|accepted"
    "down_angled|src/runtime/shell/m.cpp|<runtime/screens/s.h>|accepted"
    "other_subsystem|src/runtime/values/v2.cpp|\"alpha/a.h\"|accepted"
    "up_quoted|src/runtime/database/d2.cpp|\"runtime/screens/s.h\"|src/runtime/database/d2.cpp: runtime/screens/s.h \\(database may not use screens\\)"
    "up_angled|src/runtime/database/d2.cpp|<runtime/screens/s.h>|src/runtime/database/d2.cpp: runtime/screens/s.h \\(database may not use screens\\)"
    "up_spaced|src/runtime/values/v2.cpp|  #  include <runtime/system/y.h>|src/runtime/values/v2.cpp: runtime/system/y.h \\(values may not use system\\)"
    "up_relative|src/runtime/database/d2.cpp|\"../screens/s.h\"|src/runtime/database/d2.cpp: ../screens/s.h \\(database may not use screens\\)"
    "up_relative_deep|src/runtime/database/sub/d3.cpp|\"../../qt/q.h\"|src/runtime/database/sub/d3.cpp: ../../qt/q.h \\(database may not use qt\\)"
    "up_relative_round|src/runtime/values/v2.cpp|\"../../runtime/database/d.h\"|src/runtime/values/v2.cpp: ../../runtime/database/d.h \\(values may not use database\\)"
    "not_a_layer|src/runtime/values/v2.cpp|\"runtime/extra/e.h\"|src/runtime/values/v2.cpp: runtime/extra/e.h \\(not a layer\\)"
    "loose_file|src/runtime/values/v2.cpp|\"../loose.h\"|src/runtime/values/v2.cpp: ../loose.h \\(a file outside the layer folders\\)")
  function(_prepare work name)
    foreach(header values/v.h system/y.h database/d.h screens/s.h qt/q.h)
      file(WRITE ${work}/src/runtime/${header} "#pragma once\n")
    endforeach()
    file(WRITE ${work}/src/alpha/a.h "#pragma once\n")
    if(name STREQUAL "loose_file")
      file(WRITE ${work}/src/runtime/loose.h "#pragma once\n")
    elseif(name STREQUAL "not_a_layer")
      file(WRITE ${work}/src/runtime/extra/e.h "#pragma once\n")
    endif()
  endfunction()
  kodavi_run_include_cases(${CMAKE_CURRENT_LIST_FILE} ${work} _prepare "#include <string>\n" ${cases})
  return()
endif()

kodavi_source_root(source "${KODAVI_SOURCE_DIR}")
set(root ${source}/src/runtime)
set(errors "")
set(index 0)
foreach(layer IN LISTS layers)
  file(GLOB_RECURSE sources ${root}/${layer}/*.h ${root}/${layer}/*.cpp)
  foreach(file IN LISTS sources)
    file(RELATIVE_PATH shown ${source} ${file})
    kodavi_included_headers(found ${file} ${source})
    foreach(item IN LISTS found)
      string(REPLACE "|" ";" item "${item}")
      list(GET item 0 header)
      list(GET item 1 inside)
      # Headers of the other subsystems are the subsystem check's business.
      if(NOT inside MATCHES "^runtime/")
        continue()
      endif()
      if(NOT inside MATCHES "^runtime/([^/]+)/")
        list(APPEND errors "${shown}: ${header} (a file outside the layer folders)")
        continue()
      endif()
      set(used ${CMAKE_MATCH_1})
      list(FIND layers ${used} usedIndex)
      if(usedIndex EQUAL -1)
        list(APPEND errors "${shown}: ${header} (not a layer)")
      elseif(usedIndex GREATER index)
        list(APPEND errors "${shown}: ${header} (${layer} may not use ${used})")
      endif()
    endforeach()
  endforeach()
  math(EXPR index "${index} + 1")
endforeach()
file(GLOB loose ${root}/*.h ${root}/*.cpp)
foreach(f IN LISTS loose)
  file(RELATIVE_PATH shown ${source} ${f})
  list(APPEND errors "${shown}: outside the layer folders")
endforeach()
if(errors)
  list(JOIN errors "\n  " text)
  message(FATAL_ERROR "Includes running back up the runtime's layers:\n  ${text}")
endif()
message("the runtime's layers hold")

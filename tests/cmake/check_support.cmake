# What the configure-time and include checks share: reading the includes of
# a file, and running a self-test's cases on small trees.

# The headers of src/ that a file includes, followed as the compiler finds
# them: "..." first beside the including file (so "../folder/x.h" counts as
# well as "folder/x.h"), then, like <...>, under src/. Every form of the
# directive is read: quoted or angled, with blanks around the '#'.
#
# kodavi_included_headers(<out> <source> <root>) sets <out> to one
# "<as written>|<path under src/>" item per include found under <root>/src;
# what is found nowhere there (the system's and the libraries' headers, the
# fixtures of tests/) is left out. <root> must be absolute.
function(kodavi_included_headers out source root)
  set(result "")
  get_filename_component(beside ${source} DIRECTORY)
  file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*(<([^>]+)>|\"([^\"]+)\")")
      continue()
    endif()
    set(header "${CMAKE_MATCH_2}${CMAKE_MATCH_3}")
    set(quoted "${CMAKE_MATCH_3}")
    set(found "")
    if(NOT quoted STREQUAL "")
      get_filename_component(candidate "${header}" ABSOLUTE BASE_DIR ${beside})
      if(EXISTS ${candidate} AND NOT IS_DIRECTORY ${candidate})
        set(found ${candidate})
      endif()
    endif()
    if(found STREQUAL "")
      get_filename_component(candidate "${header}" ABSOLUTE BASE_DIR ${root}/src)
      if(EXISTS ${candidate} AND NOT IS_DIRECTORY ${candidate})
        set(found ${candidate})
      endif()
    endif()
    if(found STREQUAL "")
      continue()
    endif()
    file(RELATIVE_PATH inside ${root}/src ${found})
    if(inside MATCHES "^\\.\\./")
      continue()
    endif()
    list(APPEND result "${header}|${inside}")
  endforeach()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# A checker's source folder as given on its command line, made absolute
# against the folder it runs in, so a relative one serves as well.
function(kodavi_source_root out given)
  get_filename_component(root "${given}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  set(${out} "${root}" PARENT_SCOPE)
endfunction()

# Runs the check <script> on the small tree <work>, once by its absolute
# folder and once by a relative one (from its src/ folder), and compares
# each outcome with <expected>: "accepted", or the words the refusal must
# hold (a regular expression). <problem> is empty when both runs answer so,
# otherwise it tells what was said.
function(kodavi_check_small_tree problem script work expected)
  set(result "")
  foreach(form absolute relative)
    if(form STREQUAL "absolute")
      set(folder ${work})
      set(cwd ${work})
    else()
      set(folder "..")
      set(cwd ${work}/src)
    endif()
    execute_process(
      COMMAND ${CMAKE_COMMAND} -DKODAVI_SOURCE_DIR=${folder} -P ${script}
      WORKING_DIRECTORY ${cwd}
      RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    set(text "${out}${err}")
    set(ok FALSE)
    if(expected STREQUAL "accepted")
      if(rc EQUAL 0)
        set(ok TRUE)
      endif()
    elseif(NOT rc EQUAL 0 AND text MATCHES "${expected}")
      set(ok TRUE)
    endif()
    if(NOT ok)
      string(APPEND result "${form} folder: expected '${expected}', got (exit ${rc}):\n${text}")
    endif()
  endforeach()
  set(${problem} "${result}" PARENT_SCOPE)
endfunction()

# Runs the include cases of a check's self-test, each on a small tree of its
# own at <work>: the function <prepare>(<work> <case name>) writes the tree,
# then the case's file gets <preamble> and its include. Each case reads
# "name|file|its include as written|expected" (expected as for
# kodavi_check_small_tree; an include written without the word "include"
# gets "#include " before it).
function(kodavi_run_include_cases script work prepare preamble)
  set(failed 0)
  foreach(entry IN LISTS ARGN)
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 name)
    list(GET parts 1 file)
    list(GET parts 2 include)
    list(GET parts 3 expected)
    file(REMOVE_RECURSE ${work})
    cmake_language(CALL ${prepare} ${work} ${name})
    if(NOT include MATCHES "include")
      set(include "#include ${include}")
    endif()
    file(WRITE ${work}/${file} "${preamble}${include}\n")
    kodavi_check_small_tree(problem ${script} ${work} "${expected}")
    if(problem)
      message("case ${name}: ${problem}")
      math(EXPR failed "${failed} + 1")
    endif()
  endforeach()
  kodavi_finish_cases(${work} ${failed})
endfunction()

# Ends a self-test: removes its trees and says how its cases went.
function(kodavi_finish_cases work failed)
  file(REMOVE_RECURSE ${work})
  if(failed)
    message(FATAL_ERROR "${failed} case(s) failed")
  endif()
  message("all cases passed")
endfunction()

cmake_minimum_required(VERSION 3.25)
# Runs each case of subsystem_case.cmake in its own cmake and compares what
# it says with what the check must say.
include(${CMAKE_CURRENT_LIST_DIR}/check_support.cmake)
set(cases
  "good|accepted"
  "empty_folder|accepted"
  "later|agents depends on registries, which is listed after it"
  "unknown|printing depends on deeds, which is not in KODAVI_SUBSYSTEMS"
  "circle|registries and printing depend on each other \\(a circle\\)"
  "itself|agents depends on itself"
  "twice|registries is listed twice"
  "unlisted_folder|test folder deeds/ is not in KODAVI_SUBSYSTEMS")
string(RANDOM LENGTH 8 tag)
set(work "${CMAKE_CURRENT_BINARY_DIR}/subsystem_checks_${tag}")
set(failed 0)
foreach(entry IN LISTS cases)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 expected)
  file(REMOVE_RECURSE ${work})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DKODAVI_SOURCE_DIR=${KODAVI_SOURCE_DIR} -DCASE=${name} -DWORK=${work}
            -P ${CMAKE_CURRENT_LIST_DIR}/subsystem_case.cmake
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(text "${out}${err}")
  set(refused FALSE)
  if(NOT rc EQUAL 0)
    set(refused TRUE)
  endif()
  set(should_refuse TRUE)
  if(expected STREQUAL "accepted")
    set(should_refuse FALSE)
  endif()
  if(NOT refused STREQUAL should_refuse OR NOT text MATCHES "${expected}")
    message("case ${name}: expected '${expected}' (refused: ${should_refuse}), got (refused: ${refused}):\n${text}")
    math(EXPR failed "${failed} + 1")
  endif()
endforeach()
kodavi_finish_cases(${work} ${failed})

# Checks of the subsystem list, run at configure time.
#
# kodavi_check_subsystems(<subsystem>...) reads KODAVI_DEPS_<subsystem> of
# each one and stops the configuration when a dependency is not a listed
# subsystem, is the subsystem itself, is listed after the subsystem that
# uses it, or closes a circle. Listing every dependency first is what lets
# each library link only what was already made.
#
# kodavi_check_folders(<root> <what> <subsystem>...) stops the configuration
# when a folder of <root> (but support/, app/, qt/ and cmake/) is not a listed
# subsystem: its code would silently not be built.

# Sets <out> to TRUE when <to> can be reached from <from> along the
# dependency lists.
function(_kodavi_reaches out from to)
  set(queue ${from})
  set(visited "")
  while(queue)
    list(POP_FRONT queue current)
    if(current STREQUAL to)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    if(current IN_LIST visited)
      continue()
    endif()
    list(APPEND visited ${current})
    list(APPEND queue ${KODAVI_DEPS_${current}})
  endwhile()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

function(kodavi_check_subsystems)
  set(subsystems ${ARGN})
  set(errors "")
  set(listed "")
  foreach(sub IN LISTS subsystems)
    if(sub IN_LIST listed)
      list(APPEND errors "${sub} is listed twice")
    endif()
    foreach(dep IN LISTS KODAVI_DEPS_${sub})
      if(dep STREQUAL sub)
        list(APPEND errors "${sub} depends on itself")
      elseif(NOT dep IN_LIST subsystems)
        list(APPEND errors "${sub} depends on ${dep}, which is not in KODAVI_SUBSYSTEMS")
      elseif(NOT dep IN_LIST listed)
        _kodavi_reaches(circle ${dep} ${sub})
        if(circle)
          list(APPEND errors "${sub} and ${dep} depend on each other (a circle)")
        else()
          list(APPEND errors "${sub} depends on ${dep}, which is listed after it: move ${dep} before ${sub}")
        endif()
      endif()
    endforeach()
    list(APPEND listed ${sub})
  endforeach()
  if(errors)
    list(JOIN errors "\n  " text)
    message(FATAL_ERROR "KODAVI_SUBSYSTEMS (${subsystems}):\n  ${text}")
  endif()
endfunction()

function(kodavi_check_folders root what)
  set(subsystems ${ARGN})
  file(GLOB entries LIST_DIRECTORIES true RELATIVE ${root} ${root}/*)
  set(errors "")
  foreach(entry IN LISTS entries)
    if(NOT IS_DIRECTORY ${root}/${entry} OR entry MATCHES "^(support|app|qt|cmake)$" OR entry MATCHES "^\\.")
      continue()
    endif()
    if(NOT entry IN_LIST subsystems)
      list(APPEND errors "${what} folder ${entry}/ is not in KODAVI_SUBSYSTEMS")
    endif()
  endforeach()
  if(errors)
    list(JOIN errors "\n  " text)
    message(FATAL_ERROR "${text}")
  endif()
endfunction()

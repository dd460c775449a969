# One CTest test per GoogleTest suite of a test program: `Suite` runs the program with
# --gtest_filter=Suite.*, so its cases share one process. Starting a program under the sanitizers
# costs about a tenth of a second; one process per case spent more of a run on starting than on
# testing. A failing case still names itself in the output CTest shows on failure.
#
# In the configure step: zumbly_add_suites(program TIMEOUT seconds COST cost) registers a script
# that CTest runs before testing. The script lists the program's suites (again whenever the program
# is newer than the list) and adds one test each.

function(zumbly_add_suites program)
  cmake_parse_arguments(ARG "" "TIMEOUT;COST" "" ${ARGN})
  set(binary "$<TARGET_FILE:${program}>")
  set(dir "${CMAKE_CURRENT_BINARY_DIR}")
  set(include_file "${dir}/${program}_suites_include.cmake")
  set(list_file "${dir}/${program}_suites.cmake")
  file(GENERATE OUTPUT "${include_file}" CONTENT
"set(binary [==[${binary}]==])
set(list_file [==[${list_file}]==])
if(NOT EXISTS \"\${binary}\")
  add_test([==[${program}_NOT_BUILT]==] [==[${program}_NOT_BUILT]==])
  return()
endif()
if(NOT EXISTS \"\${list_file}\" OR \"\${binary}\" IS_NEWER_THAN \"\${list_file}\")
  execute_process(COMMAND \"\${binary}\" --gtest_list_tests WORKING_DIRECTORY [==[${dir}]==]
                  OUTPUT_VARIABLE listing RESULT_VARIABLE status TIMEOUT 60)
  if(NOT status EQUAL 0)
    add_test([==[${program}_LIST_FAILED]==] \"\${binary}\" --gtest_list_tests)
    return()
  endif()
  set(lines \"\")
  string(REPLACE \"\\n\" \";\" listing \"\${listing}\")
  foreach(line IN LISTS listing)
    if(line MATCHES \"^([^ #][^ ]*)\\\\.( |$)\")
      set(suite \"\${CMAKE_MATCH_1}\")
      string(APPEND lines \"add_test([==[\${suite}]==] [==[\${binary}]==] [==[--gtest_filter=\${suite}.*]==])\\n\")
      string(APPEND lines \"set_tests_properties([==[\${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${dir}]==] TIMEOUT ${ARG_TIMEOUT} COST ${ARG_COST})\\n\")
    endif()
  endforeach()
  file(WRITE \"\${list_file}\" \"\${lines}\")
endif()
include(\"\${list_file}\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()

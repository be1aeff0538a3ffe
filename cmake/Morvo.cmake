# Shared helpers for every folder's CMakeLists.txt.

set(MORVO_WARNINGS -Wall -Wextra -Wno-unused-parameter)

# Every test runs with its home, temporary, settings, data and cache folders
# (Mesa's shader cache included) under build/test-home, so a test run never
# writes into the user's own folders. `tools/go test` empties and remakes them.
set(MORVO_TEST_HOME ${PROJECT_BINARY_DIR}/test-home)
set(MORVO_TEST_ENVIRONMENT
    "HOME=${MORVO_TEST_HOME}/home" "TMPDIR=${MORVO_TEST_HOME}/tmp"
    "XDG_CONFIG_HOME=${MORVO_TEST_HOME}/config" "XDG_DATA_HOME=${MORVO_TEST_HOME}/data"
    "XDG_CACHE_HOME=${MORVO_TEST_HOME}/cache" "MESA_SHADER_CACHE_DIR=${MORVO_TEST_HOME}/cache/mesa_shader_cache"
    "MORVO_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
foreach(folder home tmp config data cache)
  file(MAKE_DIRECTORY ${MORVO_TEST_HOME}/${folder})
endforeach()

# morvo_discovered_test_properties(<list variable> [TIMEOUT t] [ENVIRONMENT ...] [LABELS ...])
# gtest_discover_tests hands its PROPERTIES on as one flat list, which splits
# list values such as an environment; a script run after the discovery sets
# them whole on the tests it found. Call it right after the discovery.
function(morvo_discovered_test_properties list_var)
  cmake_parse_arguments(ARG "" "TIMEOUT" "ENVIRONMENT;LABELS" ${ARGN})
  set(properties "")
  if(ARG_TIMEOUT)
    string(APPEND properties " TIMEOUT ${ARG_TIMEOUT}")
  endif()
  if(ARG_ENVIRONMENT)
    string(APPEND properties " ENVIRONMENT \"${ARG_ENVIRONMENT}\"")
  endif()
  if(ARG_LABELS)
    string(APPEND properties " LABELS \"${ARG_LABELS}\"")
  endif()
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${list_var}_properties.cmake)
  file(WRITE ${script} "if(${list_var})\n  set_tests_properties(\${${list_var}} PROPERTIES${properties})\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

# morvo_add_library(<name> SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# A static library whose include root is the repository top, so headers are
# included as "platform/files/AtomicFile.h", "kernel/MKShape.h" and so on.
# Several sub-folders may add to one library: the first call creates it, later
# calls append sources and links, so sub-folders need not know their order.
function(morvo_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  if(NOT TARGET ${name})
    add_library(${name} STATIC)
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_compile_options(${name} PRIVATE ${MORVO_WARNINGS})
  endif()
  target_sources(${name} PRIVATE ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
endfunction()

# Adds every immediate sub-folder (but tests/) that has a CMakeLists.txt.
function(morvo_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(NOT child STREQUAL "tests" AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# morvo_add_tests(<name> SOURCES ... LIBS ...)
# One GoogleTest binary; its cases are listed to CTest when the tests run,
# not at build time, so building stays cheap.
function(morvo_add_tests name)
  if(NOT MORVO_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${MORVO_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    TEST_LIST ${name}_tests)
  morvo_discovered_test_properties(${name}_tests TIMEOUT 600 ENVIRONMENT ${MORVO_TEST_ENVIRONMENT})
endfunction()
